// The keys of the lists, fields and viewer that kaviron, kvmem and kvguide share, as
// their --help lists them; man/keys/ holds the same for their manual pages.
#pragma once
#include <initializer_list>
#include <vector>

#include "platform/cli.h"

namespace shell::keyhelp {

using Keys = std::vector<platform::KeyHelp>;

// Menus and every list: the pick lists, the colour chart, the file picker and
// kvguide's keyword list.
inline const Keys kLists = {
    {"Arrows, Enter, Esc",
     "menus, lists and boxes: move, choose, go back (the right\nmouse button is Esc too); "
     "Left and Right move between the\ncolumns of the colour chart"},
    {"Home, End, PgUp, PgDn",
     "in a list: the first, the last, a page up, down; Ctrl-E,\nCtrl-X, Ctrl-S, Ctrl-D, "
     "Ctrl-R, Ctrl-C as Up, Down, Left,\nRight, PgUp, PgDn; Ctrl-P Ctrl-Q and Ctrl-P Ctrl-D "
     "as Home\nand End"},
    {"A letter or digit",
     "in a list: the next entry that starts with it (cycling; it\nnever chooses)"},
};

// The line editor of every typed field.
inline const Keys kFields = {
    {"Left, Right, Home, End",
     "in a field: move the cursor; Ctrl-S, Ctrl-D, Ctrl-Q S,\nCtrl-Q D the same"},
    {"Ctrl-Left, Ctrl-Right", "in a field: a word left, right; Ctrl-A, Ctrl-F the same"},
    {"Backspace, Del", "in a field: delete left of, at the cursor; Ctrl-G as Del"},
    {"Ins", "in a field: insert or overwrite; Ctrl-V the same"},
    {"Ctrl-End", "in a field: clear from the cursor on; Ctrl-Q Y the same"},
    {"Enter, Esc", "in a field: take it, leave it"},
};

// The text viewer (View Current, View Reports, the manual, kvguide's topics).
inline const Keys kViewer = {
    {"Arrows, PgUp, PgDn",
     "in the viewer: scroll; Ctrl-E, Ctrl-X, Ctrl-S, Ctrl-D,\nCtrl-R, Ctrl-C the same"},
    {"Home, End", "in the viewer: the first, the last line; Ctrl-Home,\nCtrl-End the same"},
    {"Ctrl-F, Ctrl-G, F6", "in the viewer: find a text (any case), find it again"},
};

inline Keys Join(std::initializer_list<Keys> parts) {
  Keys all;
  for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace shell::keyhelp
