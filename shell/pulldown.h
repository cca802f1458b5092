// The pull-down menu engine: a bar of menu titles on one row, one pull-down at a
// time, driven by keys and (when mouseFlag is set) by the mouse.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "workbench/globals.h"

namespace shell {

// Arguments of DrawMenuBar and PullDownMenu. They fill in barText (the complete
// bar), width (80 when 0) and the hot-letter attributes (bar/entry colour when 0).
struct MenuArgs {
  bool mouseFlag = false;  // the mouse is used too
  int maxEntries = kMaxEntries;
  std::string barText;
  int row = 1;  // the engine is built for row 1, column 1
  int col = 1;
  int width = 0;
  int barAttr = platform::kBlackOnLightGrey, barHiAttr = platform::kWhiteOnBlack, barHotAttr = 0;
  int entryAttr = platform::kBlackOnLightGrey, entryHiAttr = platform::kWhiteOnBlack;
  int entryHotAttr = 0;
  int boxAttr = platform::kBlackOnLightGrey;
  int boxStyle = 3;
  std::vector<int> keys;  // scan codes of extended keys that choose at once
  // In: the title highlighted at the start (menu 1 when out of range). Out: the
  // one highlighted when the engine returned, for the next call to start on.
  int current = 1;
  // Called once, when the first key or button press arrives (before it acts).
  std::function<void()> onFirstInput;
};

// (menu, entry): entry k >= 1 chosen in menu m; (m, 0) the title of a menu without
// entries; (0, 0) Esc with no menu pulled down; (0, 0, key) one of the keys.
struct MenuChoice {
  int menu = 0;
  int entry = 0;
  int key = 0;
  bool operator==(const MenuChoice&) const = default;
};

// The bar of the menus' titles on args.row, each title's first letter in barHotAttr.
void DrawMenuBar(MenuArgs& args, const MenuTable& menuTable);

// Runs the menus on the bar DrawMenuBar drew (the caller may save the screen with
// the bar in between): the choice made. Left and Right move along the bar, and with
// a pull-down down they pull down the neighbouring one (wrapping at the ends); a
// letter on the bar opens the next menu whose title starts with it, in a pull-down
// it highlights the next entry that starts with it (both cycling, any case; an
// entry is chosen only by Enter or a click).
MenuChoice PullDownMenu(MenuArgs& args, const MenuTable& menuTable);

}  // namespace shell
