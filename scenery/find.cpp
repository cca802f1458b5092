// Find Objects: a search kind from a list, its values in " DATA " boxes, and the
// find, patch and filter lines for the compiler.
#include "scenery/find.h"

#include <array>

#include "platform/events.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "shell/dialogs/dialogs.h"
#include "shell/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using shell::ShellState;
using namespace platform::keys;
using namespace platform::colours;
using namespace toolkit;

namespace {

constexpr std::array<const char*, 9> kFindItems = {"ALL     ", "NUMBER  ", "RANGE   ",
                                                   "HEIGHT  ", "COLOR   ", "OBJECT  ",
                                                   "EXACT   ", "PATCH   ", "FILTER  "};

// How a list of items in columns 22-30 was left.
enum class ListEnd { kPicked, kEscaped, kOtherKey, kNoMouse };

// Waits for a click on one of the rows first to last (columns 22-30) with the
// pointer shown; row is the row clicked.
ListEnd WaitForListClick(int first, int last, int& row) {
  const int buttons = MouseReset();
  if (buttons == 0) {
    ErrorBeep();
    return ListEnd::kNoMouse;
  }
  MouseShow();
  platform::ShownScreen list;
  for (;;) {
    const InputEvent in = PollInput(buttons);
    if (in.left > 0) {
      const int r = in.leftRow, c = in.leftCol;
      if (r >= first && r <= last && c >= 22 && c <= 30) {
        MouseHide();
        row = r;
        return ListEnd::kPicked;
      }
      OutsideTone();
    }
    if (in.right > 0 || in.ch == kEsc) {
      MouseHide();
      return ListEnd::kEscaped;
    }
    if (in.ch != 0 || in.scan != 0) {
      MouseHide();
      return ListEnd::kOtherKey;
    }
    platform::IdleWait();
  }
}

// A value through AskData; nothing after Esc (then the second error beep).
std::optional<std::string> Value(const std::string& prompt) {
  auto value = AskData(prompt);
  if (!value) ErrorBeep();
  return value;
}

}  // namespace

void OutsideTone() { platform::Tone(1800, 0.6); }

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
  for (int i = 0; i < static_cast<int>(kFindItems.size()); ++i)
    PrintAt(kFindItems[i], 7 + i, 22, kBlackOnYellow);
  int row = 0;
  switch (WaitForListClick(7, 15, row)) {
    case ListEnd::kPicked:
      kind = kFindItems[row - 7];
      TrimText(kind);
      break;
    case ListEnd::kEscaped: kind = "EXT"; break;
    case ListEnd::kOtherKey:
    case ListEnd::kNoMouse: break;
  }
}

bool PickObjectKind(ShellState& s, int& index) {
  DrawBox({.top = 8, .left = 20, .bottom = 15, .right = 32, .fg = kWhite, .bg = kLightBlue,
           .shadow = -2, .titleColour = kLightCyan, .title = "Select"});
  for (int k = 1; k <= 8; ++k) PrintAt(s.ObjectKindNames[k], 7 + k, 22, kWhiteOnLightBlue);
  int row = 0;
  switch (WaitForListClick(8, 15, row)) {
    case ListEnd::kPicked: index = row - 7; break;
    case ListEnd::kEscaped: index = 0; return false;
    case ListEnd::kOtherKey:
    case ListEnd::kNoMouse: break;
  }
  return true;
}

std::string KindName(const ShellState& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.ObjectKindNames.size())) return "";
  std::string name = s.ObjectKindNames[index];
  TrimText(name);
  return name;
}

// The operations.

using namespace shell;

void FindObjects(ShellState& s) {
  if (!NeedScenery(s)) return;
  FindUsingMenu(s.FindKind);
  RestoreScreen(s);
  const std::string kind = s.FindKind;
  if (kind == "EXT") return;

  // The object kind from the list; nothing after Esc, which ends the operation.
  auto pickKind = [&s]() -> std::optional<std::string> {
    if (!PickObjectKind(s, s.ObjectKindIndex)) return std::nullopt;
    return KindName(s, s.ObjectKindIndex);
  };
  if (kind == "ALL") {
    AppendCommand(s, "find, all");
    if (const auto name = pickKind(); name && s.ObjectKindIndex != 0) AppendCommand(s, *name);
  } else if (kind == "RANGE") {
    const auto value = Value("Range Data");
    if (!value) return;
    AppendCommand(s, "find, range, " + *value);
    if (const auto name = pickKind()) AppendCommand(s, *name);
  } else if (kind == "HEIGHT") {
    const auto value = Value("Set Hazard Height ");
    if (!value) return;
    AppendCommand(s, "find, height, " + *value + ",");
    AppendCommand(s, "hazard");
  } else if (kind == "COLOR") {
    const auto value = Value("Color Data");
    if (!value) return;
    const auto criterion = Value("Enter criterion");
    if (!criterion) return;
    AppendCommand(s, "find, color, " + *value + ", " + *criterion);
  } else if (kind == "OBJECT") {
    if (const auto name = pickKind()) AppendCommand(s, "find, object, " + *name);
  } else if (kind == "EXACT") {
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
