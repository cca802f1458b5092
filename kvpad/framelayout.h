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

using platform::ScreenCell;

// With T, L, H, W the record's ScreenTop, ScreenLeft, Height and Width, the text
// takes rows T to T+H-1 and columns L to L+W-1, and the frame is the ring of cells
// around it.
struct FrameLayout {
  Rect frame;             // the whole window, borders included
  Rect text;              // the text area
  ScreenCell topLeft;          // a diamond: resizes from the top left
  Rect ruler;             // the top border over the text columns
  ScreenCell topRight;         // an up-down arrow: zooms
  Rect leftBorder;        // beside the text rows
  Rect verticalBar;       // beside the text rows on the right: arrows, track, thumb
  ScreenCell upArrow, downArrow;
  Rect verticalTrack;     // between the arrows, where the thumb runs
  ScreenCell bottomLeft;       // a corner
  Rect bottomBorder;      // between the bottom corners: the position, then the scroll bar
  ScreenCell position;         // the line and column ("llll:ccc")
  ScreenCell colon;            // between them
  Rect horizontalBar;
  ScreenCell leftArrow, rightArrow;
  Rect horizontalTrack;   // between the arrows
  ScreenCell bottomRight;      // a diamond: resizes from the lower right
  ScreenCell marginIcon;       // on the ruler's row above the margin column (maybe off the ruler)

  // The cells of the scroll bars' tracks, between their arrows.
  int VerticalTrackCells() const { return verticalTrack.bottom - verticalTrack.top + 1; }
  int HorizontalTrackCells() const { return horizontalTrack.right - horizontalTrack.left + 1; }

  // The thumbs, offset cells from the start of their track.
  ScreenCell VerticalThumbAt(int offset) const {
    return {verticalTrack.top + offset, verticalTrack.left};
  }
  ScreenCell HorizontalThumbAt(int offset) const {
    return {horizontalTrack.top, horizontalTrack.left + offset};
  }
  // Where the thumbs stand for the cursor's line among lineCount (at the top while
  // the text fits in the window) and for its column against the right margin.
  int VerticalThumb(int line, int lineCount) const;
  int HorizontalThumb(int col, int rightMargin) const;
  // What a thumb dragged to a cell of its track stands for: a line, a column.
  int LineAtThumb(int row, int lineCount) const;
  int ColAtThumb(int col, int rightMargin) const;

  // The screen cell of a text position with the view's top-left at `view`, inside
  // the text area or not; and the text position shown in a cell.
  ScreenCell CellOf(TextPos pos, TextPos view) const {
    return {text.top + pos.line - view.line, text.left + pos.col - view.col};
  }
  TextPos PosAt(ScreenCell cell, TextPos view) const {
    return {view.line + cell.row - text.top, view.col + cell.col - text.left};
  }
};

FrameLayout LayoutOf(const EditWindow& w);
// The cell of the cursor's line and column, inside the text area or not.
ScreenCell CursorCell(const EditWindow& w);

}  // namespace kvpad
