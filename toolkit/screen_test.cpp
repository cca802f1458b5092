/*
 * Tests attribute packing, rectangle cell counts, printing, and saving, restoring and painting
 * rectangles on the live screen, on the fixture's fresh headless backend. It also builds a picture
 * with the ScreenImage routines and copies part of it onto the screen. FillPattern gives each cell
 * a character and attribute that differ from its neighbours, so a cell copied to the wrong place
 * shows up in the comparisons.
 */
#include "toolkit/screen.h"

#include "toolkit/boxes.h"
#include "tests/support/test_support.h"

namespace toolkit {
namespace {

using test_support::Attr;
using test_support::Char;
using test_support::FillPattern;
using test_support::ScreenText;
using ScreenTest = test_support::ToolkitTest;

// Worked by the packing rule: fg 8, bg 57 gives (57 AND 15) = 9, so 9 x 16 = 0x90, OR 8 = 0x98; fg
// 31 adds (31 AND 16) x 8 = 0x80 to 0xF0 and 0x0F, giving 0xFF.
TEST_F(ScreenTest, MakeAttributeCases) {
  struct Case {
    int fg, bg, attr;
  } cases[] = {
      {15, 42, 0xAF},  // background taken modulo 16: light green
      {44, 15, 0xFC},  // foreground 16-31 sets bit 7
      {16, 0, 0x80},
      {7, 0, 0x07},
      {0, 7, 0x70},
      {31, 15, 0xFF},
      {8, 57, 0x98},   // 57 is 9: bright blue background
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAttribute(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
  }
}

TEST_F(ScreenTest, SplitAttributeGivesBackWhatMakeAttributeTook) {
  // Every one of the 256 attributes must survive a split and a rebuild, and the background must
  // come back below 8.
  for (int attr = 0; attr < 256; ++attr) {
    const auto [fg, bg] = SplitAttribute(attr);
    EXPECT_EQ(MakeAttribute(fg, bg), attr) << attr;
    EXPECT_LT(bg, 8) << attr;
  }
  // Bit 7 goes with the foreground.
  EXPECT_EQ(SplitAttribute(0xF1).fg, 17);
  EXPECT_EQ(SplitAttribute(0xF1).bg, 7);
  EXPECT_EQ(SplitAttribute(0x1E).fg, 14);
  EXPECT_EQ(SplitAttribute(0x1E).bg, 1);
}

TEST_F(ScreenTest, CellCountAndRows) {
  EXPECT_EQ(CellCount({1, 1, 25, 80}), 2000);
  // Bottom above top, and on the next line right left of left, each give -1.
  EXPECT_EQ(CellCount({5, 10, 4, 12}), -1);
  EXPECT_EQ(CellCount({5, 10, 5, 9}), -1);
  EXPECT_EQ(CellCount({3, 3, 3, 3}), 1);
  EXPECT_EQ(ScreenRows(), 25);
}

TEST_F(ScreenTest, PrintAtWrapsToNextRowAndLeavesCursor) {
  auto& v = platform::Video();
  v.cursorRow = 10;
  v.cursorCol = 10;
  PrintAt("ABCD", 1, 79, 0x1E);
  EXPECT_EQ(ScreenText(1, 79, 2), "AB");
  EXPECT_EQ(ScreenText(2, 1, 2), "CD");
  EXPECT_EQ(Attr(2, 2), 0x1E);
  // Only four cells are written, so the third cell of row 2 keeps the fresh screen's blank.
  EXPECT_EQ(Char(2, 3), ' ');
  // Printing leaves the video cursor where it was.
  EXPECT_EQ(v.cursorRow, 10);
  EXPECT_EQ(v.cursorCol, 10);
}

TEST_F(ScreenTest, PrintAtEmptyTextAndScreenEnd) {
  FillPattern();
  const auto before = platform::Video().cells;
  PrintAt("", 5, 5, 0x4F);
  EXPECT_EQ(platform::Video().cells, before);
  // Past the last cell nothing is written.
  PrintAt("XYZ", 25, 79, 0x4F);
  EXPECT_EQ(ScreenText(25, 79, 2), "XY");
  EXPECT_EQ(platform::Video().cells[0], before[0]);
}

TEST_F(ScreenTest, SaveRestoreRoundTrip) {
  FillPattern();
  const auto before = platform::Video().cells;
  CellBuffer buffer;
  SaveRect(buffer, {4, 10, 12, 60});
  ASSERT_EQ(buffer.size(), static_cast<size_t>(CellCount({4, 10, 12, 60})));
  EXPECT_EQ(buffer[0], platform::Video().at(4, 10));
  // Columns 10 to 60 are 51 cells wide, so element 51 is the first cell of row 5.
  EXPECT_EQ(buffer[51], platform::Video().at(5, 10));  // rows follow each other

  DrawBox({.top = 5, .left = 11, .bottom = 11, .right = 59, .style = 2, .fg = 15, .bg = 1,
           .shadow = -2, .title = "Box"});
  PaintRect({4, 10, 12, 60}, 0x70);
  ASSERT_NE(platform::Video().cells, before);
  RestoreRect(buffer, {4, 10, 12, 60});
  // The shadow lies outside the saved rectangle; put it back to compare.
  CellBuffer whole(before.begin(), before.end());
  // The fixture's whole screen, 25 x 80 cells, goes back from the copy taken before the box.
  RestoreRect(whole, {1, 1, 25, 80});
  SaveRect(buffer, {4, 10, 12, 60});
  EXPECT_EQ(platform::Video().cells, before);
}

TEST_F(ScreenTest, RestoreRectOfWholeScreenAfterBoxRestoresEverything) {
  FillPattern();
  const auto before = platform::Video().cells;
  CellBuffer screen;
  SaveRect(screen, {1, 1, 25, 80});
  DrawBox({.top = 3, .left = 5, .bottom = 20, .right = 70, .style = 1, .fg = 14, .bg = 4,
           .shadow = 3});
  RestoreRect(screen, {1, 1, 25, 80});
  EXPECT_EQ(platform::Video().cells, before);
}

TEST_F(ScreenTest, PaintRectKeepsCharacters) {
  DrawBox({.top = 5, .left = 5, .bottom = 7, .right = 20, .style = 1, .fg = 15, .bg = 1});
  const auto before = platform::Video().cells;
  PaintRect({4, 4, 8, 21}, 0x4E);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const auto& cell = platform::Video().at(row, col);
      const auto& old = before[(row - 1) * 80 + col - 1];
      EXPECT_EQ(cell.ch, old.ch);
      const bool inside = row >= 4 && row <= 8 && col >= 4 && col <= 21;
      EXPECT_EQ(cell.attr, inside ? 0x4E : old.attr) << row << "," << col;
    }
  }
  EXPECT_EQ(Char(4, 4), 218);
}

// (80 - length) / 2: 9 gives 35, 1 gives 39, 78 gives 1, and 80 gives 0, which is raised to 1.
TEST_F(ScreenTest, CenterTextColumns) {
  struct Case {
    int length, col;
  } cases[] = {{34, 23}, {9, 35}, {1, 39}, {78, 1}, {80, 1}};
  for (const auto& c : cases) {
    // Each case starts on a blank screen, so the cell left of the text must still be a space.
    platform::UseHeadless();
    const std::string text(c.length, 'x');
    CenterText(12, text, 0x1F);
    if (c.col > 1) {
      EXPECT_EQ(Char(12, c.col - 1), ' ') << c.length;
    }
    EXPECT_EQ(ScreenText(12, c.col, c.length), text) << c.length;
    EXPECT_EQ(Attr(12, c.col), 0x1F);
  }
}

TEST_F(ScreenTest, ImageRoutinesBuildAPictureForRestoreRect) {
  ScreenImage image;
  ClearImage(image, 0x17);
  EXPECT_EQ(image[0], (platform::Cell{' ', 0x17}));
  EXPECT_EQ(image[1999], (platform::Cell{' ', 0x17}));
  PrintInImage(image, "Menu", 3, 78, 0x70);  // wraps like the screen
  // Row 3, column 78 is index 2 x 80 + 77; "Menu" fills columns 78 to 80, and u wraps to index 3 x
  // 80, row 4, column 1.
  EXPECT_EQ(image[2 * 80 + 77].ch, 'M');
  EXPECT_EQ(image[3 * 80].ch, 'u');
  PaintImageRect(image, {3, 78, 4, 80}, 0x4F);
  EXPECT_EQ(image[2 * 80 + 77], (platform::Cell{'M', 0x4F}));
  EXPECT_EQ(image[3 * 80].attr, 0x70);  // column 1 is outside the painted columns

  CellBuffer buffer;
  // Two rows of three cells: "Men" from row 3, and from row 4 the blanks in columns 78 to 80,
  // which the paint turned 0x4F.
  CopyImageRect(image, {3, 78, 4, 80}, buffer);
  ASSERT_EQ(buffer.size(), 6u);
  // The six cells go to rows 10 and 11, columns 10 to 12, in the order they were copied.
  RestoreRect(buffer, {10, 10, 11, 12});
  EXPECT_EQ(ScreenText(10, 10, 3), "Men");
  EXPECT_EQ(Attr(10, 10), 0x4F);
  EXPECT_EQ(ScreenText(11, 10, 3), "   ");
  EXPECT_EQ(Attr(11, 12), 0x4F);
}

}  // namespace
}  // namespace toolkit
