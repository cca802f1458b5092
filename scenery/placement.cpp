// Placement: heading, position, deviation of north, dot spacing and range of the
// next object, each written as typed.
#include "scenery/placement.h"

#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/find.h"
#include "scenery/operations.h"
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
        AskField(s, {.prompt = "Enter HEADING 0-360", .row = 16, .col = 21, .length = 3, .mode = 6});
    if (!heading) return false;
    if (heading->empty()) return true;
    const float value = DecimalValue(*heading);
    if (value > 0 && value < 361) {
      AppendCommand(s, "heading, " + *heading);
      return true;
    }
    ErrorBeep();
  }
}

bool AskCoordinateLines(ShellState& s) {
  const BoxArgs box{.top = 10, .left = 10, .bottom = 10, .right = 50, .fg = kBlack, .bg = kWhite,
                    .explode = 80, .shadow = -2, .titleColour = kBlue};
  DrawBox(box);
  const auto north = AskField(
      s, {.prompt = "Enter MSFS North position", .row = 10, .col = 10, .length = 10, .mode = 6});
  if (!north) return false;
  if (north->empty()) return true;
  AppendCommand(s, "north, " + *north);
  if (s.AppendError == kOpenFailed) return true;
  DrawBox(box);
  const auto east = AskField(
      s, {.prompt = "Enter MSFS East position", .row = 10, .col = 10, .length = 10, .mode = 6});
  if (!east) return false;
  if (!east->empty()) AppendCommand(s, "east, " + *east);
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
      s, {.prompt = "Enter deviation in FS Units", .row = 16, .col = 21, .length = 3, .mode = 6});
  if (!deviation || deviation->empty()) return;
  AppendCommand(s, "fsnorth, " + *deviation);
}

void SetDotSpacing(ShellState& s) {
  if (!NeedScenery(s)) return;
  const auto spacing = AskData(s, "Set DOT spacing to");
  if (!spacing) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, "dayoff, ");
  AppendCommand(s, "dots, " + *spacing + ",");
}

void SetRanging(ShellState& s) {
  if (!NeedScenery(s)) return;
  const auto range = AskData(s, "Set RANGE to");
  if (!range) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, "range, " + *range);
}

}  // namespace scenery
