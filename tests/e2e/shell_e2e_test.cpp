// The shell kaviron on a pseudo-terminal: title picture, no-mouse warning, the
// configuration file, menus by keys and by mouse, leaving the terminal usable.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/support/environment.h"
#include "tests/support/samples.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

constexpr uint32_t kLightGrey = 0xAAAAAA, kLightBlue = 0x5555FF, kBlue = 0x0000AA,
                   kWhite = 0xFFFFFF, kBlack = 0x000000;

struct Shell {
  const test_support::TempDir tree{"kaviron-shell"};
  const std::string dir = tree.root;
  e2e::Terminal t;
  explicit Shell(Env env = {}) {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = dir;
    o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"COLORTERM", "truecolor"}};
    o.env.insert(o.env.end(), env.begin(), env.end());
    started = t.Start(o);
  }
  // Waits for the menu bar of the command loop.
  bool AtMenu() { return started && t.WaitForText("Files  Text  NavAids", 8000) && t.Settle(); }
  std::string Config() const { return test_support::ReadHostFile(dir + "/KAVIRON.CFG"); }
  bool started = false;
};

TEST(ShellE2E, TitlePictureCharactersAndColours) {
  Shell s;
  ASSERT_TRUE(s.AtMenu()) << s.t.ScreenText();
  auto& t = s.t;
  for (int row = 3; row <= 23; row += 2) EXPECT_EQ(t.RowText(row).substr(0, 4 * 3 + 7), "╬╬╬╬KAVIRON") << row;
  e2e::Cell k = t.CellAt(3, 5);
  EXPECT_EQ(k.ch, U'K');
  EXPECT_EQ(k.fg, kLightGrey);
  EXPECT_EQ(k.bg, kLightBlue);
  e2e::Cell pattern = t.CellAt(2, 40);
  EXPECT_EQ(pattern.ch, U'╬');
  EXPECT_EQ(pattern.bg, kLightBlue);
  e2e::Cell banner = t.CellAt(25, 40);
  EXPECT_EQ(banner.ch, U' ');
  EXPECT_EQ(banner.bg, kBlack);
  // The bar: black on white, Files highlighted white on black.
  EXPECT_EQ(t.RowText(1).substr(0, 20), "  Files  Text  NavAi");
  EXPECT_EQ(t.CellAt(1, 10).fg, kBlack);
  EXPECT_EQ(t.CellAt(1, 10).bg, kWhite);
  EXPECT_EQ(t.CellAt(1, 3).bg, kBlack);
  EXPECT_EQ(t.CellAt(1, 3).fg, kWhite);
}

TEST(ShellE2E, FirstRunWritesTheConfigurationFile) {
  Shell s;
  ASSERT_TRUE(s.AtMenu());
  EXPECT_EQ(s.Config(), test_support::ConfigText("C:\\FS4\\", "C:\\", "C:\\"));
}

TEST(ShellE2E, NoMouseWarningThenTheMenu) {
  Shell s(Env{{"KAVIRON_MOUSE", "off"}, {"KAVIRON_SOUND", "on"}});
  ASSERT_TRUE(s.started);
  auto& t = s.t;
  ASSERT_TRUE(t.WaitForText("KAVIRON currently requires a MOUSE"));
  t.Settle();
  EXPECT_NE(t.RowText(10).find("KAVIRON currently requires a MOUSE"), std::string::npos);
  EXPECT_NE(t.RowText(11).find("for many operations."), std::string::npos);
  e2e::Cell c = t.CellAt(10, 23);
  EXPECT_EQ(c.ch, U'K');
  EXPECT_EQ(c.fg, kBlue);
  EXPECT_EQ(c.bg, kWhite);
  EXPECT_GE(t.Bells(), 1);
  ASSERT_TRUE(s.AtMenu());
  EXPECT_FALSE(t.Contains("requires a MOUSE"));
}

TEST(ShellE2E, SigtermLeavesTheTerminalUsable) {
  Shell s;
  ASSERT_TRUE(s.AtMenu());
  s.t.Signal(SIGTERM);
  ASSERT_TRUE(s.t.WaitExit());
  EXPECT_TRUE(s.t.CookedAfterExit());
  EXPECT_FALSE(s.t.AltScreen());
  EXPECT_TRUE(s.t.CursorVisible());
}

