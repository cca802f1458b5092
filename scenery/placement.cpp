// Placement: heading, position, deviation of north, dot spacing and range of the
// next object, each written as typed.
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

void AskHeading(ShellState& s) {
  if (!NeedScenery(s)) return;
  for (;;) {
    DrawBox({.top = 16, .left = 20, .bottom = 16, .right = 60, .fg = kBlack, .bg = kWhite,
             .shadow = 0, .titleColour = kBlue, .title = "0-360\xF8 "});
    Field(s, {.prompt = "Enter HEADING 0-360", .row = 16, .col = 21, .length = 3, .mode = 6});
    if (s.Cancelled || s.FieldText.empty()) return;
    const float heading = DecimalValue(s.FieldText);
    if (heading > 0 && heading < 361) break;
    ErrorBeep();
  }
  AppendCommand(s, "heading, " + s.FieldText);
}

void AskCoordinates(ShellState& s) {
  if (!NeedScenery(s)) return;
  const BoxArgs box{.top = 10, .left = 10, .bottom = 10, .right = 50, .fg = kBlack, .bg = kWhite,
                    .explode = 80, .shadow = -2, .titleColour = kBlue};
  DrawBox(box);
  Field(s, {.prompt = "Enter MSFS North position", .row = 10, .col = 10, .length = 10, .mode = 6});
  if (s.Cancelled || s.FieldText.empty()) return;
  AppendCommand(s, "north, " + s.FieldText);
  if (s.AppendError == kOpenFailed) return;
  DrawBox(box);
  Field(s, {.prompt = "Enter MSFS East position", .row = 10, .col = 10, .length = 10, .mode = 6});
  if (s.Cancelled || s.FieldText.empty()) return;
  AppendCommand(s, "east, " + s.FieldText);
}

void AskDeviation(ShellState& s) {
  if (!NeedScenery(s)) return;
  DrawBox({.top = 16, .left = 20, .bottom = 16, .right = 60, .fg = kBlack, .bg = kWhite,
           .shadow = 0, .titleColour = kBlue, .title = " Relative "});
  Field(s, {.prompt = "Enter deviation in FS Units", .row = 16, .col = 21, .length = 3, .mode = 6});
  if (s.Cancelled || s.FieldText.empty()) return;
  AppendCommand(s, "fsnorth, " + s.FieldText);
}

void SetDotSpacing(ShellState& s) {
  if (!NeedScenery(s)) return;
  s.FieldPrompt = "Set DOT spacing to";
  AskData(s);
  if (s.Cancelled) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, "dayoff, ");
  AppendCommand(s, "dots, " + s.FieldText + ",");
}

void SetRanging(ShellState& s) {
  if (!NeedScenery(s)) return;
  s.FieldPrompt = "Set RANGE to";
  AskData(s);
  if (s.Cancelled) {
    ErrorBeep();
    return;
  }
  AppendCommand(s, "range, " + s.FieldText);
}

}  // namespace scenery
