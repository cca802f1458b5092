// The operations behind the shell's menu entries, one function per operation, each
// taking the shell's state; the menu table (scenery/menu.h) binds them to entries.
#pragma once
#include <optional>
#include <string>

#include "workbench/globals.h"

namespace scenery {

using shell::ShellState;

// Files
void SelectScenery(ShellState& s);
void SetupPaths(ShellState& s);
void LoadSource(ShellState& s);
void RenameScenery(ShellState& s);
void EditTitle(ShellState& s);
void DeleteScenery(ShellState& s);
void DeleteSource(ShellState& s);
void DeleteReport(ShellState& s);
// Text
void ViewCurrent(ShellState& s);
void PrintCurrent(ShellState& s);
void RunEditor(ShellState& s);
void ViewReports(ShellState& s);
void RunQEdit(ShellState& s);
// NavAids
void InstallAtis(ShellState& s);
void RadioCom(ShellState& s);
void InstallVor(ShellState& s);
void InstallNdb(ShellState& s);
// Library
void SelectLibrary(ShellState& s);
// Execute
void SaveAndCreate(ShellState& s);
void GenerateReport(ShellState& s);
void RunMemoryManager(ShellState& s);
void RunShiftsc(ShellState& s);
void RunPlanar(ShellState& s);
void RunPadmend(ShellState& s);
void RunSimulator(ShellState& s);
// ProColor
void ProColorSelect(ShellState& s);
void ProColorCurrent(ShellState& s);
// Expert
void SetColours(ShellState& s);
void AskCoordinates(ShellState& s);
void AskHeading(ShellState& s);
void SetRanging(ShellState& s);
void AskDeviation(ShellState& s);
void SetDotSpacing(ShellState& s);
void LoadMacro(ShellState& s);
void FindObjects(ShellState& s);
// Help
void ViewGuide(ShellState& s);
void RunGuide(ShellState& s);
// F3 at the main screen: the report of the last compiler run in the viewer.
void ViewLastReport(ShellState& s);
// F5 at the main screen: the map of the current source file.
void RunMap(ShellState& s);
// F5 at a North or East prompt: the map of the source file in pick mode; the
// position taken there, or nothing (Esc, no map program).
struct MapPick {
  std::string north, east;
};
std::optional<MapPick> PickOnMap(ShellState& s);

}  // namespace scenery