TEST(ShellE2E, MenusByKeys) {
  Shell s;
  ASSERT_TRUE(s.AtMenu());
  auto& t = s.t;
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("Select Scenery"));
  t.Settle();
  EXPECT_EQ(t.CellAt(3, 4).bg, kBlack);  // entry 1 highlighted
  t.Send(e2e::keys::kDown);
  t.Settle();
  EXPECT_EQ(t.CellAt(3, 4).bg, kWhite);
  EXPECT_EQ(t.CellAt(4, 4).bg, kBlack);
  t.SendEsc();
  t.Settle();
  EXPECT_FALSE(t.Contains("Select Scenery"));
  t.Send(e2e::keys::kRight);
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("View Reports"));
  t.SendEsc();
  t.Settle();
  t.Send(e2e::keys::kLeft);
  t.Send(e2e::keys::kEnter);
  t.Send(e2e::keys::kUp);
  t.Send(e2e::keys::kEnter);  // Quit
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
}

// With a pull-down down, Left and Right pull down its neighbour (past Library,
// which has none); a letter in a pull-down highlights the next entry starting with
// it and chooses nothing; a title's letter on the bar pulls that menu down. After
// an operation the bar comes back on the menu used: Enter pulls it down again.
TEST(ShellE2E, PullDownsByLeftRightAndLetters) {
  Shell s;
  ASSERT_TRUE(s.AtMenu());
  auto& t = s.t;
  namespace keys = e2e::keys;
  using namespace std::literals;
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;
    const char* shown;
    const char* gone;
    int row, col;  // a cell of the highlighted entry
  };
  const Case cases[] = {
      {"Right from Files pulls down Text", {keys::kEnter, keys::kRight}, "View Reports", "Select Scenery", 3, 11},
      {"Left from Files wraps round to Help", {"f", keys::kLeft}, "Keyword", "Select Scenery", 3, 62},
      {"N, then Right twice: past Library to Execute", {"n", keys::kRight, keys::kRight},
       "Save & Create NEW", "VOR Freq/Location", 3, 35},
      {"F, D, D: the second Delete entry, nothing chosen", {"f", "d", "d"}, "Delete Reports", "Keyword", 9, 4},
      {"E, Esc, E: Execute, then Expert", {"e", keys::kEsc, "E"}, "Dot/Line Spacing", "Save & Create NEW", 3, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string_view k : c.keys) k == keys::kEsc ? t.SendEsc() : t.Send(k);
    ASSERT_TRUE(t.WaitForText(c.shown)) << t.ScreenText();
    t.Settle();
    EXPECT_FALSE(t.Contains(c.gone)) << t.ScreenText();
    EXPECT_EQ(t.CellAt(c.row, c.col).bg, kBlack) << t.ScreenText();
    t.SendEsc();
    t.Settle();
    EXPECT_FALSE(t.Contains(c.shown)) << t.ScreenText();
  }
  // NavAids / VOR with nothing loaded; then Enter pulls NavAids down again.
  for (const std::string_view k : {"n"sv, keys::kDown, keys::kDown, keys::kEnter}) t.Send(k);
  ASSERT_TRUE(t.WaitForText("Sorry, Nothing Loaded")) << t.ScreenText();
  ASSERT_GT(e2e::AwaitHighlightedTitle(t), 0) << t.ScreenText();
  t.Send(keys::kEnter);
  EXPECT_TRUE(t.WaitForText("VOR Freq/Location")) << t.ScreenText();
  t.SendEsc();
  for (const std::string_view k : {"f"sv, keys::kUp, keys::kEnter}) t.Send(k);  // Files / Quit
  ASSERT_TRUE(t.WaitExit());
}

// Pumps output until the cell's background is bg (the highlight got there).
bool WaitForBackground(e2e::Terminal& t, int row, int col, uint32_t bg, int maxMs = 3000) {
  for (int waited = 0; waited < maxMs; waited += 10) {
    if (t.CellAt(row, col).bg == bg) return true;
    t.Pump(10);
  }
  return t.CellAt(row, col).bg == bg;
}

