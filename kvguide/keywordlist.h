// KeywordList: a framed list with a scroll bar in its right frame, driven by keys
// and by the mouse (clicks, dragging past the edges, the arrows and the track)
// through the toolkit's list controller.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvguide {

struct ListBox {
  int rows = 25;  // lower limit of the mouse pointer
  int top = 4, left = 10, bottom = 20;  // inside of the box
  int style = 2;
  int trackAttr = 0;      // the scroll-bar cell the thumb leaves
  int itemAttr = 0;
  int highlightAttr = 0;  // the highlighted item and the thumb
  std::string title;
  int mouseEnable = 0;    // button count from MouseReset; 0: no mouse
};

// The item under the highlight when leaving; nothing when cancelled (Esc or the
// right button). A click on the highlighted item chooses it; a click on another
// item highlights it.
std::optional<std::string> KeywordList(const std::vector<std::string_view>& items,
                                       const ListBox& box);

}  // namespace kvguide
