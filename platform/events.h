// One queue of typed input events for every screen of a program: keys, pastes,
// mouse presses, releases, motion and wheel notches, resizes and the program's own
// wake-ups, each with the time it arrived. The back ends feed it; every reader
// (the PC-style keyboard and mouse calls, the screens' own loops) takes from it.
//
// A screen takes only what was aimed at it after it was shown:
//
//   ShownScreen screen;                 // after its first frame is drawn
//   Event e;
//   while (TakeEvent(e, {.presses = true})) ...
//
// What arrived before (and what the terminal held when the screen was shown) counts
// as before it: presses and releases from before never act in it, nor do the later
// clicks of a multiple click that began before it. Keys typed ahead still act,
// except in a question whose answer destroys or leaves: that one takes nothing that
// arrived before it could be answered (ShownScreen::Answerable).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace platform {

enum class EventKind : uint8_t {
  kKey,
  kWheel,    // one of the Up or Down keys a wheel notch gives (key.wheel set)
  kPaste,    // a paste the terminal marked as one
  kPress,
  kRelease,
  kMotion,   // consecutive motion reports merge
  kResize,   // the terminal's size changed
  kWake,     // the program's own: a watched file changed, background work done
};

enum class WakeReason : uint8_t { kNone, kFileChanged, kWorkDone };

struct Event {
  EventKind kind = EventKind::kKey;
  int64_t at = 0;        // arrival, microseconds on the back end's clock
  uint64_t seq = 0;      // arrival order, from 1
  Key key{};             // kKey, kWheel
  int button = 0;        // kPress, kRelease: 0 left, 1 right
  int row = 0, col = 0;  // mouse events: the cell, 1-based (also outside 80x25)
  // kKey: came without a pause after the key before it (read with it, or while the
  // terminal still held more).
  bool burst = false;
  std::string text;      // kPaste: CP437 text, lines ended by '\n'
  bool tooLong = false;  // kPaste: longer than kPasteLimit (the rest was discarded)
  uint32_t unmapped = 0; // kPaste: the first character it held that has no CP437 code
  WakeReason wake = WakeReason::kNone;
};

// Events the queue holds; past this the back ends stop reading the terminal,
// which holds the rest (a paste is one event).
constexpr size_t kEventQueueSize = 4096;
// Characters of text a paste holds at most; a longer one arrives marked tooLong.
constexpr size_t kPasteLimit = 256 * 1024;
// The later clicks of a multiple click follow each other within this time.
constexpr int64_t kMultiClickMicros = 400'000;

// What a reader takes besides keys. Whatever comes first that it does not take is
// applied and passed over: mouse events go to the mouse driver's model (position,
// buttons, press counts), a paste is refused with one beep, resizes and wake-ups
// are noted for ScreenResized and FileChanged.
struct Takes {
  bool presses = false;  // presses (and releases) as events
  bool pastes = false;
  bool motion = false;   // motion reports as events (the driver follows them too)
  bool all = false;      // every kind (motion, resize, wake-ups too)
};

// Pumps pending host input (showing the frame first), then takes the next event;
// false when none is waiting. Never waits.
bool TakeEvent(Event& e, Takes takes = {});
// Waits (without spinning) until an event arrives, then takes it.
Event WaitEvent(Takes takes = {});
// The next key-like event (key, wheel key or paste) without taking it; the mouse
// events before it are applied. nullptr when none is waiting.
const Event* PeekKeyEvent();
// Applies the mouse events at the front of the queue to the driver's model, up to
// the first event of another kind.
void ApplyMouseEvents();
// A one-line field ended on a key: without paste marks, the keys that came with
// it in the same burst are dropped (a paste the terminal did not mark); keys
// typed after a pause are not.
void DropRestOfBurst();
// Drops every key, wheel key and paste in the queue.
void DropKeyEvents();
// True when something is in the queue (taken or not).
bool EventsWaiting();

// A screen was shown (its first frame drawn): the terminal is read out, and all
// that has arrived counts as before it. On destruction the screen under it is
// shown again and what has arrived meanwhile counts as before that one.
class ShownScreen {
 public:
  ShownScreen();
  ~ShownScreen();
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;
  // A question whose answer destroys or leaves can be answered from now on: every
  // key, press and paste that came before is dropped, with one beep when any was.
  void Answerable();
};
// The same mark without a scope (a screen that replaces the one before).
void MarkScreenShown();

// The terminal marks pastes (it answered that it does, or a marked paste came).
void TerminalMarksPastes();
bool PasteMarks();

// From any thread (a worker that has finished something for the program's loop):
// a wake-up with the reason arrives with the next input read, and a wait for input
// in progress ends at once. Wake-ups of one reason merge while they wait.
void PostWake(WakeReason reason);

// Used by back ends (and tests): the event arrives now. Motion merges with motion
// reported just before it; a resize or a wake-up merges with one of its kind that
// is still waiting.
void PostEvent(Event e);
// The arrival number of the last event that arrived (0: none yet).
uint64_t LastEventSeq();
// Events the queue can take before it is full.
size_t EventRoom();
// Forgets every event and mark (a test starts fresh).
void ResetEvents();

}  // namespace platform
