/*
 * Tests loading text into records and the scrolling viewer, using a temporary drive and a
 * recording headless back end. Load writes T.TXT and loads it with width 128. Keys and clicks are
 * queued on the back end before the viewer runs, and the assertions read the frames it recorded.
 * The cases cover wrapping and cutting, the capacity, load errors, the standard window, scroll
 * limits, mouse buttons and an empty file.
 */
#include "shell/dialogs/viewer.h"

#include <gtest/gtest.h>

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
  // h records every frame shown; its PressKey and Click queue the input the viewer later reads.
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();

  // Loads file text with width 128 into d.TextLines as the viewing operations do.
  void Load(const std::string& text, int wrap, int upperBound = 31000) {
    drive.Write("T.TXT", text);
    d.TextLines.upperBound = upperBound;
    LoadTextLines("T.TXT", 128, wrap, d.TextLines, d.TextLineCount, error);
  }
  // Runs the viewer on d.TextLines in the shell's window.
  void ViewWindow() {
    ScrollViewer({.lines = d.TextLines, .width = 128, .count = d.TextLineCount,
                  .inside = {5, 5, 18, 75}, .boxAttr = platform::kBlueOnWhite, .textAttr = platform::kBlueOnWhite,
                  .titleColour = platform::kBlue});
  }
  DialogState d;
  // 99 is neither 0 nor -1, so the assertions can tell whether Load set error at all.
  int error = 99;
};

std::string Digits(int n) {
  std::string s;
  // The repeating 0 to 9 pattern lets the first ten characters of a record show where in the line
  // it begins.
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
    // Every case adds a short last line, so the count is the long line's records plus one.
    Load(Digits(c.length) + "\r\nlast\r\n", c.wrap);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(d.TextLineCount, static_cast<int>(c.used.size()) + 1);
    for (size_t r = 0; r < c.used.size(); ++r) {
      const std::string& rec = d.TextLines.records[r];
      ASSERT_EQ(rec.size(), 128u);
      EXPECT_EQ(rec.find_last_not_of(' ') + 1, static_cast<size_t>(c.used[r]));
      // r * 128 is the offset in the line where record r begins.
      EXPECT_EQ(rec.substr(0, 10), Digits(c.length).substr(r * 128, 10));
    }
    EXPECT_EQ(d.TextLines.records.back(), "last" + std::string(124, ' '));
  }
}

TEST_F(ViewerTest, LoadKeepsEmptyLinesAndStopsAtTheCapacity) {
  // Capacity 3 * 128 + 127 divides down to 3 records: a, the empty line as blanks, and b. The
  // lines c and d are dropped.
  Load("a\r\n\r\nb\r\nc\r\nd\r\n", 1, 3 * 128 + 127);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(d.TextLineCount, 3);
  EXPECT_EQ(d.TextLines.records[1], std::string(128, ' '));
  EXPECT_EQ(d.TextLines.records[2].substr(0, 1), "b");

  // 300 characters would need three records, but a capacity of 2 * 128 holds only two, so wrapping
  // stops there.
  Load(Digits(300), 1, 2 * 128);  // wrapping past the capacity
  EXPECT_EQ(d.TextLineCount, 2);
}

TEST_F(ViewerTest, LoadErrors) {
  int count = 5, err = 0;
  d.TextLines.upperBound = 29000;
  LoadTextLines("MISSING.TXT", 128, 0, d.TextLines, count, err);
  EXPECT_EQ(err, -1);
  drive.Write("T.TXT", "x\r\n");
  // Width 0 is rejected before the file is looked at.
  LoadTextLines("T.TXT", 0, 0, d.TextLines, count, err);
  EXPECT_EQ(err, -1);
  // 127 is less than one record of 128, so the capacity is 0.
  d.TextLines.upperBound = 127;
  LoadTextLines("T.TXT", 128, 0, d.TextLines, count, err);
  EXPECT_EQ(err, -1);
}

TEST_F(ViewerTest, ShortFileShowsAndIgnoresScrollingDown) {
  Load("one\r\ntwo\r\nthree\r\n", 0);
  // With three records, Down, PgDn and End move nothing, so the window never changes after its
  // first drawing.
  h.PressKey(0, kScanDown).PressKey(0, kScanPgDn).PressKey(0, kScanEnd).PressKey(kEsc);
  d.BoxAttr = d.ListAttr = d.HintAttr = toolkit::MakeAttribute(1, 15);
  const int framesBefore = h.frames;
  ViewTextLines(d);
  // Every frame after the first drawing shows the same window.
  ASSERT_GT(h.shown.size(), 1u);
  for (size_t i = 1; i < h.shown.size(); ++i) {
    EXPECT_EQ(Text(h.shown[i], 5, 6, 10), "one  ");
    EXPECT_EQ(Text(h.shown[i], 7, 6, 10), "three");
    EXPECT_EQ(Text(h.shown[i], 8, 6, 74), std::string(69, ' '));
  }
  EXPECT_GT(h.frames, framesBefore);
  EXPECT_TRUE(d.TextLines.records.empty());  // released
}

