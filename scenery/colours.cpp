// Colours and ProColor: day, dusk and night colours picked on a chart and written
// as a color or map line; the compiler's professional colouring of a scenery file.
#include "scenery/colours.h"

#include <string>

#include "platform/events.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/find.h"
#include "scenery/operations.h"
#include "scenery/source/keywords.h"
#include "dialogs/dialogs.h"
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

// An entry's index is the scenery colour number it names; fg and bg are the colours its chart text
// is drawn in, and later the result box too.
const std::array<ColourName, 15> ColourNames = {{
    {"0 = Black     ", kWhite, kBlack},
    {"1 = Dark Green", kBlack, kGreen},
    {"2 = Dark Blue ", kBlack, kBlue},
    {"3 = Lite Blue ", kBlue, kLightCyan},
    {"4 = Orange    ", kWhite, kLightRed},
    {"5 = Lite Grey ", kWhite, kLightGrey},
    {"6 = Royl Blue ", kWhite, kBlue},
    {"7 = Sky Blue  ", kWhite, kLightBlue},
    {"8 = Khaki      ", kWhite, kBrown},
    {"9 = Yellow     ", kBlack, kYellow},
    {"10 = Dark Grey ", kBlack, kLightGrey},
    {"11 = Lite Green", kGreen, kLightGreen},
    {"12 = Red       ", kWhite, kRed},
    {"13 = Gold      ", kBrown, kYellow},
    {"14 = White     ", kBlack, kWhite},
}};

namespace {

// n indexes ColourNames unchecked, so it must be 0-14.
int ChartAttr(int n) { return MakeAttribute(ColourNames[n].fg, ColourNames[n].bg); }

// The chart's entries: 0-7 in columns 25-38 of rows 10-17, 8-14 in columns 43-56
// of rows 10-16.
ListControl Chart(int start) {
  // The second column starts at 25 + 18 = 43, where DrawChart prints entries 8-14; cur opens the
  // pass on the colour its value already held.
  ListControl chart{.layout = {.top = 10, .left = 25, .rows = 8, .width = 14, .columns = 2,
                               .step = 18},
                    .rules = {.follows = true},
                    .cur = start};
  for (const ColourName& name : ColourNames) chart.entries.push_back(name.text);
  SettleList(chart);
  return chart;
}

// The highlighted entry between two arrows, in the box's colours.
void DrawMarks(const ListControl& chart) {
  for (int n = 0; n < chart.Count(); ++n) {
    // Entry 12: row 10 + 12 % 8 = 14, left arrow at 42, and its 15-character text puts the right
    // arrow at 42 + 1 + 15 = 58.
    const int row = 10 + n % 8;
    const int left = n < 8 ? 24 : 42;
    const int right = left + 1 + static_cast<int>(std::string(ColourNames[n].text).size());
    const bool on = n == chart.cur;
    // Unhighlighted entries get blanks, which wipe the arrows of the entry highlighted before.
    PrintAt(on ? "\x10" : " ", row, left, kBlueOnWhite);
    PrintAt(on ? "\x11" : " ", row, right, kBlueOnWhite);
  }
}

void DrawChart() {
  DrawBox({.top = 10, .left = 20, .bottom = 17, .right = 60, .fg = kBlue, .bg = kWhite,
           .shadow = -2, .titleColour = kLightCyan});
  for (int n = 0; n <= 7; ++n) PrintAt(ColourNames[n].text, 10 + n, 25, ChartAttr(n));
  // Entries 8-14 land on rows 10-16, one row short of the first column.
  for (int n = 8; n <= 14; ++n) PrintAt(ColourNames[n].text, n + 2, 43, ChartAttr(n));
}

}  // namespace

bool PickColours(int& day, int& dusk, int& night) {
  // The chart is drawn once; the passes only redraw its marks, the prompt and the result box below
  // it.
  DrawChart();
  DrawBox({.top = 4, .left = 10, .bottom = 5, .right = 70, .fg = kWhite, .bg = kLightBlue,
           .shadow = -2, .titleColour = kLightCyan});
  const int prompt = kWhiteOnLightBlue;
  CenterText(4, "Color changes require modifying DAY/DUSK/NITE", prompt);

  struct Pass { const char* prompt; const char* title; int& value; };
  const Pass passes[] = {{"First, select DAY color", "DAY", day},
                         {"Now, select the DUSK color", "DUSK", dusk},
                         {"Finally, select the NITE color", "NIGHT", night}};
  for (const Pass& pass : passes) {
    CenterText(5, pass.prompt, prompt);
    // MouseReset's result serves as the button count: zero runs the list on keys alone and leaves
    // the pointer where it is.
    const int buttons = MouseReset();
    if (buttons != 0) MouseMoveTo(10, 23);
    ListControl chart = Chart(pass.value);
    DrawMarks(chart);
    MouseShow();
    // Each pass is a screen of its own: the clicks of a double click on a colour
    // give one colour, not one for this pass and one for the next.
    platform::ShownScreen shown;
    WaitTicks(9);
    const ListDid did = RunList(chart, {.mouse = buttons != 0, .draw = DrawMarks});
    MouseHide();
    // Earlier passes have already written through their references, so on false the caller sees
    // those picks changed.
    if (did != ListDid::kChose) return false;
    const int picked = chart.cur;
    pass.value = picked;
    // Fifty blanks cover the longest prompt, 30 characters, before the next pass writes its own.
    CenterText(5, std::string(50, ' '), prompt);
    const ColourName& name = ColourNames[picked];
    // The result box is drawn in the picked colour itself and titled with the pass's name.
    DrawBox({.top = 22, .left = 25, .bottom = 22, .right = 55, .fg = name.fg, .bg = name.bg,
             .shadow = -2, .titleColour = name.fg, .title = pass.title});
    CenterText(22, "The color is " + std::to_string(picked), ChartAttr(picked));
    WaitTicks(4);
  }
  WaitTicks(9);
  return true;
}

