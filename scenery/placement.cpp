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
#include "toolkit/boxes.h"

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
// positions); Esc in the map goes back to the prompt. Nothing when Esc left it.
std::optional<std::string> AskPosition(ShellState& s, const char* prompt,
                                       std::optional<MapPick>& picked) {
  std::string shown;  // what the prompt shows when it comes back from the map
  for (;;) {
    DrawBox(kEntryBox);
    const FieldAnswer answer = EnterField({.prompt = prompt, .row = 10, .col = 10, .length = 10,
                                           .mode = 6, .takesF5 = true, .startText = shown});
    if (!answer.text || !answer.byF5) return answer.text;
    if ((picked = PickOnMap(s))) return answer.text;
    shown = *answer.text;  // back at the prompt as it was
  }
}

}  // namespace

const BoxArgs kEntryBox{.top = 10, .left = 10, .bottom = 10, .right = 50, .fg = kBlack,
                        .bg = kWhite, .explode = 80, .shadow = -2, .titleColour = kBlue};

bool AskCoordinateLines(ShellState& s) {
  std::optional<MapPick> picked;
  auto north = AskPosition(s, "Enter MSFS North position", picked);
  if (!north) return false;
  if (picked) north = picked->north;
  if (north->empty()) return true;
  if (AppendCommand(s, keywords::Line(keywords::kNorth, *north)) == Appended::kOpenFailed)
    return true;
  // A position picked on the map answers the East prompt as well.
  std::optional<std::string> east;
  if (picked) east = picked->east;
  else east = AskPosition(s, "Enter MSFS East position", picked);
  if (!east) return false;
  if (picked) east = picked->east;
  if (!east->empty()) AppendCommand(s, keywords::Line(keywords::kEast, *east));
  return true;
}

// The operations.

void AskHeading(ShellState& s) {
  if (NeedScenery(s)) AskHeadingLine(s);
}

void AskCoordinates(ShellState& s) {
  if (NeedScenery(s)) AskCoordinateLines(s);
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
  const auto range = AskData("Set RANGE to");
  if (!range) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, keywords::Line(keywords::kRange, *range));
}

}  // namespace scenery