TEST_F(ViewerTest, StandardUseLayoutAndRightScrollingLimit) {
  drive.Write("BEFORE", "");
  // Row 4 is filled with x where the top frame will be drawn, so the text read after Esc shows
  // whether the saved rectangle was put back.
  toolkit::PrintAt(std::string(80, 'x'), 4, 1, 0x07, 0, 1);
  Load(Digits(128) + "\r\n", 0);
  d.BoxAttr = d.ListAttr = d.HintAttr = toolkit::MakeAttribute(1, 15);
  for (int i = 0; i < 60; ++i) h.PressKey(0, kScanRight);
  h.PressKey(kEsc);
  ViewTextLines(d);
  const auto& frames = h.shown;
  ASSERT_FALSE(frames.empty());
  // The frame before Esc: 60 presses, only 59 took effect: columns 60-128.
  const auto& last = frames[frames.size() - 2];
  EXPECT_EQ(Text(last, 5, 6, 74), Digits(128).substr(59, 69));
  // The frame corners lie one cell outside the inside rectangle: the top-left at row 4, column 4,
  // and the bottom-right at row 19, column 76.
  EXPECT_EQ(Text(last, 4, 4, 4), "\xC9");
  EXPECT_EQ(Text(last, 19, 76, 76), "\xBC");
  // The arrows are on rows bottom - 4 and bottom - 3, in column right + 1.
  EXPECT_EQ(Text(last, 14, 76, 76), "\x18");
  EXPECT_EQ(Text(last, 15, 76, 76), "\x19");
  const std::string hint = " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ";
  EXPECT_EQ(Text(last, 22, 11, 10 + static_cast<int>(hint.size())), hint);
  // After Esc the box is gone (the row above it is back); the shadow stays.
  EXPECT_EQ(Text(4, 1, 80), std::string(80, 'x'));
  // Row 20 is outside the saved rows 4 to 19, so the attribute 0x08 left there after Esc comes
  // from the shadow.
  EXPECT_EQ(Attr(20, 2), 0x08);
}

TEST_F(ViewerTest, KeysAndMouseButtonsScrollByLinesAndPages) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  Load(text, 0);
  // A mouse is reported as available so the clicks below are read.
  h.mouseAvailable = true;
  struct Step {
    std::function<void(platform::HeadlessBackend&)> act;
    const char* top;
  };
  // Each step names the line on the top row after it, traced with 14 rows and 40 records. PgUp
  // from 27 gives 13, and Ctrl-End gives LastTop, 27.
  const std::vector<Step> steps = {
      {[](auto& s) { s.Click(10, 10); }, "line 2 "},      // left click: down one
      {[](auto& s) { s.Click(10, 10, 1); }, "line 1 "},   // right click: up one
      {[](auto& s) { s.PressKey(0, kScanPgDn); }, "line 15"},    // PgDn
      {[](auto& s) { s.PressKey(kCtrlC); }, "line 29"},    // Ctrl-C: 29 is before 40
      {[](auto& s) { s.PressKey(kCtrlX); }, "line 29"},   // Ctrl-X: 42 not before 40
      {[](auto& s) { s.PressKey(kCtrlC); }, "line 27"},    // 43 is not: the last page
      {[](auto& s) { s.PressKey(0, kScanPgUp); }, "line 13"},    // PgUp
      {[](auto& s) { s.PressKey(0, kScanCtrlHome); }, "line 1 "},   // Ctrl-Home
      {[](auto& s) { s.PressKey(0, kScanCtrlEnd); }, "line 27"},   // Ctrl-End
      {[](auto& s) { s.PressKey(kCtrlE); }, "line 26"},    // Ctrl-E
  };
  // All input is queued before the viewer starts and is read in order.
  for (const auto& step : steps) step.act(h);
  h.PressKey(kEsc);
  // Record the top row after each step by watching the frames.
  ViewWindow();
  std::vector<std::string> tops;
  for (const auto& v : h.shown) {
    std::string t = Text(v, 5, 6, 12);
    // Only changes of the top row are kept, so a step that moves nothing, such as Ctrl-X at 29,
    // adds no entry. The expected list drops repeats the same way.
    if (tops.empty() || tops.back() != t) tops.push_back(t);
  }
  std::vector<std::string> expected = {"line 1 "};
  for (const auto& step : steps)
    if (expected.back() != step.top) expected.push_back(step.top);
  EXPECT_EQ(tops, expected);
}

TEST_F(ViewerTest, EmptyFileShowsAnEmptyWindow) {
  Load("", 0);
  EXPECT_EQ(d.TextLineCount, 0);
  h.PressKey(0, kScanPgDn).PressKey(0, kScanEnd).PressKey(kEsc);
  ViewWindow();
  // With count 0 every row is blank, including columns 5 and 75 at the inside's edges, which Draw
  // clears.
  for (const auto& v : h.shown) EXPECT_EQ(Text(v, 5, 5, 75), std::string(71, ' '));
}

}  // namespace
}  // namespace shell
