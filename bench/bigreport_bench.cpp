// Benchmark of a 100 MB report of 1,400,000 lines, made here and removed afterwards:
// Text / View Reports on it in the shell (the time from Enter in the file picker to
// the first page, from End to the last line, and of a Ctrl-F that finds the last
// line from the top; peak resident memory, memory kept after leaving the viewer)
// and kvpad started on it (first settled frame, peak resident memory), then its F5,
// which prints the whole stored file (time, peak resident memory). The viewer
// reads the report a page at a time and kvpad keeps 500 lines and prints a block
// at a time, so neither should grow with the file.
//   bigreport_bench [directory of kaviron and kvpad]   (default: $KAVIRON_BIN)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"

namespace {

using namespace e2e::keys;

using Clock = std::chrono::steady_clock;
constexpr int kLines = 1400000;
constexpr int kQuietMs = 100;
constexpr double kMiB = 1024.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// 1,400,000 report lines of 72 characters and CR LF: 103,600,000 bytes. The last
// one alone says "unknown command".
bool MakeReport(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  char line[80];
  for (int i = 1; i <= kLines; ++i) {
    std::snprintf(line, sizeof line,
                  i < kLines ? "%07d  north, 17300  east, 16600  object placed, no error found ------\r\n"
                             : "%07d  *** unknown command, line skipped *** -----------------------\r\n",
                  i);
    out << line;
  }
  return static_cast<bool>(out);
}

struct FirstPage {
  double ms = 0, settledMs = 0;
  long peakKb = -1;
};

// Waits for the report's first line: the times from start and the peak memory then.
bool AwaitFirstPage(e2e::Terminal& t, Clock::time_point start, FirstPage& page) {
  if (!t.WaitForText("0000001", 10000)) return false;
  page.ms = Ms(Clock::now() - start);
  t.Settle(kQuietMs);
  page.settledMs = Ms(t.LastOutputTime() - start);
  page.peakKb = t.MemoryKb("VmHWM");
  return true;
}

void ReportTime(const char* program, const char* measure, const FirstPage& page) {
  std::printf("%-8s %-44s %8.2f ms (settled %.2f ms)\n", program, measure, page.ms, page.settledMs);
}

e2e::Options Options(const std::string& program, const std::string& dir) {
  e2e::Options o;
  o.program = program;
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"COLORTERM", "truecolor"}};
  return o;
}

bool BenchViewer(const std::string& kaviron, const std::string& dir) {
  e2e::Terminal t;
  if (!t.Start(Options(kaviron, dir)) || !t.WaitForText("Files  Text", 8000)) {
    std::fprintf(stderr, "kaviron did not show its menu bar\n");
    return false;
  }
  t.Settle(kQuietMs);
  t.Send(kEnter);
  t.Settle(kQuietMs);
  t.Send(kEsc);
  t.Settle(kQuietMs);
  // Text / View Reports: the picker lists BIG.RPT.
  for (std::string_view k : {kRight, kEnter, kDown, kDown, kDown, kEnter}) t.Send(k);
  if (!t.WaitForText("BIG.RPT", 3000)) {
    std::fprintf(stderr, "View Reports did not offer BIG.RPT\n");
    return false;
  }
  t.Settle(kQuietMs);
  const long before = t.MemoryKb("VmHWM");
  const auto start = Clock::now();
  t.Send(kEnter);
  FirstPage page;
  if (!AwaitFirstPage(t, start, page)) {
    std::fprintf(stderr, "the viewer did not show the report\n");
    return false;
  }
  t.Settle(kQuietMs);
  // End: the last line, the whole file counted on the way.
  auto timed = [&](std::string_view keys, const char* shown, FirstPage& step) {
    const auto from = Clock::now();
    t.Send(keys);
    if (!t.WaitForText(shown, 60000)) return false;
    step.ms = Ms(Clock::now() - from);
    t.Settle(kQuietMs);
    step.settledMs = Ms(t.LastOutputTime() - from);
    return true;
  };
  const std::string last = std::to_string(kLines) + "  ***";
  FirstPage end, find;
  if (!timed(kEnd, last.c_str(), end)) {
    std::fprintf(stderr, "End did not show the last line\n");
    return false;
  }
  // From the top, Ctrl-F finds the last line.
  t.Send(kHome);
  if (!t.WaitForText("0000001", 5000)) return false;
  t.Settle(kQuietMs);
  t.Send(e2e::keys::Ctrl('f'));
  if (!t.WaitForText("Find:", 5000)) return false;
  t.Send("Unknown Command");
  t.Settle(kQuietMs);
  if (!timed(kEnter, last.c_str(), find)) {
    std::fprintf(stderr, "Ctrl-F did not find the last line\n");
    return false;
  }
  const long peak = t.MemoryKb("VmHWM");
  t.Send(kEsc);
  t.Settle(kQuietMs);
  const long after = t.MemoryKb("VmRSS");
  ReportTime("kaviron", "View Reports, Enter to the first page", page);
  ReportTime("kaviron", "End to the last line", end);
  ReportTime("kaviron", "Ctrl-F from the top to the last line", find);
  std::printf("%-8s %-44s %8.2f MiB (%.2f MiB before)\n", "kaviron", "peak resident memory",
              peak / kMiB, before / kMiB);
  std::printf("%-8s %-44s %8.2f MiB\n", "kaviron", "resident after leaving the viewer", after / kMiB);
  t.Signal(SIGTERM);
  t.WaitExit();
  return true;
}

