/*
 * Checks ListControl case by case. Each of four list shapes gets a fresh ListControl with cur and
 * first set directly. A run of key, press, motion, wheel, clock and paste events goes through
 * ListAct, and only the last result and the final cur and first are compared. A second test reads
 * ThumbRow at the top, middle and end of the long list. A third drives RunList through the
 * headless backend's queue, counting draws, collecting tone frequencies and reading the Insert
 * state afterwards.
 */
#include "toolkit/listcontrol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keys.h"
#include "tests/support/test_support.h"
#include "toolkit/probes.h"

namespace toolkit {
namespace {

using namespace platform::keys;
using platform::Event;
using platform::EventKind;

// The kinds of list every list of the programs is one of.
enum class Kind { kShort, kLong, kEmpty, kTwoColumns };

// Eight entries in ten rows (7-16, columns 22-30); a press chooses, the highlight
// follows the pointer.
ListControl ShortList() {
  // Rows 7-16 and columns 22-30 follow from top 7 with 10 rows and left 22 with width 9. So a
  // press at row 9, column 30 is entry 9-7 = 2, and column 31 is beside it. Row 15 would be entry
  // 8, past the last of the eight, so a press there beeps.
  return {.layout = {.top = 7, .left = 22, .rows = 10, .width = 9},
          .rules = {.follows = true},
          .entries = {"polys", "river", "road", "line", "runway", "mountain", "gate",
                      "building"}};
}

// 37 entries in 17 rows (4-20, columns 10-20) with a scroll bar in column 21; a
// press highlights first.
ListControl LongList() {
  // With barCol 21 and rows 4-20, the up arrow is at row 4 and the down arrow at row 20. The track
  // is rows 5-19. The window can start at most at 37-17 = 20, which is why End and the last page
  // give first 20.
  ListControl l{.layout = {.top = 4, .left = 10, .rows = 17, .width = 11, .barCol = 21},
                .rules = {.pressHighlights = true}};
  // Names run A0 to Z25, then A26 to K36. So 'S' finds only S18, scrolled into view with first
  // 18-16 = 2, and 'k' from K10 reaches K36 on the last page.
  for (int i = 0; i < 37; ++i)
    l.entries.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
  return l;
}

// Rows 6-18, columns 50-63, nothing in them.
ListControl EmptyList() { return {.layout = {.top = 6, .left = 50, .rows = 13, .width = 14}}; }

// Fifteen entries, 0-7 in columns 25-38 of rows 10-17, 8-14 in columns 43-56.
ListControl TwoColumns() {
  // The second column starts step 18 cells right of the first, at 25+18 = 43, and with width 14
  // covers columns 43-56. Columns 39-42 lie between the columns. Entry 15 would be row 17 of the
  // second column, and there is none.
  ListControl l{.layout = {.top = 10, .left = 25, .rows = 8, .width = 14, .columns = 2, .step = 18},
                .rules = {.follows = true}};
  for (int i = 0; i < 15; ++i) l.entries.push_back(std::to_string(i) + " = colour");
  return l;
}

// Each Kind has its own case, so the trailing return of an empty list is reached only for a value
// outside the enumerators.
ListControl Make(Kind kind) {
  switch (kind) {
    case Kind::kShort: return ShortList();
    case Kind::kLong: return LongList();
    case Kind::kEmpty: return EmptyList();
    case Kind::kTwoColumns: return TwoColumns();
  }
  return {};
}

// One event and the tick it is handled at.
struct Step {
  // The event handed to ListAct, with the tick passed alongside it.
  Event e;
  // Every Step but those from Press and Clock is handled at tick 100, so those ticks are only
  // compared against ticks set explicitly.
  uint32_t tick = 100;
};

// A key as character and scan code. Ext gives character 0, the form the cases use for arrows,
// PgUp, PgDn, Home and End.
Step K(uint8_t ch, uint8_t scan = 0) { return {{.kind = EventKind::kKey, .key = {ch, scan}}}; }
Step Ext(uint8_t scan) { return K(0, scan); }
// Button 0 is the one that chooses or highlights; the cases use 1 for the right button, which
// cancels. The tick matters for held-button timing, so the repeat and drag cases set it.
Step Press(int row, int col, int button = 0, uint32_t tick = 100) {
  return {{.kind = EventKind::kPress, .button = button, .row = row, .col = col}, tick};
}
// No button is set, so it keeps the Event's default.
Step Release(int row, int col) {
  return {{.kind = EventKind::kRelease, .row = row, .col = col}};
}
Step Motion(int row, int col) { return {{.kind = EventKind::kMotion, .row = row, .col = col}}; }
// The wheel's direction travels in the key's scan code: kScanUp scrolls up, kScanDown down.
Step Wheel(bool up) {
  return {{.kind = EventKind::kWheel, .key = {0, up ? kScanUp : kScanDown, false, true}}};
}
// A kWake event at the given tick, the clock that makes a held button or a walking highlight take
// the steps due by then.
Step Clock(uint32_t tick) { return {{.kind = EventKind::kWake}, tick}; }
// ListAct expects a paste to do nothing; RunList, by contrast, gives a tone for it.
Step Paste() { return {{.kind = EventKind::kPaste, .text = "road"}}; }

// Each case starts from the kind's list with cur and first overwritten, not settled. Intermediate
// results are not checked, so a case built of several steps asserts only what its last step
// returned.
TEST(ListControl, EachKeyAndPressAgainstEachKindOfList) {
  struct Case {
    const char* name;
    Kind kind;
    int cur, first;  // before
    std::vector<Step> steps;
    ListDid did;     // of the last step
    // The state after all steps, whatever the earlier steps returned.
    int curAfter, firstAfter;
  };
  // Worked traces behind the expected numbers. PgDn from 0 on the long list gives 17, 17. A second
  // PgDn clamps first to 20 with cur 20. PgUp from there gives first 3 and cur 19. A press at row
  // 11 with first 5 highlights entry 12. Two rows above, it steps 12, 11, 10 on alternate ticks.
  // Five rows above, it steps every tick, so nine ticks reach 3 and scroll the window with it.
  const Case cases[] = {
      // A short list: everything shown, the window never moves.
      {"Down", Kind::kShort, 0, 0, {Ext(kScanDown)}, ListDid::kMoved, 1, 0},
      {"Ctrl-X as Down, Ctrl-E as Up", Kind::kShort, 3, 0, {K(kCtrlX), K(kCtrlX), K(kCtrlE)},
       ListDid::kMoved, 4, 0},
      {"grey Up", Kind::kShort, 3, 0, {K(kGreyKeyPrefix, kScanUp)}, ListDid::kMoved, 2, 0},
      {"Up at the first entry changes nothing", Kind::kShort, 0, 0, {Ext(kScanUp)},
       ListDid::kNotUsed, 0, 0},
      {"Down at the last entry changes nothing", Kind::kShort, 7, 0, {Ext(kScanDown)},
       ListDid::kNotUsed, 7, 0},
      {"End, Home", Kind::kShort, 3, 0, {Ext(kScanEnd)}, ListDid::kMoved, 7, 0},
      {"Home", Kind::kShort, 3, 0, {Ext(kScanHome)}, ListDid::kMoved, 0, 0},
      {"PgDn where all is shown: the last entry", Kind::kShort, 2, 0, {Ext(kScanPgDn)},
       ListDid::kMoved, 7, 0},
      {"PgUp where all is shown: the first entry", Kind::kShort, 5, 0, {K(kCtrlR)},
       ListDid::kMoved, 0, 0},
      {"Left and Right in one column", Kind::kShort, 3, 0, {Ext(kScanLeft), Ext(kScanRight)},
       ListDid::kNotUsed, 3, 0},
      {"Enter chooses the highlighted entry", Kind::kShort, 4, 0, {K(kEnter, kScanEnter)},
       ListDid::kChose, 4, 0},
      {"Esc cancels", Kind::kShort, 4, 0, {K(kEsc, kScanEsc)}, ListDid::kCancelled, 4, 0},
      {"a letter goes to the next entry starting with it", Kind::kShort, 0, 0, {K('r')},
       ListDid::kMoved, 1, 0},
      {"the same letter again, either case", Kind::kShort, 1, 0, {K('R'), K('r')},
       ListDid::kMoved, 4, 0},
      {"the letter cycles past the end", Kind::kShort, 4, 0, {K('r')}, ListDid::kMoved, 1, 0},
      {"the only entry with the letter is highlighted", Kind::kShort, 3, 0, {K('l')},
       ListDid::kNotUsed, 3, 0},
      {"a letter no entry starts with beeps", Kind::kShort, 3, 0, {K('z')}, ListDid::kBeeped, 3,
       0},
      {"Tab is no list key", Kind::kShort, 3, 0, {K(kTab, kScanTab)}, ListDid::kNotUsed, 3, 0},
      {"a press on an entry chooses it", Kind::kShort, 0, 0, {Press(9, 30)}, ListDid::kChose, 2,
       0},
      {"a press left of the entries beeps", Kind::kShort, 0, 0, {Press(9, 21)},
       ListDid::kBeeped, 0, 0},
      {"a press right of the entries beeps", Kind::kShort, 0, 0, {Press(9, 31)},
       ListDid::kBeeped, 0, 0},
      {"a press on a row below the last entry beeps", Kind::kShort, 0, 0, {Press(15, 25)},
       ListDid::kBeeped, 0, 0},
      {"the right button cancels", Kind::kShort, 2, 0, {Press(9, 25, 1)}, ListDid::kCancelled, 2,
       0},
      {"the highlight walks toward the pointer over an entry", Kind::kShort, 0, 0,
       {Motion(12, 22)}, ListDid::kMoved, 1, 0},
      {"... a step a tick", Kind::kShort, 0, 0,
       {Motion(12, 22), Clock(100), Clock(101), Clock(102)}, ListDid::kMoved, 3, 0},
      {"... up to the entry under the pointer", Kind::kShort, 0, 0,
       {Motion(12, 22), Clock(101), Clock(102), Clock(103), Clock(104), Clock(105)},
       ListDid::kNotUsed, 5, 0},
      {"... upward too", Kind::kShort, 7, 0, {Motion(12, 22), Clock(101)}, ListDid::kMoved, 5,
       0},
      {"... not beside the entries", Kind::kShort, 0, 0,
       {Motion(12, 22), Motion(13, 40), Clock(101)}, ListDid::kNotUsed, 1, 0},
      {"... nor after a key", Kind::kShort, 0, 0, {Motion(12, 22), K(kCtrlE), Clock(101)},
       ListDid::kNotUsed, 0, 0},
      {"the wheel where all is shown", Kind::kShort, 3, 0, {Wheel(false)}, ListDid::kNotUsed, 3,
       0},
      {"a paste", Kind::kShort, 3, 0, {Paste()}, ListDid::kNotUsed, 3, 0},

      // A long list with a scroll bar.
      {"Down past the last row shown scrolls", Kind::kLong, 16, 0, {Ext(kScanDown)},
       ListDid::kMoved, 17, 1},
      {"Up past the first row shown scrolls", Kind::kLong, 10, 10, {K(kCtrlE)}, ListDid::kMoved,
       9, 9},
      {"PgDn: the next page, the highlight on it", Kind::kLong, 0, 0, {Ext(kScanPgDn)},
       ListDid::kMoved, 17, 17},
      {"PgDn twice: the last page", Kind::kLong, 0, 0, {Ext(kScanPgDn), K(kCtrlC)},
       ListDid::kMoved, 20, 20},
      {"PgDn twice, PgUp", Kind::kLong, 0, 0, {Ext(kScanPgDn), Ext(kScanPgDn), Ext(kScanPgUp)},
       ListDid::kMoved, 19, 3},
      {"PgDn on the last page: the last entry", Kind::kLong, 25, 20, {Ext(kScanPgDn)},
       ListDid::kMoved, 36, 20},
      {"PgUp on the first page: the first entry", Kind::kLong, 5, 0, {Ext(kScanPgUp)},
       ListDid::kMoved, 0, 0},
      {"End", Kind::kLong, 3, 0, {Ext(kScanEnd)}, ListDid::kMoved, 36, 20},
      {"Home", Kind::kLong, 30, 20, {Ext(kScanHome)}, ListDid::kMoved, 0, 0},
      {"Ctrl-Home and the keypad's 1 (End)", Kind::kLong, 30, 20,
       {Ext(kScanCtrlHome), K('1', kScanEnd)}, ListDid::kMoved, 36, 20},
      {"the keypad's 7 is Home", Kind::kLong, 30, 20, {K('7', kScanHome)}, ListDid::kMoved, 0, 0},
      {"Ctrl-P Ctrl-Q: the first", Kind::kLong, 30, 20, {K(kCtrlP), K(kCtrlQ)}, ListDid::kMoved,
       0, 0},
      {"Ctrl-P Ctrl-D: the last", Kind::kLong, 3, 0, {K(kCtrlP), K(kCtrlD)}, ListDid::kMoved, 36,
       20},
      {"Ctrl-P then a letter: nothing", Kind::kLong, 3, 0, {K(kCtrlP), K('K')}, ListDid::kNotUsed,
       3, 0},
      {"a letter beyond the window scrolls to it", Kind::kLong, 0, 0, {K('S')}, ListDid::kMoved,
       18, 2},
      {"the letter's next entry further down", Kind::kLong, 10, 0, {K('k')}, ListDid::kMoved, 36,
       20},
      {"a press on the highlighted entry chooses it", Kind::kLong, 2, 0, {Press(6, 15)},
       ListDid::kChose, 2, 0},
      {"a press on another entry highlights it", Kind::kLong, 2, 0, {Press(9, 15)},
       ListDid::kMoved, 5, 0},
      {"... a second press on it chooses it", Kind::kLong, 2, 0,
       {Press(9, 15), Release(9, 15), Press(9, 15)}, ListDid::kChose, 5, 0},
      {"a press on an entry of a scrolled window", Kind::kLong, 10, 10, {Press(7, 11)},
       ListDid::kMoved, 13, 10},
      {"a press on the frame beeps", Kind::kLong, 2, 0, {Press(3, 12)}, ListDid::kBeeped, 2, 0},
      {"no following without the button", Kind::kLong, 2, 0, {Motion(9, 15)}, ListDid::kNotUsed,
       2, 0},
      {"dragging over the entries moves the highlight", Kind::kLong, 2, 0,
       {Press(9, 15), Motion(12, 15)}, ListDid::kMoved, 8, 0},
      {"... and the release chooses nothing", Kind::kLong, 2, 0,
       {Press(9, 15), Motion(12, 15), Release(12, 15)}, ListDid::kNotUsed, 8, 0},
      {"the up arrow at the top", Kind::kLong, 0, 0, {Press(4, 21)}, ListDid::kNotUsed, 0, 0},
      {"the up arrow scrolls one", Kind::kLong, 36, 20, {Press(4, 21)}, ListDid::kMoved, 35, 19},
      {"the down arrow scrolls one, the highlight kept on the window", Kind::kLong, 0, 0,
       {Press(20, 21)}, ListDid::kMoved, 1, 1},
      {"the track below the thumb pages down", Kind::kLong, 0, 0, {Press(15, 21)},
       ListDid::kMoved, 17, 17},
      {"the thumb itself", Kind::kLong, 0, 0, {Press(5, 21)}, ListDid::kNotUsed, 0, 0},
      {"the track above the thumb pages up", Kind::kLong, 36, 20, {Press(6, 21)},
       ListDid::kMoved, 19, 3},
      {"the wheel scrolls down one", Kind::kLong, 0, 0, {Wheel(false)}, ListDid::kMoved, 1, 1},
      {"the wheel scrolls up one", Kind::kLong, 36, 20, {Wheel(true)}, ListDid::kMoved, 35, 19},
      {"the wheel up at the top", Kind::kLong, 5, 0, {Wheel(true)}, ListDid::kNotUsed, 5, 0},

      // The held button, at the clock's ticks.
      {"a held arrow waits before it repeats", Kind::kLong, 0, 0,
       {Press(20, 21, 0, 100), Clock(105)}, ListDid::kNotUsed, 1, 1},
      {"... then repeats every other tick", Kind::kLong, 0, 0,
       {Press(20, 21, 0, 100), Clock(106), Clock(107), Clock(108)}, ListDid::kMoved, 3, 3},
      {"... and stops at the release", Kind::kLong, 0, 0,
       {Press(20, 21, 0, 100), Release(20, 21), Clock(110)}, ListDid::kNotUsed, 1, 1},
      {"... or when the pointer leaves the arrow", Kind::kLong, 0, 0,
       {Press(20, 21, 0, 100), Motion(20, 30), Clock(110)}, ListDid::kNotUsed, 1, 1},
      {"a held track pages toward the pointer", Kind::kLong, 0, 0,
       {Press(15, 21, 0, 100), Clock(106)}, ListDid::kMoved, 20, 20},
      {"a drag two rows above steps up every other tick", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(2, 15), Clock(101), Clock(102), Clock(103)},
       ListDid::kMoved, 10, 5},
      {"... not at the tick between", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(2, 15), Clock(101), Clock(102)}, ListDid::kNotUsed, 11, 5},
      {"a drag five rows above steps every tick, scrolling", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(-1, 15), Clock(101), Clock(102), Clock(103), Clock(104),
        Clock(105), Clock(106), Clock(107), Clock(108), Clock(109)},
       ListDid::kMoved, 3, 3},
      {"a drag below steps down", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(23, 15), Clock(101)}, ListDid::kMoved, 13, 5},
      {"a drag far right steps down every tick", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(11, 40), Clock(101), Clock(102)}, ListDid::kMoved, 14, 5},
      {"a drag left steps up", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 100), Motion(11, 8), Clock(101)}, ListDid::kMoved, 11, 5},
      {"a drag steps first at the tick after it left the entries", Kind::kLong, 10, 5,
       {Press(11, 15, 0, 90), Motion(2, 15), Clock(100)}, ListDid::kNotUsed, 12, 5},
      {"no step without a held button", Kind::kLong, 10, 5, {Motion(2, 15), Clock(100)},
       ListDid::kNotUsed, 10, 5},
      {"a held button's steps across midnight", Kind::kLong, 0, 0,
       {Press(20, 21, 0, platform::kTicksPerDay - 2), Clock(4)}, ListDid::kMoved, 2, 2},

      // An empty list.
      {"empty: Down", Kind::kEmpty, 0, 0, {Ext(kScanDown)}, ListDid::kNotUsed, 0, 0},
      {"empty: End", Kind::kEmpty, 0, 0, {Ext(kScanEnd)}, ListDid::kNotUsed, 0, 0},
      {"empty: Enter chooses nothing", Kind::kEmpty, 0, 0, {K(kEnter)}, ListDid::kNotUsed, 0, 0},
      {"empty: a letter", Kind::kEmpty, 0, 0, {K('a')}, ListDid::kNotUsed, 0, 0},
      {"empty: Esc", Kind::kEmpty, 0, 0, {K(kEsc)}, ListDid::kCancelled, 0, 0},
      {"empty: a press where an entry would be beeps", Kind::kEmpty, 0, 0, {Press(6, 52)},
       ListDid::kBeeped, 0, 0},
      {"empty: the right button", Kind::kEmpty, 0, 0, {Press(6, 52, 1)}, ListDid::kCancelled, 0,
       0},
      {"empty: the wheel", Kind::kEmpty, 0, 0, {Wheel(false)}, ListDid::kNotUsed, 0, 0},

      // Two columns.
      {"Right: the same row of the next column", Kind::kTwoColumns, 2, 0, {Ext(kScanRight)},
       ListDid::kMoved, 10, 0},
      {"Right from a row the next column lacks: its last", Kind::kTwoColumns, 7, 0,
       {K(kCtrlD)}, ListDid::kMoved, 14, 0},
      {"Right in the last column", Kind::kTwoColumns, 10, 0, {Ext(kScanRight)},
       ListDid::kNotUsed, 10, 0},
      {"Left: the same row of the column before", Kind::kTwoColumns, 10, 0, {K(kCtrlS)},
       ListDid::kMoved, 2, 0},
      {"Left in the first column", Kind::kTwoColumns, 3, 0, {Ext(kScanLeft)}, ListDid::kNotUsed,
       3, 0},
      {"Down from a column's last goes on in the next", Kind::kTwoColumns, 7, 0,
       {Ext(kScanDown)}, ListDid::kMoved, 8, 0},
      {"End", Kind::kTwoColumns, 0, 0, {Ext(kScanEnd)}, ListDid::kMoved, 14, 0},
      {"PgDn", Kind::kTwoColumns, 3, 0, {Ext(kScanPgDn)}, ListDid::kMoved, 14, 0},
      {"a digit", Kind::kTwoColumns, 0, 0, {K('5')}, ListDid::kMoved, 5, 0},
      {"the digit again: the next entry starting with it", Kind::kTwoColumns, 0, 0,
       {K('1'), K('1')}, ListDid::kMoved, 10, 0},
      {"... cycling", Kind::kTwoColumns, 14, 0, {K('1')}, ListDid::kMoved, 1, 0},
      {"a press in the first column", Kind::kTwoColumns, 0, 0, {Press(17, 30)}, ListDid::kChose,
       7, 0},
      {"a press in the second column", Kind::kTwoColumns, 0, 0, {Press(12, 50)}, ListDid::kChose,
       10, 0},
      {"a press where the second column has no entry", Kind::kTwoColumns, 0, 0, {Press(17, 45)},
       ListDid::kBeeped, 0, 0},
      {"a press left of the entries", Kind::kTwoColumns, 0, 0, {Press(10, 24)}, ListDid::kBeeped,
       0, 0},
      {"a press between the columns", Kind::kTwoColumns, 0, 0, {Press(10, 40)}, ListDid::kBeeped,
       0, 0},
      {"the highlight jumps to the pointer", Kind::kTwoColumns, 0, 0, {Motion(11, 44)},
       ListDid::kMoved, 9, 0},
  };
  // A fresh list per case keeps hold, target, prefix and the repeat ticks of one case from leaking
  // into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListControl list = Make(c.kind);
    list.cur = c.cur;
    list.first = c.first;
    ListDid did = ListDid::kNotUsed;
    // Each step's own tick goes with it, so a press at tick 100 followed by Clock(106) is six
    // ticks of waiting. The midnight case presses at kTicksPerDay-2 and expects Clock(4), six
    // ticks later across the wrap, to repeat once more.
    for (const Step& s : c.steps) did = ListAct(list, s.e, s.tick);
    EXPECT_EQ(did, c.did);
    EXPECT_EQ(list.cur, c.curAfter);
    EXPECT_EQ(list.first, c.firstAfter);
  }
}

