/*
 * Runs the shell's menu loop over a list of menu entries and a shared ShellState. RunShell sets up
 * the global tables once, then repeats RestartPoint and CommandLoop until a pass ends with a quit;
 * CommandLoop repeats CommandPass until it returns false. Each pass draws the main screen for the
 * load state and the menu bar, saves the screen, and shows and clears the previous operation's
 * Result. It then lets PullDownMenu pick an entry by menu position or hot key, restores the screen
 * and runs the entry through RunMenuEntry. BarMenu carries the open menu from pass to pass, and
 * the LoopEnd reference carries quit or restart out.
 */
#include "shell/commandloop.h"

#include <algorithm>
#include <utility>

#include "platform/palette.h"
#include "platform/sound.h"
#include "shell/pulldown.h"
#include "workbench/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;

namespace {

// inside is the box's interior as given; every panel uses box style 2 with a light grey title.
void Panel(const Rect& inside, int fg, int bg, const std::string& title) {
  DrawBox({.top = inside.top, .left = inside.left, .bottom = inside.bottom, .right = inside.right,
           .style = 2, .fg = fg, .bg = bg, .shadow = -2, .titleColour = kLightGrey,
           .title = title});
}

// Shows the loaded scenery's file, title, centre, original and new scenery and static size,
// printing the state's strings as they stand.
void DrawSceneryPanels(const ShellState& s) {
  Panel({6, 10, 6, 47}, kWhite, kLightGreen, " Editing ");
  PrintAt(s.EditFile, 6, 11, kBlackOnLightGreen);

  Panel({11, 10, 11, 47}, kWhite, kLightBlue, " Scenery Title ");
  PrintAt(s.SceneryTitle, 11, 12, kWhiteOnLightBlue);

  Panel({16, 10, 19, 25}, kBlack, kYellow, " Center ");
  const int centre = MakeAttribute(kBlue, kYellow);
  PrintAt("NORTH = " + s.SceneryNorth, 16, 11, centre);
  PrintAt("EAST  = " + s.SceneryEast, 17, 11, centre);
  PrintAt("LAT   = " + s.SceneryLat, 18, 11, centre);
  PrintAt("LONG  = " + s.SceneryLong, 19, 11, centre);

  Panel({16, 32, 19, 47}, kWhite, kLightRed, "Current");
  PrintAt("Original:", 16, 33, kYellowOnLightRed);
  PrintAt(s.InputScenery, 17, 34, kWhiteOnLightRed);
  PrintAt("New:", 18, 33, kYellowOnLightRed);
  PrintAt(s.NewScenery, 19, 34, kWhiteOnLightRed);

  Panel({16, 54, 19, 69}, kWhite, kBlue, " Memory ");
  const int memory = MakeAttribute(kWhite, kBlue);
  PrintAt("Static size ", 16, 55, memory);
  PrintAt(s.StaticSize + " bytes", 17, 55, memory);
  PrintAt("will increase", 18, 55, memory);
  PrintAt("after editing", 19, 55, memory);
}

// Drawn instead of the scenery panels when a source is loaded that this program did not create.
void DrawNotMadeHere(const ShellState& s) {
  DrawBox({.top = 18, .left = 10, .bottom = 18, .right = 70, .style = 2, .fg = kBlack,
           .bg = kYellow, .shadow = -2, .titleColour = kBlue,
           .title = " Ready to edit:  " + s.EditFile + " "});
  CenterText(18, "File was NOT created with KAVIRON", kBlackOnYellow);
}

// The row where an operation's result stays until the next key.
constexpr int kResultRow = 23;

// Says the last operation's result on its row, in the bar's colours (a refusal in
// the message colours); under keeps what the row held, for onFirstInput to put back.
void ShowResult(ShellState& s, MenuArgs& args, CellBuffer& under) {
  // Result is read and cleared before anything is drawn, so each result shows on one pass only. An
  // empty text leaves the row untouched and sets no onFirstInput.
  const std::string text = ResultText(s.Result, s.EditFileName);
  const int attr = s.Result.refused ? kLightRedOnWhite : kBlackOnWhite;
  s.Result = {};
  if (text.empty()) return;
  const Rect row{kResultRow, 1, kResultRow, 80};
  SaveRect(under, row);
  std::string line = "  " + text;
  // After two leading blanks, the text is padded or cut to the row's 80 columns.
  line.resize(80, ' ');
  PrintAt(line, kResultRow, 1, attr);
  // The callback holds under by reference, so the caller's buffer must outlive PullDownMenu.
  args.onFirstInput = [&under, row] { RestoreRect(under, row); };
}

}  // namespace

// The table has one row per menu number up to the highest, with row 0 unused, and each row has
// kMaxEntries + 1 texts. Entries with menu 0 or less, or with an entry number out of range, stay
// out of the table; for example, menus 1 to 3 give 4 rows. For a duplicate position the table
// keeps the later text, while MenuEntryFor finds the earlier entry.
MenuTable BuildMenuText(MenuEntries menu) {
  int menus = 0;
  for (const MenuEntry& e : menu) menus = std::max(menus, e.menu);
  MenuTable table(menus + 1, std::vector<std::string>(kMaxEntries + 1));
  for (const MenuEntry& e : menu)
    if (e.menu > 0 && e.entry >= 0 && e.entry <= kMaxEntries) table[e.menu][e.entry] = e.text;
  return table;
}