// The operations.

using namespace shell;

void SetColours(ShellState& s) {
  if (!NeedScenery(s)) return;
  WaitTicks(2);
  // The colours of passes finished before Esc stay in the state even though nothing is appended;
  // the refusal is only ErrorBeep.
  if (!PickColours(s.DayColour, s.DuskColour, s.NightColour)) {
    ErrorBeep();
    return;
  }
  // Picks 5, 3 and 0 give "5,3,0", and the line becomes "color, 5,3,0" or "map, 5,3,0".
  const std::string values = std::to_string(s.DayColour) + "," + std::to_string(s.DuskColour) +
                             "," + std::to_string(s.NightColour);
  MouseHide();
  DrawBox({.top = 17, .left = 20, .bottom = 20, .right = 60, .fg = kWhite, .bg = kYellow,
           .shadow = -2, .titleColour = kBlack});
  CenterText(17, "Save as MAP or COLOR ?", kBlackOnYellow);
  WaitTicks(6);
  // COLOR is the Yes side and MAP the No side, as the tests' Y and N keys show.
  const YesNo answer = AskYesNo(18, kBlackOnYellow, "COLOR  MAP");
  // Esc here also keeps the three new colours in the state, unwritten.
  if (answer == YesNo::kEsc) return;
  AppendCommand(s, (answer == YesNo::kYes ? "color, " : "map, ") + values);
  MouseHide();
}

void ProColorSelect(ShellState& s) {
  DrawBox({.top = 5, .left = 10, .bottom = 6, .right = 40, .fg = kWhite, .bg = kLightRed,
           .shadow = -2, .titleColour = kLightCyan});
  PrintAt(" Professionally colorize ", 5, 11, kWhiteOnLightRed);
  PrintAt(" scenery file you select.", 6, 11, kWhiteOnLightRed);
  // No pick returns before the closing block, which dereferences picked.
  const auto picked = PickScenery(s);
  if (!picked) return;
  // The picker lists only *.SC1 files, yet the extension is checked again; a wrong one skips the
  // compiler but still reaches the closing block.
  if (Extension(picked->name) != "SC1") {
    ShowMessage("Not a SC1 file");
  } else {
    DrawBox({.top = 10, .left = 10, .bottom = 12, .right = 70, .fg = kWhite, .bg = kLightBlue,
             .shadow = -2, .titleColour = kLightCyan});
    CenterText(10, "Professionally Colorizing " + picked->name, kWhiteOnLightBlue);
    WaitTicks(9);
    const std::string reportName = BaseName(picked->name) + ".RPT";
    // Both stamps are taken before the compiler runs, so SayCompiled receives the scenery's and
    // the report's stamps from before the run.
    const platform::dos::FileStamp scenery = platform::dos::StampOf(s.FsPath + picked->name);
    const platform::dos::FileStamp report = platform::dos::StampOf(s.KelPath + reportName);
    if (RunCompiler(s, s.FsPath + picked->name)) {
      // A successful run leaves nothing loaded, which makes the closing block name the picked
      // scenery.
      s.LoadState = Loaded::kNothing;
      SayCompiled(s, picked->name, scenery, reportName, report);
    } else {
      // The reason depends on whether KEL03.EXE exists in KelPath: present but not started, or
      // absent.
      s.Result = {.text = "Not coloured: KEL03.EXE " + std::string(FileExists(s.KelPath + "KEL03.EXE")
                                                                     ? "did not start"
                                                                     : "is not in " + s.KelPath),
                  .refused = true};
    }
  }
  // While a source file stays loaded the main screen keeps naming its own scenery;
  // otherwise the scenery picked is the one named.
  if (s.LoadState == Loaded::kNothing) {
    s.InputScenery = picked->name;
    s.SceneryTitle = picked->titleText;
  }
}

void ProColorCurrent(ShellState& s) {
  if (!NeedScenery(s)) return;
  // Each call appends the same macro line; nothing checks for one already there.
  AppendCommand(s, keywords::Line(keywords::kMacro, "EZC.DAT"));
}

}  // namespace scenery
