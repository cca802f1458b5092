#include "shell/pulldown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/mouse.h"
#include "scenery/menu.h"
#include "shell/commandloop.h"
#include "tests/support/test_support.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace shell {
namespace {

using namespace platform::keys;

using test_support::Attr;
using test_support::Text;

// A fresh back end whose script starts after the engine has flushed the keyboard.
test_support::RecordingBackend& Fresh() {
  auto& h = test_support::FreshState<test_support::RecordingBackend>();
  h.Delay(100000);
  return h;
}

class PullDownTest : public ::testing::Test {
 protected:
  test_support::RecordingBackend& h = Fresh();
  MenuArgs args;
  MenuTable table = BuildMenuText(scenery::ShellMenu());

  void SetUp() override {
    toolkit::PrintAt(std::string(2000, '.'), 1, 1, 0x17);
    args.barAttr = 0xF0;
    args.barHiAttr = 0x0F;
    args.entryAttr = 0xF0;
    args.entryHiAttr = 0x0F;
    args.boxAttr = 0xF0;
    args.boxStyle = 3;
  }
  // The bar, then the menus on it.
  MenuChoice RunOn(MenuArgs& a) {
    DrawMenuBar(a, table);
    return PullDownMenu(a, table);
  }
  MenuChoice Run() { return RunOn(args); }
  // Last frame shown before the engine returned.
  const platform::VideoMemory& Shown() { return h.shown.back(); }
};

TEST_F(PullDownTest, BarLayoutAndTitleSpans) {
  DrawMenuBar(args, table);
  const std::string bar = "  Files  Text  NavAids  Library  Execute  ProColor  Expert  Help";
  EXPECT_EQ(Text(1, 1, 64), bar);
  EXPECT_EQ(Text(1, 65, 80), std::string(16, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(Attr(1, c), 0xF0) << c;
  EXPECT_EQ(Text(2), std::string(80, '.'));
  EXPECT_EQ(args.barText, bar + std::string(16, ' '));
  EXPECT_EQ(args.width, 80);
  EXPECT_EQ(args.barHotAttr, 0xF0);

  // The menus run on that bar: the first title highlighted, the rest as drawn.
  h.PressKey(kEsc);
  EXPECT_EQ(PullDownMenu(args, table), (MenuChoice{0, 0}));
  const auto& v = Shown();
  EXPECT_EQ(Text(v, 1, 1, 80), args.barText);
  for (int c = 2; c <= 8; ++c) EXPECT_EQ(Attr(v, 1, c), 0x0F) << c;  // Files highlighted
  EXPECT_EQ(Attr(v, 1, 9), 0xF0);
}

TEST_F(PullDownTest, FilesPullDownGeometry) {
  h.PressKey(kEnter).PressKey(kEsc).PressKey(kEsc);
  Run();
  // The last frame with Files pulled down, and the one after it.
  size_t at = h.shown.size() - 1;
  while (at > 0 && Text(h.shown[at], 3, 4, 17) != "Select Scenery") --at;
  ASSERT_LT(at + 1, h.shown.size());
  const auto& open = h.shown[at];
  EXPECT_EQ(Text(open, 2, 2, 2), "\xD6");
  EXPECT_EQ(Text(open, 2, 23, 23), "\xB7");
  EXPECT_EQ(Text(open, 12, 2, 2), "\xD3");
  EXPECT_EQ(Text(open, 12, 23, 23), "\xBD");
  EXPECT_EQ(Text(open, 12, 24, 24), ".");  // no shadow
  EXPECT_EQ(Text(open, 3, 4, 17), "Select Scenery");
  EXPECT_EQ(Text(open, 11, 4, 7), "Quit");
  for (int c = 3; c <= 22; ++c) EXPECT_EQ(open.at(3, c).attr, 0x0F) << c;
  EXPECT_EQ(open.at(3, 2).attr, 0xF0);
  EXPECT_EQ(open.at(4, 3).attr, 0xF0);
  // Esc closed it: the dots are back and Files is highlighted again.
  const auto& closed = h.shown[at + 1];
  EXPECT_EQ(Text(closed, 2, 1, 80), std::string(80, '.'));
  EXPECT_EQ(closed.at(1, 2).attr, 0x0F);
}

TEST_F(PullDownTest, KeysMoveWrapAndChoose) {
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    MenuChoice result;
  };
  const std::vector<Case> cases = {
      {"Enter Enter chooses the first entry", {{kEnter}, {kEnter}}, {1, 1}},
      {"Up on entry 1 goes to the last entry", {{kEnter}, {0, kScanUp}, {kEnter}}, {1, 9}},
      {"Down wraps to entry 1", {{0, kScanRight}, {kEnter}, {0, kScanDown}, {0, kScanDown}, {0, kScanDown}, {0, kScanDown},
                                 {0, kScanDown}, {kEnter}}, {2, 1}},
      {"Left from menu 1 wraps to Help", {{0, kScanLeft}, {kEnter}, {0, kScanDown}, {kEnter}}, {8, 2}},
      {"Right on the last menu goes to menu 1",
       {{0, kScanLeft}, {0, kScanRight}, {kEnter}, {kEnter}}, {1, 1}},
      {"Library is chosen without a pull-down", {{0, kScanRight}, {0, kScanRight}, {0, kScanRight}, {kEnter}}, {4, 0}},
      {"Right with Files down pulls down Text", {{kEnter}, {0, kScanRight}, {0, kScanDown}, {kEnter}}, {2, 2}},
      {"Left with Files down wraps to Help, down", {{kEnter}, {0, kScanLeft}, {kEnter}}, {8, 1}},
      {"Right from NavAids passes Library, nothing down, to Execute, down",
       {{0, kScanRight}, {0, kScanRight}, {kEnter}, {0, kScanRight}, {0, kScanRight}, {kEnter}}, {5, 1}},
      {"Enter on Library reached from a pull-down chooses it",
       {{0, kScanRight}, {0, kScanRight}, {kEnter}, {0, kScanRight}, {kEnter}}, {4, 0}},
      {"Esc puts the neighbour away; Right then only moves on the bar",
       {{kEnter}, {0, kScanRight}, {kEsc}, {0, kScanRight}, {kEnter}, {kEnter}}, {3, 1}},
      {"Esc closes, a second Esc leaves", {{kEnter}, {kEsc}, {kEsc}}, {0, 0}},
      {"D cycles Files' three Delete entries, never choosing",
       {{kEnter}, {'d'}, {'D'}, {'d'}, {'d'}, {kEnter}}, {1, 6}},
      {"a letter with one entry keeps it", {{0, kScanRight}, {kEnter}, {'q'}, {'q'}, {kEnter}}, {2, 5}},
      {"a letter no entry starts with moves nothing", {{kEnter}, {0, kScanDown}, {'z'}, {kEnter}}, {1, 2}},
      {"a title's letter on the bar opens its menu", {{'n'}, {0, kScanDown}, {kEnter}}, {3, 2}},
      {"E opens Execute, then from there Expert", {{'e'}, {kEsc}, {'E'}, {kEnter}}, {7, 1}},
      {"L on the bar chooses Library", {{'l'}}, {4, 0}},
      {"Up, Down, F1 and a letter no title starts with on the bar do nothing",
       {{0, kScanUp}, {0, kScanDown}, {'q'}, {0, kScanF1}, {kEnter}, {kEnter}}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = Fresh();
    for (const platform::Key& k : c.keys) s.PressKey(k.ch, k.scan);
    MenuArgs a = args;
    EXPECT_EQ(RunOn(a), c.result);
    EXPECT_TRUE(s.ScriptEmpty());
  }
}

// The bar starts on the title it is given and says which one it ended on, however
// the engine returned.
TEST_F(PullDownTest, TheBarStartsWhereItWasLeft) {
  struct Case {
    const char* name;
    int start;
    std::vector<platform::Key> keys;
    MenuChoice result;
    int after;
  };
  const std::vector<Case> cases = {
      {"an entry of the menu it starts on", 3, {{kEnter}, {0, kScanDown}, {kEnter}}, {3, 2}, 3},
      {"Esc on the bar after a step", 5, {{0, kScanRight}, {kEsc}}, {0, 0}, 6},
      {"a pull-down reached by Left", 2, {{kEnter}, {0, kScanLeft}, {kEnter}}, {1, 1}, 1},
      {"a start outside the bar is menu 1", 12, {{kEnter}, {kEnter}}, {1, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = Fresh();
    for (const platform::Key& k : c.keys) s.PressKey(k.ch, k.scan);
    MenuArgs a = args;
    a.current = c.start;
    EXPECT_EQ(RunOn(a), c.result);
    EXPECT_EQ(a.current, c.after);
  }
  // Drawn on the bar from the first frame: Execute highlighted, Files not.
  auto& s = Fresh();
  s.PressKey(kEsc);
  MenuArgs a = args;
  a.current = 5;
  RunOn(a);
  EXPECT_EQ(Attr(s.shown.front(), 1, 35), 0x0F);
  EXPECT_EQ(Attr(s.shown.front(), 1, 3), 0xF0);
}

TEST_F(PullDownTest, LibraryDrawsNothingBelowTheBar) {
  for (int i = 0; i < 3; ++i) h.PressKey(0, kScanRight);
  h.PressKey(kEnter);
  EXPECT_EQ(Run(), (MenuChoice{4, 0}));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Text(row), std::string(80, '.'));
}

TEST_F(PullDownTest, EmptyEntryIsASeparatorThatIsSkipped) {
  table = {{}, {"Menu", "A", "", "B"}};
  h.PressKey(kEnter).PressKey(0, kScanDown).PressKey(kEnter);
  EXPECT_EQ(Run(), (MenuChoice{1, 3}));
  const auto& v = Shown();
  EXPECT_EQ(Text(v, 4, 2, 6), "\xC7\xC4\xC4\xC4\xB6");  // style 3 tees, inside width 3
  EXPECT_EQ(Text(v, 5, 4, 4), "B");
  EXPECT_EQ(v.at(5, 3).attr, 0x0F);
  EXPECT_EQ(Text(v, 6, 2, 6), "\xD3\xC4\xC4\xC4\xBD");

  auto& s = Fresh();
  s.PressKey(kEnter).PressKey(0, kScanDown).PressKey(0, kScanUp).PressKey(kEnter);
  MenuArgs a = args;
  EXPECT_EQ(RunOn(a), (MenuChoice{1, 1}));

  // Entry 1 empty: no pull-down, the title itself is chosen.
  table = {{}, {"Menu", "", "B"}};
  Fresh().PressKey(kEnter);
  toolkit::PrintAt(std::string(2000, '.'), 1, 1, 0x17);
  a = args;
  EXPECT_EQ(RunOn(a), (MenuChoice{1, 0}));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Text(row), std::string(80, '.')) << row;
}

// Whether some frame shown had the cell in the highlight colours.
bool EverHighlighted(const test_support::RecordingBackend& h, int row, int col) {
  return std::ranges::any_of(h.shown, [&](const platform::VideoMemory& v) {
    return test_support::Attr(v, row, col) == 0x0F;
  });
}

// One move of the pointer: the highlight walks to it a step a tick, each step a
// frame of its own, along the bar or down a pull-down, only while the pointer is
// on a title or an entry; then the engine sleeps until the next input. A pointer
// beside the pull-down (as where the hand rests when the menu was opened from the
// keyboard) or below it moves nothing.
TEST_F(PullDownTest, TheHighlightWalksToThePointerOnlyOverTitlesAndEntries) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> script;
    MenuChoice choice;
    std::vector<std::pair<int, int>> passed;  // cells highlighted on the way
    std::vector<std::pair<int, int>> never = {};
  };
  const Case cases[] = {
      {"along the bar to Help, then down to its second entry",
       [](auto& s) {
         s.MouseMove(1, 63).Delay(1000000).PressKey(kEnter).Delay(100000).MouseMove(4, 64);
       },
       {8, 2}, {{1, 10}, {1, 16}, {1, 25}, {1, 34}, {1, 43}, {1, 53}, {1, 61}, {3, 62}, {4, 62}}},
      {"down Files to Quit",
       [](auto& s) { s.PressKey(kEnter).Delay(100000).MouseMove(11, 5); },
       {1, 9}, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}}},
      {"up Files from Quit",
       [](auto& s) { s.PressKey(kEnter).PressKey(0, kScanUp).Delay(100000).MouseMove(5, 15); },
       {1, 3}, {{10, 4}, {9, 4}, {8, 4}, {7, 4}, {6, 4}, {5, 4}}},
      {"beside the pull-down level with Quit, and below it",
       [](auto& s) { s.PressKey(kEnter).Delay(100000).MouseMove(11, 60).Delay(1000000).MouseMove(20, 10); },
       {1, 1}, {{3, 4}}, {{4, 4}, {11, 4}}},
      {"on the bar beyond the last title",
       [](auto& s) { s.MouseMove(1, 75).Delay(1000000).PressKey(kEnter); },
       {1, 1}, {}, {{1, 10}, {1, 61}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = Fresh();
    s.mouseAvailable = true;
    platform::MouseDriverReset();
    MenuArgs a = args;
    a.mouseFlag = true;
    c.script(s);
    s.Delay(2000000);  // about 36 ticks with the pointer still
    s.PressKey(kEnter);
    EXPECT_EQ(RunOn(a), c.choice);
    for (const auto& [row, col] : c.passed) EXPECT_TRUE(EverHighlighted(s, row, col)) << row << "," << col;
    for (const auto& [row, col] : c.never) EXPECT_FALSE(EverHighlighted(s, row, col)) << row << "," << col;
    EXPECT_LT(s.timedWaits, 30);
    EXPECT_GT(s.untimedWaits, 0);
  }
}

// Off the bar the pointer moves no title: the desktop is no part of the bar.
TEST_F(PullDownTest, ThePointerOnTheDesktopLeavesTheTitles) {
  h.mouseAvailable = true;
  platform::MouseDriverReset();
  args.mouseFlag = true;
  h.MouseMove(20, 60).Delay(1000000).MouseMove(25, 1).Delay(1000000).PressKey(kEnter);
  h.Delay(100000).PressKey(kEnter);
  EXPECT_EQ(Run(), (MenuChoice{1, 1}));
  for (const int col : {10, 61}) EXPECT_FALSE(EverHighlighted(h, 1, col)) << col;
}

// The hand goes from a title down to the entries across the pull-down's top
// frame: the menu stays open. The pointer on another title closes it (and that
// title is highlighted); the right button closes it too.
TEST_F(PullDownTest, TheMenuStaysOpenFromItsTitleToItsEntriesAndClosesOnAnotherTitle) {
  h.mouseAvailable = true;
  platform::MouseDriverReset();
  args.mouseFlag = true;
  h.Click(1, 3).Delay(100000).MouseMove(2, 5).Delay(100000).MouseMove(4, 5).Delay(1000000);
  h.PressKey(kEnter);
  EXPECT_EQ(Run(), (MenuChoice{1, 2}));
  h.Click(1, 3).Delay(100000).MouseMove(1, 12).Delay(1000000);  // onto Text: closed
  h.Click(1, 3).Delay(100000).Click(5, 5, 1).Delay(100000);       // open, right button: closed
  h.PressKey(kEsc);
  EXPECT_EQ(Run(), (MenuChoice{0, 0}));
  EXPECT_TRUE(EverHighlighted(h, 1, 10));
}

// The dialog run after a choice (the file picker on rows 6-18 from column 50) must
// be able to put the pointer outside the pull-down and the bar.
TEST_F(PullDownTest, ThePointerIsFreeAgainAfterTheEngineReturns) {
  h.mouseAvailable = true;
  platform::MouseDriverReset();
  args.mouseFlag = true;
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
  };
  const Case cases[] = {
      {"entry chosen", {{kEnter}, {kEnter}}},
      {"menu without entries", {{0, kScanRight}, {0, kScanRight}, {0, kScanRight}, {kEnter}}},
      {"Esc on the bar", {{kEsc}}},
  };
  for (const Case& c : cases) {
    for (const platform::Key& k : c.keys) h.PressKey(k.ch, k.scan);
    Run();
    toolkit::MouseMoveTo(18, 60);
    int row = 0, col = 0;
    toolkit::MouseWhere(row, col);
    EXPECT_EQ(row, 18) << c.name;
    EXPECT_EQ(col, 60) << c.name;
    h.Delay(100000);
  }
}

}  // namespace
}  // namespace shell
