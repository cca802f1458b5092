// The menu table: the bar's menus, their entries and what each entry runs. The
// command loop shows and runs whatever table it is given; the shell's own table
// comes from the scenery operations.
#pragma once
#include <span>

#include "workbench/globals.h"

namespace shell {

using Operation = void (*)(ShellState&);

// What an entry does besides its operation.
enum MenuFlags : unsigned {
  kNoFlags = 0,
  kQuits = 1,         // ends the program at once (the entry has no operation)
  kRestarts = 2,      // after the operation: back to the restart point
  kHidesPointer = 4,  // after the operation: the mouse pointer is hidden
};

// One line of the table. Entry 0 is the menu's title; a title with an operation
// is a menu without entries, run when the title is chosen. An entry with a key
// (the scan code of an extended key) is also chosen by that key on the menu bar;
// one with menu 0 is reached by its key alone.
struct MenuEntry {
  int menu = 0;
  int entry = 0;
  const char* text = "";
  Operation operation = nullptr;
  unsigned flags = kNoFlags;
  int key = 0;
};

using MenuEntries = std::span<const MenuEntry>;

}  // namespace shell
