// Benchmark of a compiler run: the time from Enter on "Save & Create NEW" to the
// shell's redrawn screen (the report written, the boxes gone, the screen quiet), with
// the DOS test compiler in DOSBox (headless, DOSBox's start-up included) beside the
// host stand-in; and DOSBox's own start-up for a program that ends at once.
//   dosrun_bench [runs]   (default 5; programs from $KAVIRON_BIN)
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dosbox.h"
#include "platform/spawn_host.h"
#include "tests/e2e/workspace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double median = 0, worst = 0;
  bool ok = false;
};

Figures Summary(std::vector<double> times) {
  Figures f;
  if (times.empty()) return f;
  std::sort(times.begin(), times.end());
  f.median = times[times.size() / 2];
  f.worst = times.back();
  f.ok = true;
  return f;
}

// Save & Create NEW on CHICAGO.DAT, runs times, with compiler installed as KEL03.EXE.
Figures MeasureCompilerRun(const std::string& compiler, int runs) {
  const std::string dir = e2e::MakeTempDir("kaviron-dosbench");
  Figures figures;
  if (dir.empty() || !e2e::MakeWorkspace(dir)) {
    std::fprintf(stderr, "no workspace\n");
    return figures;
  }
  const fs::path kav = fs::path(dir) / "C" / "KAV";
  fs::remove(kav / "KEL03.EXE");
  fs::create_symlink(compiler, kav / "KEL03.EXE");

  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = kav.string();
  o.env = {{"KAVIRON_DRIVES", "C=" + (fs::path(dir) / "C").string()},
           {"KAVIRON_MOUSE", "off"},
           {"KAVIRON_DOSBOX_VIDEO", "none"},
           {"KAVIRON_STANDIN_PAUSE", "0"}};
  std::vector<double> times;
  if (t.Start(o) && t.WaitForText("Files", 8000)) {
    t.Settle(100);
    e2e::Menu(t, 0, 0);  // Files / Select Scenery
    if (t.WaitForText("CHICAGO.SC1", 5000)) {
      t.Settle(100);
      t.Send(e2e::keys::kEnter);
      t.WaitForText("C:\\KAV\\CHICAGO.DAT", 5000);
      t.Settle(300);
      for (int i = 0; i < runs; ++i) {
        fs::remove(kav / "CHICAGO.RPT");
        // Execute pulled down, its first entry highlighted.
        t.Send("f\x1b[C\x1b[C\x1b[C\x1b[C");
        if (!t.WaitForText("Save & Create NEW", 5000)) break;
        t.Settle(100);
        const auto start = Clock::now();
        t.Send(e2e::keys::kEnter);
        bool done = false;
        for (int waited = 0; waited < 20000 && !done; waited += 5) {
          t.Pump(5);
          done = fs::exists(kav / "CHICAGO.RPT") && !t.Contains("Running KEL03") &&
                 !t.Contains("running in DOSBox");
        }
        if (!done) break;
        t.Settle(100);
        times.push_back(Ms(t.LastOutputTime() - start));
      }
    }
    t.Signal(SIGTERM);
    t.WaitExit();
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  if (static_cast<int>(times.size()) != runs) {
    std::fprintf(stderr, "the compiler run did not finish (%zu of %d)\n", times.size(), runs);
    return figures;
  }
  return Summary(times);
}

// DOSBox alone, headless, with a configuration that only ends it.
Figures MeasureDosBoxStart(const std::string& dosbox, int runs) {
  const std::string dir = e2e::MakeTempDir("kaviron-dosbench");
  const std::string conf = dir + "/dosbox.conf";
  std::ofstream(conf) << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[midi]\nmpu401=none\n"
                         "mididevice=none\n[autoexec]\n@exit\n";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("HOME", dir.c_str(), 1);
  // DOSBox's own messages would land in the table.
  std::fflush(stdout);
  const int out = dup(1), err = dup(2), null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    platform::SpawnResult r = platform::HostRun({.program = dosbox, .argv = {"dosbox", "-conf", conf}, .cwd = dir});
    if (r.error != 0 || r.exitCode != 0) break;
    times.push_back(Ms(Clock::now() - start));
  }
  dup2(out, 1);
  dup2(err, 2);
  for (int fd : {out, err, null}) close(fd);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return static_cast<int>(times.size()) == runs ? Summary(times) : Figures{};
}

void Print(const char* what, const Figures& f) {
  if (f.ok)
    std::printf("%-44s %8.0f ms %8.0f ms\n", what, f.median, f.worst);
  else
    std::printf("%-44s %11s\n", what, "failed");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string dosCompiler = e2e::Bin("dos/KEL03.EXE");
  const platform::DosBoxSettings dosbox = platform::ReadDosBoxSettings();
  std::printf("compiler run: Enter on Save & Create NEW to the redrawn screen "
              "(pseudo-terminal 80x25; %d runs)\n",
              runs);
  std::printf("%-44s %11s %11s\n", "", "median", "worst");
  Print("host stand-in (kel03)", MeasureCompilerRun(e2e::Bin("standins/kel03"), runs));
  if (dosbox.executable.empty() || !fs::exists(dosCompiler)) {
    std::printf("DOS compiler: dosbox or the DOS test programs are missing\n");
    return 0;
  }
  Print("DOS compiler (KEL03.EXE in DOSBox, headless)", MeasureCompilerRun(dosCompiler, runs));
  Print("DOSBox alone: start and exit", MeasureDosBoxStart(dosbox.executable, runs));
  return 0;
}
