/*
 * Runs the colour chart and the ProColor operations against a WithSource fixture: each test queues
 * mouse and key input on its harness h first, then calls the operation, then checks the lines
 * appended to the source file, the tones, the text left on screen and the shell state. Clicks are
 * spaced by a delay so each pass of PickColours takes only its own press. The ProColor tests run
 * KEL03.EXE through standins::RunKel from onSpawn and record each program started.
 */
#include "scenery/colours.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "scenery/operations_test_support.h"
#include "scenery/operations.h"
#include "workbench/menutable.h"
#include "standins/kel_standin.h"

namespace scenery {
namespace {

using fixtures::WithSource;
using Script = std::function<void(WithSource&)>;
using namespace platform::keys;

// A click on the chart, after a pause long enough for the pass before it to end
// (each pass resets the mouse, which clears earlier presses).
void ChartClick(WithSource& t, int row, int col, int button = 0) {
  // Button 0 is the left button; the right-button case passes 1.
  t.h.Delay(1'500'000).Click(row, col, button);
}
// Colour n by its chart cell.
void PickColour(WithSource& t, int n) {
  // Column 30 lies inside columns 25-38 of entries 0-7, column 50 inside columns 43-56 of entries
  // 8-14.
  if (n <= 7) ChartClick(t, 10 + n, 30);
  else ChartClick(t, n + 2, 50);
}
// Day: Right (1 to 9); dusk: Down twice (2 to 4); night: 1 twice (3 to 10 to 11);
// each with Enter; COLOR with Enter.
void ChartKeys(WithSource& t) {
  t.h.PressKey(0, kScanRight).PressKey(kEnter, kScanEnter);
  t.h.PressKey(0, kScanDown).PressKey(kCtrlX).PressKey(kEnter, kScanEnter);
  t.h.PressKey('1').PressKey('1').PressKey(kEnter, kScanEnter);
  t.h.PressKey(kEnter, kScanEnter);
}
// The COLOR or MAP button of the question.
void Button(WithSource& t, bool colour) { ChartClick(t, 19, colour ? 36 : 42); }

TEST(Colours, PicksWrittenAsColorOrMap) {
  struct Case {
    const char* name;
    Script script;
    std::vector<std::string> lines;
    std::vector<int> tones = {};
    bool mouse = true;
  };
  // In tones, 1800 is the list's beep for a miss or an unknown key, and 1600 the error beep of a
  // refused pick.
  const Case cases[] = {
      {"5, 3, 0 as COLOR",
       [](WithSource& t) { PickColour(t, 5); PickColour(t, 3); PickColour(t, 0); Button(t, true); },
       {"color, 5,3,0"}},
      {"5, 3, 0 as MAP",
       [](WithSource& t) { PickColour(t, 5); PickColour(t, 3); PickColour(t, 0); Button(t, false); },
       {"map, 5,3,0"}},
      {"presses with no motion, the first where the hand clicked before",
       [](WithSource& t) {
         // The pointer is put on entry 5 before any press, so the first press, with no motion, is
         // still taken at row 15.
         platform::MouseEventMove(15, 30);
         for (const auto& [row, col] : {std::pair{15, 30}, {13, 30}, {10, 30}, {19, 36}})
           t.h.Delay(1'500'000).MouseDown(row, col).MouseUp(row, col);
       },
       {"color, 5,3,0"}},
      {"8, 14, 12 answered with Y",
       [](WithSource& t) { PickColour(t, 8); PickColour(t, 14); PickColour(t, 12); t.h.PressKey('Y'); },
       {"color, 8,14,12"}},
      {"answered with N", [](WithSource& t) { PickColour(t, 1); PickColour(t, 2); PickColour(t, 4); t.h.PressKey('n'); },
       {"map, 1,2,4"}},
      {"row 17 column 30 is 7; row 17 column 45 and row 10 column 24 beep",
       [](WithSource& t) {
         // Misses beep and leave the pass waiting: row 17 has no second-column entry, column 24 is
         // the arrow, row 9 is above the chart, and columns 57 and 39 fall past the 14-column
         // entries. So day is 7, dusk 14 from column 56, night 8, Enter answers COLOR, and five
         // beeps sound.
         ChartClick(t, 17, 45); ChartClick(t, 10, 24); ChartClick(t, 17, 30);
         ChartClick(t, 9, 30); ChartClick(t, 16, 57); ChartClick(t, 16, 56);
         ChartClick(t, 10, 39); ChartClick(t, 10, 43); t.h.PressKey(kEnter, kScanEnter);
       },
       {"color, 7,14,8"}, {1800, 1800, 1800, 1800, 1800}},
      {"Esc in the chart: error beep, nothing written", [](WithSource& t) { PickColour(t, 5); t.Esc(); }, {}, {1600}},
      {"right button in the chart", [](WithSource& t) { ChartClick(t, 3, 3, 1); }, {}, {1600}},
      {"Esc at the question", [](WithSource& t) { PickColour(t, 5); PickColour(t, 3); PickColour(t, 0); t.Esc(); }, {}},
      {"Enter takes the highlight, which starts on the colour the pass held",
       [](WithSource& t) { PickColour(t, 9); t.h.PressKey(kEnter, kScanEnter).PressKey(kEnter, kScanEnter); t.h.PressKey('Y'); },
       {"color, 9,2,3"}},
      {"keys: Right to the other column, Down, a number typed twice, then Enter",
       [](WithSource& t) { ChartKeys(t); }, {"color, 9,4,11"}},
      {"the same keys without a mouse", [](WithSource& t) { ChartKeys(t); }, {"color, 9,4,11"}, {},
       false},
      {"without a mouse: Left back, End, Home", [](WithSource& t) {
         // Day: Right from 1 to 9 and Left back to 1; dusk: End from 2 to 14; night: Home from 3
         // to 0; N answers MAP.
         t.h.PressKey(0, kScanRight).PressKey(0, kScanLeft).PressKey(kEnter, kScanEnter);
         t.h.PressKey(0, kScanEnd).PressKey(kEnter, kScanEnter);
         t.h.PressKey(0, kScanHome).PressKey(kEnter, kScanEnter).PressKey('N');
       },
       {"map, 1,14,0"}, {}, false},
      {"a character no entry starts with beeps", [](WithSource& t) {
         // 'x' beeps at 1800, then Esc ends the day pass with the 1600 error beep.
         t.h.PressKey('x').PressKey(kEsc, kScanEsc);
       },
       {}, {1800, 1600}, false},
  };
  // Each case gets a fresh fixture and starts from day 1, dusk 2, night 3, the values a pass left
  // on Enter reports.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithSource w(c.mouse);
    w.s.DayColour = 1;
    w.s.DuskColour = 2;
    w.s.NightColour = 3;
    c.script(w);
    // The script must answer every prompt: input that runs out throws HeadlessTimeout, which the
    // next test relies on.
    EXPECT_NO_THROW(SetColours(w.s));
    EXPECT_EQ(w.Appended(), WithSource::Lines(c.lines));
    EXPECT_EQ(w.Tones(), c.tones);
    // No queued input may be left over, so a script with an extra key fails.
    EXPECT_FALSE(w.InputLeft());
  }
}

TEST(Colours, ChartPromptsAndChoiceBox) {
  WithSource w(true);
  PickColour(w, 5);
  PickColour(w, 12);
  w.h.Delay(3'000'000);  // the script ends at the night pass
  // Only two passes are scripted, so the night pass times out; the screen is then checked as that
  // run left it.
  EXPECT_THROW(SetColours(w.s), platform::HeadlessTimeout);
  for (int n = 0; n <= 14; ++n) {
    const ColourName& c = ColourNames[n];
    const int row = n <= 7 ? 10 + n : n + 2, col = n <= 7 ? 25 : 43;
    EXPECT_TRUE(w.ShownIn(row, col, c.text, toolkit::MakeAttribute(c.fg, c.bg))) << c.text;
  }
  const int prompt = toolkit::MakeAttribute(15, 57);
  // Centred lines start at (80 - length) / 2 rounded down: 46 characters give column 17, 23 give
  // 28, 26 give 27.
  EXPECT_TRUE(w.ShownIn(4, 17, "Color changes require modifying DAY/DUSK/NITE", prompt));
  EXPECT_TRUE(w.ShownIn(5, 28, "First, select DAY color", prompt));
  EXPECT_TRUE(w.ShownIn(5, 27, "Now, select the DUSK color", prompt));
  EXPECT_TRUE(w.Shown(5, "Finally, select the NITE color"));
  EXPECT_TRUE(w.Shown(21, 25, "[DAY]"));
  // "The color is 12" has 15 characters and so starts at column 32, one left of the 14-character
  // line for 5.
  EXPECT_TRUE(w.ShownIn(22, 33, "The color is 5", toolkit::MakeAttribute(15, 7)));
  EXPECT_TRUE(w.Shown(21, 25, "[DUSK]"));
  EXPECT_TRUE(w.ShownIn(22, 32, "The color is 12", toolkit::MakeAttribute(15, 4)));
  EXPECT_EQ(w.s.DayColour, 5);
  EXPECT_EQ(w.s.DuskColour, 12);
  // The highlighted entry between arrows: each pass opens on its colour (0 here),
  // and the pointer over 12 takes the highlight there.
  EXPECT_TRUE(w.ShownIn(10, 24, "\x10", toolkit::MakeAttribute(1, 15)));
  EXPECT_TRUE(w.ShownIn(10, 39, "\x11", toolkit::MakeAttribute(1, 15)));
  // Entry 12 sits in row 10 + 12 % 8 = 14, with arrows at 42 and 42 + 1 + 15 = 58.
  EXPECT_TRUE(w.Shown(14, 42, "\x10"));
  EXPECT_TRUE(w.Shown(14, 58, "\x11"));
}

TEST(Colours, QuestionAndValuesKeptBetweenUses) {
  WithSource w(true);
  PickColour(w, 6);
  PickColour(w, 7);
  PickColour(w, 13);
  Button(w, false);
  SetColours(w.s);
  EXPECT_TRUE(w.ShownIn(17, 29, "Save as MAP or COLOR ?", toolkit::MakeAttribute(0, 46)));
  EXPECT_TRUE(w.Shown(18, 35, "COLOR  MAP"));
  // Without a mouse each pass starts on the colour picked last: Enter four times
  // writes them again.
  w.h.mouseAvailable = false;
  platform::MouseDriverReset();
  // Three Enters keep 6, 7 and 13; the fourth answers COLOR, as Enter does in ChartKeys.
  for (int i = 0; i < 4; ++i) w.h.PressKey(kEnter, kScanEnter);
  SetColours(w.s);
  EXPECT_EQ(w.Appended(), WithSource::Lines({"map, 6,7,13", "color, 6,7,13"}));
}

TEST(Colours, ProColorCurrentTwiceAndNothingLoaded) {
  WithSource w;
  ProColorCurrent(w.s);
  // A second call appends the line again rather than skipping a duplicate.
  ProColorCurrent(w.s);
  EXPECT_EQ(w.Appended(), WithSource::Lines({"macro, EZC.DAT", "macro, EZC.DAT"}));
  // Both operations go through NeedScenery: its 21-character message lands at column 29, and
  // nothing is appended.
  for (shell::Operation op : {ProColorCurrent, SetColours}) {
    WithSource n(true);
    n.s.LoadState = shell::Loaded::kNothing;
    EXPECT_NO_THROW(op(n.s));
    EXPECT_TRUE(n.Shown(20, 29, "Sorry, Nothing Loaded"));
    EXPECT_TRUE(n.Appended().empty());
  }
}

// The compiler runs on the chosen scenery named with FsPath; nothing is loaded
// afterwards.
TEST(ProColor, SelectRunsTheCompilerOnTheChosenScenery) {
  WithSource w;
  w.Scenery("FS4/TOWN.SC1", "TOWN");
  w.Program("KAV/KEL03.EXE");
  std::vector<uint8_t> consoleAttrs;
  // The hook records the console attribute at the moment of each spawn and hands RunKel the
  // arguments after the program name.
  w.h.onSpawn = [&consoleAttrs](const platform::StartedProgram& p) {
    consoleAttrs.push_back(platform::Video().consoleAttr);
    return standins::RunKel(std::vector<std::string>(p.argv.begin() + 1, p.argv.end())).exitCode;
  };
  w.Enter("");
  ProColorSelect(w.s);
  ASSERT_EQ(w.h.started.size(), 1u);
  // The scenery path reaches the compiler in DOS form, built from FsPath.
  EXPECT_EQ(w.h.started[0].argv, (std::vector<std::string>{"KEL03.EXE", "C:\\FS4\\TOWN.SC1"}));
  // One spawn, made while the console attribute was 0x1F.
  EXPECT_EQ(consoleAttrs, std::vector<uint8_t>{0x1F});
  EXPECT_EQ(w.s.LoadState, shell::Loaded::kNothing);
  EXPECT_EQ(w.s.InputScenery, "TOWN.SC1");
  // The title is the picker's title text, padded to 30 characters.
  EXPECT_EQ(w.s.SceneryTitle, "TOWN" + std::string(26, ' '));
  EXPECT_TRUE(w.ShownIn(5, 11, " Professionally colorize ", toolkit::MakeAttribute(15, 44)));
  EXPECT_TRUE(w.Shown(6, 11, " scenery file you select."));
  EXPECT_TRUE(w.Shown(10, "Professionally Colorizing TOWN.SC1"));
  EXPECT_NE(w.drive.Read("KAV/TOWN.RPT").find("colouring run for C:\\FS4\\TOWN.SC1"), std::string::npos);
  EXPECT_TRUE(w.Appended().empty());  // the source file is not touched
  EXPECT_TRUE(w.Tones().empty());
}

// Without the compiler the source file stays current, and so do its scenery's
// name and title on the main screen.
TEST(ProColor, SelectWithoutTheCompilerOrAChoice) {
  WithSource w;
  w.Scenery("FS4/TOWN.SC1", "TOWN");
  w.s.SceneryTitle = "LOADED TITLE";
  w.Enter("");
  ProColorSelect(w.s);
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_TRUE(w.Shown(10, "Professionally Colorizing TOWN.SC1"));
  // Without KEL03.EXE nothing starts, and the refusal sounds one 1600 tone.
  EXPECT_EQ(w.Tones(), std::vector<int>{1600});
  // The source file stays loaded, so the main screen keeps TEST.SC1 and its own title.
  EXPECT_EQ(w.s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(w.s.InputScenery, "TEST.SC1");
  EXPECT_EQ(w.s.SceneryTitle, "LOADED TITLE");

  w.h.tones.clear();
  // Esc in the picker ends the operation before anything runs or sounds.
  w.Esc();
  ProColorSelect(w.s);
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_TRUE(w.Tones().empty());
  EXPECT_EQ(w.s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(w.s.InputScenery, "TEST.SC1");
  EXPECT_EQ(w.s.SceneryTitle, "LOADED TITLE");
}

// A compiler that cannot be started is reported; the source file stays current.
TEST(ProColor, CompilerThatDoesNotStartLeavesTheSourceFileCurrent) {
  WithSource w;
  w.Scenery("FS4/TOWN.SC1", "TOWN");
  // The file exists, so the refusal names it as not executable instead of missing.
  w.drive.Write("KAV/KEL03.EXE", "#!not a program\n");  // a host file, not executable
  w.s.SceneryTitle = "LOADED TITLE";
  w.Enter("");
  ProColorSelect(w.s);
  EXPECT_TRUE(w.h.started.empty());
  EXPECT_TRUE(w.Shown(20, "KEL03.EXE Not Executable"));
  EXPECT_EQ(w.s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(w.s.InputScenery, "TEST.SC1");
  EXPECT_EQ(w.s.SceneryTitle, "LOADED TITLE");
}

}  // namespace
}  // namespace scenery
