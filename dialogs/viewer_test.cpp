#include "dialogs/viewer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/mouse.h"
#include "platform/palette.h"
#include "tests/support/test_support.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace shell {
namespace {

using namespace platform::keys;

using test_support::Attr;
using test_support::Text;

class ViewerTest : public ::testing::Test {
 protected:
  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();

  // Loads file text with width 128 into lines as the printing does.
  void Load(const std::string& text, int wrap, int upperBound = 31000) {
    drive.Write("T.TXT", text);
    lines.upperBound = upperBound;
    LoadTextLines("T.TXT", 128, wrap, lines, count, error);
  }
  // The file text as the viewer's pages of 128-character records.
  void Open(const std::string& text, bool wrap) {
    drive.Write("T.TXT", text);
    ASSERT_EQ(OpenTextPages("T.TXT", 128, wrap, pages), 0);
  }
  // Runs the viewer on the pages in the shell's window.
  void ViewWindow() {
    ScrollViewer({.text = pages, .inside = {5, 5, 18, 75}, .boxAttr = platform::kBlueOnWhite,
                  .textAttr = platform::kBlueOnWhite, .titleColour = platform::kBlue,
                  .hint = " Use arrow keys ", .hintAttr = platform::kBlueOnWhite});
  }
  DialogState d;
  TextLineArray lines;
  TextPages pages;
  int count = 0;
  int error = 99;
};

std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

TEST_F(ViewerTest, LoadWrapsOrCutsLongLines) {
  struct Case {
    const char* name;
    int length;
    int wrap;
    std::vector<int> used;  // non-blank characters per record
  };
  const Case cases[] = {
      {"200 with wrap", 200, 1, {128, 72}},
      {"200 without wrap", 200, 0, {128}},
      {"256 with wrap: no blank third record", 256, 1, {128, 128}},
      {"128 exactly", 128, 1, {128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Digits(c.length) + "\r\nlast\r\n", c.wrap);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(count, static_cast<int>(c.used.size()) + 1);
    for (size_t r = 0; r < c.used.size(); ++r) {
      const std::string& rec = lines.records[r];
      ASSERT_EQ(rec.size(), 128u);
      EXPECT_EQ(rec.find_last_not_of(' ') + 1, static_cast<size_t>(c.used[r]));
      EXPECT_EQ(rec.substr(0, 10), Digits(c.length).substr(r * 128, 10));
    }
    EXPECT_EQ(lines.records.back(), "last" + std::string(124, ' '));
  }
}

TEST_F(ViewerTest, LoadKeepsEmptyLinesAndStopsAtTheCapacity) {
  Load("a\r\n\r\nb\r\nc\r\nd\r\n", 1, 3 * 128 + 127);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(lines.records[1], std::string(128, ' '));
  EXPECT_EQ(lines.records[2].substr(0, 1), "b");

  Load(Digits(300), 1, 2 * 128);  // wrapping past the capacity
  EXPECT_EQ(count, 2);
}

TEST_F(ViewerTest, LoadErrors) {
  int err = 0;
  count = 5;
  lines.upperBound = 29000;
  LoadTextLines("MISSING.TXT", 128, 0, lines, count, err);
  EXPECT_EQ(err, -1);
  drive.Write("T.TXT", "x\r\n");
  LoadTextLines("T.TXT", 0, 0, lines, count, err);
  EXPECT_EQ(err, -1);
  lines.upperBound = 127;
  LoadTextLines("T.TXT", 128, 0, lines, count, err);
  EXPECT_EQ(err, -1);
}

TEST_F(ViewerTest, ShortFileShowsAndIgnoresScrollingDown) {
  Open("one\r\ntwo\r\nthree\r\n", false);
  h.PressKey(0, kScanDown).PressKey(0, kScanPgDn).PressKey(0, kScanEnd).PressKey(kEsc);
  d.BoxAttr = d.ListAttr = d.HintAttr = toolkit::MakeAttribute(1, 15);
  const int framesBefore = h.frames;
  ViewTextPages(d, pages);
  // Every frame after the first drawing shows the same window.
  ASSERT_GT(h.shown.size(), 1u);
  for (size_t i = 1; i < h.shown.size(); ++i) {
    EXPECT_EQ(Text(h.shown[i], 5, 6, 10), "one  ");
    EXPECT_EQ(Text(h.shown[i], 7, 6, 10), "three");
    EXPECT_EQ(Text(h.shown[i], 8, 6, 74), std::string(69, ' '));
  }
  EXPECT_GT(h.frames, framesBefore);
}

TEST_F(ViewerTest, StandardUseLayoutAndRightScrollingLimit) {
  drive.Write("BEFORE", "");
  toolkit::PrintAt(std::string(80, 'x'), 4, 1, 0x07);
  Open(Digits(128) + "\r\n", false);
  d.BoxAttr = d.ListAttr = d.HintAttr = toolkit::MakeAttribute(1, 15);
  for (int i = 0; i < 60; ++i) h.PressKey(0, kScanRight);
  h.PressKey(kEsc);
  ViewTextPages(d, pages);
  const auto& frames = h.shown;
  ASSERT_FALSE(frames.empty());
  // The frame before Esc: 60 presses, only 59 took effect: columns 60-128.
  const auto& last = frames[frames.size() - 2];
  EXPECT_EQ(Text(last, 5, 6, 74), Digits(128).substr(59, 69));
  EXPECT_EQ(Text(last, 4, 4, 4), "\xC9");
  EXPECT_EQ(Text(last, 19, 76, 76), "\xBC");
  EXPECT_EQ(Text(last, 14, 76, 76), "\x18");
  EXPECT_EQ(Text(last, 15, 76, 76), "\x19");
  const std::string hint = " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ";
  EXPECT_EQ(Text(last, 22, 11, 10 + static_cast<int>(hint.size())), hint);
  // After Esc the box is gone (the row above it is back); the shadow stays.
  EXPECT_EQ(Text(4, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(Attr(20, 2), 0x08);
}

TEST_F(ViewerTest, KeysAndMouseButtonsScrollByLinesAndPages) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  Open(text, false);
  h.mouseAvailable = true;
  struct Step {
    std::function<void(platform::HeadlessBackend&)> act;
    std::vector<int> tops;  // the first lines shown, one after the other
  };
  const std::vector<Step> steps = {
      {[](auto& s) { s.Delay(10000).Click(10, 10); }, {2}},  // left click: down one
      {[](auto& s) { s.Click(10, 10, 1); }, {1}},   // right click: up one
      {[](auto& s) { s.Click(15, 76); }, {2}},      // on the down arrow: down one
      {[](auto& s) { s.Click(14, 76); }, {1}},      // on the up arrow: up one
      {[](auto& s) { s.PressKey(0, kScanPgDn); }, {15}},    // PgDn
      {[](auto& s) { s.PressKey(kCtrlC); }, {29}},    // Ctrl-C: 29 is before 40
      {[](auto& s) { s.PressKey(kCtrlX); }, {}},   // Ctrl-X: 42 not before 40
      {[](auto& s) { s.PressKey(kCtrlC); }, {27}},    // 43 is not: the last page
      {[](auto& s) { s.PressKey(0, kScanPgUp); }, {13}},    // PgUp
      {[](auto& s) { s.PressKey(0, kScanCtrlHome); }, {1}},   // Ctrl-Home
      {[](auto& s) { s.PressKey(0, kScanCtrlEnd); }, {27}},   // Ctrl-End
      {[](auto& s) { s.PressKey(kCtrlE); }, {26}},    // Ctrl-E
      {[](auto& s) { s.PressKey(kCtrlP).PressKey(kCtrlQ); }, {1}},  // Ctrl-P Ctrl-Q: Home
      {[](auto& s) { s.Wheel(10, 10, false); }, {2, 3, 4}},  // a notch of the wheel: three
      {[](auto& s) { s.Wheel(10, 10, true); }, {3, 2, 1}},
      // Held on the down arrow for a second: once at the press, again after a third
      // of a second, then every other tick.
      {[](auto& s) { s.MouseMove(15, 76).Delay(10000).MouseDown(15, 76).Delay(1'000'000).MouseUp(15, 76); },
       {2, 3, 4, 5, 6, 7, 8, 9}},
      {[](auto& s) { s.PressKey(0, kScanHome); }, {1}},
      // Held on the arrow, the pointer moved off it at once: one line.
      {[](auto& s) {
         s.Delay(100000).MouseDown(15, 76).MouseMove(15, 60).Delay(1'000'000).MouseUp(15, 60);
       },
       {2}},
  };
  for (const auto& step : steps) step.act(h);
  h.PressKey(kEsc);
  // Record the top row after each step by watching the frames.
  ViewWindow();
  std::vector<std::string> tops;
  for (const auto& v : h.shown) {
    std::string t = Text(v, 5, 6, 12);
    if (tops.empty() || tops.back() != t) tops.push_back(t);
  }
  std::vector<std::string> expected = {"line 1 "};
  for (const auto& step : steps)
    for (int line : step.tops) expected.push_back(("line " + std::to_string(line) + " ").substr(0, 7));
  EXPECT_EQ(tops, expected);
}

TEST_F(ViewerTest, EmptyFileShowsAnEmptyWindow) {
  Open("", false);
  h.PressKey(0, kScanPgDn).PressKey(0, kScanEnd).PressKey(kEsc);
  ViewWindow();
  for (const auto& v : h.shown) EXPECT_EQ(Text(v, 5, 5, 75), std::string(71, ' '));
}

// The window's first row and the row of the highlighted record (0 when none) in
// each frame, a change of either a step.
std::vector<std::pair<std::string, int>> WindowSteps(const test_support::RecordingBackend& h,
                                                     int found) {
  std::vector<std::pair<std::string, int>> steps;
  for (const auto& v : h.shown) {
    int row = 0;
    for (int r = 5; r <= 18 && row == 0; ++r)
      if (test_support::Attr(v, r, 6) == found) row = r;
    const std::pair<std::string, int> step{Text(v, 5, 6, 12), row};
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  }
  return steps;
}

std::string Numbered(int lines, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += line(i) + "\r\n";
  return text;
}

// A report far longer than a buffer of the records that a screen of the past held:
// End shows its last line, and the keys page back from there.
TEST_F(ViewerTest, EndReachesTheLastLineOfALongReport) {
  Open(Numbered(5000, [](int i) { return "report line " + std::to_string(i); }), true);
  h.PressKey(0, kScanEnd).PressKey(0, kScanDown).PressKey(0, kScanPgDn).PressKey(0, kScanPgUp);
  h.PressKey(kCtrlX).PressKey(0, kScanCtrlEnd).PressKey(kEsc);
  ViewWindow();
  std::vector<std::string> tops;
  for (const auto& v : h.shown) {
    const std::string top = Text(v, 5, 6, 22);
    if (tops.empty() || tops.back() != top) tops.push_back(top);
  }
  EXPECT_EQ(tops, (std::vector<std::string>{"report line 1    ", "report line 4987 ",
                                            "report line 4973 ", "report line 4974 ",
                                            "report line 4987 "}));
  EXPECT_TRUE(test_support::EverShown(h, 18, 6, "report line 5000 "));
}

TEST_F(ViewerTest, FindHighlightsTheLineFoundAndGoesOnToTheNext) {
  Open(Numbered(60, [](int i) {
         if (i == 5) return std::string("an ERROR early");
         if (i == 30) return std::string("Error: north missing");
         if (i == 50) return std::string(100, '.') + "second error";
         return "line " + std::to_string(i);
       }),
       true);
  h.PressKey(kCtrlF).Type("error").PressKey(kEnter);  // line 5, in the window
  h.PressKey(kCtrlG);                                  // line 30, at the top
  h.PressKey(0, kScanF6);                              // line 50 on the last page
  h.PressKey(kCtrlG);                                  // round to line 5
  h.PressKey(kCtrlF).Type("nowhere").PressKey(kEnter);  // not found: nothing moves
  h.PressKey(kCtrlF).PressKey(kEsc);                   // no text: nothing
  h.PressKey(kEsc);
  ViewWindow();
  const int found = toolkit::MakeAttribute(platform::kWhite, platform::kBlue);
  const std::vector<std::pair<std::string, int>> expected = {
      {"line 1 ", 0}, {"line 1 ", 9}, {"Error: ", 5}, {"       ", 8}, {"an ERRO", 5}};
  EXPECT_EQ(WindowSteps(h, found), expected);
  // Line 50's match lies past the columns shown: the window moved right to it
  // (and back for line 5).
  EXPECT_TRUE(test_support::EverShown(h, 8, 6, std::string(57, '.') + "second error"));
  EXPECT_TRUE(test_support::RowEverShown(h, 22, "Passed the end: found from the top"));
  EXPECT_TRUE(test_support::RowEverShown(h, 22, "Not found: nowhere"));
  EXPECT_TRUE(test_support::RowEverShown(h, 22, "Find:  error"));
  ASSERT_EQ(h.tones.size(), 1u);
  EXPECT_EQ(h.tones[0].frequency, 1600);
}

TEST_F(ViewerTest, FindInTheStandardUseAsksOnTheHintLineAndPutsTheHintBack) {
  Open(Numbered(30, [](int i) { return "line " + std::to_string(i); }), false);
  d.BoxAttr = d.ListAttr = d.HintAttr = toolkit::MakeAttribute(1, 15);
  h.PressKey(0, kScanF6).Type("LINE 2").PressKey(kEnter).PressKey(kEsc);
  ViewTextPages(d, pages);
  const std::string hint = " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ";
  EXPECT_TRUE(test_support::RowEverShown(h, 22, "Find:  LINE 2"));
  EXPECT_EQ(Text(22, 11, 10 + static_cast<int>(hint.size())), hint);
  EXPECT_TRUE(test_support::EverShown(h, 6, 6, "line 2 "));  // the second line, highlighted
  EXPECT_EQ(test_support::Attr(h.shown.back(), 6, 6), toolkit::MakeAttribute(15, 1));
}

// A walk through the file that takes longer than half a second shows how far it got
// on the status line; a key stops it and leaves the window as it was.
TEST_F(ViewerTest, ALongWalkShowsItsProgressAndEscStopsIt) {
  struct Case {
    const char* name;
    std::function<void()> keys;
    const char* progress;
    const char* after;  // on the status line once the walk stopped
  };
  const Case cases[] = {
      {"find", [&] { h.PressKey(kCtrlF).Type("nowhere").PressKey(kEnter); }, "Searching... ",
       "Search stopped"},
      {"End", [&] { h.PressKey(0, kScanEnd); }, "Reading... ", "Use arrow keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Numbered(20000, [](int i) { return "line " + std::to_string(i); }), true);
    pages.blockBytes = 64;  // a block read is a poll of the keyboard: a millisecond here
    h.shown.clear();
    h.tones.clear();
    c.keys();
    h.Delay(800 * 1000).PressKey(kEsc);  // stops the walk
    h.Delay(100 * 1000).PressKey(kEsc);  // leaves
    ViewWindow();
    EXPECT_TRUE(test_support::RowEverShown(h, 22, c.progress));
    EXPECT_TRUE(test_support::RowEverShown(h, 22, "Esc stops"));
    EXPECT_NE(Text(h.shown.back(), 22).find(c.after), std::string::npos);
    for (const auto& v : h.shown) EXPECT_EQ(Text(v, 5, 6, 12), "line 1 ");
    EXPECT_TRUE(h.tones.empty());
    EXPECT_FALSE(pages.complete);
  }
}

}  // namespace
}  // namespace shell
