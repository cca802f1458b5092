// Benchmark of the editor on a pseudo-terminal, with nano on the same 500-line
// file and the same steps as the reference: time to the first settled frame, idle
// CPU, and the bytes written and settle time of a typed character (appended and
// inserted at a line start), one Down at the window's bottom and one PgDn. Then
// kvpad alone on a 480-line paragraph typed in it, where the word wrap and the fill
// pass run over the whole text: five characters typed at the start of line 1, End, Backspace
// and Del, the margin icon dragged to column 10 and back, undo and redo of that,
// and finding a text near the end.
//   kvpad_bench [path to kvpad]   (default: $KAVIRON_BIN/kvpad; nano from PATH)
#include <csignal>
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

  const e2e::Terminal::IdleMeasure idle = t.MeasureIdle(3000);
  std::snprintf(buf, sizeof buf, "%7.3f %%  %.1f wake-ups/s  %zu bytes", idle.cpuPercent, idle.wakeupsPerSecond,
                idle.bytes);
  Row(e.label, "idle over 3 s", buf);

  Row(e.label, "type a character at a line's end", StepText(Repeated(t, std::string(e2e::keys::kEnd), "x")));
  Row(e.label, "type a character at a line's start",
      StepText(Repeated(t, std::string(e2e::keys::kDown) + std::string(e2e::keys::kHome), "x")));
  t.Send(e.toBottom);
  t.Settle(kQuietMs);
  Row(e.label, "Down at the window's bottom", StepText(Repeated(t, "", std::string(e2e::keys::kDown))));
  Row(e.label, "PgDn", StepText(Repeated(t, "", std::string(e2e::keys::kPgDn))));
  t.Signal(SIGTERM);
  t.WaitExit();
  return true;
}

// SGR mouse reports of the left button: pressed at a cell, moved while held, released.
std::string Press(int row, int col) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<35;" + at + "M\x1b[<0;" + at + "M";
}
std::string HeldMove(int row, int col) { return "\x1b[<32;" + std::to_string(col) + ";" + std::to_string(row) + "M"; }
std::string Release(int row, int col) { return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "m"; }

// One paragraph of 480 lines typed into the editor (no Enter: every line end is the
// wrap's), so every wrap and fill runs down the whole paragraph. A step is over when
// the screen has been quiet for 300 ms, so an answer that comes late (after a tone)
// is counted in its own step, not in the next one.
bool BenchParagraph(const std::string& kvpad, const std::string& dir) {
  e2e::Terminal t;
  e2e::Options o;
  o.program = kvpad;
  o.args = {"PARA.TXT"};
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"COLORTERM", "truecolor"}};
  if (!t.Start(o) || !t.WaitForText("ESC - Quit", 5000)) {
    std::fprintf(stderr, "kvpad did not start on the paragraph\n");
    return false;
  }
  t.Settle(kQuietMs);
  // Ten words of six characters fill a line of 70 columns.
  for (int line = 1; line <= 480; ++line) {
    std::string words;
    for (int k = 0; k < 10; ++k) {
      char word[16];
      std::snprintf(word, sizeof word, "w%03d%02d ", line % 1000, k);
      words += word;
    }
    t.Send(words);
    if (line % 20 == 0) t.Settle(kQuietMs, 20000);
  }
  if (!t.Settle(1000, 60000)) {
    std::fprintf(stderr, "kvpad did not settle after the paragraph was typed\n");
    return false;
  }
  // Ctrl-PgUp: back to the paragraph's start.
  t.Send("\x1b[5;5~");
  constexpr int kParagraphQuietMs = 300;
  t.Settle(kParagraphQuietMs);
  std::printf("\nkvpad on a 480-line paragraph typed in it (each step: until 300 ms quiet)\n");
  // The window's ruler is on row 3 from column 6; the margin icon is at column 75.
  struct ParagraphStep {
    const char* name;
    std::string setup, keys, after;
  };
  const ParagraphStep steps[] = {
      {"type 1st character at line 1 start", "", "a", ""},
      {"type 2nd character", "", "b", ""},
      {"type 3rd character", "", "c", ""},
      {"type 4th character", "", "d", ""},
      {"type 5th character", "", "e", ""},
      {"End", "", std::string(e2e::keys::kEnd), ""},
      {"Backspace at the line's end", "", std::string(e2e::keys::kBackspace), ""},
      {"Del at the line's start", std::string(e2e::keys::kHome), std::string(e2e::keys::kDel), ""},
      // Ctrl-PgUp first: the margin icon in view.
      {"drag the margin icon to 10", "\x1b[5;5~" + Press(3, 75), HeldMove(3, 15), Release(3, 15)},
      {"drag the margin icon back to 70", Press(3, 15), HeldMove(3, 75), Release(3, 75)},
      {"undo the drag (Ctrl-Z)", "", "\x1a", ""},
      {"redo it (Ctrl-R)", "", "\x12", ""},
      {"undo 10 typed characters", "\x1b[H0123456789", "\x1a", ""},
      {"find 470 lines on (Ctrl-F, Enter)", "\x06w47005", "\r", ""},
      {"find next, round the text (Ctrl-G)", "", "\x07", ""},
  };
  double worst = 0;
  for (const auto& step : steps) {
    if (!step.setup.empty()) {
      t.Send(step.setup);
      t.Settle(kParagraphQuietMs);
    }
    const Step s = t.MeasureStep(step.keys, kParagraphQuietMs);
    Row("kvpad", step.name, StepText(s));
    if (!step.after.empty()) {
      t.Send(step.after);
      t.Settle(kParagraphQuietMs);
    }
    worst = std::max(worst, s.settleMs);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%19.2f ms", worst);
  Row("kvpad", "slowest of these steps", buf);
  t.Signal(SIGTERM);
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
  ok = BenchParagraph(kvpad, dir) && ok;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
