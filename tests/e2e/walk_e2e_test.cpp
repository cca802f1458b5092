// The README's first walk through the demo, followed step by step in an 80x24 terminal:
// what each step says the screen shows is on the screen, and what the screen shows there
// is what the step says (a change to either fails here until the other follows).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/workspace.h"
#include "tests/support/documents.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
namespace keys = e2e::keys;

// The walk's steps as the README has them, each on one line ("1" -> its text).
std::map<int, std::string> ReadmeSteps() {
  const std::string readme = test_support::ReadHostFile(test_support::SourceDir() + "/README.md");
  const size_t start = readme.find("## A first walk through the demo");
  // The section runs from its heading to the next line starting with '#'. When no heading follows,
  // npos is passed as the length, so substr takes the rest of the file.
  const size_t end = readme.find("\n#", start + 1);
  std::map<int, std::string> steps;
  int step = 0;
  // Only a line like "3. text" opens a step: the number is the key and the rest is its text.
  const std::regex numbered("^([0-9]+)\\. (.*)$");
  for (const std::string& line :
       test_support::Lines(readme.substr(start, end == std::string::npos ? end : end - start))) {
    std::smatch m;
    if (std::regex_match(line, m, numbered)) {
      step = std::stoi(m[1]);
      steps[step] = m[2];
    } else if (step > 0 && line.rfind("   ", 0) == 0) {
      // A line starting with three spaces continues the open step. It is joined with one space
      // once its indent is stripped, so a step wrapped over several lines still matches a quote as
      // one string.
      steps[step] += " " + line.substr(line.find_first_not_of(' '));
    } else {
      // Any other line, a blank one included, closes the step, so later indented text is not
      // joined to it.
      step = 0;
    }
  }
  return steps;
}

TEST(WalkE2E, TheReadmeWalkShowsWhatItSaysAt80x24) {
  const test_support::TempDir tree("kaviron-walk");
  ASSERT_TRUE(e2e::MakeWorkspace(tree.root));
  const fs::path drive = fs::path(tree.root) / "C";
  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = (drive / "KAV").string();
  // Drive C is mapped to the workspace's C directory, and the mouse is on for the clicks in steps
  // 5 and 6.
  o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_MOUSE", "on"}};
  o.rows = 24;
  ASSERT_TRUE(t.Start(o));
  // The Files title on the bar shows the shell is up; Settle lets that first screen finish before
  // any keys go in.
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();

  const std::map<int, std::string> readme = ReadmeSteps();
  // Each answer is followed by Enter, so type("") sends Enter alone.
  auto type = [&](const std::string& text) {
    t.Send(text);
    t.Send(keys::kEnter);
    t.Settle();
  };
  // Several Steps may share one README number; each adds its own keys and is checked against that
  // same step's text.
  struct Step {
    int number;
    std::function<void()> keys;
    std::vector<std::string> shown;  // on the screen, and quoted in the step
  } steps[] = {
      {1, [&] { Menu(t, 0, 0), t.Settle(), t.Send(keys::kEnter); },
       {"C:\\KAV\\CHICAGO.DAT", "CHICAGO O'HARE AREA", "NORTH = 17225", "EAST  = 16545",
        "LAT   = 41:58", "LONG  = 87:54", "CHICAGO$.SC1",
        "CHICAGO.SC1 selected; C:\\KAV\\CHICAGO.DAT made: its header, lines 1-19"}},
      {2, [&] { Menu(t, 2, 2), type("17300"), type("16600"), type("113.7"); },
       {"VOR 113.7 at 17300/16600: lines 20-23"}},
      {3,
       [&] {
         // This chooses the first entry of NavAids, the third title; the answers go to its prompts
         // in order, and the two empty ones are bare Enters.
         Menu(t, 2, 0), type("17300"), type("16600"), type("118.5"), type("kilo"), type("9"),
             type("27"), type(""), type(""), type("INFORMATION KILO, WIND CALM"),
             type("RUNWAY 9 IN USE");
       },
       {"freq, 118.5", "range, 10", "id, \"KILO\"", "rwyne, 9"}},
      {3, [&] { type(""); }, {"ATIS KILO 118.5 at 17300/16600: lines 24-34"}},
      {4, [&] { t.Send(keys::kF5); },
       {"C:\\KAV\\CHICAGO.DAT", "2 objects", "\u2500\u25002va", "2 objects: 1 VOR 1 ATIS"}},
      {4, [&] { t.Send(keys::kTab); }, {"VOR  freq 113.7", "1 of 2, 2 here", "Lines 20-23"}},
      {4, [&] { t.Send(keys::kTab); }, {"ATIS  freq 118.5  id KILO  rwy NE 9 SE 27"}},
      {5,
       [&] {
         t.SendEsc(), t.Settle(), Menu(t, 6, 7), t.Settle(), t.Click(10, 22), t.Settle(),
             type("150");
       },
       {"find, hazard: lines 35-36 of CHICAGO.DAT"}},
      {6, [&] { Menu(t, 6, 0); }, {"First, select DAY color"}},
      {6, [&] { t.Click(15, 28); }, {"Now, select the DUSK color"}},
      {6, [&] { t.Click(13, 28); }, {"Finally, select the NITE color"}},
      // Black; then, once the question has waited its second, COLOR.
      {6, [&] { t.Click(10, 28), t.WaitForText("Save as MAP or COLOR"), t.Pump(1500), t.Click(19, 35); },
       {"color, 5,3,0: line 37 of CHICAGO.DAT"}},
      {7, [&] { Menu(t, 4, 0); },
       {"CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it"}},
      {8, [&] { Menu(t, 1, 3), t.Settle(), t.Send(keys::kEnter); },
       {"KEL03 stand-in - report for CHICAGO.DAT",
        "Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT"}},
      {9, [&] { t.SendEsc(), t.Settle(), Menu(t, 1, 2); },
       {"ESC - Quit    F1 - Help    F2 - Save   F3/F4 - Color  F5 - Print"}},
      {9, [&] { t.SendEsc(); }, {"C:\\KAV\\CHICAGO.DAT unchanged: 37 lines"}},
      {10,
       [&] {
         // This is Files' fourth entry; the three Downs pass the files named below to reach the
         // one that is renamed.
         Menu(t, 0, 3), t.Settle();
         for (int i = 0; i < 3; ++i) t.Send(keys::kDown);  // CHICAGO$, CHICAGO, HONOLULU
         t.Send(keys::kEnter), t.Settle(), type("SHORE");
       },
       {"LAKESHOR.SC1 renamed SHORE.SC1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(step.number));
    step.keys();
    // Only the last string is waited for, as the one the keys bring up last; the others are
    // checked after Settle.
    ASSERT_TRUE(t.WaitForText(step.shown.back())) << t.ScreenText();
    t.Settle();
    // No step may leave a "Please make" message on the screen.
    EXPECT_FALSE(t.Contains("Please make")) << t.ScreenText();
    const auto text = readme.find(step.number);
    ASSERT_NE(text, readme.end()) << "the README's walk has no step " << step.number;
    for (const std::string& shown : step.shown) {
      EXPECT_TRUE(t.Contains(shown)) << shown << "\n" << t.ScreenText();
      // Each string must also be quoted between backticks in the step's text, so the README and
      // the screen are held to the same words.
      EXPECT_NE(text->second.find("`" + shown + "`"), std::string::npos)
          << "step " << step.number << " of the README's walk does not quote `" << shown << "`";
    }
  }
  // Eight Downs reach entry 9 of Files.
  Menu(t, 0, 8);  // Files / Quit
  EXPECT_TRUE(t.WaitExit());
}

}  // namespace
