#include "kvpad/framelayout.h"

namespace kvpad {
namespace {

constexpr int kColonOffset = 4;  // "llll:"

}  // namespace

FrameLayout LayoutOf(const EditWindow& w) {
  const int T = w.ScreenTop, L = w.ScreenLeft, H = w.Height, W = w.Width;
  const int top = T - 1, bottom = T + H, left = L - 1, right = L + W;
  const int lastRow = T + H - 1, lastCol = L + W - 1;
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
      .marginIcon = {top, L + w.RightMargin - w.FirstCol},
  };
}

Place CursorCell(const EditWindow& w) {
  return {w.ScreenTop + w.CursorLine - w.TopLine, w.ScreenLeft + w.CursorCol - w.FirstCol};
}

}  // namespace kvpad
