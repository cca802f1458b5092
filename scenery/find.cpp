// Find Objects: a search kind from a list, its values in " DATA " boxes, and the
// find, patch and filter lines for the compiler.
#include "scenery/find.h"

#include <array>
#include <vector>

#include "platform/events.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "dialogs/dialogs.h"
#include "workbench/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/listcontrol.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using shell::ShellState;
using namespace platform::keys;
using namespace platform::colours;
using namespace toolkit;

namespace {

// The order fixes the rows from 7 down, which the tests' FindRow enum depends on. Each item is
// padded to 8 characters, and FindUsingMenu trims it to get the kind that FindObjects compares
// against, such as "HEIGHT".
constexpr std::array<const char*, 9> kFindItems = {"ALL     ", "NUMBER  ", "RANGE   ",
                                                   "HEIGHT  ", "COLOR   ", "OBJECT  ",
                                                   "EXACT   ", "PATCH   ", "FILTER  "};

// A list of items in columns 22-30 from row top, the highlight first on start:
// the index of the item chosen, nothing after Esc or the right button.
std::optional<int> ChooseItem(const std::vector<std::string>& items, int top, int start,
                              int attr, int highlightAttr) {
  // A zero result turns the mouse off for this list only; keys still work, as the tests without a
  // mouse show.
  const int mouse = MouseReset();
  ListControl list{.layout = {.top = top, .left = 22, .rows = static_cast<int>(items.size()),
                              .width = 9},
                   .rules = {.follows = true},
                   .entries = items,
                   .cur = start};
  SettleList(list);
  // Each entry is padded to the 9 columns of the list, so a highlighted "ALL" covers the whole
  // width ("ALL      "). Only the entry at l.cur gets highlightAttr. RunList calls this again to
  // redraw when the highlight moves.
  const auto draw = [&](const ListControl& l) {
    for (int i = 0; i < l.Count(); ++i) {
      std::string text = l.entries[i];
      text.resize(9, ' ');
      PrintAt(text, top + i, 22, i == l.cur ? highlightAttr : attr);
    }
  };
  // The list is drawn once before RunList, so it is on screen before the first key or click is
  // read.
  draw(list);
  MouseShow();
  platform::ShownScreen shown;
  const ListDid did = RunList(list, {.mouse = mouse != 0, .draw = draw});
  MouseHide();
  // MouseHide has already run, so the pointer is hidden whether or not an item was chosen. Only
  // kChose gives an index; every other outcome gives nothing.
  if (did != ListDid::kChose) return std::nullopt;
  return list.cur;
}

// A value through AskData; nothing after Esc (then the second error beep).
std::optional<std::string> Value(const std::string& prompt) {
  // AskData already beeps on Esc, so an Esc here gives two beeps in a row, which the tests expect
  // as {1600, 1600}.
  auto value = AskData(prompt);
  if (!value) ErrorBeep();
  return value;
}

}  // namespace

// The field is 6 characters long and sits after the prompt on row 10. The result is trimmed, so "
// 9 " becomes "9". Its content is never checked, so "a,b\"c" passes through unchanged.
std::optional<std::string> AskData(const std::string& prompt, const std::string& shown) {
  DrawBox({.top = 10, .left = 10, .bottom = 10, .right = 50, .fg = kBlack, .bg = kWhite,
           .shadow = -2, .titleColour = kBlue, .title = " DATA "});
  auto value = AskField(
      {.prompt = prompt, .row = 10, .col = 12, .length = 6, .mode = -1, .startText = shown});
  if (!value) {
    ErrorBeep();
    return value;
  }
  TrimText(*value);
  return value;
}

void FindUsingMenu(std::string& kind) {
  DrawBox({.top = 6, .left = 20, .bottom = 16, .right = 32, .fg = kBlack, .bg = kYellow,
           .shadow = -2, .titleColour = kBlack, .title = "Find Using"});
  std::vector<std::string> items(kFindItems.begin(), kFindItems.end());
  // If kind matches no item, as with "EXT" after an Esc or an empty kind, start stays 0 and the
  // list opens on ALL.
  int start = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    std::string item = items[i];
    TrimText(item);
    if (item == kind) start = i;
  }
  const auto picked = ChooseItem(items, 7, start, kBlackOnYellow, kWhiteOnBlack);
  if (!picked) {
    // "EXT" is the value FindObjects ends on. It also makes the next use open on ALL.
    kind = "EXT";
    return;
  }
  kind = items[*picked];
  TrimText(kind);
}

