#include "shell/commandloop.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "scenery/menu.h"
#include "workbench/startup.h"
#include "platform/mouse.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace shell {
namespace {

using namespace platform::keys;

using test_support::Attr;
using test_support::Text;

class CommandLoopTest : public ::testing::Test {
 protected:
  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  ShellState s;
  void SetUp() override {
    h.mouseAvailable = true;
    CreateGlobalTables(s);
    RestartPoint(s);
    h.Delay(100000);  // the menu flushes the keyboard first
  }
  // One pass with the given keys; returns whether the loop goes on.
  bool Pass(std::vector<platform::Key> keys, LoopEnd* end = nullptr) {
    for (const platform::Key& k : keys) h.PressKey(k.ch, k.scan);
    LoopEnd e = LoopEnd::kQuit;
    bool more = CommandPass(s, scenery::ShellMenu(), e);
    if (end) *end = e;
    return more;
  }
};

// An operation that counts its runs and leaves the pointer shown.
int operationRuns = 0;
void CountingOperation(ShellState&) {
  ++operationRuns;
  toolkit::MouseShow();
}

TEST_F(CommandLoopTest, TheFlagsDecideWhatFollowsTheOperation) {
  // Entries at places where the table has none: only the flags can act.
  struct Case {
    unsigned flags;
    bool goesOn;
    LoopEnd end;
    int runs;
    bool pointerShown;
  } cases[] = {
      {kNoFlags, true, LoopEnd::kQuit, 1, true},
      {kQuits, false, LoopEnd::kQuit, 0, false},
      {kRestarts, false, LoopEnd::kRestart, 1, true},
      {kHidesPointer, true, LoopEnd::kQuit, 1, false},
      {kRestarts | kHidesPointer, false, LoopEnd::kRestart, 1, false},
  };
  toolkit::MouseReset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    operationRuns = 0;
    platform::Mouse().showCount = -1;  // hidden
    toolkit::PrintAt("       ", 3, 3, 0x07);
    SaveScreen(s);
    toolkit::PrintAt("changed", 3, 3, 0x07);
    LoopEnd end = LoopEnd::kQuit;
    const MenuEntry e{6, 7, "Test", CountingOperation, c.flags};
    EXPECT_EQ(RunMenuEntry(s, e, end), c.goesOn);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(operationRuns, c.runs);
    EXPECT_EQ(platform::Mouse().showCount >= 0, c.pointerShown);
    // The screen comes back unless the program ends.
    EXPECT_EQ(Text(3, 3, 9) == "changed", c.flags == kQuits);
  }
}

TEST_F(CommandLoopTest, AKeyBoundInTheTableChoosesItsEntry) {
  const MenuEntry table[] = {
      {1, 0, "One"},
      {1, 1, "Counted", CountingOperation},
      {2, 0, "Two", CountingOperation, kNoFlags, kScanF8},
      {0, 0, "", CountingOperation, kRestarts, kScanF9},
  };
  EXPECT_EQ(BuildMenuText(table).size(), 3u);  // menu 0 is not on the bar
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    bool goesOn;
    LoopEnd end;
    int runs;
  } cases[] = {
      {"on the bar", {{0, kScanF9}}, false, LoopEnd::kRestart, 1},
      {"in a pull-down", {{kEnter}, {0, kScanF9}}, false, LoopEnd::kRestart, 1},
      {"a titled entry's key", {{0, kScanF8}}, true, LoopEnd::kQuit, 1},
      {"an unbound key", {{0, kScanF7}, {kEsc}}, true, LoopEnd::kQuit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    operationRuns = 0;
    h.Delay(100000);  // after the menu's flush of the keyboard
    for (const platform::Key& k : c.keys) h.PressKey(k.ch, k.scan);
    LoopEnd end = LoopEnd::kQuit;
    EXPECT_EQ(CommandPass(s, table, end), c.goesOn);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(operationRuns, c.runs);
  }
}

// After an operation, and after Esc on the bar, the bar comes back with the title
// of the menu used last highlighted: the same entry again is Enter, Downs, Enter.
int secondMenuRuns = 0;
void SecondMenuOperation(ShellState&) { ++secondMenuRuns; }

TEST_F(CommandLoopTest, TheBarComesBackOnTheMenuUsedLast) {
  const MenuEntry table[] = {{1, 0, "One"},
                             {1, 1, "Counted", CountingOperation},
                             {2, 0, "Two"},
                             {2, 1, "First"},
                             {2, 2, "Second", SecondMenuOperation},
                             {3, 0, "Three"}};
  LoopEnd end = LoopEnd::kQuit;
  secondMenuRuns = 0;
  const std::vector<std::vector<platform::Key>> passes = {
      {{0, kScanRight}, {kEnter}, {0, kScanDown}, {kEnter}},
      {{kEnter}, {0, kScanDown}, {kEnter}},
      {{0, kScanRight}, {kEsc}},  // on Three
      {{0, kScanLeft}, {kEnter}, {0, kScanDown}, {kEnter}},
  };
  for (const auto& keys : passes) {
    for (const platform::Key& k : keys) h.PressKey(k.ch, k.scan);
    h.Delay(100000);
    ASSERT_TRUE(CommandPass(s, table, end));
  }
  EXPECT_EQ(secondMenuRuns, 3);
  EXPECT_EQ(s.BarMenu, 2);
}

