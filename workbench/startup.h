// Start-up of the shell: global tables, the restart point, the title picture, the
// no-mouse warning, the start-up directory, and the whole-screen save and restore.
#pragma once

#include "workbench/globals.h"

namespace shell {

// Once per run: the object kind names and an empty screen save.
void CreateGlobalTables(ShellState& s);
// Where the shell starts, and starts again after an editor: the title screen and,
// unless a scenery is loaded, the mouse check, the start-up directory and the
// configuration file.
void RestartPoint(ShellState& s);

// Rows 1 to ScreenRows - 1 filled with character 206 in light grey on light blue.
void DrawBackground();
// "KAVIRON" on the odd rows 3-23 at column 5 and the banner row 25.
void DrawTitleScreen();
// The whole screen into ScreenSaveBuffer and back.
void SaveScreen(ShellState& s);
void RestoreScreen(ShellState& s);

// Drive letter, ":\", the current directory and one trailing "\".
std::string CurrentStartDir();

}  // namespace shell
