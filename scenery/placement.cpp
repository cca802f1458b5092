// Placement: heading, position, deviation of north, dot spacing and range of the
// next object, each written as typed.
#include "scenery/placement.h"

#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/find.h"
#include "scenery/operations.h"
#include "scenery/programs.h"
#include "scenery/source/keywords.h"
#include "scenery/source/limits.h"
#include "toolkit/boxes.h"
#include "toolkit/screen.h"

namespace scenery {

using namespace shell;
using namespace platform::colours;
using toolkit::BoxArgs;
using toolkit::DrawBox;

bool AskHeadingLine(ShellState& s) {
  for (;;) {
    DrawBox({.top = 16, .left = 20, .bottom = 16, .right = 60, .fg = kBlack, .bg = kWhite,
             .shadow = 0, .titleColour = kBlue, .title = "0-360\xF8 "});
    const auto heading =
        AskField({.prompt = "Enter HEADING 0-360", .row = 16, .col = 21, .length = 3, .mode = 6});
    if (!heading) return false;
    if (heading->empty()) return true;
    const float value = DecimalValue(*heading);
    if (value > 0 && value < 361) {
      AppendCommand(s, keywords::Line(keywords::kHeading, *heading));
      return true;
    }
    ErrorBeep();
  }
}

namespace {

// A North or East prompt: the value typed, or F5's pick from the map (both
// positions; the pick's own for this prompt is the answer); Esc in the map goes
// back to the prompt. A value outside the world is written only when the user says
// so: else the prompt comes back with it. Nothing when Esc left it.
std::optional<std::string> AskPosition(ShellState& s, const char* prompt, bool north,
                                       const std::string& writtenNorth,
                                       std::optional<MapPick>& picked) {
  std::string shown;  // what the prompt shows when it comes back
  // What lies under the prompt's box (its frame and shadow), for when the map has
  // answered it: no empty box stays behind under the next prompt.
  const toolkit::Rect under{kEntryBox.top - 1, kEntryBox.left - 3, kEntryBox.bottom + 2,
                            kEntryBox.right + 2};
  toolkit::CellBuffer before;
  toolkit::SaveRect(before, under);
  for (;;) {
    DrawBox(kEntryBox);
    const FieldAnswer answer = EnterField({.prompt = prompt, .row = 10, .col = 10, .length = 10,
                                           .mode = 6, .takesF5 = true, .startText = shown});
    if (!answer.text) return std::nullopt;
    std::string value = *answer.text;
    if (answer.byF5) {
      if (!(picked = PickOnMap(s))) {
        shown = value;  // back at the prompt as it was
        continue;
      }
      value = north ? picked->north : picked->east;
      toolkit::RestoreRect(before, under);
    }
    if (value.empty()) return value;
    const auto outside =
        north ? limits::CheckNorth(value) : limits::CheckEast(value, writtenNorth);
    switch (WriteAnyway(outside)) {
      case YesNo::kYes: return value;
      case YesNo::kNo: break;
      case YesNo::kEsc: return std::nullopt;
    }
    shown = value;
    picked.reset();
  }
}

}  // namespace

const BoxArgs kEntryBox{.top = 10, .left = 10, .bottom = 10, .right = 50, .fg = kBlack,
                        .bg = kWhite, .explode = 80, .shadow = -2, .titleColour = kBlue};

bool AskCoordinateLines(ShellState& s, std::string* where) {
  std::optional<MapPick> picked;
  const auto north = AskPosition(s, "Enter MSFS North position", true, "", picked);
  if (!north) return false;
  if (north->empty()) return true;
  if (AppendCommand(s, keywords::Line(keywords::kNorth, *north)) != Appended::kWritten)
    return false;
  if (where) *where = *north;
  // A position picked on the map answers the East prompt as well, when it lies in
  // the world (or the user says so).
  std::optional<std::string> east;
  if (picked) {
    switch (WriteAnyway(limits::CheckEast(picked->east, *north))) {
      case YesNo::kYes: east = picked->east; break;
      case YesNo::kNo: break;
      case YesNo::kEsc: return false;
    }
  }
  if (!east) east = AskPosition(s, "Enter MSFS East position", false, *north, picked);
  if (!east) return false;
  if (!east->empty() && AppendCommand(s, keywords::Line(keywords::kEast, *east)) == Appended::kWritten &&
      where)
    *where += "/" + *east;
  return true;
}

// The operations.

void AskHeading(ShellState& s) {
  if (NeedScenery(s)) AskHeadingLine(s);
}

void AskCoordinates(ShellState& s) {
  std::string where;
  if (NeedScenery(s) && AskCoordinateLines(s, &where)) SayWritten(s, "Position " + where);
}

void AskDeviation(ShellState& s) {
  if (!NeedScenery(s)) return;
  DrawBox({.top = 16, .left = 20, .bottom = 16, .right = 60, .fg = kBlack, .bg = kWhite,
           .shadow = 0, .titleColour = kBlue, .title = " Relative "});
  const auto deviation = AskField(
      {.prompt = "Enter deviation in FS Units", .row = 16, .col = 21, .length = 3, .mode = 6});
  if (!deviation || deviation->empty()) return;
  AppendCommand(s, keywords::Line(keywords::kFsnorth, *deviation));
}

void SetDotSpacing(ShellState& s) {
  if (!NeedScenery(s)) return;
  const auto spacing = AskData("Set DOT spacing to");
  if (!spacing) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, "dayoff, ");
  AppendCommand(s, "dots, " + *spacing + ",");
}

void SetRanging(ShellState& s) {
  if (!NeedScenery(s)) return;
  std::optional<std::string> range;
  for (std::string shown;;) {
    range = AskData("Set RANGE to", shown);
    if (!range) {
      ErrorBeep();
      return;
    }
    if (range->empty()) break;
    const shell::YesNo answer = WriteAnyway(limits::CheckRange(*range));
    if (answer == shell::YesNo::kEsc) return;
    if (answer == shell::YesNo::kYes) break;
    shown = *range;
  }
  AppendCommand(s, keywords::Line(keywords::kRange, *range));
}

}  // namespace scenery
