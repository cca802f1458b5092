/*
 * Turns the window record's place and size into the screen rectangles and cells of every frame
 * part, and converts between text positions, scroll-bar thumb offsets and track cells. LayoutOf
 * computes everything from ScreenTop, ScreenLeft, Height and Width, plus the margin and view
 * column for the margin icon. The thumb methods then only read the tracks it set.
 */
#include "kvpad/framelayout.h"

#include <algorithm>

namespace kvpad {
namespace {

constexpr int kColonOffset = 4;  // "llll:"

}  // namespace

FrameLayout LayoutOf(const EditWindow& w) {
  const int T = w.ScreenTop, L = w.ScreenLeft, H = w.Height, W = w.Width;
  const int top = T - 1, bottom = T + H, left = L - 1, right = L + W;
  const int lastRow = T + H - 1, lastCol = L + W - 1;
  // The horizontal bar starts right after the eight position cells. With W = 70 it runs from L+8
  // to L+69, so its track between the arrows has 60 cells.
  const int barStart = L + PositionCells;
  return {
      .frame = {top, left, bottom, right},
      .text = {T, L, lastRow, lastCol},
      .topLeft = {top, left},
      .ruler = {top, L, top, lastCol},
      .topRight = {top, right},
      .leftBorder = {T, left, lastRow, left},
      .verticalBar = {T, right, lastRow, right},
      .upArrow = {T, right},
      .downArrow = {lastRow, right},
      .verticalTrack = {T + 1, right, lastRow - 1, right},
      .bottomLeft = {bottom, left},
      .bottomBorder = {bottom, L, bottom, lastCol},
      .position = {bottom, L},
      .colon = {bottom, L + kColonOffset},
      .horizontalBar = {bottom, barStart, bottom, lastCol},
      .leftArrow = {bottom, barStart},
      .rightArrow = {bottom, lastCol},
      .horizontalTrack = {bottom, barStart + 1, bottom, lastCol - 1},
      .bottomRight = {bottom, right},
      .marginIcon = {top, L + w.RightMargin - w.view.col},
  };
}

int FrameLayout::VerticalThumb(int line, int lineCount) const {
  const int rows = text.bottom - text.top + 1;
  if (lineCount < rows || lineCount <= 0) return 0;  // also a window of no rows
  const int last = VerticalTrackCells() - 1;
  return std::min(line * last / lineCount, last);
}

// Clamped to 0..cells-1. With 60 cells and margin 70, column 35 gives 60*35/71 = 29.
int FrameLayout::HorizontalThumb(int col, int rightMargin) const {
  const int cells = HorizontalTrackCells();
  return std::max(std::min(cells * col / (rightMargin + 1), cells - 1), 0);
}

// The inverse of VerticalThumb. With 17 cells and 40 lines, the track's last cell gives 16*40/16+1
// = 41, at or past the last line.
int FrameLayout::LineAtThumb(int row, int lineCount) const {
  return (row - verticalTrack.top) * lineCount / std::max(VerticalTrackCells() - 1, 1) + 1;
}

int FrameLayout::ColAtThumb(int col, int rightMargin) const {
  return (col - horizontalTrack.left) * (rightMargin + 1) / HorizontalTrackCells() + 1;
}

ScreenCell CursorCell(const EditWindow& w) { return LayoutOf(w).CellOf(w.cursor, w.view); }

}  // namespace kvpad
