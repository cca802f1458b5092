// One controller for every list of the programs (the file picker, kvguide's keyword
// list, Find's lists, the colour chart): the keys, presses, wheel, scroll bar and
// drags of a list of entries, kept as plain data, and one function that takes an
// event and says what it did. The caller draws; RunList is the loop around it.
//
//   ListControl list{.layout = {.top = 7, .left = 22, .rows = 9, .width = 9},
//                    .rules = {.follows = true}, .entries = kinds, .cur = 3};
//   SettleList(list);
//   Draw(list);
//   platform::ShownScreen shown;
//   if (RunList(list, {.mouse = mouse != 0, .draw = Draw}) == ListDid::kChose) ...
//
// Keys: Up, Down (Left, Right between columns), PgUp, PgDn, Home, End and their
// WordStar forms (NavKeyOf); a typed character moves the highlight to the next
// entry that starts with it, cycling, and never chooses; Enter chooses, Esc
// cancels. Mouse: a press on an entry chooses it (or first highlights it, see
// ListRules); a press beside the entries beeps; the right button cancels; the
// wheel scrolls; a scroll bar's arrows scroll one, its track a page, held they
// repeat; a drag beyond the edge of the entries scrolls, faster farther away.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/keyboard.h"

namespace toolkit {

// What a key asks of a list or of a scrolling window (the viewer): one key map.
enum class NavKey : uint8_t {
  kNone,  // no key of theirs
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kEnter,
  kEsc,
  kCharacter,  // a printable character
  kPrefix,     // Ctrl-P: the next key says which end
};

// Up, Down, Left, Right: the arrows or Ctrl-E, Ctrl-X, Ctrl-S, Ctrl-D. PgUp, PgDn:
// also Ctrl-R, Ctrl-C. Home, End: also Ctrl-Home, Ctrl-End, the keypad's 7 and 1,
// and Ctrl-P followed by Ctrl-Q or Ctrl-D (after Ctrl-P any other key is none).
// prefix carries a Ctrl-P to the next key.
NavKey NavKeyOf(const platform::Key& key, bool& prefix);

// Where a list's entries lie. Entries run down a column of `rows` rows, then on in
// the next column `step` cells to the right. A list of one column scrolls when it
// has more entries than rows; a list of more columns shows all its entries.
struct ListLayout {
  int top = 1, left = 1;  // the first entry's first cell
  int rows = 1;           // entry rows a column shows
  int width = 1;          // cells of an entry that the pointer is on
  int columns = 1;
  int step = 0;
  // The scroll bar's column (0: none): its arrows on the first and the last entry
  // row, its track between them.
  int barCol = 0;
};

struct ListRules {
  // A press on an entry chooses it. With pressHighlights, a press on another
  // entry than the highlighted one highlights it (and, held, drags), and a press
  // on the highlighted one chooses it.
  bool pressHighlights = false;
  // The highlight follows the pointer while the pointer is over an entry: in a
  // list of one column it walks there a step a tick, in one of more columns it
  // jumps there.
  bool follows = false;
};

// What the left button holds down.
enum class ListHold : uint8_t { kNone, kEntries, kUpArrow, kDownArrow, kTrack };

struct ListControl {
  ListLayout layout;
  ListRules rules;
  std::vector<std::string> entries;
  int cur = 0;    // the highlighted entry, from 0 (none in an empty list)
  int first = 0;  // the first entry shown

  // The mouse: what the button holds, the pointer's cell meanwhile, and when the
  // held button acted last (ticks) and how long it waits before it acts again.
  ListHold hold = ListHold::kNone;
  int row = 0, col = 0;
  uint32_t since = 0, wait = 0;
  int target = -1;  // the entry the highlight walks to (-1: none)
  bool prefix = false;  // a Ctrl-P came

  int Count() const { return static_cast<int>(entries.size()); }
  // Entries shown at once.
  int Capacity() const { return layout.rows * layout.columns; }
  // The entry under a cell, -1 for none.
  int EntryAt(int r, int c) const;
  // The row of the scroll bar's thumb.
  int ThumbRow() const;
};

enum class ListDid : uint8_t { kNotUsed, kMoved, kChose, kCancelled, kBeeped };

// A button held on a scroll arrow (a list's or the viewer's): it acts at the
// press, again after about a third of a second, then every other tick.
struct ArrowRepeat {
  uint32_t since = 0, wait = 0;  // ticks
  void Pressed(uint32_t tick);
  // True when the arrow acts again at tick (the wait starts anew).
  bool Due(uint32_t tick);
};

// Keeps the highlight on an entry and the window on the highlight.
void SettleList(ListControl& list);

// What an event did to the list; tick is the tick counter when it is handled. A
// kWake event is the clock: the steps of a held button that are due by then.
// kMoved: the highlight or the window changed (draw again); kChose: list.cur is
// the choice; kBeeped: the caller gives BesideTone.
ListDid ListAct(ListControl& list, const platform::Event& e, uint32_t tick);

// The tone of a press beside a list's entries, or of a character no entry starts with.
void BesideTone();

struct ListLoop {
  bool mouse = false;  // presses and motion act (a mouse is there)
  std::function<void(const ListControl&)> draw;  // after every move
};

// Takes the events of the shown screen until the list is chosen (kChose) or
// cancelled (kCancelled); waits without spinning, at the clock's ticks while a
// button is held or the highlight walks to the pointer.
ListDid RunList(ListControl& list, const ListLoop& loop);

}  // namespace toolkit
