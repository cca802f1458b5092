// Where each part of the edit window's frame lies on the screen. Drawing the
// window and telling what a press is on both read it from here.
#pragma once
#include "kvpad/editwindow.h"

namespace kvpad {

// The smallest window: room for both arrows of each scroll bar and a cell between
// them, and for the line and column before the horizontal bar.
constexpr int MinHeight = 3;
constexpr int MinWidth = 11;

// Cells of the bottom border before the horizontal scroll bar: "llll:ccc".
constexpr int PositionCells = 8;

// One screen cell (1-based).
struct Place {
  int row = 0, col = 0;
  bool operator==(const Place&) const = default;
};

// With T, L, H, W the record's ScreenTop, ScreenLeft, Height and Width, the text
// takes rows T to T+H-1 and columns L to L+W-1, and the frame is the ring of cells
// around it.
struct FrameLayout {
  Rect frame;             // the whole window, borders included
  Rect text;              // the text area
  Place topLeft;          // a diamond: resizes from the top left
  Rect ruler;             // the top border over the text columns
  Place topRight;         // an up-down arrow: zooms
  Rect leftBorder;        // beside the text rows
  Rect verticalBar;       // beside the text rows on the right: arrows, track, thumb
  Place upArrow, downArrow;
  Rect verticalTrack;     // between the arrows, where the thumb runs
  Place bottomLeft;       // a corner
  Rect bottomBorder;      // between the bottom corners: the position, then the scroll bar
  Place position;         // the line and column ("llll:ccc")
  Place colon;            // between them
  Rect horizontalBar;
  Place leftArrow, rightArrow;
  Rect horizontalTrack;   // between the arrows
  Place bottomRight;      // a diamond: resizes from the lower right
  Place marginIcon;       // on the ruler's row above the margin column (maybe off the ruler)

  // The thumbs, offset cells from the start of their track.
  Place VerticalThumbAt(int offset) const {
    return {verticalTrack.top + offset, verticalTrack.left};
  }
  Place HorizontalThumbAt(int offset) const {
    return {horizontalTrack.top, horizontalTrack.left + offset};
  }
};

FrameLayout LayoutOf(const EditWindow& w);
// The cell of the cursor's line and column, inside the text area or not.
Place CursorCell(const EditWindow& w);

}  // namespace kvpad
