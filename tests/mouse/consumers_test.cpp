// The same mouse report sequences against every kind of consumer of presses: each
// acts on the item under the press's own cell, or on nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kvguide/keywordlist.h"
#include "kvguide/keywords.h"
#include "kvpad/editwindow.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "scenery/colours.h"
#include "scenery/find.h"
#include "scenery/menu.h"
#include "shell/commandloop.h"
#include "dialogs/dialogs.h"
#include "shell/pulldown.h"
#include "tests/support/test_support.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"

namespace {

using namespace platform::keys;
using platform::HeadlessBackend;

constexpr int64_t kPause = 100000;  // virtual microseconds between scripted steps
constexpr int64_t kEndPause = 1000000;  // before the keys that end a consumer

struct Cell {
  int row = 0, col = 0;
};

// A consumer: the cells of its kinds of places, what to do before and after the
// sequence, and a run that gives the item chosen or "" for none.
struct Consumer {
  const char* name;
  Cell item;    // an item; the run gives itemName for it
  Cell empty;   // a row of its box without an item
  Cell beside;  // next to its box
  Cell far;     // far from the box, outside the limits it confines the pointer to
  std::string itemName;
  std::function<void(HeadlessBackend&)> before;  // e.g. open the pull-down
  std::string endKeys;                           // ends it when nothing was chosen
  std::function<std::string(HeadlessBackend&)> run;
};

std::string MenuChoiceName(const shell::MenuChoice& c) {
  const shell::MenuTable table = shell::BuildMenuText(scenery::ShellMenu());
  if (c.menu == 0) return "";
  return table[c.menu][c.entry];
}

std::string RunMenu(HeadlessBackend&) {
  shell::MenuArgs args{.mouseFlag = true};
  const shell::MenuTable table = shell::BuildMenuText(scenery::ShellMenu());
  shell::DrawMenuBar(args, table);
  return MenuChoiceName(shell::PullDownMenu(args, table));
}

std::string RunPicker(HeadlessBackend&) {
  return shell::PickFile({.pattern = "*.SC1", .directory = "C:\\", .mouseFlag = true}).name;
}

std::string RunFindUsing(HeadlessBackend&) {
  std::string kind;
  scenery::FindUsingMenu(kind);
  return kind == "EXT" ? "" : kind;
}

std::string RunColourChart(HeadlessBackend&) {
  int day = -1, dusk = -1, night = -1;
  scenery::PickColours(day, dusk, night);
  return day < 0 ? "" : "colour " + std::to_string(day);
}

std::string RunYesNo(HeadlessBackend&) {
  const shell::YesNo answer = shell::AskYesNo(18, 0x1F, "YES    NO ");
  return answer == shell::YesNo::kYes ? "YES" : answer == shell::YesNo::kNo ? "NO" : "";
}

std::string RunKeywordList(HeadlessBackend&) {
  const std::vector<std::string_view> items(kvguide::KeywordTable.begin(),
                                            kvguide::KeywordTable.end());
  return kvguide::KeywordList(
             items, {.top = 4, .left = 10, .bottom = 20, .mouseEnable = toolkit::MouseReset()})
      .value_or("");
}

// kvpad's window at its standard place (text rows 4-22, columns 6-75, the frame
// around them): the cell of the cursor after the script, "" when it never moved.
std::string RunPadWindow(HeadlessBackend& h) {
  kvpad::Editor pad;
  for (int n = 1; n <= 30; ++n) pad.lines[n] = "line " + std::to_string(n);
  pad.window = {.RightMargin = 70, .TabWidth = 4, .TextAreaAttr = 112};
  pad.Open({3, 5, 23, 76});
  const auto& w = pad.window;
  const int line = w.cursor.line, col = w.cursor.col;
  while (!h.script.empty()) {
    platform::Event in;
    const kvpad::Outcome outcome =
        platform::TakeEvent(in, {.pastes = true}) ? pad.Handle(in) : pad.Poll();
    if (outcome == kvpad::Outcome::Nothing) platform::IdleWait();
  }
  if (w.cursor.line == line && w.cursor.col == col) return "";
  return "line " + std::to_string(w.cursor.line) + " col " + std::to_string(w.cursor.col);
}

void Keys(HeadlessBackend& h, const std::string& keys) {
  for (const char k : keys) h.PressKey(static_cast<uint8_t>(k));
}

const std::vector<Consumer> kConsumers = {
    {"menu bar", {1, 27}, {1, 70}, {12, 40}, {25, 1}, "Library", nullptr, "\x1b", RunMenu},
    {"pull-down", {11, 5}, {12, 10}, {5, 30}, {20, 10}, "Quit",
     [](HeadlessBackend& s) { s.PressKey(kEnter).Delay(kPause); }, "\x1b\x1b", RunMenu},
    {"file picker", {8, 55}, {12, 55}, {8, 40}, {24, 79}, "S03.SC1", nullptr, "\x1b", RunPicker},
    {"Find Using list", {10, 25}, {16, 25}, {10, 40}, {24, 79}, "HEIGHT", nullptr, "\x1b",
     RunFindUsing},
    {"colour chart", {12, 30}, {17, 50}, {12, 65}, {2, 2}, "colour 2", nullptr, "\x1b",
     RunColourChart},
    {"YES/NO buttons", {19, 36}, {21, 36}, {19, 40}, {3, 3}, "YES", nullptr, "\x1b", RunYesNo},
    {"kvguide keyword list", {4, 12}, {21, 12}, {10, 40}, {24, 79}, "BUILDING", nullptr, "\x1b",
     RunKeywordList},
    {"kvpad window", {6, 10}, {24, 40}, {10, 78}, {1, 1}, "line 3 col 5", nullptr, "",
     RunPadWindow},
};

struct Sequence {
  const char* name;
  std::function<void(HeadlessBackend&, const Consumer&)> script;
  bool choosesItem;
};

// The model thought the left button down: the release of an earlier press went to
// another program.
void ReleaseLostElsewhere(const Consumer& c) {
  platform::MouseEventButton(0, true, c.item.row, c.item.col);
  int x = 0, y = 0;
  platform::MouseDriverPresses(0, x, y);
}

const Sequence kSequences[] = {
    {"press on an item", [](auto& h, auto& c) { h.Click(c.item.row, c.item.col); }, true},
    {"press on an empty row", [](auto& h, auto& c) { h.Click(c.empty.row, c.empty.col); }, false},
    {"press beside it", [](auto& h, auto& c) { h.Click(c.beside.row, c.beside.col); }, false},
    {"press far outside the limits", [](auto& h, auto& c) { h.Click(c.far.row, c.far.col); },
     false},
    {"press outside 80x25", [](auto& h, auto&) { h.Click(40, 120); }, false},
    {"motion and press in one read",
     [](auto& h, auto& c) {
       h.MouseMove(c.far.row, c.far.col).MouseMove(c.item.row, c.item.col);
       h.MouseDown(c.item.row, c.item.col).MouseUp(c.item.row, c.item.col).InOneRead(4);
     },
     true},
    {"press on an item without release", [](auto& h, auto& c) { h.MouseDown(c.item.row, c.item.col); },
     true},
    {"press beside without release, then the keys that end it",
     [](auto& h, auto& c) { h.MouseDown(c.beside.row, c.beside.col); }, false},
    {"click after a release lost to another program",
     [](auto& h, auto& c) {
       ReleaseLostElsewhere(c);
       h.Delay(500'000).Click(c.item.row, c.item.col);  // the other program ran a while
     },
     true},
};

class MouseConsumers : public test_support::ToolkitDriveTest {};

TEST_F(MouseConsumers, EachActsOnTheItemUnderThePressOrOnNothing) {
  for (const char* name : {"S01.SC1", "S02.SC1", "S03.SC1"}) Write(name, std::string(100, 'x'));
  for (const Consumer& c : kConsumers) {
    for (const Sequence& q : kSequences) {
      SCOPED_TRACE(std::string(c.name) + ": " + q.name);
      auto& fresh = test_support::FreshState<HeadlessBackend>();
      fresh.mouseAvailable = true;
      platform::MouseDriverReset();
      fresh.Delay(kPause);
      if (c.before) c.before(fresh);
      q.script(fresh, c);
      fresh.Delay(kEndPause);
      Keys(fresh, c.endKeys);
      std::string got;
      EXPECT_NO_THROW(got = c.run(fresh));
      EXPECT_EQ(got, q.choosesItem ? c.itemName : "");
    }
  }
}

}  // namespace
