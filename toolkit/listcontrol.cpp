#include "toolkit/listcontrol.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/sound.h"

namespace toolkit {

using namespace platform::keys;
using platform::EventKind;

namespace {

constexpr int kBesideHz = 1800;
constexpr double kBesideTicks = 0.6;
// A press on the scroll bar acts at once; held, it repeats after about a third of
// a second, then every other tick.
constexpr uint32_t kRepeatDelayTicks = 6;
constexpr uint32_t kRepeatTicks = 2;
// A drag beyond the entries steps every other tick near them, every tick farther.
constexpr int kNearRows = 3, kNearColumns = 6;

bool Extended(const platform::Key& key) { return key.ch == 0 || key.ch == kGreyKeyPrefix; }

int LastFirst(const ListControl& l) {
  return l.layout.columns > 1 ? 0 : std::max(l.Count() - l.layout.rows, 0);
}

int LastRow(const ListControl& l) { return l.layout.top + l.layout.rows - 1; }
int RightEnd(const ListControl& l) {
  return l.layout.left + (l.layout.columns - 1) * l.layout.step + l.layout.width - 1;
}

// Ticks from `from` to `to` on a counter that goes back to 0 at midnight.
uint32_t Elapsed(uint32_t from, uint32_t to) {
  return to >= from ? to - from : to + platform::kTicksPerDay - from;
}

// The window follows the highlight. True when either changed from before.
bool Moved(ListControl& l, int oldCur, int oldFirst) {
  SettleList(l);
  return l.cur != oldCur || l.first != oldFirst;
}

bool MoveTo(ListControl& l, int entry) {
  const int oldCur = l.cur, oldFirst = l.first;
  l.cur = entry;
  return Moved(l, oldCur, oldFirst);
}

// The window a page up or down; the highlight stays on it. A window that cannot
// move takes the highlight to its first or last entry.
bool Page(ListControl& l, bool up) {
  const int oldCur = l.cur, oldFirst = l.first;
  const int rows = l.layout.rows;
  const int to = up ? std::max(l.first - rows, 0) : std::min(l.first + rows, LastFirst(l));
  if (to == l.first) {
    l.cur = up ? l.first : std::min(l.first + l.Capacity(), l.Count()) - 1;
  } else {
    l.first = to;
    l.cur = std::clamp(l.cur, l.first, l.first + l.Capacity() - 1);
  }
  return Moved(l, oldCur, oldFirst);
}

// The window one row up or down; the highlight stays on it.
bool ScrollOne(ListControl& l, bool up) {
  const int oldCur = l.cur, oldFirst = l.first;
  l.first = std::clamp(l.first + (up ? -1 : 1), 0, LastFirst(l));
  l.cur = std::clamp(l.cur, l.first, l.first + l.Capacity() - 1);
  return Moved(l, oldCur, oldFirst);
}

bool Column(ListControl& l, bool left) {
  if (l.layout.columns <= 1) return false;
  const int rows = l.layout.rows;
  int to = l.cur + (left ? -rows : rows);
  if (to < 0) return false;
  to = std::min(to, l.Count() - 1);
  if (to / rows == l.cur / rows) return false;
  return MoveTo(l, to);
}

int Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The next entry after the highlight that starts with the character, cycling.
ListDid Letter(ListControl& l, unsigned char ch) {
  const int n = l.Count();
  for (int k = 1; k <= n; ++k) {
    const int i = (l.cur + k) % n;
    const std::string& text = l.entries[i];
    const size_t at = text.find_first_not_of(' ');
    if (at != std::string::npos && Upper(text[at]) == Upper(ch))
      return MoveTo(l, i) ? ListDid::kMoved : ListDid::kNotUsed;
  }
  return ListDid::kBeeped;
}

ListDid Did(bool moved) { return moved ? ListDid::kMoved : ListDid::kNotUsed; }

ListDid Key(ListControl& l, const platform::Key& key) {
  if (l.Count() == 0) return NavKeyOf(key, l.prefix) == NavKey::kEsc ? ListDid::kCancelled
                                                                      : ListDid::kNotUsed;
  switch (NavKeyOf(key, l.prefix)) {
    case NavKey::kUp: return Did(MoveTo(l, std::max(l.cur - 1, 0)));
    case NavKey::kDown: return Did(MoveTo(l, std::min(l.cur + 1, l.Count() - 1)));
    case NavKey::kLeft: return Did(Column(l, true));
    case NavKey::kRight: return Did(Column(l, false));
    case NavKey::kPageUp: return Did(Page(l, true));
    case NavKey::kPageDown: return Did(Page(l, false));
    case NavKey::kHome: {
      const int oldCur = l.cur, oldFirst = l.first;
      l.cur = l.first = 0;
      return Did(Moved(l, oldCur, oldFirst));
    }
    case NavKey::kEnd: {
      const int oldCur = l.cur, oldFirst = l.first;
      l.cur = l.Count() - 1;
      l.first = LastFirst(l);
      return Did(Moved(l, oldCur, oldFirst));
    }
    case NavKey::kEnter: return ListDid::kChose;
    case NavKey::kEsc: return ListDid::kCancelled;
    case NavKey::kCharacter: return Letter(l, key.ch);
    case NavKey::kNone:
    case NavKey::kPrefix: break;
  }
  return ListDid::kNotUsed;
}

// Over the rows and columns of the entries (an entry there or not).
bool InSpan(const ListControl& l, int r, int c) {
  return r >= l.layout.top && r <= LastRow(l) && c >= l.layout.left && c <= RightEnd(l);
}

bool OnBar(const ListControl& l, int r, int c) {
  return l.layout.barCol != 0 && c == l.layout.barCol && r >= l.layout.top && r <= LastRow(l);
}

// The track pages toward the pointer; on the thumb it does nothing.
bool Track(ListControl& l, int r) {
  const int thumb = l.ThumbRow();
  if (r == thumb) return false;
  return Page(l, r < thumb);
}

// A press of the left button.
ListDid Press(ListControl& l, int r, int c, uint32_t tick) {
  l.row = r;
  l.col = c;
  l.since = tick;
  if (const int i = l.EntryAt(r, c); i >= 0) {
    if (!l.rules.pressHighlights || i == l.cur) {
      MoveTo(l, i);
      return ListDid::kChose;
    }
    l.hold = ListHold::kEntries;
    l.wait = 0;
    return Did(MoveTo(l, i));
  }
  if (OnBar(l, r, c) && l.Count() > 0) {
    l.wait = kRepeatDelayTicks;
    if (r == l.layout.top) {
      l.hold = ListHold::kUpArrow;
      return Did(ScrollOne(l, true));
    }
    if (r == LastRow(l)) {
      l.hold = ListHold::kDownArrow;
      return Did(ScrollOne(l, false));
    }
    l.hold = ListHold::kTrack;
    return Did(Track(l, r));
  }
  return ListDid::kBeeped;
}

// The steps of a held button that are due by tick.
ListDid Held(ListControl& l, uint32_t tick) {
  if (l.Count() == 0 || Elapsed(l.since, tick) < l.wait) return ListDid::kNotUsed;
  if (l.target >= 0 && l.hold == ListHold::kNone) {
    l.since = tick;
    const int step = l.target > l.cur ? 1 : -1;
    const bool moved = MoveTo(l, l.cur + step);
    if (l.cur == l.target) l.target = -1;
    return Did(moved);
  }
  const int r = l.row, c = l.col;
  const int top = l.layout.top, bottom = LastRow(l), left = l.layout.left, right = RightEnd(l);
  bool up = false;
  uint32_t wait = kRepeatTicks;
  switch (l.hold) {
    case ListHold::kEntries:
      if (r < top) {
        up = true;
        wait = top - r < kNearRows ? 2 : 1;
      } else if (r > bottom) {
        wait = r - bottom < kNearRows ? 2 : 1;
      } else if (c < left) {
        up = true;
        wait = left - c < kNearColumns ? 2 : 1;
      } else if (c > right) {
        wait = c - right < kNearColumns ? 2 : 1;
      } else {
        return ListDid::kNotUsed;  // over the entries: the motion moved the highlight
      }
      l.since = tick;
      l.wait = wait;
      return Did(MoveTo(l, std::clamp(l.cur + (up ? -1 : 1), 0, l.Count() - 1)));
    case ListHold::kUpArrow:
    case ListHold::kDownArrow: {
      const bool upArrow = l.hold == ListHold::kUpArrow;
      if (!OnBar(l, r, c) || r != (upArrow ? top : bottom)) return ListDid::kNotUsed;
      l.since = tick;
      l.wait = kRepeatTicks;
      return Did(ScrollOne(l, upArrow));
    }
    case ListHold::kTrack:
      if (!OnBar(l, r, c) || r == top || r == bottom) return ListDid::kNotUsed;
      l.since = tick;
      l.wait = kRepeatTicks;
      return Did(Track(l, r));
    case ListHold::kNone: break;
  }
  return ListDid::kNotUsed;
}

}  // namespace

NavKey NavKeyOf(const platform::Key& key, bool& prefix) {
  if (prefix) {
    prefix = false;
    if (key.ch == kCtrlQ) return NavKey::kHome;
    if (key.ch == kCtrlD) return NavKey::kEnd;
    return NavKey::kNone;
  }
  // Home and End whatever the character: the keypad's 7 and 1 as well.
  if (key.scan == kScanHome || (Extended(key) && key.scan == kScanCtrlHome)) return NavKey::kHome;
  if (key.scan == kScanEnd || (Extended(key) && key.scan == kScanCtrlEnd)) return NavKey::kEnd;
  if (Extended(key)) {
    switch (key.scan) {
      case kScanUp: return NavKey::kUp;
      case kScanDown: return NavKey::kDown;
      case kScanLeft: return NavKey::kLeft;
      case kScanRight: return NavKey::kRight;
      case kScanPgUp: return NavKey::kPageUp;
      case kScanPgDn: return NavKey::kPageDown;
      default: return NavKey::kNone;
    }
  }
  switch (key.ch) {
    case kCtrlE: return NavKey::kUp;
    case kCtrlX: return NavKey::kDown;
    case kCtrlS: return NavKey::kLeft;
    case kCtrlD: return NavKey::kRight;
    case kCtrlR: return NavKey::kPageUp;
    case kCtrlC: return NavKey::kPageDown;
    case kCtrlP: prefix = true; return NavKey::kPrefix;
    case kEnter: return NavKey::kEnter;
    case kEsc: return NavKey::kEsc;
    default: break;
  }
  return key.ch > ' ' && key.ch != kCtrlBackspace ? NavKey::kCharacter : NavKey::kNone;
}

int ListControl::EntryAt(int r, int c) const {
  if (r < layout.top || r > LastRow(*this)) return -1;
  for (int k = 0; k < layout.columns; ++k) {
    const int left = layout.left + k * layout.step;
    if (c < left || c > left + layout.width - 1) continue;
    const int i = first + k * layout.rows + (r - layout.top);
    return i < Count() ? i : -1;
  }
  return -1;
}

int ListControl::ThumbRow() const {
  if (Count() == 0) return layout.top + 1;
  return layout.top + 1 + ((layout.rows - 3) * (cur + 1)) / Count();
}

void SettleList(ListControl& l) {
  const int n = l.Count();
  l.cur = n == 0 ? 0 : std::clamp(l.cur, 0, n - 1);
  if (l.cur < l.first) l.first = l.cur;
  if (l.cur >= l.first + l.Capacity()) l.first = l.cur - l.Capacity() + 1;
  l.first = std::clamp(l.first, 0, LastFirst(l));
}

ListDid ListAct(ListControl& l, const platform::Event& e, uint32_t tick) {
  // A key, a press or the wheel puts the highlight somewhere else: the walk to
  // the pointer ends (the next motion starts another).
  if (e.kind == EventKind::kKey || e.kind == EventKind::kWheel || e.kind == EventKind::kPress)
    l.target = -1;
  switch (e.kind) {
    case EventKind::kKey: return Key(l, e.key);
    case EventKind::kWheel:
      if (e.key.scan != kScanUp && e.key.scan != kScanDown) return ListDid::kNotUsed;
      return Did(ScrollOne(l, e.key.scan == kScanUp));
    case EventKind::kPress:
      if (e.button == 1) return ListDid::kCancelled;
      if (e.button != 0) return ListDid::kNotUsed;
      return Press(l, e.row, e.col, tick);
    case EventKind::kRelease:
      if (e.button == 0) l.hold = ListHold::kNone;
      return ListDid::kNotUsed;
    case EventKind::kMotion: {
      const bool dragging = l.hold == ListHold::kEntries;
      // A drag that leaves the entries makes its first step at the next tick, and
      // the others at ticks after it.
      if (dragging && InSpan(l, l.row, l.col) && !InSpan(l, e.row, e.col)) {
        l.since = tick;
        l.wait = 1;
      }
      l.row = e.row;
      l.col = e.col;
      if (!dragging && (l.hold != ListHold::kNone || !l.rules.follows)) return ListDid::kNotUsed;
      const int i = l.EntryAt(e.row, e.col);
      if (dragging || l.layout.columns > 1) return i >= 0 ? Did(MoveTo(l, i)) : ListDid::kNotUsed;
      // The first step at once, the others at the ticks after it.
      l.target = i == l.cur ? -1 : i;
      if (l.target < 0) return ListDid::kNotUsed;
      l.since = tick;
      l.wait = 1;
      const bool moved = MoveTo(l, l.cur + (i > l.cur ? 1 : -1));
      if (l.cur == l.target) l.target = -1;
      return Did(moved);
    }
    case EventKind::kWake: return Held(l, tick);
    case EventKind::kPaste:
    case EventKind::kResize: break;
  }
  return ListDid::kNotUsed;
}

void ArrowRepeat::Pressed(uint32_t tick) {
  since = tick;
  wait = kRepeatDelayTicks;
}

bool ArrowRepeat::Due(uint32_t tick) {
  if (Elapsed(since, tick) < wait) return false;
  since = tick;
  wait = kRepeatTicks;
  return true;
}

void BesideTone() { platform::Tone(kBesideHz, kBesideTicks); }

ListDid RunList(ListControl& list, const ListLoop& loop) {
  SettleList(list);
  list.hold = ListHold::kNone;
  list.target = -1;
  const platform::Takes takes{.presses = loop.mouse, .motion = loop.mouse};
  const platform::Event clock{.kind = EventKind::kWake};
  for (;;) {
    platform::Event e;
    ListDid did = ListDid::kNotUsed;
    if (platform::TakeEvent(e, takes)) {
      // The Shift and Insert states follow every key read, as the keyboard's own reads.
      if (e.kind == EventKind::kKey) platform::TookKey(e.key);
      did = ListAct(list, e, platform::TickCount());
    } else if (list.hold == ListHold::kNone && list.target < 0) {
      platform::IdleWait();
      continue;
    } else {
      did = ListAct(list, clock, platform::TickCount());
      if (did == ListDid::kNotUsed) {
        platform::IdleWaitForTick();
        continue;
      }
    }
    switch (did) {
      case ListDid::kMoved:
        if (loop.draw) loop.draw(list);
        break;
      case ListDid::kBeeped: BesideTone(); break;
      case ListDid::kChose:
      case ListDid::kCancelled: return did;
      case ListDid::kNotUsed: break;
    }
  }
}

}  // namespace toolkit
