// The mouse on the window: marking by drag, the scroll bars and their arrows,
// moving, resizing and zooming the window, and dragging the margin icon.
#include <algorithm>

#include "kvpad/editor_internal.h"
#include "platform/keys.h"

namespace kvpad {
namespace {

using namespace platform::keys;

// The first repeat of an arrow waits this long after the press, because Press already takes one
// step at once; Hold then lowers the wait to kRepeatEvery for every later step.
constexpr double kFirstRepeat = 0.3;   // seconds before an arrow repeats
constexpr double kRepeatEvery = 0.05;  // seconds between repeats and edge scrolls

// The vertical track pages by handing these key texts on as input, so the paging itself is done by
// the key processing and not here.
const std::string kPgUp = ExtendedKeyText(kScanPgUp);
const std::string kPgDn = ExtendedKeyText(kScanPgDn);

// True when delay seconds have passed since last (or midnight came between).
bool Due(double last, double delay) {
  // `now < last` counts a clock that went back as due; for example last 86399.9 and now 0.1 gives
  // true, so a repeat cannot stall when the clock restarts at midnight.
  const double now = SecondsNow();
  return last + delay < now || now < last;
}

// Confines the pointer to r, cut to the screen.
void Limit(const Rect& r) {
  // Each edge is cut to the screen, so a rectangle that reaches row 0 or past the last column
  // still gives MouseLimit a range inside the screen.
  MouseLimit({std::max(r.top, 1), std::max(r.left, 1), std::min(r.bottom, platform::kScreenRows),
              std::min(r.right, platform::kScreenCols)});
}

void FreePointer() { Limit({1, 1, platform::kScreenRows, platform::kScreenCols}); }

// Where a moved or resized window's frame may go: a row stays free above and below.
const Rect kFrameRoom{2, 1, platform::kScreenRows - 1, platform::kScreenCols};

// Keeps the pointer where the whole frame stays in its room.
void LimitForMove(Edit& e, int row, int col) {
  // Keeps the pointer's offset inside the frame fixed. The pointer row may run from kFrameRoom.top
  // + (row - f.top) to kFrameRoom.bottom - (f.bottom - row), so the frame's top edge can never go
  // above kFrameRoom.top and its bottom can never go past kFrameRoom.bottom; the columns work the
  // same way.
  const auto& f = e.s.frame;
  Limit({kFrameRoom.top + (row - f.top), kFrameRoom.left + (col - f.left),
         kFrameRoom.bottom - (f.bottom - row), kFrameRoom.right - (f.right - col)});
}

// The rightmost column the mouse puts the cursor on: the window's last, at most
// kMaxCol (unless the window already starts past it, after End on an overlong line).
int LastMouseCol(const Edit& e) {
  // For example, if view.col is past kMaxCol, the min gives kMaxCol and the max then brings it
  // back up to view.col. The cursor then stays in the window's first column instead of landing
  // left of the view.
  return std::max(e.w.view.col, std::min(e.w.view.col + e.w.Width - 1, kMaxCol));
}

// The scroll-bar tracks also use DragMode::Arrow. `delay` is how long Hold waits before the first
// repeat after the one Press makes at once.
void StartRepeat(Edit& e, RepeatTarget target, double delay) {
  e.s.drag = DragMode::Arrow;
  e.s.repeat = target;
  e.s.repeatDelay = delay;
}

// Each case moves one step and pulls the cursor along only as far as it needs to stay in view. It
// sets `in` to Mouse so the poll counts as handled, and sets redrawDue so Redraw rewrites the
// text. At a limit nothing changes and `in` is left as it was.
void Repeat(Edit& e, Input& in, int row, int col) {
  auto& w = e.w;
  const int H = w.Height, W = w.Width;
  switch (e.s.repeat) {
    case RepeatTarget::LineUp:
      if (w.view.line > 1) {
        w.view.line -= 1;
        w.cursor.line = std::min(w.cursor.line, w.view.line + H - 1);
        in = {.kind = Input::Kind::Mouse};
        e.s.redrawDue = true;
      }
      break;
    case RepeatTarget::LineDown:
      // MaxLines - H + 1 is the top line of a view whose last row is MaxLines, so the view can go
      // no further down.
      if (w.view.line < MaxLines - H + 1) {
        w.view.line += 1;
        w.cursor.line = std::max(w.cursor.line, w.view.line);
        in = {.kind = Input::Kind::Mouse};
        e.s.redrawDue = true;
      }
      break;
    case RepeatTarget::VerticalTrack: {
      // The pointer is pinned to the pressed cell, so `row` stays the same. Paging repeats until
      // the thumb reaches that row, and after that nothing happens.
      const int thumbRow = LayoutOf(w).VerticalThumbAt(VerticalThumb(e)).row;
      if (row < thumbRow) in = Input::OfKey(kPgUp);
      else if (row > thumbRow) in = Input::OfKey(kPgDn);
      break;
    }
    case RepeatTarget::ColumnLeft:
      if (w.view.col > 1) {
        w.view.col -= 1;
        w.cursor.col = std::min(w.cursor.col, w.view.col + W - 1);
        in = {.kind = Input::Kind::Mouse};
        e.s.redrawDue = true;
      }
      break;
    case RepeatTarget::ColumnRight:
      if (w.view.col + W - 1 < kMaxCol) {
        w.view.col += 1;
        w.cursor.col = std::max(w.cursor.col, w.view.col);
        in = {.kind = Input::Kind::Mouse};
        e.s.redrawDue = true;
      }
      break;
    case RepeatTarget::HorizontalTrack: {
      const int thumbCol = LayoutOf(w).HorizontalThumbAt(HorizontalThumb(e)).col;
      if (col < thumbCol) {
        // Pages by one window width, with 1 as the floor. Example: view 60, cursor 90, width 70
        // gives view 1 and cursor 20.
        w.view.col = std::max(w.view.col - W, 1);
        w.cursor.col = std::max(w.cursor.col - W, 1);
      } else if (col > thumbCol) {
        // Moving right, both view and cursor are capped at RightMargin - W. Example: margin 120
        // and width 70 give 50, so view 60 becomes 50 and cursor 90 becomes 50.
        const int limit = std::max(1, w.RightMargin - W);
        w.view.col = std::min(w.view.col + W, limit);
        w.cursor.col = std::min(w.cursor.col + W, limit);
      } else {
        break;
      }
      in = {.kind = Input::Kind::Mouse};
      e.s.redrawDue = true;
      break;
    }
    case RepeatTarget::None:
      break;
  }
  // The time is stamped even when nothing moved, so Hold's next Due counts from this try.
  e.s.lastRepeat = SecondsNow();
}

void Zoom(Edit& e) {
  auto& w = e.w;
  // The frame fills the room it has.
  w.ScreenTop = kFrameRoom.top + 1;
  w.ScreenLeft = kFrameRoom.left + 1;
  // The text area lies inside the frame, so it is two smaller than the room in each direction.
  // With a room of rows 2..24 and columns 1..80, as the tests have it, the window becomes 21 by 78
  // with its text starting at row 3, column 2.
  w.Height = kFrameRoom.bottom - kFrameRoom.top - 1;
  w.Width = kFrameRoom.right - kFrameRoom.left - 1;
  DrawWindow(e);
}

// Tests the parts in order: text, vertical bar, left border, bottom row, top row. dragRow and
// dragCol hold the pressed cell so that Hold can tell when the pointer has moved. Each drag also
// confines the pointer to the range that its part can use.
void Press(Edit& e, Input& in, int row, int col) {
  auto& w = e.w;
  auto& s = e.s;
  const FrameLayout f = LayoutOf(w);
  const ScreenCell here{row, col};
  s.drag = DragMode::None;
  s.repeat = RepeatTarget::None;
  s.dragRow = row;
  s.dragCol = col;

  if (f.text.Contains(row, col)) {
    s.drag = DragMode::Mark;
    // A window that reaches past the last line or column keeps the cursor on it.
    const TextPos at = f.PosAt(here, w.view);
    // A zoomed window can show rows below MaxLines, so the line is capped and the cursor stays on
    // a real line.
    w.cursor.line = std::min(at.line, MaxLines);
    w.cursor.col = std::min(at.col, LastMouseCol(e));
    // The pressed cell anchors the next drag; a press while marking also
    // captures the block marked so far.
    in = {.kind = s.marking ? Input::Kind::MarkPress : Input::Kind::Mouse};
    s.anchorLine = w.cursor.line;
    s.anchorCol = w.cursor.col;
    s.anchorTop = w.view.line;
    s.anchorFirstCol = w.view.col;
    // The pointer is kept inside the frame, so reaching a frame edge is what starts edge scrolling
    // in DragMark.
    Limit(f.frame);
    return;
  }
  if (f.verticalBar.Contains(row, col)) {
    if (here == f.upArrow) StartRepeat(e, RepeatTarget::LineUp, kFirstRepeat);
    else if (here == f.downArrow) StartRepeat(e, RepeatTarget::LineDown, kFirstRepeat);
    else if (w.LineCount > w.Height && here == f.VerticalThumbAt(VerticalThumb(e))) {
      // The thumb can only be dragged when the text is taller than the window; otherwise a press
      // on the thumb's cell pages like the track.
      s.drag = DragMode::VerticalThumb;
      Limit(f.verticalTrack);
      return;
    } else {
      StartRepeat(e, RepeatTarget::VerticalTrack, kRepeatEvery);
    }
    // The pointer is pinned to the pressed cell, and Repeat runs once now, so the first step comes
    // at once with the press.
    Limit({row, col, row, col});
    Repeat(e, in, row, col);
    return;
  }
  if (f.leftBorder.Contains(row, col)) {
    s.drag = DragMode::Move;
    LimitForMove(e, row, col);
    return;
  }
  // The bottom-left corner lies outside bottomBorder, so a press there returns with no drag.
  if (row == f.frame.bottom) {
    if (here == f.bottomRight) {
      s.drag = DragMode::ResizeLowerRight;
      Limit(kFrameRoom);
      return;
    }
    // The line and column count as the track left of the thumb.
    if (!f.bottomBorder.Contains(row, col)) return;
    if (here == f.leftArrow) StartRepeat(e, RepeatTarget::ColumnLeft, kFirstRepeat);
    else if (here == f.rightArrow) StartRepeat(e, RepeatTarget::ColumnRight, kFirstRepeat);
    else if (here == f.HorizontalThumbAt(HorizontalThumb(e))) {
      s.drag = DragMode::HorizontalThumb;
      Limit(f.horizontalTrack);
      return;
    } else {
      StartRepeat(e, RepeatTarget::HorizontalTrack, kRepeatEvery);
    }
    Limit({row, col, row, col});
    Repeat(e, in, row, col);
    return;
  }
  if (row == f.frame.top) {
    if (here == f.topLeft) {
      s.drag = DragMode::ResizeTopLeft;
      Limit(kFrameRoom);
    } else if (here == f.marginIcon && f.ruler.Contains(row, col)) {
      s.drag = DragMode::Margin;
      Limit(f.ruler);
    } else if (f.ruler.Contains(row, col)) {
      s.drag = DragMode::Move;
      LimitForMove(e, row, col);
    } else if (here == f.topRight) {
      Zoom(e);
      in = {.kind = Input::Kind::Mouse};
    }
  }
}

// The first real move of the pointer starts marking. The cursor follows the pointer but is clamped
// to the visible lines and columns. While the pointer sits on a frame edge, even if it does not
// move, the view scrolls one step at most every kRepeatEvery.
void DragMark(Edit& e, Input& in, int row, int col, bool changed) {
  auto& w = e.w;
  auto& s = e.s;
  const FrameLayout f = LayoutOf(w);
  const int H = w.Height, W = w.Width;
  if (changed) {
    if (!s.marking) {
      s.marking = true;
      s.markJustStarted = true;
      w.BlockShown = true;
    }
    const TextPos at = f.PosAt({row, col}, w.view);
    w.cursor.line = std::clamp(at.line, w.view.line,
                              std::min(w.view.line + H - 1, MaxLines));
    w.cursor.col = std::clamp(at.col, w.view.col, LastMouseCol(e));
    in = {.kind = Input::Kind::Mouse};
  }
  const Rect& edge = f.frame;
  const bool onFrame =
      row == edge.top || row == edge.bottom || col == edge.left || col == edge.right;
  if (!onFrame || !Due(s.lastEdgeScroll, kRepeatEvery)) return;
  // Only one direction scrolls per step, tested top, bottom, right, left. Example: view 5, H 19,
  // pointer on the bottom edge: the cursor goes to 24, ScrollStep computes 24 - 5 - 19 + 1 = 1,
  // and the view becomes 6.
  if (row == edge.top && w.view.line > 1) {
    w.cursor.line = w.view.line - 1;
    ScrollStep(e, Toward::Up);
  } else if (row == edge.bottom && w.view.line + H - 1 < MaxLines) {
    w.cursor.line = w.view.line + H;
    ScrollStep(e, Toward::Down);
  } else if (col == edge.right && w.view.col + W - 1 < kMaxCol) {
    w.cursor.col = w.view.col + W;
    ScrollStep(e, Toward::Right);
  } else if (col == edge.left && w.view.col > 1) {
    w.cursor.col = w.view.col - 1;
    ScrollStep(e, Toward::Left);
  } else {
    return;
  }
  in = {.kind = Input::Kind::Mouse};
  s.lastEdgeScroll = SecondsNow();
}

void DragVerticalThumb(Edit& e, Input& in, int row) {
  auto& w = e.w;
  const int H = w.Height;
  // Moving down, the view goes no lower than the cursor, so the cursor appears on the top row.
  // Example: 100 lines, H 19, thumb dragged to the line-51 row: view = min(51, 83) = 51. Moving up
  // puts the cursor on the bottom row instead.
  w.cursor.line = std::clamp(LayoutOf(w).LineAtThumb(row, w.LineCount), 1, std::max(w.LineCount, 1));
  if (row > e.s.dragRow)
    w.view.line = std::max(1, std::min(std::max(w.view.line, w.cursor.line), w.LineCount - H + 2));
  else
    w.view.line = std::max(1, std::min(w.view.line, w.cursor.line - H + 1));
  KeepCursorInView(e);
  in = {.kind = Input::Kind::Mouse};
  e.s.redrawDue = true;
}

void DragHorizontalThumb(Edit& e, Input& in, int col) {
  auto& w = e.w;
  const int W = w.Width;
  // The view's first column is capped at RightMargin + 1 - W, so dragging right never scrolls past
  // the margin.
  const int s = w.RightMargin + 1;
  w.cursor.col = std::clamp(LayoutOf(w).ColAtThumb(col, w.RightMargin), 1, kMaxCol);
  if (col > e.s.dragCol)
    w.view.col = std::max(1, std::min(std::max(w.view.col, w.cursor.col), s - W));
  else
    w.view.col = std::max(1, std::min(w.view.col, w.cursor.col - W + 1));
  KeepCursorInView(e);
  in = {.kind = Input::Kind::Mouse};
  e.s.redrawDue = true;
}

void ResizeLowerRight(Edit& e, int row, int col) {
  auto& w = e.w;
  // The top-left corner stays, unless the smallest window needs room for the frame.
  w.Width = std::max(col - w.ScreenLeft, MinWidth);
  w.ScreenLeft = std::max(col - w.Width, kFrameRoom.left + 1);
  w.Height = std::max(row - w.ScreenTop, MinHeight);
  w.ScreenTop = std::max(row - w.Height, kFrameRoom.top + 1);
  DrawWindow(e);
}

void ResizeTopLeft(Edit& e, int row, int col) {
  auto& w = e.w;
  // The right and bottom frame edges are read before anything changes, so that corner stays put.
  // Example: a drag to (10,20) with frame right 76 and bottom 23 gives left 21, width 55, top 11,
  // height 12.
  const int right = LayoutOf(w).frame.right;
  const int bottom = LayoutOf(w).frame.bottom;
  // The lower-right corner stays, unless the smallest window would not fit before it.
  w.ScreenLeft = std::min(col + 1, kFrameRoom.right - MinWidth);
  w.Width = std::max(right - w.ScreenLeft, MinWidth);
  w.ScreenTop = std::min(row + 1, kFrameRoom.bottom - MinHeight);
  w.Height = std::max(bottom - w.ScreenTop, MinHeight);
  DrawWindow(e);
}

void DragMargin(Edit& e, Input& in, int col) {
  auto& w = e.w;
  // Turns the pointer's screen column into a text column. Example: ruler starting at column 6,
  // view.col 1, pointer at column 45 gives a margin of 40.
  w.RightMargin = std::clamp(w.view.col + col - LayoutOf(w).ruler.left, kMinMargin, kMaxCol);
  BuildShownRuler(e);
  WriteRuler(e);
  ReformatAll(e, 1);
  e.s.lastWrapMargin = w.RightMargin;
  w.cursor.col = std::min(w.cursor.col, w.RightMargin);
  // The cursor went along with its text: its line stays in the window.
  w.view.line = std::clamp(w.view.line, std::max(w.cursor.line - w.Height + 1, 1), w.cursor.line);
  in = {.kind = Input::Kind::Mouse};
  w.Modified = true;
  e.s.redrawDue = true;
}

void Hold(Edit& e, Input& in, int row, int col) {
  auto& w = e.w;
  auto& s = e.s;
  // dragRow and dragCol are updated after every poll, so a move adds only what changed since the
  // last poll.
  const bool changed = row != s.dragRow || col != s.dragCol;
  switch (s.drag) {
    case DragMode::Mark: DragMark(e, in, row, col, changed); break;
    case DragMode::Arrow:
      if (Due(s.lastRepeat, s.repeatDelay)) {
        // After the first due repeat the wait drops to kRepeatEvery: a pause of about 0.3 s, then
        // a step every 0.05 s.
        s.repeatDelay = kRepeatEvery;
        Repeat(e, in, row, col);
      }
      break;
    case DragMode::VerticalThumb: if (changed) DragVerticalThumb(e, in, row); break;
    case DragMode::HorizontalThumb: if (changed) DragHorizontalThumb(e, in, col); break;
    case DragMode::Move:
      if (changed) {
        // There is no clamp here, because LimitForMove already keeps the pointer where the frame
        // fits in kFrameRoom.
        w.ScreenLeft += col - s.dragCol;
        w.ScreenTop += row - s.dragRow;
        DrawWindow(e);
        in = {.kind = Input::Kind::Mouse};
      }
      break;
    case DragMode::ResizeLowerRight:
      if (changed) {
        ResizeLowerRight(e, row, col);
        in = {.kind = Input::Kind::Mouse};
      }
      break;
    case DragMode::ResizeTopLeft:
      if (changed) {
        ResizeTopLeft(e, row, col);
        in = {.kind = Input::Kind::Mouse};
      }
      break;
    case DragMode::Margin: if (changed) DragMargin(e, in, col); break;
    case DragMode::None: break;
  }
  s.dragRow = row;
  s.dragCol = col;
}

}  // namespace

// A left-button press goes to Press and ends this poll. With no press, the current position and
// buttons are read, and a held drag goes on. A released button ends the drag and frees the
// pointer.
void PollMouse(Edit& e, Input& in) {
  if (!MouseIsPresent()) return;
  auto& s = e.s;
  int buttons = 0, count = 0, x = 0, y = 0;
  MousePresses(LeftButton, buttons, count, x, y);
  if (count == 0) MouseState(x, y, buttons);
  // Pixels become 1-based cells: y 0 to PixelsPerRow - 1 is row 1.
  const int row = y / PixelsPerRow + 1;
  const int col = x / PixelsPerColumn + 1;
  if (count > 0) {
    Press(e, in, row, col);
    return;
  }
  if (s.drag == DragMode::None) return;
  if ((buttons & ButtonBit(LeftButton)) == 0) {
    s.drag = DragMode::None;
    s.repeat = RepeatTarget::None;
    FreePointer();
    return;
  }
  Hold(e, in, row, col);
}

}  // namespace kvpad
