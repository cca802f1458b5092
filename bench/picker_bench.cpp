// Benchmark of the file picker with many files: Files / Select Scenery in the shell
// on a scenery directory of 3,000 and of 10,000 empty .SC1 files (made here and
// removed afterwards): the time from Enter on the menu entry to the listed first
// name, and from End and twelve Downs to the last name.
//   picker_bench [path to kaviron]   (default: $KAVIRON_BIN/kaviron)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/support/samples.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e::keys;
using Clock = std::chrono::steady_clock;
constexpr int kQuietMs = 100;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "S%05d.SC1", i);
  return name;
}

bool BenchPicker(const std::string& kaviron, const std::string& dir, int files) {
  const fs::path c = fs::path(dir) / std::to_string(files);
  fs::create_directories(c / "FS4");
  fs::create_directories(c / "KAV");
  std::ofstream(c / "KAV" / "KAVIRON.CFG", std::ios::binary) << test_support::ConfigText();
  for (int i = 1; i <= files; ++i) std::ofstream(c / "FS4" / Name(i));

  e2e::Terminal t;
  e2e::Options o;
  o.program = kaviron;
  o.cwd = (c / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + c.string()}, {"COLORTERM", "truecolor"}};
  if (!t.Start(o) || !t.WaitForText("Files  Text", 8000)) {
    std::fprintf(stderr, "kaviron did not show its menu bar\n");
    return false;
  }
  t.Settle(kQuietMs);
  t.Send(kEnter);  // the Files pull-down, Select Scenery highlighted
  t.Settle(kQuietMs);
  auto start = Clock::now();
  t.Send(kEnter);
  if (!t.WaitForText(Name(1), 10000)) {
    std::fprintf(stderr, "the picker did not list %s\n", Name(1).c_str());
    return false;
  }
  const double listed = Ms(Clock::now() - start);
  t.Settle(kQuietMs);
  const double settled = Ms(t.LastOutputTime() - start);

  start = Clock::now();
  t.Send(kEnd);
  for (int i = 0; i < 12; ++i) t.Send(kDown);
  if (!t.WaitForText(Name(files), 5000)) {
    std::fprintf(stderr, "End did not reach %s\n", Name(files).c_str());
    return false;
  }
  t.Settle(kQuietMs);
  const double last = Ms(t.LastOutputTime() - start);

  std::printf("kaviron  Select Scenery, %5d files: Enter to the first name %8.2f ms (settled %.2f ms)\n",
              files, listed, settled);
  std::printf("kaviron  Select Scenery, %5d files: End and 12 x Down to the last %6.2f ms; peak %.2f MiB\n",
              files, last, t.MemoryKb("VmHWM") / 1024.0);
  t.Signal(SIGTERM);
  t.WaitExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kaviron = argc > 1 ? argv[1] : e2e::Bin("kaviron");
  const std::string dir = e2e::MakeTempDir("kaviron-picker");
  if (dir.empty()) return 1;
  bool ok = true;
  for (int files : {3000, 10000}) ok = BenchPicker(kaviron, dir, files) && ok;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
