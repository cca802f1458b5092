// The demo's workspace for end-to-end tests of the scenery operations: drive C with
// FS4 (five generated sceneries), KAV (the shell's directory with KAVIRON.CFG and
// the compiler stand-in) and LIB; and small helpers around it.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spawn_host.h"
#include "tests/e2e/harness.h"
#include "tests/support/environment.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a helper program (no shell); true when it ended with 0.
inline bool Run(const std::string& program, const std::vector<std::string>& argv) {
  const platform::SpawnResult r = platform::HostRun({.program = program, .argv = argv});
  return r.error == 0 && r.exitCode == 0;
}

// Generates a scenery file with the generator of the stand-ins.
inline bool MakeScenery(const fs::path& file, const std::string& title, int north, int east,
                        int size, int dynamicSize = 0) {
  std::vector<std::string> argv = {"mkscenery", "--title", title, "--north", std::to_string(north),
                                   "--east", std::to_string(east), "--size", std::to_string(size)};
  if (dynamicSize > 0) argv.insert(argv.end(), {"--dy1", std::to_string(dynamicSize)});
  argv.push_back(file.string());
  return Run(Bin("standins/mkscenery"), argv);
}

// A workspace laid out like the demo's in dir (a test_support::TempDir): drive C
// with FS4 (sceneries), KAV (the shell's directory with KAVIRON.CFG and the
// compiler stand-in) and LIB. False when a scenery could not be made.
inline bool MakeWorkspace(const std::string& dir) {
  const fs::path c = fs::path(dir) / "C";
  for (const char* sub : {"FS4", "KAV", "LIB"}) fs::create_directories(c / sub);
  struct Scenery {
    const char* name;
    const char* title;
    int north, east, size, dynamicSize;
  };
  const Scenery sceneries[] = {
      {"CHICAGO", "CHICAGO O'HARE AREA", 17225, 16545, 48000, 12000},
      {"MEIGSFLD", "MEIGS FIELD", 17175, 16639, 21000, 0},
      {"NEWYORK", "NEW YORK - LA GUARDIA", 17097, 21103, 36500, 0},
      {"LAKESHOR", "LAKE - SHORE", 17300, 16600, 9000, 0},
      {"HONOLULU", "HONOLULU INTERNATIONAL", 13370, 60937, 27000, 0}};
  for (const Scenery& s : sceneries) {
    if (!MakeScenery(c / "FS4" / (std::string(s.name) + ".SC1"), s.title, s.north, s.east, s.size,
                     s.dynamicSize))
      return false;
  }
  fs::create_symlink(Bin("standins/kel03"), c / "KAV" / "KEL03.EXE");
  std::ofstream(c / "KAV" / "KAVIRON.CFG", std::ios::binary) << "C:\\FS4\\\r\nC:\\KAV\\\r\nC:\\LIB\\\r\n";
  return true;
}

inline bool WaitForFile(Terminal& t, const fs::path& p, int maxMs = 5000) {
  for (int waited = 0; waited < maxMs; waited += 50) {
    if (fs::exists(p)) return true;
    t.Pump(50);
  }
  return fs::exists(p);
}

// Opens the pull-down rights steps right of Files and chooses the entry downs
// steps below the first, by keys.
inline void Menu(Terminal& t, int rights, int downs) {
  for (int i = 0; i < rights; ++i) t.Send(keys::kRight);
  t.Send(keys::kEnter);
  for (int i = 0; i < downs; ++i) t.Send(keys::kDown);
  t.Send(keys::kEnter);
}

}  // namespace e2e
