#include "kvguide/keywordlist.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvguide {

using namespace platform::colours;
using namespace toolkit;
using namespace platform::keys;

namespace {

constexpr char kShade = static_cast<char>(176);
constexpr char kArrowUp = 24, kArrowDown = 25;
constexpr uint32_t kRepeatDelayTicks = 6;  // about a third of a second

enum class Turn { kGoOn, kLeave, kCancel };

// Everything the list keeps while it runs.
class List {
 public:
  List(const std::vector<std::string_view>& items, const ListBox& box, int& armed)
      : items_(items),
        b_(box),
        armed_(armed),
        n_(static_cast<int>(items.size())),
        v_(box.bottom - box.top + 1),
        r_(box.left + (items.empty() ? 0 : static_cast<int>(items[0].size())) + 2) {}

  std::string Keyword() const { return c_ >= 1 && c_ <= n_ ? std::string(items_[c_ - 1]) : ""; }

  void Open() {
    MouseMoveTo(b_.top + 3, r_ - 1);
    DrawBox({.top = b_.top, .left = b_.left, .bottom = b_.bottom, .right = r_, .style = b_.style,
             .fg = kWhite, .bg = kLightBlue, .shadow = -2, .titleColour = kBlack,
             .title = b_.title});
    const int track = kWhiteOnLightBlue;
    for (int row = b_.top + 1; row <= b_.bottom - 1; ++row)
      PrintAt(std::string(1, kShade), row, r_ + 1, track);
    PrintAt(std::string(1, kArrowUp), b_.top, r_ + 1, track);
    PrintAt(std::string(1, kArrowDown), b_.bottom, r_ + 1, track);
    PrintAt(std::string(1, kShade), b_.top + 1, r_ + 1, b_.highlightAttr);
    oldThumb_ = b_.top + 1;
    Redraw();
  }

  // The mouse at entry; kLeave when the first drag step already chooses.
  Turn StartMouse() {
    if (b_.mouseEnable == 0) return Turn::kGoOn;
    MouseLimits({2, 4, b_.rows, 78});
    MouseMoveTo(3, 6);
    MouseShow();
    MouseWhere(row_, col_);
    if (!OverList()) {
      dragOutside_ = -1;
      return Turn::kGoOn;
    }
    dragOutside_ = 0;
    return DragStep();
  }

  Turn Run() {
    for (;;) {
      const InputEvent in = PollInput(b_.mouseEnable);
      waited_ = false;
      // A press whose release came in the same read still counts as the button
      // held for one turn, also when a key took this turn.
      if (in.left > 0) {
        pendingLeft_ = true;
        pressRow_ = in.leftRow;
        pressCol_ = in.leftCol;
        pressTick_ = platform::TickCount();
      }
      pendingRight_ = pendingRight_ || in.right > 0;
      bool leftDown = pendingLeft_, rightDown = pendingRight_;
      if (b_.mouseEnable != 0) {
        int heldLeft = 0, heldRight = 0;
        MouseButtons(heldLeft, heldRight);
        leftDown = heldLeft != 0 || pendingLeft_;
        rightDown = heldRight != 0 || pendingRight_;
        MouseWhere(row_, col_);
        // The turn of a press takes the press's own cell; held turns the pointer.
        if (pendingLeft_) {
          row_ = pressRow_;
          col_ = pressCol_;
        }
        newPress_ = pendingLeft_;
        // A drag is the button held after it went down over the list.
        if ((newPress_ || !leftDown) && !OverList()) dragOutside_ = -1;
        if (OverList()) {
          dragOutside_ = 0;
          // Just before a press the button was up where it went down.
          if (!leftDown || newPress_) armed_ = -1;
        }
      }
      keyRule_ = false;
      const Turn turn = Rules(in.ch, in.scan, leftDown, rightDown);
      if (!keyRule_) pendingLeft_ = pendingRight_ = false;
      if (turn != Turn::kGoOn) {
        MouseHide();
        return turn;
      }
      if (in.ch == 0 && in.scan == 0 && !waited_) platform::IdleWait();
    }
  }

 private:
  bool OverList() const {
    return col_ >= b_.left && col_ <= r_ && row_ >= b_.top && row_ <= b_.bottom;
  }
  int ThumbRow() const { return b_.top + 1 + ((v_ - 3) * c_) / n_; }

  // A press on the scroll bar acts once at once; held, it repeats only after the
  // repeat delay, so a click moves one line or one page whatever its length.
  bool RepeatDue() const {
    if (newPress_) return true;
    const uint32_t held = platform::TickCount() - pressTick_;
    return held >= kRepeatDelayTicks && held < platform::kTicksPerDay;
  }

  void Wait(uint16_t ticks) {
    WaitTicks(ticks);
    waited_ = true;
  }

  void Redraw() {
    MouseHide();
    for (int i = f_; i <= std::min(f_ + v_ - 1, n_); ++i)
      PrintAt(" " + std::string(items_[i - 1]) + " ", b_.top + (i - f_), b_.left,
              i == c_ ? b_.highlightAttr : b_.itemAttr);
    PrintAt(std::string(1, kShade), oldThumb_, r_ + 1, b_.trackAttr);
    const int thumb = ThumbRow();
    PrintAt(std::string(1, kShade), thumb, r_ + 1, b_.highlightAttr);
    oldThumb_ = thumb;
    prevC_ = c_;
    MouseShow();
  }

