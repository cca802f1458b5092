#include "kvpad/framelayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvpad {
namespace {

// The thumbs stay on their tracks for every line and column, from the smallest
// window up, and reach both ends of them.
TEST(FrameLayout, ThumbsStayOnTheirTracks) {
  struct Case {
    int height, width, lineCount, margin;
  };
  for (const Case c : {Case{MinHeight, MinWidth, MaxLines, kMinMargin},
                       Case{19, 70, 40, 70}, Case{19, 70, MaxLines, kMaxCol},
                       Case{4, 12, 5, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.height << "x" << c.width);
    const EditWindow w{.Height = c.height, .Width = c.width, .RightMargin = c.margin,
                       .ScreenLeft = 6, .ScreenTop = 4};
    const FrameLayout f = LayoutOf(w);
    const int rows = f.VerticalTrackCells(), cols = f.HorizontalTrackCells();
    EXPECT_EQ(rows, c.height - 2);
    EXPECT_EQ(cols, f.horizontalBar.right - f.horizontalBar.left - 1);
    int lowest = rows, highest = -1;
    for (int line = 1; line <= c.lineCount; ++line) {
      const int at = f.VerticalThumb(line, c.lineCount);
      ASSERT_TRUE(f.verticalTrack.Contains(f.VerticalThumbAt(at))) << "line " << line;
      lowest = std::min(lowest, at);
      highest = std::max(highest, at);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, rows - 1);
    lowest = cols, highest = -1;
    for (int col = 1; col <= kMaxCol; ++col) {
      const int at = f.HorizontalThumb(col, c.margin);
      ASSERT_TRUE(f.horizontalTrack.Contains(f.HorizontalThumbAt(at))) << "column " << col;
      lowest = std::min(lowest, at);
      highest = std::max(highest, at);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, cols - 1);
    // A thumb dragged to the start of its track stands for the first line, column.
    EXPECT_EQ(f.LineAtThumb(f.verticalTrack.top, c.lineCount), 1);
    EXPECT_EQ(f.ColAtThumb(f.horizontalTrack.left, c.margin), 1);
    if (rows > 1) {
      EXPECT_GE(f.LineAtThumb(f.verticalTrack.bottom, c.lineCount), c.lineCount);
    }
  }
}

// The text area and the text positions shown in it map both ways.
TEST(FrameLayout, CellsAndTextPositionsMapBothWays) {
  const EditWindow w{.Height = 19, .Width = 70, .RightMargin = 70, .ScreenLeft = 6,
                     .ScreenTop = 4, .view = {40, 8}, .cursor = {45, 10}};
  const FrameLayout f = LayoutOf(w);
  EXPECT_EQ(CursorCell(w), (ScreenCell{9, 8}));
  EXPECT_EQ(f.PosAt({f.text.top, f.text.left}, w.view), w.view);
  EXPECT_EQ(f.CellOf(w.view, w.view), (ScreenCell{f.text.top, f.text.left}));
  EXPECT_EQ(f.PosAt(CursorCell(w), w.view), w.cursor);
}

}  // namespace
}  // namespace kvpad