// The screen an operation starts on: the main screen with the bar, the pull-down
// gone and no title highlighted.
std::string barDuringOperation;
int barAttrDuringOperation = 0;
void RecordingOperation(ShellState&) {
  barDuringOperation = Text(1);
  barAttrDuringOperation = Attr(1, 3);
}

TEST_F(CommandLoopTest, AnOperationRunsUnderTheBar) {
  const MenuEntry table[] = {{1, 0, "One"}, {1, 1, "Recorded", RecordingOperation}, {2, 0, "Two"}};
  h.PressKey(kEnter).PressKey(kEnter);
  LoopEnd end = LoopEnd::kQuit;
  EXPECT_TRUE(CommandPass(s, table, end));
  EXPECT_EQ(barDuringOperation, "  One  Two" + std::string(70, ' '));
  EXPECT_EQ(barAttrDuringOperation, 0xF0);
  EXPECT_EQ(Text(2, 3, 10), std::string(8, '\xCE'));  // no pull-down left
  EXPECT_EQ(Text(1), barDuringOperation);             // and the same after it
}

// What an operation did stays on row 23 until the next key, which then acts as
// usual: the frame that first shows the pull-down it opened has the row back.
void SayingOperation(ShellState& s) { s.Result.text = "VOR 113.7 at 17300/16600: lines 24-27"; }
void RefusingOperation(ShellState& s) {
  s.Result = {.text = "Not written to CHICAGO.DAT: the disk is full", .refused = true};
}
void WritingOperation(ShellState& s) {
  s.Result = {.firstLine = 30, .lastLine = 31, .keywords = "find, hazard"};
  s.EditFileName = "CHICAGO.DAT";
}

TEST_F(CommandLoopTest, AnOperationsResultStaysUntilTheNextKey) {
  const MenuEntry table[] = {{1, 0, "One"},
                             {1, 1, "Says", SayingOperation},
                             {1, 2, "Refuses", RefusingOperation},
                             {1, 3, "Writes", WritingOperation},
                             {1, 4, "Counted", CountingOperation},
                             {2, 0, "Two"}};
  struct Case {
    int entry;
    std::string line;
    int attr;
  } cases[] = {
      {0, "VOR 113.7 at 17300/16600: lines 24-27", 0xF0},
      {1, "Not written to CHICAGO.DAT: the disk is full", 0xFC},
      {2, "find, hazard: lines 30-31 of CHICAGO.DAT", 0xF0},
  };
  const std::string under = Text(23);
  LoopEnd end = LoopEnd::kQuit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    h.PressKey(kEnter);
    for (int i = 0; i < c.entry; ++i) h.PressKey(0, kScanDown);
    h.PressKey(kEnter).Delay(100000);
    ASSERT_TRUE(CommandPass(s, table, end));
    // The next pass: the line, then Enter, three Downs and Enter choose Counted.
    h.shown.clear();
    h.PressKey(kEnter).PressKey(0, kScanDown).PressKey(0, kScanDown).PressKey(0, kScanDown);
    h.PressKey(kEnter).Delay(100000);
    operationRuns = 0;
    ASSERT_TRUE(CommandPass(s, table, end));
    EXPECT_EQ(operationRuns, 1);
    EXPECT_TRUE(test_support::EverShown(h, 23, 1, "  " + c.line + "  "));
    bool lineSeen = false, menuSeen = false;
    for (const platform::VideoMemory& v : h.shown) {
      if (Text(v, 23, 3, 2 + static_cast<int>(c.line.size())) == c.line) {
        lineSeen = true;
        EXPECT_EQ(Attr(v, 23, 1), c.attr);
        EXPECT_EQ(Attr(v, 23, 80), c.attr);
      }
      if (Text(v, 3).find("Says") != std::string::npos) {
        menuSeen = true;
        EXPECT_EQ(Text(v, 23), under);
      }
    }
    EXPECT_TRUE(lineSeen && menuSeen);
    EXPECT_EQ(Text(23), under);
  }
  // An operation that said nothing: the loop says so. A pass after Esc on the bar
  // (no operation) shows no line.
  h.shown.clear();
  h.PressKey(kEsc).Delay(100000);
  ASSERT_TRUE(CommandPass(s, table, end));
  EXPECT_TRUE(test_support::EverShown(h, 23, 1, "  Counted: nothing done  "));
  h.shown.clear();
  h.PressKey(kEsc).Delay(100000);
  ASSERT_TRUE(CommandPass(s, table, end));
  for (const platform::VideoMemory& v : h.shown) EXPECT_EQ(Text(v, 23), under);
}

