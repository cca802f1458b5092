// Benchmark of the shell handing the terminal to kvpad and taking it back, on an
// 80x25 pseudo-terminal: from Enter on Text / "Text Editor" to kvpad's first
// settled frame, from the answer to kvpad's exit question to the shell's redrawn
// screen, and the bytes of View Current's first page. Medians of five runs.
//   programs_bench [path to kaviron]   (default: $KAVIRON_BIN/kaviron; kvpad beside it)
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/spawn_host.h"
#include "tests/e2e/harness.h"
#include "tests/support/samples.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;
constexpr int kQuietMs = 50;

using Step = e2e::Terminal::StepMeasure;

// The demo's layout: C:\FS4\ with one scenery, C:\KAV\ the shell's directory.
bool MakeWorkspace(const fs::path& c) {
  for (const char* sub : {"FS4", "KAV", "LIB"}) fs::create_directories(c / sub);
  std::ofstream(c / "KAV" / "KAVIRON.CFG", std::ios::binary)
      << test_support::ConfigText();
  const platform::SpawnResult r = platform::HostRun(
      {.program = e2e::Bin("standins/mkscenery"),
       .argv = {"mkscenery", "--title", "CHICAGO O'HARE AREA", "--north", "17225", "--east",
                "16545", "--size", "48000", (c / "FS4" / "CHICAGO.SC1").string()}});
  return r.error == 0 && r.exitCode == 0;
}

bool Fail(const char* what, e2e::Terminal& t) {
  std::fprintf(stderr, "%s\n%s\n", what, t.ScreenText().c_str());
  return false;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Bench(const std::string& program, const fs::path& c) {
  e2e::Terminal t;
  e2e::Options o;
  o.program = program;
  o.cwd = (c / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + c.string()}, {"COLORTERM", "truecolor"},
           {"KAVIRON_MOUSE", "off"}};
  if (!t.Start(o) || !t.WaitForText("Files  Text", 10000)) return Fail("no menu bar", t);
  t.Settle(100);
  t.Send("\r");  // Files / Select Scenery
  t.Settle(100);
  t.Send("\r");
  if (!t.WaitForText("CHICAGO.SC1")) return Fail("no picker", t);
  t.Settle(100);
  t.Send("\r");
  if (!t.WaitForText("C:\\KAV\\CHICAGO.DAT")) return Fail("no scenery loaded", t);
  t.Settle(100);

  std::vector<double> open, back;
  size_t openBytes = 0, backBytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    // Text / Text Editor highlighted; then Enter.
    t.Send("f\x1b[C\x1b[B\x1b[B");
    t.Settle(100);
    const Step in = t.MeasureStep("\r", kQuietMs);
    if (!t.Contains("ESC - Quit")) return Fail("kvpad did not open", t);
    // An edit, so that Esc asks (unchanged text leaves without a question).
    t.Send("x");
    t.Settle(100);
    t.Send("\x1b");
    if (!t.WaitForText("before exiting")) return Fail("no exit question", t);
    t.Settle(100);
    const Step out = t.MeasureStep("n", kQuietMs);
    if (!t.Contains("[ Editing ]") || t.Contains("ESC - Quit")) return Fail("no shell", t);
    open.push_back(in.settleMs);
    back.push_back(out.settleMs);
    if (i == 0) {
      openBytes = in.bytes;
      backBytes = out.bytes;
    }
  }

  // Text / View Current.
  t.Send("f\x1b[C");
  t.Settle(100);
  const Step view = t.MeasureStep("\r", kQuietMs);
  if (!t.Contains("ESCape to EXIT")) return Fail("no viewer", t);

  std::printf("kaviron and kvpad (pseudo-terminal 80x25, 24-bit colour, medians of %d)\n", kRuns);
  std::printf("%-44s %7.2f ms %7zu bytes\n", "Enter on Text Editor to kvpad's settled frame",
              Median(open), openBytes);
  std::printf("%-44s %7.2f ms %7zu bytes\n", "kvpad's exit to the shell's redrawn screen",
              Median(back), backBytes);
  std::printf("%-44s %7.2f ms %7zu bytes\n", "View Current, first page", view.settleMs,
              view.bytes);
  t.Signal(SIGTERM);
  t.WaitExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : e2e::Bin("kaviron");
  const fs::path dir = e2e::MakeTempDir("kaviron-programs-bench");
  const fs::path c = dir / "C";
  bool ok = MakeWorkspace(c);
  if (!ok) std::fprintf(stderr, "cannot make the workspace in %s\n", dir.c_str());
  ok = ok && Bench(program, c);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