// The list shows ObjectKindNames[1] to [8], so list position i is kind i + 1; ObjectKindNames
// needs at least 9 entries. An index outside 1-8, such as 0 after a cancel, opens the list on the
// first kind.
bool PickObjectKind(ShellState& s, int& index) {
  DrawBox({.top = 8, .left = 20, .bottom = 15, .right = 32, .fg = kWhite, .bg = kLightBlue,
           .shadow = -2, .titleColour = kLightCyan, .title = "Select"});
  const std::vector<std::string> items(s.ObjectKindNames.begin() + 1, s.ObjectKindNames.begin() + 9);
  const int start = index >= 1 && index <= 8 ? index - 1 : 0;
  const auto picked = ChooseItem(items, 8, start, kWhiteOnLightBlue, kBlackOnLightGrey);
  index = picked ? *picked + 1 : 0;
  return picked.has_value();
}

std::string KindName(const ShellState& s, int index) {
  // An index outside the vector gives "" instead of reading past it.
  if (index < 0 || index >= static_cast<int>(s.ObjectKindNames.size())) return "";
  std::string name = s.ObjectKindNames[index];
  TrimText(name);
  return name;
}

// The operations.

using namespace shell;

void FindObjects(ShellState& s) {
  // With nothing loaded, NeedScenery gives false and no list is drawn.
  if (!NeedScenery(s)) return;
  FindUsingMenu(s.FindKind);
  RestoreScreen(s);
  // The kind is copied after RestoreScreen, and the branches below compare this copy.
  const std::string kind = s.FindKind;
  if (kind == "EXT") return;

  // The object kind from the list; nothing after Esc, which ends the operation.
  auto pickKind = [&s]() -> std::optional<std::string> {
    // As a side effect this sets s.ObjectKindIndex, to 0 on Esc, and that index decides where the
    // next object list opens.
    if (!PickObjectKind(s, s.ObjectKindIndex)) return std::nullopt;
    return KindName(s, s.ObjectKindIndex);
  };
  if (kind == "ALL") {
    // This line is appended before the object list opens, so an Esc in the list still leaves
    // "find, all" in the file.
    AppendCommand(s, "find, all");
    if (const auto name = pickKind(); name && s.ObjectKindIndex != 0) AppendCommand(s, *name);
  } else if (kind == "RANGE") {
    const auto value = Value("Range Data");
    // An Esc at the value returns before the object list is ever shown, and nothing is written.
    if (!value) return;
    AppendCommand(s, "find, range, " + *value);
    if (const auto name = pickKind()) AppendCommand(s, *name);
  } else if (kind == "HEIGHT") {
    const auto value = Value("Set Hazard Height ");
    if (!value) return;
    // The value keeps a trailing comma and is followed by a separate "hazard" line, e.g. "find,
    // height, 150," then "hazard".
    AppendCommand(s, "find, height, " + *value + ",");
    AppendCommand(s, "hazard");
  } else if (kind == "COLOR") {
    const auto value = Value("Color Data");
    if (!value) return;
    const auto criterion = Value("Enter criterion");
    // Both values are asked before anything is written, so an Esc at the criterion leaves the file
    // untouched.
    if (!criterion) return;
    AppendCommand(s, "find, color, " + *value + ", " + *criterion);
  } else if (kind == "OBJECT") {
    if (const auto name = pickKind()) AppendCommand(s, "find, object, " + *name);
  } else if (kind == "EXACT") {
    // The kind comes before the criterion here, and an Esc in the list ends the operation with
    // nothing written.
    const auto name = pickKind();
    if (!name) return;
    const auto criterion = Value("Enter criterion");
    if (!criterion) return;
    AppendCommand(s, "find, exact, " + *name + ", " + *criterion);
  } else if (kind == "NUMBER") {
    const auto value = Value("Enter Object Number");
    if (!value) return;
    AppendCommand(s, "find, number, " + *value);
    if (const auto name = pickKind()) AppendCommand(s, *name);
  } else if (kind == "PATCH") {
    const auto first = Value("PATCH first color");
    if (!first) return;
    const auto second = Value("PATCH second color");
    if (!second) return;
    AppendCommand(s, "patch, " + *first + ", " + *second);
  } else if (kind == "FILTER") {
    const auto value = Value("FILTER color");
    if (!value) return;
    AppendCommand(s, "filter, " + *value);
  } else {
    ShowMessage("It didn't work");
  }
}

}  // namespace scenery
