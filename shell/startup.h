// Start-up of the shell: global tables, the restart point, the title picture, the
// no-mouse warning, the start-up directory, and the whole-screen save and restore.
#pragma once

#include "shell/globals.h"

namespace shell {

// Step 1, once per run: ObjectKindNames, ScreenSaveBuffer, MenuText.
void CreateGlobalTables(ShellState& s);
// Steps 2-7, from the restart point up to the command loop.
void RestartPoint(ShellState& s);

// Rows 1 to ScreenRows - 1 filled with character 206 in light grey on light blue.
void DrawBackground();
// "KAVIRON" on the odd rows 3-23 at column 5 and the banner row 25.
void DrawTitleScreen();
// The whole screen, rows 1 to ScreenRowCount, into ScreenSaveBuffer and back.
void SaveScreen(ShellState& s);
void RestoreScreen(ShellState& s);

// Drive letter, ":\", the current directory and one trailing "\".
std::string CurrentStartDir();

}  // namespace shell