// ThumbRow follows cur: cur 0 puts the thumb on row 5, just below the up arrow at 4. cur 36, the
// last entry, puts it on row 19, just above the down arrow at 20. cur 17 falls at row 11 between
// them.
TEST(ListControl, TheThumbRunsFromBelowTheUpArrowToAboveTheDownArrow) {
  ListControl list = LongList();
  // Each pair is a cur and the row its thumb is expected on.
  const std::pair<int, int> cases[] = {{0, 5}, {17, 11}, {36, 19}};
  for (const auto& [cur, row] : cases) {
    // Only cur changes between cases; first stays 0, so these rows depend on cur alone.
    list.cur = cur;
    EXPECT_EQ(list.ThumbRow(), row) << cur;
  }
}

// The loop over the queue: presses only with a mouse, the tone beside the entries,
// a draw after each move, the queue's beep for a paste.
TEST(RunList, TakesTheShownScreensEventsUntilAChoice) {
  // Each case scripts the backend's queue before RunList starts. The loop then runs until a choice
  // or a cancel, so every script ends in one, or RunList would keep waiting.
  struct Case {
    const char* name;
    bool mouse;
    std::function<void(platform::HeadlessBackend&)> script;
    ListDid did;
    int cur;
    int draws;
    // The frequencies of the tones the backend recorded, in order.
    std::vector<int> tones;
    // The Insert state expected afterwards; only the Ins case expects it set.
    bool insert = false;  // the Insert state afterwards
  };
  // Traces: Down takes 0 to 1, then 'r' from river finds road at 2; the two moves give two draws
  // and Enter chooses. A pointer at row 12 is entry 5, reached in five walking steps, one draw
  // each. The click at row 10 is entry 3.
  const Case cases[] = {
      {"keys", false,
       [](auto& h) { h.PressKey(0, kScanDown).PressKey('r').PressKey(kEnter, kScanEnter); },
       ListDid::kChose, 2, 2, {}},
      {"a click without a mouse does nothing", false,
       [](auto& h) { h.Click(9, 25).PressKey(kEnter, kScanEnter); }, ListDid::kChose, 0, 0, {}},
      {"a click beside, then on an entry", true,
       [](auto& h) { h.Click(9, 40).Delay(500'000).Click(10, 25); }, ListDid::kChose, 3, 1,
       {1800}},
      {"the pointer over an entry: the highlight walks there, then Enter", true,
       [](auto& h) { h.MouseMove(12, 25).Delay(1'000'000).PressKey(kEnter, kScanEnter); },
       ListDid::kChose, 5, 5, {}},
      {"Ins flips the Insert state in a list too", false,
       [](auto& h) { h.PressKey(0, kScanIns).PressKey(kEsc, kScanEsc); }, ListDid::kCancelled, 0,
       0, {}, true},
      {"a paste is refused, Esc", true,
       [](auto& h) { h.Paste("road").PressKey(kEsc, kScanEsc); }, ListDid::kCancelled, 0, 0,
       {896}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FreshState resets the backend, its queue and its recorded tones, so each case sees only its
    // own events.
    platform::HeadlessBackend& h = test_support::FreshState();
    h.mouseAvailable = c.mouse;
    // MouseReset comes after mouseAvailable is set, so the driver reset sees whether this case has
    // a mouse.
    MouseReset();
    ListControl list = ShortList();
    int draws = 0;
    // The screen is shown before the script fills the queue and before RunList takes events from
    // it.
    platform::ShownScreen shown;
    c.script(h);
    ListDid did = ListDid::kNotUsed;
    // ASSERT_NO_THROW stops the case at once if RunList throws, rather than comparing the counts
    // of a loop that did not finish.
    ASSERT_NO_THROW(did = RunList(list, {.mouse = c.mouse, .draw = [&](const ListControl&) { ++draws; }}));
    EXPECT_EQ(did, c.did);
    EXPECT_EQ(list.cur, c.cur);
    EXPECT_EQ(draws, c.draws);
    std::vector<int> tones;
    for (const auto& t : h.tones) tones.push_back(t.frequency);
    EXPECT_EQ(tones, c.tones);
    // Ins reaches the platform's Insert state even while a list runs, and the state lasts past
    // RunList. Hence the reset before each case.
    EXPECT_EQ(platform::InsertState(), c.insert);
  }
  // The last reset leaves no flipped Insert state or queued event for the tests that follow.
  test_support::FreshState();
}

}  // namespace
}  // namespace toolkit
