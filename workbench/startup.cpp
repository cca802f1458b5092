/*
 * Builds the shell's start-up state and screen: a table of object kind names, a whole-screen save
 * buffer, and a title picture drawn over a background of character 206. RestartPoint clears the
 * screen, draws the title and saves it. Then, unless a scenery is loaded, it checks the mouse,
 * records the start-up directory and reads the configuration. The saved title lets RestoreScreen
 * wipe the no-mouse warning.
 */
#include <algorithm>

#include "workbench/startup.h"

#include "platform/palette.h"
#include "workbench/config.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"
#include "platform/sound.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;

void CreateGlobalTables(ShellState& s) {
  // Index 0 is empty so kinds number from 1, and names 1 to 8 are each exactly eight characters
  // wide.
  s.ObjectKindNames = {"",         "polys   ", "river   ", "road    ", "line    ",
                       "runway  ", "mountain", "gate    ", "building"};
  // Sized to the whole screen, so RestoreScreen, which skips only an empty buffer, has something
  // to restore even before the first save.
  s.ScreenSaveBuffer.assign(platform::kScreenCells, platform::Cell{});
}

void DrawBackground() {
  const std::string pattern(80, static_cast<char>(206));
  const int attr = MakeAttribute(kLightGrey, kLightBlue);
  for (int row = 1; row <= ScreenRows() - 1; ++row) PrintAt(pattern, row, 1, attr);
}

void DrawTitleScreen() {
  const int attr = MakeAttribute(kLightGrey, kLightBlue);
  for (int row = 3; row <= 23; row += 2) PrintAt("KAVIRON", row, 5, attr);
  PrintAt(std::string(80, ' '), 25, 1, MakeAttribute(kBlue, kBlack));
}

void SaveScreen(ShellState& s) {
  s.ScreenSaveBuffer.assign(platform::kScreenCells, platform::Cell{});
  SaveRect(s.ScreenSaveBuffer, {1, 1, ScreenRows(), 80});
}

void RestoreScreen(ShellState& s) {
  if (s.ScreenSaveBuffer.empty()) return;
  RestoreRect(s.ScreenSaveBuffer, {1, 1, ScreenRows(), 80});
}

std::string CurrentStartDir() {
  std::string drive = " ";
  // GetCurrentDir fills the 64-space buffer and returns the length used, which trims it.
  GetCurrentDrive(drive);
  std::string dir(64, ' ');
  dir.resize(GetCurrentDir(dir));
  std::string path = drive + ":\\" + dir;
  // Adds the backslash only when it is missing, so an empty directory gives "C:\" rather than
  // "C:\\", and "FS4" gives "C:\FS4\".
  if (path.back() != '\\') path += '\\';
  return path;
}

void RestartPoint(ShellState& s) {
  SetBlinkMode(0);
  platform::SetConsoleColours(kWhite, kBlack);
  std::fill(platform::Video().cells.begin(), platform::Video().cells.end(),
            platform::Cell{' ', static_cast<uint8_t>(kWhiteOnBlack)});
  DrawBackground();
  DrawTitleScreen();
  SaveScreen(s);
  // Both kNothing and kForeignSource pass this test, so only a loaded scenery skips the mouse
  // check and the configuration reread.
  if (s.LoadState != Loaded::kScenery) {
    s.MouseButtonCount = MouseReset();
    if (s.MouseButtonCount <= 0) {
      platform::Tone(1600, 0.6);
      CenterText(10, "KAVIRON currently requires a MOUSE", kBlueOnWhite);
      CenterText(11, "for many operations.", kBlueOnWhite);
      WaitSeconds(4);
      // Puts back the title saved just above, which wipes the warning.
      RestoreScreen(s);
    }
    s.StartDir = CurrentStartDir();
    LoadConfig(s);
    s.LoadState = Loaded::kNothing;
  }
}

}  // namespace shell
