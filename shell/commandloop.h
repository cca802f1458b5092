// The main screen for the current load state, the menu bar, and the dispatch of
// the chosen entry to its operation.
#pragma once

#include "shell/globals.h"
#include "shell/operations.h"

namespace shell {

enum class LoopEnd { kQuit, kRestart };

// What an entry does besides its operation.
enum MenuFlags : unsigned {
  kNoFlags = 0,
  kQuits = 1,         // ends the program at once (the entry has no operation)
  kRestarts = 2,      // after the operation: back to the restart point
  kHidesPointer = 4,  // after the operation: the mouse pointer is hidden
};

// One line of the menu table; entry 0 is the menu's title.
struct MenuEntry {
  int menu;
  int entry;
  const char* text;
  Operation operation;
  unsigned flags = kNoFlags;
};

// Titles and entries of the eight menus (MenuText layout).
MenuTable BuildMenuText();

// The table line of menu m, entry k (entry 0 for a menu without entries);
// nullptr for numbers outside the table.
const MenuEntry* MenuEntryFor(int menu, int entry);

// The operation behind menu m, entry k; nullptr for Quit and for numbers outside
// the table.
Operation OperationFor(int menu, int entry);

// Runs a chosen entry as its flags say. Returns true when the loop goes on;
// otherwise end tells how it ends.
bool RunMenuEntry(ShellState& s, const MenuEntry& e, LoopEnd& end);

// Draws the screen of the current load state (panels, "Ready to edit" box).
void DrawMainScreen(ShellState& s);

// One pass: screen, menu, operation. Returns true when the loop goes on.
bool CommandPass(ShellState& s, LoopEnd& end);

// Runs passes until Quit (kQuit) or an editor entry (kRestart).
LoopEnd CommandLoop(ShellState& s);

// Start-up, the command loop, and restarts until Quit.
void RunShell(ShellState& s);

}  // namespace shell
