/*
 * Replays a test's script of keys, pastes, mouse actions and pauses into the event queue on a
 * virtual clock, and records what the program sends out: frames, tones, printed jobs and started
 * programs. The builder calls only append to script and return the backend so they chain.
 * PumpInput takes entries from the front of the script, moving now through the pauses. Tones,
 * sleeps and waits for a program really started move the same clock. A program that keeps polling
 * with nothing left to deliver is stopped with HeadlessTimeout.
 */
#include "platform/headless.h"

#include "platform/file_watch.h"

#include <chrono>
#include <memory>

#include "platform/events.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/spawn_host.h"

namespace platform {
namespace {

// An empty poll still lets this much virtual time pass, so busy loops end.
constexpr int64_t kEmptyPollMicros = 1000;

}  // namespace

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend& HeadlessBackend::PressKey(uint8_t ch, uint8_t scan, bool shift) {
  // A character given without a scan code gets one from ScanCodeOf, and a character that needs
  // Shift sets shift even when the caller did not.
  if (scan == 0 && ch != 0) {
    bool shifted = false;
    scan = ScanCodeOf(ch, shifted);
    shift = shift || shifted;
  }
  ScriptEvent e;
  e.kind = ScriptEvent::kKey;
  e.key = Key{ch, scan, shift};
  script.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Wheel(int row, int col, bool up) {
  MouseMove(row, col);
  ScriptEvent e;
  e.kind = ScriptEvent::kKey;
  e.key = Key{.ch = 0, .scan = up ? keys::kScanUp : keys::kScanDown, .wheel = true};
  // A notch arrives as KeyDecoder::kWheelKeys copies of the Up or Down key, after a motion to the
  // cell the wheel was turned over.
  for (int i = 0; i < KeyDecoder::kWheelKeys; ++i) script.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Type(const std::string& text) {
  for (unsigned char c : text) PressKey(c);
  return *this;
}

HeadlessBackend& HeadlessBackend::Paste(const std::string& text, bool tooLong, uint32_t unmapped) {
  ScriptEvent e;
  e.kind = ScriptEvent::kPaste;
  e.text = text;
  e.tooLong = tooLong;
  e.unmapped = unmapped;
  script.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::MouseEvent(ScriptEvent::Kind kind, int row, int col, int button) {
  ScriptEvent e;
  e.kind = kind;
  e.row = row;
  e.col = col;
  e.button = button;
  script.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::MouseMove(int row, int col) { return MouseEvent(ScriptEvent::kMouseMove, row, col, 0); }

HeadlessBackend& HeadlessBackend::MouseDown(int row, int col, int button) {
  return MouseEvent(ScriptEvent::kMouseDown, row, col, button);
}

HeadlessBackend& HeadlessBackend::MouseUp(int row, int col, int button) {
  return MouseEvent(ScriptEvent::kMouseUp, row, col, button);
}

HeadlessBackend& HeadlessBackend::Click(int row, int col, int button) {
  return MouseMove(row, col).MouseDown(row, col, button).MouseUp(row, col, button);
}

HeadlessBackend& HeadlessBackend::Delay(int64_t micros) {
  ScriptEvent e;
  e.kind = ScriptEvent::kDelay;
  e.micros = micros;
  script.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::InOneRead(int n) {
  // The last n-1 entries are each joined to the one before them, so InOneRead(3) after MouseMove,
  // MouseDown and MouseUp delivers all three in one pump; the first entry of the script is never
  // marked.
  for (int i = 1; i < n && i < static_cast<int>(script.size()); ++i)
    script[script.size() - i].withPrevious = true;
  return *this;
}

void HeadlessBackend::Present() { ++frames; }

void HeadlessBackend::PumpInput(int64_t timeoutMicros) {
  if (marksPastes) TerminalMarksPastes();
  ReadWatchEvents();  // a watched file's notifications, without waiting
  // With a zero or negative timeout, an empty poll still spends kEmptyPollMicros of virtual time.
  int64_t budget = timeoutMicros > 0 ? timeoutMicros : kEmptyPollMicros;
  bool delivered = false;
  bool keyDelivered = false;
  // When the queue is full the rest stays in the script, as a terminal holds what it has not been
  // asked for.
  while (!script.empty() && EventRoom() > 0) {
    ScriptEvent& e = script.front();
    if (e.kind == ScriptEvent::kDelay) {
      if (delivered) break;
      const int64_t step = std::min(budget, e.micros);
      now += step;
      budget -= step;
      e.micros -= step;
      // For example, a budget of 100'000 against a 300'000 pause moves now by 100'000 and returns
      // with 200'000 of the pause left.
      if (e.micros > 0) return;  // still waiting; time spent in a scripted pause is not idle
      script.pop_front();
      idleSince_ = now;
      continue;
    }
    if (e.kind == ScriptEvent::kKey) {
      // Typed-ahead keys arrive together, one burst.
      PostEvent({.kind = e.key.wheel ? EventKind::kWheel : EventKind::kKey,
                 .at = now,
                 .key = e.key,
                 .burst = keyDelivered && !e.key.wheel});
      script.pop_front();
      // Only the first key of a pump has burst false: Type("17300\r") delivered in one pump posts
      // '1' unmarked and the other five keys marked, while wheel keys are never marked.
      delivered = keyDelivered = true;
      continue;
    }
    if (e.kind == ScriptEvent::kPaste) {
      PostEvent({.kind = EventKind::kPaste,
                 .at = now,
                 .text = std::move(e.text),
                 .tooLong = e.tooLong,
                 .unmapped = e.unmapped});
      script.pop_front();
      delivered = true;
      continue;
    }
    if (delivered && !e.withPrevious) break;  // a mouse event comes alone
    if (e.kind == ScriptEvent::kMouseMove) {
      PostEvent({.kind = EventKind::kMotion, .at = now, .row = e.row, .col = e.col});
    } else {
      PostEvent({.kind = e.kind == ScriptEvent::kMouseDown ? EventKind::kPress : EventKind::kRelease,
                 .at = now,
                 .button = e.button,
                 .row = e.row,
                 .col = e.col});
    }
    script.pop_front();
    delivered = true;
    // A mouse event ends the read unless the next entry was joined to it by InOneRead.
    if (script.empty() || !script.front().withPrevious) break;
  }
  if (delivered) {
    idleSince_ = now;
    return;
  }
  // Nothing arrived, so the whole budget passes; once the time since the last delivery or finished
  // pause exceeds idleLimitMicros, the test is stopped.
  now += budget;
  if (now - idleSince_ > idleLimitMicros) {
    throw HeadlessTimeout("the program kept polling after the script ended");
  }
}

void HeadlessBackend::Sleep(int64_t micros) {
  if (micros > 0) now += micros;
}

void HeadlessBackend::Tone(int frequency, double ticks) {
  tones.push_back({frequency, ticks});
  // Ticks of the PC timer, 65536 counts at 1193180 Hz each: one tick advances now by 54925
  // microseconds, truncated.
  if (ticks > 0) now += static_cast<int64_t>(ticks * 65536.0 * 1e6 / 1193180.0);
}

// A job is recorded whole or not at all.
bool HeadlessBackend::PrinterJob(const PrintJobSource& next) {
  if (!printerReady) return false;
  std::string job, part;
  for (;;) {
    part.clear();
    switch (next(part)) {
      case JobPart::kMore: job += part; continue;
      case JobPart::kEnd: printed += job; return true;
      case JobPart::kFailed: return false;
    }
  }
}

namespace {

StartedProgram Record(const StartRequest& r, bool replaced) {
  // An empty argv is recorded as the program name alone.
  return {.hostProgram = r.program,
          .argv = r.argv.empty() ? std::vector<std::string>{r.program} : r.argv,
          .hostCwd = r.cwd,
          .replaced = replaced,
          .environment = r.environment,
          .lifecycle = r.lifecycle};
}

}  // namespace

// The screen is shown before a program starts, as on a terminal.
SpawnResult HeadlessBackend::Run(const StartRequest& request) {
  Present();
  started.push_back(Record(request, false));
  // Without startPrograms, onSpawn, when set, supplies the exit code, and the rest of the result
  // keeps its defaults.
  if (startPrograms) return RunForReal(request);
  SpawnResult r;
  if (onSpawn) r.exitCode = onSpawn(started.back());
  return r;
}

// The cancel check, which shows the seconds elapsed, reads the clock caught up with
// the real time the program has run; a wait for a running program is not idle.
SpawnResult HeadlessBackend::RunForReal(const StartRequest& request) {
  const auto realStart = std::chrono::steady_clock::now();
  const int64_t start = now;
  // Moves now forward to the virtual start plus the real time elapsed, and idleSince_ by the same
  // amount so the wait does not count toward the idle limit; now never moves back.
  const auto follow = [this, realStart, start] {
    const int64_t real =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - realStart).count();
    if (start + real <= now) return;
    idleSince_ += start + real - now;
    now = start + real;
  };
  StartRequest r = request;
  // The wrapper captures follow and request by reference, and both outlive HostRun.
  if (request.cancelled) r.cancelled = [&follow, &request] {
    follow();
    return request.cancelled();
  };
  const SpawnResult result = HostRun(r);
  follow();
  return result;
}

SpawnResult HeadlessBackend::Replace(const StartRequest& request) {
  Present();
  started.push_back(Record(request, true));
  if (onSpawn) onSpawn(started.back());
  // Replace never returns: after recording the request and calling onSpawn, it throws.
  throw HeadlessReplaced(request.program);
}

HeadlessBackend& UseHeadless() {
  auto backend = std::make_unique<HeadlessBackend>();
  // The reference is taken before the pointer is moved away, since backend is empty afterwards.
  HeadlessBackend& ref = *backend;
  InstallBackend(std::move(backend));
  ResetState();
  return ref;
}

}  // namespace platform
