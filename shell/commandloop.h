// The main screen for the current load state, the menu bar, and the dispatch of
// the chosen entry to its operation, all from the menu table the loop is given.
#pragma once

#include "workbench/globals.h"
#include "workbench/menutable.h"

namespace shell {

enum class LoopEnd { kQuit, kRestart };

// Titles and entries of the table's menus as the menu engine shows them (see
// MenuTable); entries of menu 0 are not shown.
MenuTable BuildMenuText(MenuEntries menu);

// The table line of menu m, entry k (entry 0 for a menu without entries);
// nullptr for numbers outside the table.
const MenuEntry* MenuEntryFor(MenuEntries menu, int m, int k);

// The table line bound to the extended key with this scan code; nullptr when none is.
const MenuEntry* MenuEntryForKey(MenuEntries menu, int scan);

// Runs a chosen entry as its flags say. Returns true when the loop goes on;
// otherwise end tells how it ends.
bool RunMenuEntry(ShellState& s, const MenuEntry& e, LoopEnd& end);

// Draws the screen of the current load state (panels, "Ready to edit" box).
void DrawMainScreen(ShellState& s);

// One pass: screen, menu, operation. Returns true when the loop goes on.
bool CommandPass(ShellState& s, MenuEntries menu, LoopEnd& end);

// Runs passes until Quit (kQuit) or an entry that restarts (kRestart).
LoopEnd CommandLoop(ShellState& s, MenuEntries menu);

// Start-up, the command loop, and restarts until Quit.
void RunShell(ShellState& s, MenuEntries menu);

}  // namespace shell
