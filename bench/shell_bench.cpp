// Benchmark of the shell's menu and viewer on a pseudo-terminal: bytes written
// and time until the screen settles for opening a pull-down, ten highlight moves
// and scrolling the viewer by one line; CPU and wake-ups while the shell waits at
// the menu bar, in a pull-down, in a dialog (the file picker), in the viewer and
// in a field,
// also with the mouse pointer still over the pull-down and the picker; and how
// long a megabyte of clicks on the desktop holds up a key typed after it.
//   shell_bench [path to kaviron]   (default: $KAVIRON_BIN/kaviron)
#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

using Step = e2e::Terminal::StepMeasure;

Step Measure(e2e::Terminal& t, const std::string& input) { return t.MeasureStep(input, 60); }


void Report(const char* name, const Step& s) {
  std::printf("%-32s %8zu bytes %8.2f ms\n", name, s.bytes, s.settleMs);
}

constexpr int kIdleMs = 3000;

void ReportIdle(const char* where, e2e::Terminal& t) {
  const e2e::Terminal::IdleMeasure m = t.MeasureIdle(kIdleMs);
  std::printf("idle %-27s %6.3f %% CPU %5.1f wake-ups/s %zu bytes\n", where, m.cpuPercent, m.wakeupsPerSecond,
              m.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : e2e::Bin("kaviron");
  const std::string dir = e2e::MakeTempDir("kaviron-bench");
  {
    std::ofstream report(dir + "/BENCH.RPT", std::ios::binary);
    for (int i = 1; i <= 200; ++i)
      report << "Line " << i << " of a report, long enough to fill the viewer's width "
             << std::string(40, '-') << "\r\n";
  }
  e2e::Terminal t;
  e2e::Options o;
  o.program = program;
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"COLORTERM", "truecolor"}};
  if (!t.Start(o) || !t.WaitForText("Files  Text", 8000)) {
    std::fprintf(stderr, "kaviron did not show its menu bar\n");
    return 1;
  }
  t.Settle(100);

  std::printf("kaviron menu and viewer (pseudo-terminal, 80x25, 24-bit colour; idle over %d s)\n",
              kIdleMs / 1000);
  ReportIdle("at the menu bar", t);
  {
    // Clicks on the desktop below Files (the bar's highlight stays there), then
    // Right: it counts once every click before it has been read.
    const std::string click = "\x1b[<0;3;20M\x1b[<0;3;20m";
    std::string clicks;
    while (clicks.size() < (1u << 20)) clicks += click;
    const auto start = Clock::now();
    const bool written = t.Paste(clicks, 60000);
    t.Send("\x1b[C");
    bool answered = false;
    for (int waited = 0; waited < 60000 && !answered; waited += 5) {
      t.Pump(5);
      answered = t.CellAt(1, 10).bg == 0;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!written || !answered) {
      std::fprintf(stderr, "the shell did not take a megabyte of clicks and a key after them\n");
      return 1;
    }
    std::printf("%-32s %8zu bytes %8.2f ms\n", "1 MB of clicks, then a key", clicks.size(), ms);
    t.Send("\x1b[D");
    t.Settle(100);
  }
  Report("open Files pull-down", Measure(t, "\r"));
  ReportIdle("in the pull-down", t);
  t.MouseMove(7, 5);  // the highlight walks to the fifth entry, then the shell sleeps
  t.Settle(300);
  ReportIdle("pull-down, pointer still", t);
  t.Send("\x1b[A\x1b[A\x1b[A\x1b[A");  // back on the first entry
  t.Settle(100);
  Step worst, total;
  for (int i = 0; i < 10; ++i) {
    Step s = Measure(t, "\x1b[B");
    total.bytes += s.bytes;
    total.settleMs += s.settleMs;
    if (s.bytes > worst.bytes) worst.bytes = s.bytes;
    if (s.settleMs > worst.settleMs) worst.settleMs = s.settleMs;
  }
  Report("highlight move (mean of 10)", {total.bytes / 10, total.settleMs / 10});
  Report("highlight move (worst of 10)", worst);
  t.Send("\x1b");
  t.Settle(100);

  // Text / View Reports, pick BENCH.RPT, scroll one line.
  t.Send("\x1b[C\r\x1b[B\x1b[B\x1b[B\r");
  if (!t.WaitForText("BENCH.RPT", 3000)) {
    std::fprintf(stderr, "View Reports did not offer BENCH.RPT\n");
    return 1;
  }
  t.Settle(100);
  ReportIdle("in the file picker", t);
  t.MouseMove(6, 55);  // over BENCH.RPT
  t.Settle(300);
  ReportIdle("file picker, pointer still", t);
  t.Send("\r");
  if (!t.WaitForText("Line 1 of a report", 3000)) {
    std::fprintf(stderr, "the viewer did not open\n");
    return 1;
  }
  t.Settle(100);
  ReportIdle("in the viewer", t);
  Report("viewer scroll one line", Measure(t, "\x1b[B"));
  Report("viewer page down", Measure(t, "\x1b[6~"));
  t.Send("\x1b");
  t.Settle(100);
  // A field (Files / Setup KAVIRON's first path): idling in it, a key's answer.
  t.Send("\r\x1b[B\r");
  if (!t.WaitForText("Enter PATH to Flight", 5000)) {
    std::fprintf(stderr, "the Setup field did not open\n");
    return 1;
  }
  t.Settle(100);
  ReportIdle("in a field", t);
  Report("field, a character typed", Measure(t, "x"));
  t.Send("\x1b");
  t.Settle(100);
  t.Signal(SIGTERM);
  t.WaitExit();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