bool BenchKvpad(const std::string& kvpad, const std::string& dir) {
  e2e::Terminal t;
  e2e::Options o = Options(kvpad, dir);
  o.args = {"BIG.RPT"};
  const std::string printed = dir + "/PRINTED";
  o.env.push_back({"KAVIRON_PRINTER", printed});
  const auto start = Clock::now();
  FirstPage page;
  if (!t.Start(o) || !AwaitFirstPage(t, start, page)) {
    std::fprintf(stderr, "kvpad did not show the report\n");
    return false;
  }
  ReportTime("kvpad", "start to the first page", page);
  std::printf("%-8s %-44s %8.2f MiB\n", "kvpad", "peak resident memory", page.peakKb / kMiB);
  if (!t.Contains("Only the first 500 lines")) std::fprintf(stderr, "kvpad did not say the file is cut\n");
  // F5 prints the whole stored file into the printer file.
  const auto size = std::filesystem::file_size(dir + "/BIG.RPT");
  const auto printStart = Clock::now();
  t.Send(e2e::keys::kF5);
  auto printedSize = [&] {
    std::error_code error;
    const auto n = std::filesystem::file_size(printed, error);
    return error ? 0 : n;
  };
  while (printedSize() < size && Ms(Clock::now() - printStart) < 60000) t.Settle(20, 100);
  const double printMs = Ms(Clock::now() - printStart);
  if (printedSize() != size) {
    std::fprintf(stderr, "kvpad's F5 did not print the whole report\n");
  } else {
    std::printf("%-8s %-44s %8.2f ms\n", "kvpad", "F5, the whole report into a printer file", printMs);
    std::printf("%-8s %-44s %8.2f MiB (target under 16 MiB)\n", "kvpad", "peak resident memory after F5",
                t.MemoryKb("VmHWM") / kMiB);
  }
  t.Signal(SIGTERM);
  t.WaitExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  auto program = [&](const std::string& name) {
    return argc > 1 ? std::string(argv[1]) + "/" + name : e2e::Bin(name);
  };
  const std::string dir = e2e::MakeTempDir("kaviron-bigreport");
  if (dir.empty()) return 1;
  bool ok = MakeReport(dir + "/BIG.RPT");
  if (!ok) std::fprintf(stderr, "cannot write the report in %s\n", dir.c_str());
  if (ok) {
    std::printf("a report of %d lines, %ju bytes (pseudo-terminal 80x25)\n", kLines,
                static_cast<uintmax_t>(std::filesystem::file_size(dir + "/BIG.RPT")));
    ok = BenchViewer(program("kaviron"), dir) && ok;
    ok = BenchKvpad(program("kvpad"), dir) && ok;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
