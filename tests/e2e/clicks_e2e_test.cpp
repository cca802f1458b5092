// Clicks beside every kind of box in the real shell and the programs it starts: a
// click acts on what lies under it or on nothing, so none of these runs anything,
// no file changes and the shell keeps running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/workspace.h"
#include "tests/support/samples.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

using Clicks = std::vector<std::pair<int, int>>;

// The shell in the demo's workspace; Start loads CHICAGO.SC1 by keys.
class ClicksBeside : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    log = fs::path(dir) / "standins.log";
    std::ofstream(drive / "FS4" / "CONFIG.AD1", std::ios::binary) << test_support::SampleAd1();
  }
  void TearDown() override {
    if (!t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }

  void Start(int rows = 25, int cols = 80) {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()},
             {"KAVIRON_STANDIN_LOG", log.string()},
             {"KAVIRON_MOUSE", "on"}};
    o.rows = rows;
    o.cols = cols;
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files"));
    t.Settle();
    Menu(t, 0, 0);
    Await("CHICAGO.SC1");
    t.Send(keys::kEnter);
    Await("C:\\KAV\\CHICAGO.DAT");
    before = Files();
  }

  // Every file below the drive with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(drive))
      if (e.is_regular_file()) files[e.path().string()] = Slurp(e.path());
    return files;
  }

  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << text << "\n" << t.ScreenText();
    t.Settle();
  }
  void ClickAll(const Clicks& clicks) {
    for (const auto& [row, col] : clicks) {
      t.Click(row, col);
      t.Settle(100);
    }
  }
  // Back at the menu bar, which reads keys: Right and Left move its highlight off
  // the title it came back on and back again.
  void AtTheBar() {
    ASSERT_FALSE(t.Exited()) << t.ScreenText();
    const int start = e2e::AwaitHighlightedTitle(t);
    ASSERT_GT(start, 0) << t.ScreenText();
    t.Send(keys::kRight);
    for (int waited = 0; waited < 3000 && e2e::HighlightedTitle(t) == start; waited += 20) t.Pump(20);
    ASSERT_NE(e2e::HighlightedTitle(t), start) << t.ScreenText();
    t.Send(keys::kLeft);
    for (int waited = 0; waited < 3000 && e2e::HighlightedTitle(t) != start; waited += 20) t.Pump(20);
    ASSERT_EQ(e2e::HighlightedTitle(t), start) << t.ScreenText();
    t.Settle();
  }
  // Nothing written, nothing started, and Files / Quit (Files clicked) still ends
  // the shell.
  void NothingHappened() {
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(fs::exists(log)) << Slurp(log);
    t.Click(1, 4);
    Await("Select Scenery");
    for (int i = 0; i < 8; ++i) t.Send(keys::kDown);
    t.Send(keys::kEnter);
    ASSERT_TRUE(t.WaitExit()) << t.ScreenText();
    EXPECT_EQ(t.ExitCode(), 0);
  }

  const test_support::TempDir tree{"kaviron-clicks"};
  const std::string dir = tree.root;
  fs::path drive, log;
  std::map<std::string, std::string> before;
  e2e::Terminal t;
};

// The reproductions: a click below or beside an open pull-down closes it as Esc
// does (Quit, Run Flight Simulator, ProColor Current are never run); clicks on
// the desktop or the bar's empty part do nothing.
TEST_F(ClicksBeside, APullDownOrTheBarRunsNothing) {
  Start();
  struct Case {
    int rights;
    const char* firstEntry;
    Clicks clicks;
  };
  const Case cases[] = {
      {0, "Select Scenery", {{20, 60}}},
      {4, "Save & Create NEW", {{22, 5}}},
      {5, "Select & ProColor", {{23, 70}}},
      {6, "Colors", {{14, 70}}},  // beside Expert, at its entries' height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstEntry);
    for (int i = 0; i < c.rights; ++i) t.Send(keys::kRight);
    t.Send(keys::kEnter);
    Await(c.firstEntry);
    ClickAll(c.clicks);
    EXPECT_FALSE(t.Contains(c.firstEntry)) << t.ScreenText();
    for (int i = 0; i < c.rights; ++i) t.Send(keys::kLeft);  // back to Files
    t.Settle();
  }
  ClickAll({{20, 60}, {20, 60}, {1, 75}, {25, 80}});
  EXPECT_FALSE(t.Contains("Select Scenery")) << t.ScreenText();
  NothingHappened();
}