  void Up() {
    if (c_ <= 1) return;
    --c_;
    if (f_ > c_) --f_;
    Redraw();
  }
  void Down() {
    if (c_ >= n_) return;
    ++c_;
    if (f_ + v_ - 1 < c_) ++f_;
    Redraw();
  }
  void PageUp() {
    if (v_ >= n_) return;
    f_ = std::max(f_ - v_, 1);
    if (c_ - f_ >= v_) c_ = f_ + v_ - 1;
    Redraw();
  }
  void PageDown() {
    if (v_ >= n_) return;
    const int last = std::min(f_ + 2 * v_ - 1, n_);
    f_ = std::max(last - v_ + 1, 1);
    if (f_ > c_) c_ = f_;
    Redraw();
  }
  void Home() {
    f_ = 1;
    c_ = 1;
    Redraw();
  }
  void End() {
    f_ = std::max(n_ - v_ + 1, 1);
    c_ = n_;
    Redraw();
  }
  void ScrollUpOne() {
    if (f_ <= 1) return;
    Wait(2);
    --f_;
    if (c_ - f_ > v_ - 1) --c_;
    Redraw();
  }
  void ScrollDownOne() {
    if (v_ >= n_ || f_ > n_ - v_) return;
    Wait(2);
    ++f_;
    if (f_ > c_) c_ = f_;
    Redraw();
  }

  // The left button held after it went down over the list.
  Turn DragStep() {
    if (row_ < b_.top) {
      Wait(b_.top - row_ < 3 ? 2 : 1);
      Up();
      return Turn::kGoOn;
    }
    if (row_ > b_.bottom) {
      Wait(row_ - b_.bottom < 3 ? 2 : 1);
      Down();
      return Turn::kGoOn;
    }
    if (col_ >= b_.left && col_ <= r_) {
      c_ = f_ + (row_ - b_.top);
      if (c_ == prevC_ && armed_ != 0) return Turn::kLeave;
      armed_ = 0;
    } else if (col_ < b_.left) {
      Wait(b_.left - col_ < 6 ? 2 : 1);
      Up();
    } else {
      Wait(col_ - r_ < 6 ? 2 : 1);
      Down();
    }
    c_ = std::min(c_, n_);
    if (c_ != prevC_) Redraw();
    return Turn::kGoOn;
  }

  Turn Rules(int ch, int scan, bool leftDown, bool rightDown) {
    const bool extended = ch == 0;
    keyRule_ = true;
    if (ch == kCtrlE || (extended && scan == kScanUp)) {
      Up();
    } else if (ch == kCtrlX || (extended && scan == kScanDown)) {
      Down();
    } else if (ch == kCtrlR || (extended && scan == kScanPgUp)) {
      PageUp();
    } else if (ch == kCtrlC || (extended && scan == kScanPgDn)) {
      PageDown();
    } else if (scan == kScanHome) {
      Home();
    } else if (scan == kScanEnd) {
      End();
    } else if (ch == kEnter) {
      return Turn::kLeave;
    } else if (ch == kEsc) {
      return Turn::kCancel;
    } else if (keyRule_ = false; dragOutside_ == 0 && leftDown) {
      return DragStep();
    } else if (leftDown && col_ == r_ + 1 && row_ > b_.top && row_ < b_.bottom) {
      if (!RepeatDue()) return Turn::kGoOn;
      Wait(2);
      if (row_ < oldThumb_) PageUp();
      else if (row_ > oldThumb_) PageDown();
    } else if (leftDown && row_ == b_.top && col_ == r_ + 1) {
      if (RepeatDue()) ScrollUpOne();
    } else if (leftDown && row_ == b_.bottom && col_ == r_ + 1) {
      if (RepeatDue()) ScrollDownOne();
    } else if (rightDown) {
      return Turn::kCancel;
    }
    return Turn::kGoOn;
  }

  const std::vector<std::string_view>& items_;
  const ListBox& b_;
  int& armed_;
  const int n_, v_, r_;
  int c_ = 1, f_ = 1, prevC_ = 0, oldThumb_ = 0;
  int dragOutside_ = -1;
  int row_ = 0, col_ = 0;
  bool waited_ = false;
  bool keyRule_ = false;  // a key rule took the turn
  bool pendingLeft_ = false, pendingRight_ = false;
  bool newPress_ = false;    // this turn has a press of its own
  int pressRow_ = 0, pressCol_ = 0;  // the cell of the pending press
  uint32_t pressTick_ = 0;   // when the last press came
};

}  // namespace

std::optional<std::string> KeywordList(const std::vector<std::string_view>& items,
                                       const ListBox& box, int& armed) {
  if (items.empty()) return std::nullopt;
  List list(items, box, armed);
  list.Open();
  platform::ShownScreen screen;
  Turn turn = list.StartMouse();
  if (turn == Turn::kGoOn) turn = list.Run();
  else MouseHide();
  if (turn == Turn::kCancel) return std::nullopt;
  return list.Keyword();
}

}  // namespace kvguide