// The highlight walks to the still pointer a step a tick: along the bar, and
// down a pull-down after two motion reports in one read; Enter then takes the
// entry the pointer is on.
TEST(ShellE2E, MenusByMouse) {
  Shell s;
  ASSERT_TRUE(s.AtMenu()) << s.t.ScreenText();
  auto& t = s.t;
  t.MouseMove(1, 12);  // on Text
  EXPECT_TRUE(WaitForBackground(t, 1, 10, kBlack));
  t.MouseMove(1, 3);  // back on Files
  EXPECT_TRUE(WaitForBackground(t, 1, 3, kBlack));
  t.Settle();
  t.Click(1, 3);
  ASSERT_TRUE(t.WaitForText("Select Scenery")) << t.ScreenText();
  t.Settle();
  t.MouseMoves({{10, 5}, {11, 5}});  // onto Quit
  ASSERT_TRUE(WaitForBackground(t, 11, 4, kBlack)) << t.ScreenText();
  t.Settle(150);
  EXPECT_EQ(t.CellAt(10, 4).bg, kWhite);  // only Quit highlighted
  EXPECT_EQ(t.CellAt(3, 4).bg, kWhite);
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
}

// A hand's click: the release comes a moment after the press, on the same cell,
// when the menu is already open and the pointer has been put on its first entry.
TEST(ShellE2E, SlowClickOnATitleLeavesTheMenuOpen) {
  Shell s;
  ASSERT_TRUE(s.AtMenu());
  auto& t = s.t;
  t.MouseMove(1, 4);
  t.Settle();
  t.MouseDown(1, 4);
  ASSERT_TRUE(t.WaitForText("Select Scenery")) << t.ScreenText();
  t.Settle();
  t.MouseUp(1, 4);
  t.Settle(150);
  EXPECT_TRUE(t.Contains("Select Scenery")) << t.ScreenText();
  EXPECT_EQ(t.CellAt(3, 4).bg, kBlack);  // still on the first entry
}

// One click far from the highlight, the pointer jumping there: the press takes
// the clicked title or entry, wherever the highlight is on its way, whether the
// motion came in the same read as the press or before it.
TEST(ShellE2E, OneClickFarFromTheHighlightTakesTheClickedTitleAndEntry) {
  for (const bool apart : {true, false}) {
    SCOPED_TRACE(apart ? "motion, then press" : "motion and press in one read");
    Shell s;
    ASSERT_TRUE(s.AtMenu());
    auto& t = s.t;
    if (apart) {
      t.MouseMove(1, 53);  // on "Expert": the highlight is on its way there
      t.Pump(60);
      t.MouseDown(1, 53);
      t.MouseUp(1, 53);
    } else {
      t.Click(1, 53);
    }
    ASSERT_TRUE(t.WaitForText("Find Objects")) << t.ScreenText();
    t.Settle(200);
    EXPECT_EQ(t.CellAt(3, 54).bg, kBlack) << t.ScreenText();  // its first entry
    t.SendEsc();
    t.Settle();
    EXPECT_FALSE(t.Contains("Find Objects")) << t.ScreenText();
    EXPECT_EQ(t.CellAt(1, 53).bg, kBlack);  // Expert stays highlighted
    t.MouseMove(1, 3);
    t.Settle();
    t.MouseDown(1, 3);  // Files: the press opens it, the hand's release leaves it open
    ASSERT_TRUE(t.WaitForText("Select Scenery")) << t.ScreenText();
    t.Settle();
    t.MouseUp(1, 3);
    t.Settle();
    if (apart) {
      t.MouseMove(11, 5);  // onto Quit, eight entries down
      t.Settle(20);
      t.MouseDown(11, 5);
      t.MouseUp(11, 5);
    } else {
      t.Click(11, 5);
    }
    ASSERT_TRUE(t.WaitExit()) << t.ScreenText();
    EXPECT_EQ(t.ExitCode(), 0);
  }
}

}  // namespace
