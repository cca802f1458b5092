// Benchmark of the editor on a pseudo-terminal, with nano on the same 500-line
// file and the same steps as the reference: time to the first settled frame, idle
// CPU, and the bytes written and settle time of a typed character (appended and
// inserted at a line start), one Down at the window's bottom and one PgDn.
//   kvpad_bench [path to kvpad]   (default: $KAVIRON_BIN/kvpad; nano from PATH)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;
constexpr int kQuietMs = 50;

using Step = e2e::Terminal::StepMeasure;

Step Measure(e2e::Terminal& t, const std::string& input) { return t.MeasureStep(input, kQuietMs); }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }


// Bytes of the first run, median settle time of kRuns runs (setup sent before each).
Step Repeated(e2e::Terminal& t, const std::string& setup, const std::string& input) {
  Step first;
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    if (!setup.empty()) {
      t.Send(setup);
      t.Settle(kQuietMs);
    }
    const Step s = Measure(t, input);
    if (i == 0) first = s;
    times.push_back(s.settleMs);
  }
  std::sort(times.begin(), times.end());
  first.settleMs = times[times.size() / 2];
  return first;
}

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

struct Editor {
  std::string label, program;
  std::vector<std::string> args;
  std::string ready;
  std::string toBottom;  // moves the cursor to the window's last row
  bool truecolor = true;
};

void Row(const std::string& label, const char* measure, const std::string& value) {
  std::printf("%-8s %-36s %s\n", label.c_str(), measure, value.c_str());
}

std::string StepText(const Step& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%6zu bytes %7.2f ms", s.bytes, s.settleMs);
  return buf;
}

bool Bench(const Editor& e, const std::string& dir) {
  e2e::Terminal t;
  e2e::Options o;
  o.program = e.program;
  o.args = e.args;
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}};
  if (e.truecolor) o.env.push_back({"COLORTERM", "truecolor"});
  const auto start = Clock::now();
  if (!t.Start(o) || !t.WaitForText(e.ready, 5000)) {
    std::fprintf(stderr, "%s did not start\n", e.label.c_str());
    return false;
  }
  t.Settle(kQuietMs);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.2f ms %6zu bytes", Ms(t.LastOutputTime() - start),
                t.BytesReceived());
  Row(e.label, "first settled frame", buf);

  const double cpu0 = CpuSeconds(t.Pid());
  const auto idle0 = Clock::now();
  t.ResetBytes();
  t.Pump(3000);
  const double idle = std::chrono::duration<double>(Clock::now() - idle0).count();
  std::snprintf(buf, sizeof buf, "%7.3f %%  %zu bytes", 100.0 * (CpuSeconds(t.Pid()) - cpu0) / idle,
                t.BytesReceived());
  Row(e.label, "idle CPU over 3 s", buf);

  Row(e.label, "type a character at a line's end", StepText(Repeated(t, std::string(e2e::keys::kEnd), "x")));
  Row(e.label, "type a character at a line's start",
      StepText(Repeated(t, std::string(e2e::keys::kDown) + std::string(e2e::keys::kHome), "x")));
  t.Send(e.toBottom);
  t.Settle(kQuietMs);
  Row(e.label, "Down at the window's bottom", StepText(Repeated(t, "", std::string(e2e::keys::kDown))));
  Row(e.label, "PgDn", StepText(Repeated(t, "", std::string(e2e::keys::kPgDn))));
  t.Signal(15);
  t.WaitExit();
  return true;
}

std::string Which(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string d;
  while (std::getline(dirs, d, ':')) {
    const std::string p = d + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kvpad = argc > 1 ? argv[1] : e2e::Bin("kvpad");
  const std::string dir = e2e::MakeTempDir("kvpad-bench");
  // Lines of different words (about 50 characters), so that a scroll changes
  // nearly every cell of the window as real text does.
  static const char* const kWords[] = {"scenery", "north", "east", "beacon", "runway", "tower",
                                       "radio", "lake", "shore", "river", "field", "macro",
                                       "library", "vor", "ndb", "freq", "colour", "the", "a", "of"};
  std::string text;
  unsigned seed = 12345;
  for (int i = 1; i <= 500; ++i) {
    std::string line = std::to_string(i);
    while (line.size() < 45) {
      seed = seed * 1103515245u + 12345u;
      line += ' ';
      line += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    text += line + ".\r\n";
  }
  std::ofstream(dir + "/KVPAD.TXT", std::ios::binary) << text;
  std::ofstream(dir + "/NANO.TXT", std::ios::binary) << text;

  std::printf("editors on a 500-line file (pseudo-terminal 80x25; step times: median of %d)\n", kRuns);
  std::printf("kvpad: 24-bit colour; kvpad16: the 16 ANSI colours\n");
  // Ctrl-End puts the cursor on the window's last row.
  bool ok = Bench({"kvpad", kvpad, {"KVPAD.TXT"}, "ESC - Quit", "\x1b[1;5F"}, dir);
  std::ofstream(dir + "/KVPAD.TXT", std::ios::binary) << text;
  ok = Bench({"kvpad16", kvpad, {"KVPAD.TXT"}, "ESC - Quit", "\x1b[1;5F", false}, dir) && ok;
  if (const std::string nano = Which("nano"); !nano.empty()) {
    std::string down;
    for (int i = 0; i < 25; ++i) down += e2e::keys::kDown;
    ok = Bench({"nano", nano, {"--ignorercfiles", "NANO.TXT"}, "NANO.TXT", down}, dir) && ok;
  } else {
    std::printf("nano not found: no reference figures (apt-get install -y nano)\n");
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
