#include "kvpad/editor_internal.h"
#include "kvpad/pad_test_util.h"
#include "platform/keys.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;
using namespace platform::keys;
using Window = PadTest;

std::string RightAlignedLine(int n) {
  const std::string t = std::to_string(n);
  return std::string(4 - t.size(), ' ') + t;
}

TEST_F(Window, StartDrawsTheFrameAtTheStandardPlace) {
  SetText({"Hello world"});
  Start();
  EXPECT_EQ(w.ScreenTop, 4);
  EXPECT_EQ(w.ScreenLeft, 6);
  EXPECT_EQ(w.LineCount, 1);
  const int frame = 112 + 8;
  struct Cell {
    int row, col;
    unsigned char ch;
    int attr;
  } cells[] = {
      {3, 5, 4, frame},     {3, 6, 16, 112},   {3, 15, '1', 112},  {3, 10, 197, 112},
      {3, 16, 194, 112},    {3, 75, 17, 112},  {3, 76, 18, frame}, {4, 5, 179, frame},
      {4, 6, 'H', 112},     {4, 76, 24, 112},  {5, 76, 8, 112},    {6, 76, 176, 112},
      {22, 76, 25, 112},    {23, 5, 192, frame}, {23, 9, '1', 63}, {23, 10, ':', 48},
      {23, 13, '1', 63},    {23, 14, 27, 112}, {23, 15, 8, 112},   {23, 16, 176, 112},
      {23, 75, 26, 112},    {23, 76, 4, frame}, {24, 5, ' ', 7},    {2, 5, ' ', 7},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(Char(c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(Attr(c.row, c.col), c.attr) << c.row << "," << c.col;
  }
  EXPECT_EQ(ScreenText(23, 6, 4), "   1");
  EXPECT_EQ(platform::Video().cursorRow, 4);
  EXPECT_EQ(platform::Video().cursorCol, 6);
  EXPECT_TRUE(platform::Video().cursorVisible);
}

TEST_F(Window, SizesAreClampedToTheScreen) {
  struct Case {
    int row, col, height, width;
    int wantHeight, wantWidth;
  } cases[] = {
      {3, 5, 1, 5, 3, 11}, {3, 5, 19, 70, 19, 70}, {20, 5, 19, 70, 4, 70}, {3, 70, 19, 70, 19, 9},
      // Started at the screen's last rows and columns: nothing left, and no crash.
      {24, 5, 19, 70, 0, 70}, {25, 80, 19, 70, -1, -1},
  };
  for (const auto& c : cases) {
    w = EditWindow{};
    w.Height = c.height;
    w.Width = c.width;
    w.RightMargin = 70;
    w.TextAreaAttr = 7;
    pad.Open({c.row, c.col, c.row + c.height + 1, c.col + c.width + 1});
    EXPECT_EQ(w.Height, c.wantHeight);
    EXPECT_EQ(w.Width, c.wantWidth);
    h->PressKey(0, kScanDown).PressKey(0, kScanRight);
    Run();
  }
}

TEST_F(Window, MarginIsClampedAndTheFrameColourFollowsTheText) {
  w.RightMargin = 500;
  w.TextAreaAttr = 0x1E;  // yellow on blue: bright already
  pad.Open(kFrame);
  EXPECT_EQ(w.RightMargin, 255);
  EXPECT_EQ(s.frameAttr, 0x1E);
  EXPECT_EQ(s.highlightAttr, 112);
}

TEST_F(Window, Thumbs) {
  SetText({"a", "b"});
  Start();
  EXPECT_EQ(Char(5, 76), 8);  // fewer lines than rows: just below the arrow
  Put(2, 255);
  w.view.line = 1;
  Run();
  EXPECT_EQ(HorizontalThumb(Edit{lines, w, s}), 59);
  EXPECT_EQ(Char(23, 6 + 68), 8);
  EXPECT_EQ(Char(23, 15), 176);  // the old thumb is gone

  for (int i = 1; i <= 100; ++i) lines[i] = "x";
  Start();
  Put(50, 1);
  w.view.line = 40;
  Run();
  EXPECT_EQ(VerticalThumb(Edit{lines, w, s}), 50 * 16 / 100);
  EXPECT_EQ(Char(4 + 8 + 1, 76), 8);
}

// The line and column in the bottom border (columns 6-13), a column past 999 in
// the same eight cells, and one that needs more over the scroll bar's first cells
// until the cursor comes back.
TEST_F(Window, TheBottomBorderShowsEveryColumn) {
  struct Case {
    int line, length;
    std::string shown;
    int colon;  // the screen column of the colon
  } cases[] = {
      {1, 2, "   1:  4", 10},        {1, 997, "   1:999", 10},
      {1, 998, "  1:1000", 9},       {123, 1000, "123:1002", 9},
      {7, 12345, " 7:12347", 8},     {300, 12345, "300:12347", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    lines.assign(MaxLines + 1, "x");
    lines[c.line] = std::string(static_cast<size_t>(c.length), 'a');
    w = EditWindow{};
    Start();
    Put(c.line, 1);
    Press(kScanEnd);
    Run();
    EXPECT_EQ(ScreenText(23, 6, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(Attr(23, c.colon), 48);
    EXPECT_EQ(Attr(23, c.colon + 1), 63);
    Press(kScanHome);
    Run();
    EXPECT_EQ(ScreenText(23, 6, 8), RightAlignedLine(c.line) + ":  1");
    EXPECT_EQ(Char(23, 14), 27);  // the scroll bar is whole again
    EXPECT_EQ(Char(23, 15), 8);
    EXPECT_EQ(Char(23, 16), 176);
  }
}

// A scroll step moves the cells that stay and writes what comes into view in the
// text's colour, whatever colour the cells it lands on had (a highlight that moved).
TEST_F(Window, AScrollStepWritesWhatComesInInTheTextColour) {
  auto at = [](int line, int col) { return static_cast<char>('a' + (line * 7 + col) % 26); };
  struct Case {
    const char* way;
    Toward toward;
    int cursorLine, cursorCol;
    int topLine, firstCol;  // after the step
    Rect comes;             // the cells written
  } cases[] = {
      {"up", Toward::Up, 8, 20, 8, 10, {4, 6, 5, 75}},
      {"down", Toward::Down, 30, 20, 12, 10, {21, 6, 22, 75}},
      {"left", Toward::Left, 12, 7, 10, 7, {4, 6, 22, 8}},
      {"right", Toward::Right, 12, 82, 10, 13, {4, 73, 22, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    for (int n = 1; n <= 100; ++n) {
      lines[n].clear();
      for (int col = 1; col <= 120; ++col) lines[n] += at(n, col);
    }
    w = EditWindow{};
    Start();
    w.view.line = 10;
    w.view.col = 10;
    Put(12, 20);
    s.redrawDue = true;
    Run();
    PaintAttr({4, 6, 22, 75}, 7);  // a colour the text does not have
    Put(c.cursorLine, c.cursorCol);
    Edit e{lines, w, s};
    ScrollStep(e, c.toward);
    ASSERT_EQ(w.view.line, c.topLine);
    ASSERT_EQ(w.view.col, c.firstCol);
    for (int row = 4; row <= 22; ++row)
      for (int col = 6; col <= 75; ++col) {
        ASSERT_EQ(Char(row, col), at(w.view.line + row - 4, w.view.col + col - 6))
            << row << "," << col;
        ASSERT_EQ(Attr(row, col), c.comes.Contains(row, col) ? 112 : 7) << row << "," << col;
      }
  }
}

TEST_F(Window, TheCursorKeepsInViewHorizontally) {
  SetText({std::string(120, 'c')});  // longer than the window, shown as read
  Start();
  EXPECT_EQ(lines[1], std::string(120, 'c'));
  Put(1, 1);
  Press(kScanEnd);
  Run();
  EXPECT_EQ(w.cursor.col, 122);
  EXPECT_EQ(w.view.col, 122 - 70 + 1);
  EXPECT_EQ(ScreenText(3, 6, 3), "\xC2\xC2\xC5");  // ruler from column 53 on
  Press(kScanHome);
  Run();
  EXPECT_EQ(w.cursor.col, 1);
  EXPECT_EQ(w.view.col, 1);
  EXPECT_EQ(Char(3, 6), 16);
}

TEST_F(Window, AWordMoveLeftOfTheViewShowsTheCursorInTheRightmostColumn) {
  Start();
  lines[1] = std::string(75, 'a') + " " + std::string(30, 'b');
  Put(1, 90);
  w.view.col = 80;
  Press(kScanCtrlLeft);
  Run();
  EXPECT_EQ(w.cursor.col, 77);
  EXPECT_EQ(w.view.col, 8);
  EXPECT_EQ(platform::Video().cursorCol, 75);
  Press(kScanCtrlLeft);
  Run();
  EXPECT_EQ(w.cursor.col, 1);
  EXPECT_EQ(w.view.col, 1);
}

TEST_F(Window, ContinueWithAnEmptyKeyOnlyRedrawsAndPolls) {
  SetText({"abc"});
  Start();
  const auto before = platform::Video().cells;
  EXPECT_EQ(Step(), Outcome::Nothing);
  EXPECT_EQ(platform::Video().cells, before);
  EXPECT_EQ(lines[1], "abc");
}

TEST_F(Window, ARestartKeepsThePlaceAndGivesTheBackgroundBack) {
  for (int i = 1; i <= 60; ++i) lines[i] = "line " + std::to_string(i);
  PrintAtRC("backdrop", 1, 1, 7);
  Start();
  Put(45, 3);
  w.view.line = 40;
  Run();
  h->mouseAvailable = true;
  PadMouseReset();
  h->Click(3, 76);  // zoom
  Run();
  EXPECT_EQ(w.Height, 21);
  EXPECT_EQ(Char(2, 1), 4);
  Start();  // the program restarts after F3, F4 and F5
  EXPECT_EQ(w.Height, 19);
  EXPECT_EQ(w.Width, 70);
  EXPECT_EQ(w.cursor.line, 45);
  EXPECT_EQ(w.cursor.col, 3);
  EXPECT_EQ(Char(2, 1), ' ');   // the zoomed frame is gone
  EXPECT_EQ(Char(24, 78), ' ');
  EXPECT_EQ(ScreenText(1, 1, 8), "backdrop");
}

}  // namespace
}  // namespace kvpad
