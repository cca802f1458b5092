#include "toolkit/boxes.h"

#include "toolkit/test_support.h"

namespace toolkit {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::ScreenText;
using BoxesTest = testing::ToolkitTest;

constexpr uint8_t kShade = 176;

// Draws a box with literal settings; returns the written-back one-shot values.
struct Drawn {
  int style, explode, shadow;
  std::string title;
};
Drawn Box(int top, int left, int bottom, int right, int style, int fg, int bg, int explode,
          int shadow, int titleColour, std::string title) {
  DrawBox(top, left, bottom, right, style, fg, bg, explode, shadow, titleColour, title, 0, 1);
  return {style, explode, shadow, title};
}

TEST_F(BoxesTest, EditingExampleCellByCell) {
  const Drawn d = Box(6, 10, 6, 47, 2, 15, 42, 0, -2, 7, " Editing ");
  const uint8_t frame = 0xAF, title = 0xA7, dark = 0x08;
  // Top border from column 9.
  EXPECT_EQ(AttrAt(5, 9), frame);
  EXPECT_EQ(CharAt(5, 9), 201);
  EXPECT_EQ(CharAt(5, 10), '[');
  EXPECT_EQ(AttrAt(5, 10), frame);
  EXPECT_EQ(ScreenText(5, 11, 9), " Editing ");
  for (int col = 11; col <= 19; ++col) EXPECT_EQ(AttrAt(5, col), title) << col;
  EXPECT_EQ(CharAt(5, 20), ']');
  EXPECT_EQ(AttrAt(5, 20), frame);
  for (int col = 21; col <= 47; ++col) EXPECT_EQ(CharAt(5, col), 205) << col;
  EXPECT_EQ(CharAt(5, 48), 187);
  // Inside row and bottom.
  EXPECT_EQ(CharAt(6, 9), 186);
  EXPECT_EQ(ScreenText(6, 10, 38), std::string(38, ' '));
  EXPECT_EQ(AttrAt(6, 30), frame);
  EXPECT_EQ(CharAt(6, 48), 186);
  EXPECT_EQ(CharAt(7, 9), 200);
  EXPECT_EQ(CharAt(7, 30), 205);
  EXPECT_EQ(CharAt(7, 48), 188);
  EXPECT_EQ(AttrAt(7, 48), frame);
  // Nothing outside the frame but the shadow.
  EXPECT_EQ(AttrAt(4, 9), 0x07);
  EXPECT_EQ(AttrAt(6, 49), 0x07);
  // Shadow: columns 7-8 of rows 6-7, row 8 from column 7 to 46; characters kept.
  for (int row = 6; row <= 7; ++row) {
    EXPECT_EQ(AttrAt(row, 7), dark);
    EXPECT_EQ(AttrAt(row, 8), dark);
    EXPECT_EQ(CharAt(row, 7), ' ');
  }
  EXPECT_EQ(AttrAt(5, 7), 0x07);
  EXPECT_EQ(AttrAt(6, 6), 0x07);
  for (int col = 7; col <= 46; ++col) EXPECT_EQ(AttrAt(8, col), dark) << col;
  EXPECT_EQ(AttrAt(8, 47), 0x07);
  EXPECT_EQ(AttrAt(8, 6), 0x07);
  // One-shot settings written back.
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.shadow, 0);
  EXPECT_EQ(d.explode, 0);
  EXPECT_EQ(d.style, 2);
  EXPECT_FALSE(platform::Video().cursorVisible);
}

