// Benchmark of the shell's memory with a 10 MB source file (140,000 command lines
// after the header), made here and removed afterwards: Files / Load DAT/MACRO of
// it (its header read back), then Text / Print Current of it into a printer file.
// For each, the peak resident memory (VmHWM of /proc) once it is done, and the
// time it took. Neither should grow with the file: the target is under 16 MiB.
//   print_bench [directory of kaviron]   (default: $KAVIRON_BIN)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/workspace.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e::keys;
using Clock = std::chrono::steady_clock;

constexpr int kCommandLines = 140000;
constexpr int kHeaderLines = 19;
constexpr int kRecord = 130;  // a printed line: 128 characters and CR LF
constexpr double kTargetMiB = 16;
constexpr int kQuietMs = 100;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A command line as the shell writes it: 70 characters and CR LF.
std::string CommandLine(const std::string& text) {
  return (text + std::string(70, ' ')).substr(0, 70) + "\r\n";
}

bool MakeSource(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  const char* header[kHeaderLines] = {
      "----", "Name:  C:\\KAV\\BIG.DAT", "----", "indir, C:\\FS4\\", "input, BIG.SC1",
      "outdir, C:\\FS4\\", "output, BIG$.SC1", "libdir, C:\\LIB\\", "report", "----",
      "Scenery Title, Center & Current Size", " ", "~ TITLE       - A BIG SOURCE FILE",
      "~ STATIC SIZE - 30000", "~ NORTH       - 17000", "~ EAST        - 21000",
      "~ LATITUDE    - 40:35", "~ LONGITUDE   - 74:13", "----"};
  for (const char* line : header) out << CommandLine(line);
  for (int i = 0; i < kCommandLines; ++i)
    out << CommandLine(i % 2 ? "north, " + std::to_string(17000 + i % 500) : "vor");
  return static_cast<bool>(out);
}

void Report(const char* measure, long peakKb, double ms, bool& ok) {
  const double mib = peakKb / 1024.0;
  const bool within = peakKb >= 0 && mib < kTargetMiB;
  std::printf("%-44s %8.2f MiB %10.2f ms  %s\n", measure, mib, ms,
              within ? "within the target" : "OVER THE TARGET");
  ok = ok && within;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kaviron = argc > 1 ? std::string(argv[1]) + "/kaviron" : e2e::Bin("kaviron");
  const test_support::TempDir tree("kaviron-print-bench");
  const fs::path c = fs::path(tree.root) / "C";
  for (const char* sub : {"FS4", "KAV", "LIB"}) fs::create_directories(c / sub);
  std::ofstream(c / "KAV" / "KAVIRON.CFG", std::ios::binary) << test_support::ConfigText();
  const fs::path printer = fs::path(tree.root) / "printer.out";
  if (!MakeSource(c / "KAV" / "BIG.DAT")) {
    std::fprintf(stderr, "cannot write the source file in %s\n", tree.root.c_str());
    return 1;
  }
  const auto lines = static_cast<uintmax_t>(kHeaderLines + kCommandLines);

  e2e::Terminal t;
  e2e::Options o;
  o.program = kaviron;
  o.cwd = (c / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + c.string()}, {"KAVIRON_PRINTER", printer.string()},
           {"KAVIRON_MOUSE", "off"}};
  if (!t.Start(o) || !t.WaitForText("Files  Text", 8000)) {
    std::fprintf(stderr, "kaviron did not show its menu bar\n");
    return 1;
  }
  t.Settle(kQuietMs);
  std::printf("a source file of %ju lines, %ju bytes (pseudo-terminal 80x25; target under %.0f MiB)\n",
              lines, static_cast<uintmax_t>(fs::file_size(c / "KAV" / "BIG.DAT")), kTargetMiB);
  std::printf("%-44s %8.2f MiB\n", "kaviron at the menu bar", t.MemoryKb("VmHWM") / 1024.0);
  bool ok = true;

  // Files / Load DAT/MACRO, DAT, BIG.DAT.
  e2e::Menu(t, 0, 2);
  if (!t.WaitForText("Load DAT or MACRO file to edit", 3000)) {
    std::fprintf(stderr, "Load DAT/MACRO did not ask\n");
    return 1;
  }
  t.Pump(400);  // the question waits before it listens
  t.Send("y");
  if (!t.WaitForText("BIG.DAT", 3000)) {
    std::fprintf(stderr, "the picker did not offer BIG.DAT\n");
    return 1;
  }
  t.Settle(kQuietMs);
  auto start = Clock::now();
  t.Send(kEnter);
  if (!t.WaitForText("SAVE and END are added for each compile only", 10000)) {
    std::fprintf(stderr, "the header was not read\n");
    return 1;
  }
  Report("Load DAT/MACRO, peak resident memory", t.MemoryKb("VmHWM"), Ms(Clock::now() - start), ok);
  if (!t.WaitForText("A BIG SOURCE FILE", 5000)) std::fprintf(stderr, "the title was not taken\n");
  t.Settle(kQuietMs);

  // Text / Print Current, YES: every line as a 130-byte record, then a form feed.
  e2e::Menu(t, 1, 1);
  if (!t.WaitForText("Would you like to PRINT", 3000)) {
    std::fprintf(stderr, "Print Current did not ask\n");
    return 1;
  }
  t.Settle(kQuietMs);
  start = Clock::now();
  t.Send("y");
  const uintmax_t expected = lines * kRecord + 3;
  const auto printedSize = [&printer] {
    std::error_code e;
    const uintmax_t size = fs::file_size(printer, e);
    return e ? 0 : size;
  };
  for (int waited = 0; waited < 60000; waited += 20) {
    if (printedSize() >= expected && !t.Contains("Printing to")) break;
    t.Pump(20);
  }
  const double printMs = Ms(Clock::now() - start);
  const uintmax_t printed = printedSize();
  if (printed != expected)
    std::fprintf(stderr, "printed %ju bytes, expected %ju\n", printed, expected);
  Report("Print Current, peak resident memory", t.MemoryKb("VmHWM"), printMs, ok);
  t.Signal(SIGTERM);
  t.WaitExit();
  return ok && printed == expected ? 0 : 1;
}
