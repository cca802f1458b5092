#include "shell/commandloop.h"

#include <utility>

#include "platform/sound.h"
#include "shell/pulldown.h"
#include "shell/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

using namespace toolkit;

namespace {

const MenuEntry kMenuTable[] = {
    {1, 0, "Files", nullptr},
    {1, 1, "Select Scenery", SelectScenery, kHidesPointer},
    {1, 2, "Setup KAVIRON", SetupPaths},
    {1, 3, "Load DAT/MACRO", LoadSource},
    {1, 4, "Rename Scenery", RenameScenery},
    {1, 5, "Edit Scenery Title", EditTitle},
    {1, 6, "Delete Scenery", DeleteScenery},
    {1, 7, "Delete DatFiles", DeleteSource},
    {1, 8, "Delete Reports", DeleteReport},
    {1, 9, "Quit", nullptr, kQuits},
    {2, 0, "Text", nullptr},
    {2, 1, "View Current", ViewCurrent},
    {2, 2, "Print Current", PrintCurrent},
    {2, 3, "Text Editor", RunEditor, kRestarts},
    {2, 4, "View Reports", ViewReports},
    {2, 5, "Q-Edit Option", RunQEdit, kRestarts},
    {3, 0, "NavAids", nullptr},
    {3, 1, "Install an ATIS", InstallAtis},
    {3, 2, "Radio COM Traffic", RadioCom},
    {3, 3, "VOR Freq/Location", InstallVor},
    {3, 4, "NDB Freq/Location", InstallNdb},
    {4, 0, "Library", SelectLibrary},
    {5, 0, "Execute", nullptr},
    {5, 1, "Save & Create NEW", SaveAndCreate},
    {5, 2, "Generate KEL Report", GenerateReport},
    {5, 3, "A&SD Memory Management", RunMemoryManager},
    {5, 4, "Shell to SHIFTSC", RunShiftsc},
    {5, 5, "Shell to PLANAR", RunPlanar},
    {5, 6, "Shell to PADMEND", RunPadmend},
    {5, 7, "Run Flight Simulator", RunSimulator},
    {6, 0, "ProColor", nullptr},
    {6, 1, "Select & ProColor", ProColorSelect},
    {6, 2, "ProColor Current", ProColorCurrent},
    {7, 0, "Expert", nullptr},
    {7, 1, "Colors", SetColours},
    {7, 2, "N&E Coordinates", AskCoordinates},
    {7, 3, "Heading 0-360\xF8", AskHeading},
    {7, 4, "Ranging", SetRanging},
    {7, 5, "FSNorth - Deviation", AskDeviation},
    {7, 6, "Dot/Line Spacing", SetDotSpacing},
    {7, 7, "Load Macro", LoadMacro},
    {7, 8, "Find Objects", FindObjects},
    {8, 0, "Help", nullptr},
    {8, 1, "General", ViewGuide},
    {8, 2, "Keyword", RunGuide},
};

void Panel(int top, int left, int bottom, int right, int fg, int bg, const std::string& title) {
  DrawBox({.top = top, .left = left, .bottom = bottom, .right = right, .style = 2, .fg = fg,
           .bg = bg, .shadow = -2, .titleColour = 7, .title = title});
}

void DrawSceneryPanels(const ShellState& s) {
  Panel(6, 10, 6, 47, 15, 42, " Editing ");
  PrintAt(s.EditFile, 6, 11, MakeAttribute(0, 42), 0, 1);

  Panel(11, 10, 11, 47, 15, 57, " Scenery Title ");
  PrintAt(s.SceneryTitle, 11, 12, MakeAttribute(15, 57), 0, 1);

  Panel(16, 10, 19, 25, 0, 46, " Center ");
  const int centre = MakeAttribute(1, 46);
  PrintAt("NORTH = " + s.SceneryNorth, 16, 11, centre, 0, 1);
  PrintAt("EAST  = " + s.SceneryEast, 17, 11, centre, 0, 1);
  PrintAt("LAT   = " + s.SceneryLat, 18, 11, centre, 0, 1);
  PrintAt("LONG  = " + s.SceneryLong, 19, 11, centre, 0, 1);

  Panel(16, 32, 19, 47, 15, 44, "Current");
  PrintAt("Original:", 16, 33, MakeAttribute(14, 44), 0, 1);
  PrintAt(s.InputScenery, 17, 34, MakeAttribute(15, 44), 0, 1);
  PrintAt("New:", 18, 33, MakeAttribute(14, 44), 0, 1);
  PrintAt(s.NewScenery, 19, 34, MakeAttribute(15, 44), 0, 1);

  Panel(16, 54, 19, 69, 15, 1, " Memory ");
  const int memory = MakeAttribute(15, 1);
  PrintAt("Static size ", 16, 55, memory, 0, 1);
  PrintAt(s.StaticSize + " bytes", 17, 55, memory, 0, 1);
  PrintAt("will increase", 18, 55, memory, 0, 1);
  PrintAt("after editing", 19, 55, memory, 0, 1);
}

void DrawNotMadeHere(ShellState& s) {
  // The caption is this box's title and is used up by it.
  DrawBox({.top = 18, .left = 10, .bottom = 18, .right = 70, .style = 2, .fg = 0, .bg = 46,
           .shadow = -2, .titleColour = 1, .title = std::exchange(s.CaptionText, {})});
  CenterText(18, "File was NOT created with KAVIRON", MakeAttribute(0, 46));
}

}  // namespace

