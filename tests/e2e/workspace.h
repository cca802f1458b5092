// The demo's workspace for end-to-end tests of the scenery operations: drive C with
// FS4 (five generated sceneries), KAV (the shell's directory with KAVIRON.CFG and
// the compiler stand-in) and LIB; and small helpers around it.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/spawn_host.h"
#include "tests/e2e/harness.h"
#include "tests/support/environment.h"
#include "tests/support/samples.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) { return test_support::ReadHostFile(p.string()); }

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
// with FS4 (the demo's sceneries), KAV (the shell's directory with KAVIRON.CFG and
// the compiler stand-in) and LIB. False when the sceneries could not be made.
inline bool MakeWorkspace(const std::string& dir) {
  const fs::path c = fs::path(dir) / "C";
  for (const char* sub : {"FS4", "KAV", "LIB"}) fs::create_directories(c / sub);
  if (!Run(Bin("standins/mkscenery"), {"mkscenery", "--demo", (c / "FS4").string()})) return false;
  fs::create_symlink(Bin("standins/kel03"), c / "KAV" / "KEL03.EXE");
  std::ofstream(c / "KAV" / "KAVIRON.CFG", std::ios::binary) << test_support::ConfigText();
  return true;
}

inline bool WaitForFile(Terminal& t, const fs::path& p, int maxMs = 5000) {
  for (int waited = 0; waited < maxMs; waited += 50) {
    if (fs::exists(p)) return true;
    t.Pump(50);
  }
  return fs::exists(p);
}

// Chooses the entry downs steps below the first of the pull-down rights steps right
// of Files, by keys, wherever the bar's highlight was left: F pulls down Files and
// Right pulls down the next one (Library, which has none, is chosen by the Enter).
inline void Menu(Terminal& t, int rights, int downs) {
  t.Send("f");
  for (int i = 0; i < rights; ++i) t.Send(keys::kRight);
  for (int i = 0; i < downs; ++i) t.Send(keys::kDown);
  t.Send(keys::kEnter);
}

}  // namespace e2e