TEST_F(BoxesTest, TitleLengthLimit) {
  // Inside width 10: titles of up to 7 characters fit.
  Box(3, 3, 4, 12, 1, 7, 0, 0, 0, -1, "1234567");
  EXPECT_EQ(ScreenText(2, 2, 12), "\xDA[1234567]\xC4\xBF");
  Box(3, 3, 4, 12, 1, 7, 0, 0, 0, -1, "12345678");
  EXPECT_EQ(ScreenText(2, 2, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
}

TEST_F(BoxesTest, TitleColours) {
  Box(3, 3, 4, 20, 1, 14, 1, 0, 0, -1, "T");
  EXPECT_EQ(AttrAt(2, 4), 0x1E);  // frame colours
  Box(3, 3, 4, 20, 1, 14, 1, 0, 0, 12, "T");
  EXPECT_EQ(AttrAt(2, 4), 0x1C);  // foreground on the box background
  EXPECT_EQ(AttrAt(2, 3), 0x1E);  // the bracket keeps the frame colours
  Box(3, 3, 4, 20, 1, 14, 1, 0, 0, 0x4F, "T");
  EXPECT_EQ(AttrAt(2, 4), 0x4F);  // an attribute byte as it is
}

TEST_F(BoxesTest, FrameStyles) {
  struct Case {
    int style;
    std::string top, middle, bottom;
    int styleAfter;
  } cases[] = {
      {0, "   ", "   ", "   ", 0},
      {1, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9", 1},
      {2, "\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC", 2},
      {3, "\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD", 3},
      {4, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE", 4},
      {7, "   ", "   ", "   ", 0},
      {-1, "   ", "   ", "   ", 0},
  };
  for (const auto& c : cases) {
    testing::FillPattern();
    const Drawn d = Box(10, 10, 10, 10, c.style, 7, 0, 0, 0, -1, "");
    EXPECT_EQ(ScreenText(9, 9, 3), c.top) << c.style;
    EXPECT_EQ(ScreenText(10, 9, 3), c.middle) << c.style;
    EXPECT_EQ(ScreenText(11, 9, 3), c.bottom) << c.style;
    EXPECT_EQ(d.style, c.styleAfter);
  }
}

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
    testing::FillPattern();
    const auto before = platform::Video().cells;
    Box(5, 10, 6, 20, 1, 7, 1, 0, c.shadow, -1, "");
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool frame = row >= 4 && row <= 7 && col >= 9 && col <= 21;
        if (frame) continue;
        const bool shadow = c.left ? ((row >= 5 && row <= 7 && (col == 7 || col == 8)) ||
                                      (row == 8 && col >= 7 && col <= 19))
                                   : ((row >= 5 && row <= 8 && (col == 22 || col == 23)) ||
                                      (row == 8 && col >= 11 && col <= 22));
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
  Box(5, 10, 9, 29, 2, 15, 1, 0, -2, 14, "Grow");
  const auto still = platform::Video().cells;

  auto& animated = platform::UseHeadless();
  const int frames = animated.frames;
  const int64_t start = animated.now;
  const Drawn d = Box(5, 10, 9, 29, 2, 15, 1, 80, -2, 14, "Grow");
  EXPECT_EQ(platform::Video().cells, still);
  // Half-width 10 closes in 4 steps of three columns; half-height 2 in 2 rows.
  EXPECT_EQ(animated.frames - frames, 4);
  EXPECT_EQ(animated.now - start, 4 * 80 * 635 / 10);
  EXPECT_EQ(d.explode, 0);

  auto& unwaited = platform::UseHeadless();
  const int64_t startNegative = unwaited.now;
  Box(5, 10, 9, 29, 2, 15, 1, -1, -2, 14, "Grow");
  EXPECT_EQ(platform::Video().cells, still);
  EXPECT_EQ(unwaited.now, startNegative);  // negative: no waiting
}

TEST_F(BoxesTest, OneCellAnimatedBoxIsOneStep) {
  const int frames = h->frames;
  Box(12, 40, 12, 40, 1, 7, 0, 80, 0, -1, "");
  EXPECT_EQ(h->frames - frames, 1);
  EXPECT_EQ(ScreenText(11, 39, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(ScreenText(13, 39, 3), "\xC0\xC4\xD9");
}

TEST_F(BoxesTest, BoxInImageMatchesScreenBox) {
  platform::Video().cells.fill(platform::Cell{' ', 0x17});
  Box(4, 8, 10, 30, 3, 0, 7, 0, -1, 4, "File");
  ScreenImage image;
  ClearImage(image, 0x17);
  int style = 3, explode = 80, shadow = -1;
  std::string title = "File";
  DrawBoxInImage(image, 4, 8, 10, 30, style, 0, 7, explode, shadow, 4, title);
  EXPECT_EQ(image, platform::Video().cells);
  EXPECT_EQ(title, "");
  EXPECT_EQ(explode, 0);
  EXPECT_EQ(shadow, 0);
}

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