// A click on an empty row of a list, below or beside it beeps (or is passed over)
// and never chooses: the file pickers of Select Scenery and Delete DatFiles, the
// Find Using list, the colour chart, and kvmem's LOAD list.
TEST_F(ClicksBeside, AListOrThePickerChoosesNothing) {
  Start();
  struct Case {
    const char* name;
    int rights, downs;
    const char* shown;
    Clicks clicks;
    int escapes;
  };
  const Case cases[] = {
      {"Select Scenery", 0, 0, "MEIGSFLD.SC1", {{14, 55}, {20, 55}, {10, 30}}, 1},
      {"Delete DatFiles", 0, 6, "CHICAGO.DAT", {{12, 55}, {19, 55}, {8, 70}}, 1},
      {"Find Objects", 6, 7, "FILTER", {{16, 25}, {10, 40}, {24, 79}}, 1},
      {"Colors", 6, 0, "Lite Grey", {{18, 30}, {3, 3}, {12, 40}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu(t, c.rights, c.downs);
    Await(c.shown);
    ClickAll(c.clicks);
    EXPECT_TRUE(t.Contains(c.shown)) << t.ScreenText();
    for (int i = 0; i < c.escapes; ++i) t.SendEsc();
    AtTheBar();
  }
  // kvmem: LOAD, then clicks below and beside its list; Esc leaves the list and
  // then kvmem.
  Menu(t, 4, 2);
  Await("EDIT  LOAD");
  t.Send("l");
  Await("MEIGSFLD.SC1");
  ClickAll({{20, 55}, {22, 20}});
  EXPECT_TRUE(t.Contains("MEIGSFLD.SC1")) << t.ScreenText();
  t.SendEsc();
  t.Settle(300);
  Await("EDIT  LOAD");
  t.SendEsc();
  Await("Files  Text  NavAids");
  AtTheBar();
  NothingHappened();
}

// In a window larger than 80x25 a click outside the screen acts on nothing.
TEST_F(ClicksBeside, TheScreenOfALargerWindowRunsNothing) {
  Start(43, 132);
  t.Send(keys::kEnter);
  Await("Select Scenery");
  ClickAll({{40, 100}, {20, 120}});
  EXPECT_FALSE(t.Contains("Select Scenery")) << t.ScreenText();
  ClickAll({{43, 132}, {30, 5}});
  Menu(t, 0, 0);
  Await("MEIGSFLD.SC1");
  ClickAll({{8, 100}, {40, 55}});
  EXPECT_TRUE(t.Contains("MEIGSFLD.SC1")) << t.ScreenText();
  t.SendEsc();
  AtTheBar();
  NothingHappened();
}

// The press on Help / Keyword starts kvguide and its release goes there; back in
// the shell the first click counts.
TEST_F(ClicksBeside, TheFirstClickAfterAProgramCounts) {
  Start();
  t.Click(1, 62);  // Help
  Await("Keyword");
  t.MouseDown(4, 62);
  Await("[Function]");
  t.MouseUp(4, 62);
  t.SendEsc();
  Await("More Help ?");
  t.Send("n");
  Await("Files  Text  NavAids");
  t.Click(1, 10);  // Text
  ASSERT_TRUE(t.WaitForText("View Current")) << t.ScreenText();
  t.SendEsc();
  t.Settle();
  NothingHappened();
}

}  // namespace
