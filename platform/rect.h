// A rectangle of screen cells by its top-left and bottom-right cells, both
// inclusive, 1-based: {top, left, bottom, right}.
#pragma once

namespace platform {

// One screen cell, 1-based.
struct ScreenCell {
  int row = 0, col = 0;
  bool operator==(const ScreenCell&) const = default;
};

struct Rect {
  int top = 1, left = 1, bottom = 1, right = 1;
  bool operator==(const Rect&) const = default;
  // False for every cell when the rectangle is empty (bottom above top, right left of left).
  bool Contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  bool Contains(ScreenCell c) const { return Contains(c.row, c.col); }
};

}  // namespace platform
