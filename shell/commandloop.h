// The main screen for the current load state, the menu bar, and the dispatch of
// the chosen entry to its operation.
#pragma once

#include "shell/globals.h"
#include "shell/operations.h"

namespace shell {

enum class LoopEnd { kQuit, kRestart };

// Titles and entries of the eight menus (MenuText layout).
MenuTable BuildMenuText();

// The operation behind menu m, entry k (entry 0 for a menu without entries);
// nullptr for Quit and for numbers outside the table.
Operation OperationFor(int menu, int entry);

// Draws the screen of the current load state (panels, "Ready to edit" box).
void DrawMainScreen(ShellState& s);

// One pass: screen, menu, operation. Returns true when the loop goes on.
bool CommandPass(ShellState& s, LoopEnd& end);

// Runs passes until Quit (kQuit) or an editor entry (kRestart).
LoopEnd CommandLoop(ShellState& s);

// Start-up, the command loop, and restarts until Quit.
void RunShell(ShellState& s);

}  // namespace shell
