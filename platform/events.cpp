#include "platform/events.h"

#include <atomic>
#include <deque>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/platform_state.h"
#include "platform/sound.h"
#include "platform/terminal_guard.h"

namespace platform {
namespace {

// One beep for a paste that a screen does not take, or for what a question dropped.
constexpr int kRefusedHz = 896;
constexpr double kRefusedTicks = 1;
// Reads of the terminal when a screen is shown, at most (each takes what is there).
constexpr int kDrainReads = 64;

struct LastPress {
  bool any = false;
  int button = 0, row = 0, col = 0;
  int64_t at = 0;
};

struct Queue {
  std::deque<Event> events;
  uint64_t lastSeq = 0;
  uint64_t shownSeq = 0;       // what came up to here came before the shown screen
  bool marksPastes = false;
  bool droppingBurst = false;  // a field ended in a burst: the rest of it goes
  LastPress lastPress;         // the last press that reached the program
  bool chainFromBefore = false;  // ... and its multiple click began before the screen
  bool swallowed[2] = {};      // a press was dropped: so is its release
};

Queue& Q() {
  static Queue q;
  return q;
}

// Wake-ups posted from other threads, a bit a reason, until the loop's thread
// takes them into the queue.
std::atomic<uint32_t> pendingWakes{0};

constexpr uint32_t Bit(WakeReason reason) { return 1u << static_cast<unsigned>(reason); }

void TakePendingWakes() {
  const uint32_t pending = pendingWakes.exchange(0);
  for (const WakeReason reason : {WakeReason::kFileChanged, WakeReason::kWorkDone})
    if (pending & Bit(reason)) PostEvent({.kind = EventKind::kWake, .wake = reason});
}

void Refuse() { Tone(kRefusedHz, kRefusedTicks); }

void Pump() {
  Host().Present();
  Host().PumpInput(0);
  TakePendingWakes();
}

bool SameCell(const LastPress& p, const Event& e) {
  return p.button == e.button && p.row == e.row && p.col == e.col;
}

// Whether the front event is not for the shown screen. A press from before it, or a
// later click of a multiple click that began before it, moves the pointer and the
// button state but counts for nothing; so does its release.
bool NotForThisScreen(const Event& e) {
  Queue& q = Q();
  switch (e.kind) {
    case EventKind::kKey:
      if (q.droppingBurst) {
        if (e.burst) return true;
        q.droppingBurst = false;
      }
      return false;
    case EventKind::kPress: {
      const bool before = e.seq <= q.shownSeq;
      const bool chained = !before && q.chainFromBefore && q.lastPress.any &&
                           SameCell(q.lastPress, e) && e.at - q.lastPress.at <= kMultiClickMicros;
      q.lastPress = {.any = true, .button = e.button, .row = e.row, .col = e.col, .at = e.at};
      q.chainFromBefore = before || chained;
      const bool dropped = before || chained;
      if (e.button >= 0 && e.button <= 1) q.swallowed[e.button] = dropped;
      if (dropped) DriverSeesMouse(e, false);
      return dropped;
    }
    case EventKind::kRelease: {
      bool dropped = e.seq <= Q().shownSeq;
      if (e.button >= 0 && e.button <= 1 && q.swallowed[e.button]) {
        q.swallowed[e.button] = false;
        dropped = true;
      }
      if (dropped) DriverSeesMouse(e, false);
      return dropped;
    }
    default:
      return false;
  }
}

// The first event for the shown screen, or nullptr.
Event* Front() {
  auto& events = Q().events;
  while (!events.empty()) {
    if (!NotForThisScreen(events.front())) return &events.front();
    events.pop_front();
  }
  return nullptr;
}

bool IsMouse(EventKind k) {
  return k == EventKind::kPress || k == EventKind::kRelease || k == EventKind::kMotion;
}

// Passes over the front event that the reader does not take.
void PassOver(const Event& e) {
  if (IsMouse(e.kind)) DriverSeesMouse(e, true);
  else if (e.kind == EventKind::kPaste) Refuse();
}

void Drain() {
  for (int i = 0; i < kDrainReads && EventRoom() > 0; ++i) {
    const uint64_t before = Q().lastSeq;
    Host().PumpInput(0);
    if (Q().lastSeq == before) break;
  }
}

}  // namespace

bool TakeEvent(Event& e, Takes takes) {
  Pump();
  auto& events = Q().events;
  while (Event* f = Front()) {
    const EventKind k = f->kind;
    const bool taken = takes.all || k == EventKind::kKey || k == EventKind::kWheel ||
                       (k == EventKind::kPaste && takes.pastes) ||
                       (k == EventKind::kMotion && takes.motion) ||
                       ((k == EventKind::kPress || k == EventKind::kRelease) && takes.presses);
    if (taken) {
      // The driver follows the hand also when a screen takes the press itself.
      if (IsMouse(k)) DriverSeesMouse(*f, false);
      e = std::move(*f);
      events.pop_front();
      return true;
    }
    PassOver(*f);
    events.pop_front();
  }
  return false;
}

Event WaitEvent(Takes takes) {
  Event e;
  while (!TakeEvent(e, takes)) IdleWait();
  return e;
}

const Event* PeekKeyEvent() {
  auto& events = Q().events;
  while (Event* f = Front()) {
    if (f->kind == EventKind::kKey || f->kind == EventKind::kWheel ||
        f->kind == EventKind::kPaste)
      return f;
    if (IsMouse(f->kind)) DriverSeesMouse(*f, true);
    events.pop_front();
  }
  return nullptr;
}

void ApplyMouseEvents() {
  auto& events = Q().events;
  while (Event* f = Front()) {
    if (f->kind == EventKind::kKey || f->kind == EventKind::kWheel ||
        f->kind == EventKind::kPaste)
      return;
    if (IsMouse(f->kind)) DriverSeesMouse(*f, true);
    events.pop_front();
  }
}

void DropRestOfBurst() {
  if (!Q().marksPastes) Q().droppingBurst = true;
}

void DropKeyEvents() {
  std::erase_if(Q().events, [](const Event& e) {
    return e.kind == EventKind::kKey || e.kind == EventKind::kWheel || e.kind == EventKind::kPaste;
  });
}

bool EventsWaiting() { return !Q().events.empty() || pendingWakes.load() != 0; }

// What has arrived so far came before the screen shown now.
void Mark() {
  Queue& q = Q();
  q.shownSeq = q.lastSeq;
  // A multiple click whose first press came before goes on being dropped.
  q.chainFromBefore = q.lastPress.any;
  ClearPressCounts();
}

void MarkScreenShown() {
  Host().Present();
  Drain();
  Mark();
}

ShownScreen::ShownScreen() { MarkScreenShown(); }

// Without reading the terminal (a destructor must not fail): what it holds now is
// read in by the next screen, before that one is shown.
ShownScreen::~ShownScreen() { Mark(); }

void ShownScreen::Answerable() {
  MarkScreenShown();
  auto& events = Q().events;
  bool dropped = false;
  for (auto it = events.begin(); it != events.end();) {
    switch (it->kind) {
      case EventKind::kKey:
      case EventKind::kWheel:
      case EventKind::kPaste:
        dropped = true;
        it = events.erase(it);
        break;
      case EventKind::kPress:
        dropped = true;
        [[fallthrough]];
      case EventKind::kRelease:
        // Their own marks drop them as they come to the front.
        ++it;
        break;
      default:
        ++it;
    }
  }
  Q().droppingBurst = false;
  if (dropped) Refuse();
}

void TerminalMarksPastes() { Q().marksPastes = true; }
bool PasteMarks() { return Q().marksPastes; }

void PostEvent(Event e) {
  Queue& q = Q();
  State().inputArrived = true;
  if (e.at == 0) e.at = Host().NowMicros();
  e.seq = ++q.lastSeq;
  if (!q.events.empty()) {
    Event& last = q.events.back();
    const bool merges = (e.kind == EventKind::kMotion && last.kind == EventKind::kMotion);
    if (merges) {
      last = std::move(e);
      return;
    }
  }
  if (e.kind == EventKind::kResize || e.kind == EventKind::kWake) {
    for (Event& waiting : q.events)
      if (waiting.kind == e.kind && waiting.wake == e.wake) {
        waiting.at = e.at;
        return;
      }
  }
  q.events.push_back(std::move(e));
}

void PostWake(WakeReason reason) {
  pendingWakes.fetch_or(Bit(reason));
  term::WakeWaiter();
}

uint64_t LastEventSeq() { return Q().lastSeq; }

size_t EventRoom() {
  const size_t held = Q().events.size();
  return held < kEventQueueSize ? kEventQueueSize - held : 0;
}

void ResetEvents() {
  Q() = Queue{};
  pendingWakes = 0;
}

}  // namespace platform