// A menu of 0 or less is no menu position, so nothing is found; otherwise the first entry at menu
// m, entry k is returned.
const MenuEntry* MenuEntryFor(MenuEntries menu, int m, int k) {
  if (m <= 0) return nullptr;
  for (const MenuEntry& e : menu)
    if (e.menu == m && e.entry == k) return &e;
  return nullptr;
}

// Scan code 0 stands for no key and never matches; otherwise the first entry with that key is
// returned.
const MenuEntry* MenuEntryForKey(MenuEntries menu, int scan) {
  if (scan == 0) return nullptr;
  for (const MenuEntry& e : menu)
    if (e.key == scan) return &e;
  return nullptr;
}

// A quitting entry runs no operation and leaves Result as it was.
bool RunMenuEntry(ShellState& s, const MenuEntry& e, LoopEnd& end) {
  if (e.flags & kQuits) {
    end = LoopEnd::kQuit;
    return false;
  }
  // Cleared so that a result left from before does not count as this operation's.
  s.Result = {};
  // An entry without an operation only gets the "nothing done" text; e.text is read below, so it
  // must not be null.
  if (e.operation) e.operation(s);
  // Every operation says something: one ended before it did anything says so.
  if (ResultText(s.Result, s.EditFileName).empty())
    s.Result.text = *e.text ? std::string(e.text) + ": nothing done" : "Nothing done";
  if (e.flags & kHidesPointer) MouseHide();
  // A restarting entry ends the pass with false and kRestart, so CommandLoop returns and RunShell
  // goes back to RestartPoint.
  if (e.flags & kRestarts) {
    RestoreScreen(s);
    end = LoopEnd::kRestart;
    return false;
  }
  RestoreScreen(s);
  return true;
}

void DrawMainScreen(ShellState& s) {
  // Any other load state draws nothing here, leaving the screen as it is.
  if (s.LoadState == Loaded::kScenery) {
    DrawBackground();
    DrawSceneryPanels(s);
  }
  if (s.LoadState == Loaded::kForeignSource) {
    DrawBackground();
    DrawNotMadeHere(s);
  }
}

bool CommandPass(ShellState& s, MenuEntries menu, LoopEnd& end) {
  DrawMainScreen(s);
  const MenuTable table = BuildMenuText(menu);

  MenuArgs args;
  // The menu uses the pointer only when a mouse with buttons was found.
  args.mouseFlag = s.MouseButtonCount != 0;
  args.maxEntries = kMaxEntries;
  args.barAttr = kBlackOnWhite;
  args.barHiAttr = kWhiteOnBlack;
  args.barHotAttr = kBlackOnWhite;
  args.entryAttr = kBlackOnWhite;
  args.entryHiAttr = kWhiteOnBlack;
  args.entryHotAttr = kBlackOnWhite;
  args.boxAttr = kBlackOnWhite;
  args.boxStyle = 3;
  args.current = s.BarMenu;
  for (const MenuEntry& e : menu)
    if (e.key != 0) args.keys.push_back(e.key);
  // Saved with the bar, which so stays up while an operation runs.
  DrawMenuBar(args, table);
  // The screen is saved after the bar is drawn and before the result row, so RestoreScreen later
  // brings back the bar without the result.
  MouseHide();
  SaveScreen(s);
  CellBuffer underResult;
  ShowResult(s, args, underResult);
  MenuChoice choice = PullDownMenu(args, table);
  s.BarMenu = args.current;

  MouseHide();
  RestoreScreen(s);

  // Neither a menu nor a key was chosen, as when the menu is left without a choice: a short tone,
  // then another pass.
  if (choice.menu == 0 && choice.key == 0) {
    platform::Tone(100, 1);
    return true;
  }
  const MenuEntry* chosen = choice.key ? MenuEntryForKey(menu, choice.key)
                                       : MenuEntryFor(menu, choice.menu, choice.entry);
  // A choice that matches no entry restores the screen once more and starts another pass.
  if (!chosen) {
    RestoreScreen(s);
    return true;
  }
  return RunMenuEntry(s, *chosen, end);
}

LoopEnd CommandLoop(ShellState& s, MenuEntries menu) {
  // kQuit is only the start value: CommandPass returns false only through RunMenuEntry, which sets
  // end first.
  LoopEnd end = LoopEnd::kQuit;
  while (CommandPass(s, menu, end)) {
  }
  return end;
}

void RunShell(ShellState& s, MenuEntries menu) {
  // Global tables are created once, before the first RestartPoint.
  CreateGlobalTables(s);
  for (;;) {
    RestartPoint(s);
    // Returns only on a quit; a restart goes round to RestartPoint again.
    if (CommandLoop(s, menu) == LoopEnd::kQuit) return;
  }
}

}  // namespace shell