TEST_F(CommandLoopTest, EscOnTheBarBeepsLowAndChangesNothing) {
  const platform::VideoMemory before = platform::Video();
  h.tones.clear();
  EXPECT_TRUE(Pass({{kEsc}}));
  ASSERT_EQ(h.tones.size(), 1u);
  EXPECT_EQ(h.tones[0].frequency, 100);
  EXPECT_DOUBLE_EQ(h.tones[0].ticks, 1);
  // The title picture with the menu bar over row 1.
  EXPECT_EQ(Text(1, 1, 16), "  Files  Text  N");
  EXPECT_EQ(Attr(1, 3), 0xF0);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Text(row), Text(before, row)) << row;
}

TEST_F(CommandLoopTest, QuitEndsAtOnce) {
  LoopEnd end = LoopEnd::kRestart;
  EXPECT_FALSE(Pass({{kEnter}, {0, kScanUp}, {kEnter}}, &end));
  EXPECT_EQ(end, LoopEnd::kQuit);
}

TEST_F(CommandLoopTest, TheScreenComesBackAfterAnOperation) {
  const platform::VideoMemory before = platform::Video();
  EXPECT_TRUE(Pass({{kEnter}, {0, kScanDown}, {kEnter}, {kEsc}}));  // Setup KAVIRON, Esc
  EXPECT_TRUE(test_support::EverShown(h, 8, 12, "Enter PATH to Flight Simulator"));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Text(row), Text(before, row)) << row;
}

TEST_F(CommandLoopTest, TextEditorGoesBackToTheRestartPoint) {
  LoopEnd end = LoopEnd::kQuit;
  EXPECT_FALSE(Pass({{0, kScanRight}, {kEnter}, {0, kScanDown}, {0, kScanDown}, {kEnter}}, &end));
  EXPECT_EQ(end, LoopEnd::kRestart);
}

TEST_F(CommandLoopTest, LoadedSceneryScreenPanels) {
  s.LoadState = shell::Loaded::kScenery;
  s.EditFile = "C:\\KAVIRON\\CHICAGO.DAT";
  s.SceneryTitle = "CHICAGO AREA";
  s.SceneryNorth = "17000";
  s.SceneryEast = "16000";
  s.SceneryLat = "41:47";
  s.SceneryLong = "-87:45";
  s.InputScenery = "CHICAGO.SC1";
  s.NewScenery = "CHICAGO$.SC1";
  s.StaticSize = "1000";
  EXPECT_TRUE(Pass({{kEsc}}));
  EXPECT_EQ(Text(5, 9, 20), "\xC9[ Editing ]");
  EXPECT_EQ(Attr(5, 9), 0xAF);
  EXPECT_EQ(Attr(5, 11), 0xA7);
  EXPECT_EQ(Text(6, 11, 32), "C:\\KAVIRON\\CHICAGO.DAT");
  EXPECT_EQ(Attr(6, 11), 0xA0);
  EXPECT_EQ(Text(11, 12, 23), "CHICAGO AREA");
  EXPECT_EQ(Text(16, 11, 23), "NORTH = 17000");
  EXPECT_EQ(Attr(16, 11), 0xE1);
  EXPECT_EQ(Text(19, 11, 24), "LONG  = -87:45");
  EXPECT_EQ(Text(16, 33, 41), "Original:");
  EXPECT_EQ(Attr(16, 33), 0xCE);
  EXPECT_EQ(Text(19, 34, 45), "CHICAGO$.SC1");
  EXPECT_EQ(Text(17, 55, 64), "1000 bytes");
  EXPECT_EQ(Attr(17, 55), 0x1F);
  EXPECT_EQ(Text(2, 1, 80), std::string(80, '\xCE'));  // the background
  EXPECT_EQ(Attr(25, 1), 0x01);                        // banner kept
}

TEST_F(CommandLoopTest, ForeignSourceScreen) {
  s.LoadState = shell::Loaded::kForeignSource;
  s.EditFile = "C:\\KAVIRON\\OTHER.DAT";
  EXPECT_TRUE(Pass({{kEsc}}));
  EXPECT_EQ(Text(18, 23, 55), "File was NOT created with KAVIRON");
  EXPECT_EQ(Attr(18, 23), 0xE0);
  EXPECT_EQ(Text(17, 10, 49), "[ Ready to edit:  C:\\KAVIRON\\OTHER.DAT ]");
  EXPECT_EQ(Attr(17, 11), 0xE1);
}

}  // namespace
}  // namespace shell
