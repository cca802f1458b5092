/*
 * Shows the keyword list as a framed box with a scroll bar in its right frame, then hands keys and
 * mouse to the toolkit's list controller. List builds the controller from the items and draws the
 * frame, track and arrows once. It redraws the visible rows and the thumb each time the controller
 * calls back. b_ refers to the caller's box, so a List lives only within one KeywordList call.
 */
#include "kvguide/keywordlist.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/palette.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/listcontrol.h"
#include "toolkit/screen.h"

namespace kvguide {

using namespace platform::colours;
using namespace toolkit;

namespace {

constexpr char kShade = static_cast<char>(176);
constexpr char kArrowUp = 24, kArrowDown = 25;

// The list in its box: the items from the first shown, the highlight, the thumb.
class List {
 public:
  List(const std::vector<std::string_view>& items, const ListBox& box)
      : b_(box), r_(box.left + (items.empty() ? 0 : static_cast<int>(items[0].size())) + 2) {
    list_ = {.layout = {.top = box.top, .left = box.left, .rows = box.bottom - box.top + 1,
                        .width = r_ - box.left + 1, .barCol = r_ + 1},
             .rules = {.pressHighlights = true}};
    for (std::string_view item : items) list_.entries.emplace_back(item);
    SettleList(list_);
  }

  std::string Keyword() const { return list_.entries[list_.cur]; }

  void Open() {
    DrawBox({.top = b_.top, .left = b_.left, .bottom = b_.bottom, .right = r_, .style = b_.style,
             .fg = kWhite, .bg = kLightBlue, .shadow = -2, .titleColour = kBlack,
             .title = b_.title});
    const int track = kWhiteOnLightBlue;
    // The track fills the rows between the two arrows, which sit on the box's top and bottom rows.
    for (int row = b_.top + 1; row <= b_.bottom - 1; ++row)
      PrintAt(std::string(1, kShade), row, r_ + 1, track);
    PrintAt(std::string(1, kArrowUp), b_.top, r_ + 1, track);
    PrintAt(std::string(1, kArrowDown), b_.bottom, r_ + 1, track);
    oldThumb_ = b_.top + 1;
    Draw(list_);
  }

  void Draw(const ListControl& l) {
    const int last = std::min(l.first + l.layout.rows, l.Count());
    for (int i = l.first; i < last; ++i)
      PrintAt(" " + l.entries[i] + " ", b_.top + (i - l.first), b_.left,
              i == l.cur ? b_.highlightAttr : b_.itemAttr);
    // Only the old thumb cell is repainted with the track colour before the new thumb is drawn, so
    // the rest of the track is not redrawn.
    PrintAt(std::string(1, kShade), oldThumb_, r_ + 1, b_.trackAttr);
    oldThumb_ = l.ThumbRow();
    PrintAt(std::string(1, kShade), oldThumb_, r_ + 1, b_.highlightAttr);
  }

  bool Run() {
    const bool mouse = b_.mouseEnable != 0;
    if (mouse) {
      // The pointer is kept within rows 2 to box.rows and columns 4 to 78.
      MouseLimits({2, 4, b_.rows, 78});
      MouseMoveTo(3, 6);
      MouseShow();
    }
    platform::ShownScreen screen;
    const ListDid did =
        RunList(list_, {.mouse = mouse, .draw = [this](const ListControl& l) { Draw(l); }});
    // The pointer is hidden whether or not a mouse was used.
    MouseHide();
    return did == ListDid::kChose;
  }

 private:
  const ListBox& b_;
  const int r_;  // the last inside column; the scroll bar is in the frame after it
  ListControl list_;
  int oldThumb_ = 0;
};

}  // namespace

std::optional<std::string> KeywordList(const std::vector<std::string_view>& items,
                                       const ListBox& box) {
  // Returns before any drawing, since the column layout reads items[0].
  if (items.empty()) return std::nullopt;
  List list(items, box);
  MouseMoveTo(box.top + 3, box.left + static_cast<int>(items[0].size()) + 1);
  list.Open();
  if (!list.Run()) return std::nullopt;
  return list.Keyword();
}

}  // namespace kvguide