MenuTable BuildMenuText() {
  MenuTable table(kMenuCount + 1, std::vector<std::string>(kMaxEntries + 1));
  for (const MenuEntry& e : kMenuTable) table[e.menu][e.entry] = e.text;
  return table;
}

const MenuEntry* MenuEntryFor(int menu, int entry) {
  for (const MenuEntry& e : kMenuTable)
    if (e.menu == menu && e.entry == entry) return &e;
  return nullptr;
}

Operation OperationFor(int menu, int entry) {
  const MenuEntry* e = MenuEntryFor(menu, entry);
  return e ? e->operation : nullptr;
}

bool RunMenuEntry(ShellState& s, const MenuEntry& e, LoopEnd& end) {
  if (e.flags & kQuits) {
    end = LoopEnd::kQuit;
    return false;
  }
  if (e.operation) e.operation(s);
  if (e.flags & kHidesPointer) MouseHide();
  if (s.QuitRequested) {
    end = LoopEnd::kQuit;
    return false;
  }
  if ((e.flags & kRestarts) || s.RestartRequested) {
    s.RestartRequested = false;
    RestoreScreen(s);
    end = LoopEnd::kRestart;
    return false;
  }
  RestoreScreen(s);
  return true;
}

void DrawMainScreen(ShellState& s) {
  if (s.LoadState == 1) {
    DrawBackground();
    DrawSceneryPanels(s);
    s.CaptionText = s.EditFile;
  }
  if (s.LoadState == 99) {
    DrawBackground();
    s.CaptionText = " Ready to edit:  " + s.EditFile + " ";
    DrawNotMadeHere(s);
  }
}

bool CommandPass(ShellState& s, LoopEnd& end) {
  DrawMainScreen(s);
  s.Cancelled = 0;
  s.MenuText = BuildMenuText();

  const int bar = MakeAttribute(0, 15);
  PrintAt(std::string(80, ' '), 1, 1, bar, 0, 1);
  std::string titles = "  ";
  for (int m = 1; m <= kMenuCount; ++m) titles += s.MenuText[m][0] + "  ";
  PrintAt(titles, 1, 1, bar, 0, 1);

  MouseHide();
  SaveScreen(s);

  MenuArgs args;
  args.mouseFlag = s.MouseButtonCount;
  args.maxEntries = kMaxEntries;
  args.barAttr = bar;
  args.barHiAttr = MakeAttribute(15, 0);
  args.barHotAttr = MakeAttribute(0, 15);
  args.entryAttr = MakeAttribute(0, 15);
  args.entryHiAttr = MakeAttribute(15, 0);
  args.entryHotAttr = MakeAttribute(0, 15);
  args.boxAttr = MakeAttribute(0, 15);
  args.boxStyle = 3;
  MenuChoice choice = PullDownMenu(args, s.MenuText);

  MouseHide();
  RestoreScreen(s);

  if (choice.menu == 0) {
    platform::Tone(100, 1);
    return true;
  }
  const MenuEntry* chosen = MenuEntryFor(choice.menu, choice.entry);
  if (!chosen) {
    RestoreScreen(s);
    return true;
  }
  return RunMenuEntry(s, *chosen, end);
}

LoopEnd CommandLoop(ShellState& s) {
  LoopEnd end = LoopEnd::kQuit;
  while (CommandPass(s, end)) {
  }
  return end;
}

void RunShell(ShellState& s) {
  CreateGlobalTables(s);
  for (;;) {
    RestartPoint(s);
    if (CommandLoop(s) == LoopEnd::kQuit) return;
  }
}

}  // namespace shell
