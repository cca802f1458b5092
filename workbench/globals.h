// The shell's program-wide state: every global of the shell and of the scenery
// operations lives in one ShellState, so that a test can start from a fresh one.
// What the dialogs keep is inherited from DialogState, so s.ListAttr ... are plain
// members here too, and a ShellState& can be passed to the dialogs where they take a
// DialogState&.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "dialogs/dialog_state.h"
#include "workbench/result.h"

namespace shell {

// Menu table: [menu][entry]; menu 0 is unused, entry 0 is the menu's title.
using MenuTable = std::vector<std::vector<std::string>>;

constexpr int kMaxEntries = 9;

// What the main screen works on: nothing, the source file of a scenery picked with
// Select Scenery or loaded with its header, or a source file whose header names no
// centre (not made by the shell).
enum class Loaded { kNothing, kScenery, kForeignSource };

struct ShellState : DialogState {
  // Start-up and configuration file
  std::string FsPath;
  std::string KelPath;
  std::string LibPath;
  std::string StartDir;
  int MouseButtonCount = 0;
  std::array<std::string, 9> ObjectKindNames;  // 1-8; element 0 stays empty
  std::vector<platform::Cell> ScreenSaveBuffer;

  // Main screen
  Loaded LoadState = Loaded::kNothing;
  std::string EditFile;
  std::string EditFileName;
  std::string InputScenery;
  std::string NewScenery;
  std::string SceneryTitle;
  std::string SceneryNorth;
  std::string SceneryEast;
  std::string SceneryLat;
  std::string SceneryLong;
  std::string StaticSize;
  int BarMenu = 1;  // the menu whose title is highlighted when the bar comes back

  // Find, patch and filter
  std::string FindKind;
  int ObjectKindIndex = 0;

  // Colours: day, dusk and night numbers last picked
  int DayColour = 0;
  int DuskColour = 0;
  int NightColour = 0;

  // What the running operation did (cleared before each one), and the report of
  // the last compiler run (its DOS name; empty when none), which F3 shows.
  OperationResult Result;
  std::string LastReport;
};

}  // namespace shell
