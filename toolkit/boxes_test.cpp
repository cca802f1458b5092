/*
 * Checks box drawing cell by cell through the test support helpers, with rows and columns counted
 * from 1. It covers frame characters and attributes, title placement, the title's length limit and
 * colours, each shadow kind, and the growing animation with its waits. It also covers drawing into
 * an image and the trimming of text. Several tests compare the whole screen buffer with a
 * snapshot, to prove that nothing outside the frame and shadow changed.
 */
#include "toolkit/boxes.h"

#include "tests/support/test_support.h"

namespace toolkit {
namespace {

using test_support::Attr;
using test_support::Char;
using test_support::FillPattern;
using test_support::ScreenText;
using BoxesTest = test_support::ToolkitTest;

constexpr uint8_t kShade = 176;

TEST_F(BoxesTest, EditingExampleCellByCell) {
  // The inside is row 6, columns 10-47, so the frame spans rows 5-7 and columns 9-48. The
  // 9-character title is within the limit of 38-3=35. '[' goes at column 10, the title at 11-19,
  // ']' at 20, and border characters at 21-47.
  DrawBox({.top = 6, .left = 10, .bottom = 6, .right = 47, .style = 2, .fg = 15, .bg = 42,
           .shadow = -2, .titleColour = 7, .title = " Editing "});
  const uint8_t frame = 0xAF, title = 0xA7, dark = 0x08;
  // Top border from column 9.
  EXPECT_EQ(Attr(5, 9), frame);
  EXPECT_EQ(Char(5, 9), 201);
  EXPECT_EQ(Char(5, 10), '[');
  EXPECT_EQ(Attr(5, 10), frame);
  EXPECT_EQ(ScreenText(5, 11, 9), " Editing ");
  for (int col = 11; col <= 19; ++col) EXPECT_EQ(Attr(5, col), title) << col;
  EXPECT_EQ(Char(5, 20), ']');
  EXPECT_EQ(Attr(5, 20), frame);
  for (int col = 21; col <= 47; ++col) EXPECT_EQ(Char(5, col), 205) << col;
  EXPECT_EQ(Char(5, 48), 187);
  // Inside row and bottom.
  EXPECT_EQ(Char(6, 9), 186);
  EXPECT_EQ(ScreenText(6, 10, 38), std::string(38, ' '));
  EXPECT_EQ(Attr(6, 30), frame);
  EXPECT_EQ(Char(6, 48), 186);
  EXPECT_EQ(Char(7, 9), 200);
  EXPECT_EQ(Char(7, 30), 205);
  EXPECT_EQ(Char(7, 48), 188);
  EXPECT_EQ(Attr(7, 48), frame);
  // Nothing outside the frame but the shadow.
  EXPECT_EQ(Attr(4, 9), 0x07);
  EXPECT_EQ(Attr(6, 49), 0x07);
  // Shadow: columns 7-8 of rows 6-7, row 8 from column 7 to 46; characters kept.
  for (int row = 6; row <= 7; ++row) {
    EXPECT_EQ(Attr(row, 7), dark);
    EXPECT_EQ(Attr(row, 8), dark);
    EXPECT_EQ(Char(row, 7), ' ');
  }
  // The cells just past each edge of the shadow keep 0x07: row 5 above it, column 6 to its left
  // and column 47 past its end.
  EXPECT_EQ(Attr(5, 7), 0x07);
  EXPECT_EQ(Attr(6, 6), 0x07);
  for (int col = 7; col <= 46; ++col) EXPECT_EQ(Attr(8, col), dark) << col;
  EXPECT_EQ(Attr(8, 47), 0x07);
  EXPECT_EQ(Attr(8, 6), 0x07);
  // DrawBox hides the text cursor every time.
  EXPECT_FALSE(platform::Video().cursorVisible);
}

// explode -1 still grows the box step by step, but never waits. The screen is reset between the
// two draws, so the second draw must produce every cell itself.
TEST_F(BoxesTest, TheSameRecordDrawsTheSameBoxAgain) {
  // Title, shadow and animation belong to the caller's record: nothing is used up.
  const BoxArgs box{.top = 6, .left = 10, .bottom = 6, .right = 47, .style = 2, .fg = 15,
                    .bg = 42, .explode = -1, .shadow = -2, .titleColour = 7,
                    .title = " Editing "};
  DrawBox(box);
  const auto first = platform::Video().cells;
  std::fill(platform::Video().cells.begin(), platform::Video().cells.end(), platform::Cell{' ', 0x07});
  DrawBox(box);
  EXPECT_EQ(platform::Video().cells, first);
  EXPECT_EQ(ScreenText(5, 11, 9), " Editing ");
  EXPECT_EQ(Attr(8, 7), 0x08);  // the shadow
}

// An inside of columns 3-12 is 10 wide, so the limit is 10-3=7. The top line is read from the
// corner at column 2: corner, ten border cells, corner.
TEST_F(BoxesTest, TitleLengthLimit) {
  // Inside width 10: titles of up to 7 characters fit.
  DrawBox({.top = 3, .left = 3, .bottom = 4, .right = 12, .style = 1, .fg = 7, .bg = 0,
           .title = "1234567"});
  EXPECT_EQ(ScreenText(2, 2, 12), "\xDA[1234567]\xC4\xBF");
  DrawBox({.top = 3, .left = 3, .bottom = 4, .right = 12, .style = 1, .fg = 7, .bg = 0,
           .title = "12345678"});
  EXPECT_EQ(ScreenText(2, 2, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
}

// Default -1: the title is not reprinted and keeps the frame attribute. 12 is below 32, so it
// becomes a foreground on background 1. 0x4F is 32 or more, so it is used as it is. The title
// starts at left+1 = 4, and the bracket sits at 3.
TEST_F(BoxesTest, TitleColours) {
  DrawBox({.top = 3, .left = 3, .bottom = 4, .right = 20, .style = 1, .fg = 14, .bg = 1,
           .title = "T"});
  EXPECT_EQ(Attr(2, 4), 0x1E);  // frame colours
  DrawBox({.top = 3, .left = 3, .bottom = 4, .right = 20, .style = 1, .fg = 14, .bg = 1,
           .titleColour = 12, .title = "T"});
  EXPECT_EQ(Attr(2, 4), 0x1C);  // foreground on the box background
  EXPECT_EQ(Attr(2, 3), 0x1E);  // the bracket keeps the frame colours
  DrawBox({.top = 3, .left = 3, .bottom = 4, .right = 20, .style = 1, .fg = 14, .bg = 1,
           .titleColour = 0x4F, .title = "T"});
  EXPECT_EQ(Attr(2, 4), 0x4F);  // an attribute byte as it is
}

// A one-cell inside at (10,10) puts the frame in rows and columns 9-11. Styles 7 and -1 are
// clamped to 0, so they write blanks.
TEST_F(BoxesTest, FrameStyles) {
  struct Case {
    int style;
    std::string top, middle, bottom;
  } cases[] = {
      {0, "   ", "   ", "   "},
      {1, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"},
      {2, "\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"},
      {3, "\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD"},
      {4, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"},
      {7, "   ", "   ", "   "},  // out of range: blanks
      {-1, "   ", "   ", "   "},
  };
  for (const auto& c : cases) {
    FillPattern();
    DrawBox({.top = 10, .left = 10, .bottom = 10, .right = 10, .style = c.style, .fg = 7, .bg = 0});
    EXPECT_EQ(ScreenText(9, 9, 3), c.top) << c.style;
    EXPECT_EQ(ScreenText(10, 9, 3), c.middle) << c.style;
    EXPECT_EQ(ScreenText(11, 9, 3), c.bottom) << c.style;
  }
}

// For each case: left chooses the below-left geometry rather than below-right; attr is the
// expected attribute; shadeChars says whether characters become kShade or keep the snapshot's.
TEST_F(BoxesTest, ShadowKinds) {
  // Inside rows 5-6, columns 10-20; frame rows 4-7, columns 9-21.
  struct Case {
    int shadow;
    bool left;
    uint8_t attr;
    bool shadeChars;
  } cases[] = {{3, true, 3, true}, {-1, true, 0x00, false}, {-2, true, 0x08, false},
               {-3, false, 0x08, false}, {-9, false, 0x08, false}};
  for (const auto& c : cases) {
    FillPattern();
    const auto before = platform::Video().cells;
    DrawBox({.top = 5, .left = 10, .bottom = 6, .right = 20, .style = 1, .fg = 7, .bg = 1,
             .shadow = c.shadow});
    // Scans all 25 by 80 cells outside the frame. Every cell must match the snapshot unless it is
    // a shadow cell.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool frame = row >= 4 && row <= 7 && col >= 9 && col <= 21;
        if (frame) continue;
        // Derived from the inside rows 5-6 and columns 10-20. Left kinds cover columns 7-8 of rows
        // 5-7 and row 8 from 7 to 19. Right kinds cover columns 22-23 of rows 5-8 and row 8 from
        // 11 to 22.
        const bool shadow = c.left ? ((row >= 5 && row <= 7 && (col == 7 || col == 8)) ||
                                      (row == 8 && col >= 7 && col <= 19))
                                   : ((row >= 5 && row <= 8 && (col == 22 || col == 23)) ||
                                      (row == 8 && col >= 11 && col <= 22));
        // The snapshot is row-major with 80 columns, so 1-based (row, col) maps to
        // (row-1)*80+col-1.
        const auto& old = before[(row - 1) * 80 + col - 1];
        const auto& cell = platform::Video().at(row, col);
        if (!shadow) {
          EXPECT_EQ(cell, old) << c.shadow << " at " << row << "," << col;
          continue;
        }
        EXPECT_EQ(cell.attr, c.attr) << c.shadow << " at " << row << "," << col;
        EXPECT_EQ(cell.ch, c.shadeChars ? kShade : old.ch) << c.shadow << " at " << row << "," << col;
      }
    }
  }
}

TEST_F(BoxesTest, AnimationEndsWithTheSameBoxAndWaitsPerStep) {
  DrawBox({.top = 5, .left = 10, .bottom = 9, .right = 29, .style = 2, .fg = 15, .bg = 1,
           .shadow = -2, .titleColour = 14, .title = "Grow"});
  const auto still = platform::Video().cells;

  auto& animated = platform::UseHeadless();
  const int frames = animated.frames;
  const int64_t start = animated.now;
  DrawBox({.top = 5, .left = 10, .bottom = 9, .right = 29, .style = 2, .fg = 15, .bg = 1,
           .explode = 80, .shadow = -2, .titleColour = 14, .title = "Grow"});
  EXPECT_EQ(platform::Video().cells, still);
  // Half-width 10 closes in 4 steps of three columns; half-height 2 in 2 rows.
  EXPECT_EQ(animated.frames - frames, 4);
  // Each of the four waits of 80 moves now by 80*635/10 = 5080, so 20320 in all.
  EXPECT_EQ(animated.now - start, 4 * 80 * 635 / 10);

  auto& unwaited = platform::UseHeadless();
  const int64_t startNegative = unwaited.now;
  DrawBox({.top = 5, .left = 10, .bottom = 9, .right = 29, .style = 2, .fg = 15, .bg = 1,
           .explode = -1, .shadow = -2, .titleColour = 14, .title = "Grow"});
  EXPECT_EQ(platform::Video().cells, still);
  EXPECT_EQ(unwaited.now, startNegative);  // negative: no waiting
}

// With a one-cell inside, w and h are 0, so the first step is already full size and only one frame
// passes.
TEST_F(BoxesTest, OneCellAnimatedBoxIsOneStep) {
  const int frames = h->frames;
  DrawBox({.top = 12, .left = 40, .bottom = 12, .right = 40, .style = 1, .fg = 7, .bg = 0,
           .explode = 80});
  EXPECT_EQ(h->frames - frames, 1);
  EXPECT_EQ(ScreenText(11, 39, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(ScreenText(13, 39, 3), "\xC0\xC4\xD9");
}

TEST_F(BoxesTest, BoxInImageMatchesScreenBox) {
  // The screen and the image start with the same fill of 0x17. The image call's explode of 80 has
  // no effect, so both must come out identical.
  std::fill(platform::Video().cells.begin(), platform::Video().cells.end(), platform::Cell{' ', 0x17});
  DrawBox({.top = 4, .left = 8, .bottom = 10, .right = 30, .style = 3, .fg = 0, .bg = 7,
           .shadow = -1, .titleColour = 4, .title = "File"});
  ScreenImage image;
  ClearImage(image, 0x17);
  DrawBoxInImage(image, {.top = 4, .left = 8, .bottom = 10, .right = 30, .style = 3, .fg = 0,
                         .bg = 7, .explode = 80, .shadow = -1, .titleColour = 4,
                         .title = "File"});
  EXPECT_TRUE(std::equal(image.begin(), image.end(), platform::Video().cells.begin(),
                         platform::Video().cells.end()));
}

// Codes of 32 or less are stripped only at the ends: the inner space of "a b" stays. Bytes above
// 127 are not taken for blanks.
TEST_F(BoxesTest, TrimText) {
  struct Case {
    std::string in, out;
  } cases[] = {{"  abc ", "abc"}, {"    ", ""}, {"", ""}, {"\t\x01 a b\r\n", "a b"},
               {"\xE0x\xFF", "\xE0x\xFF"}};
  for (auto c : cases) {
    TrimText(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
}  // namespace toolkit
