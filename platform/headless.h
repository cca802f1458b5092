// Headless back end for tests: scripted keys and mouse events, a virtual clock
// that moves on when the program waits or polls an empty script, and records of
// tones, printer output and started programs (host programs, DOSBox, print
// commands alike). A program that polls an empty
// script for longer than idleLimitMicros of virtual time throws HeadlessTimeout.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace platform {

struct HeadlessTimeout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by Replace: on a real host the process would now be another program.
struct HeadlessReplaced : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptEvent {
  enum Kind { kKey, kPaste, kMouseMove, kMouseDown, kMouseUp, kDelay } kind = kKey;
  Key key{};
  std::string text{};       // kPaste: CP437
  bool tooLong = false;     // kPaste: past the paste limit
  uint32_t unmapped = 0;    // kPaste: a character without a CP437 code
  int row = 0, col = 0, button = 0;
  int64_t micros = 0;  // kDelay: virtual time that passes before the next event
  bool withPrevious = false;  // arrives in the same read as the event before it
};

struct RecordedTone {
  int frequency;
  double ticks;
};

struct StartedProgram {
  std::string hostProgram;
  std::vector<std::string> argv;
  std::string hostCwd;
  bool replaced = false;  // execv instead of spawn
  std::vector<std::string> environment;  // as the request gave it (empty: this process's)
  Lifecycle lifecycle = Lifecycle::kPlain;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // Script building.
  HeadlessBackend& PressKey(uint8_t ch, uint8_t scan = 0, bool shift = false);
  HeadlessBackend& Type(const std::string& text);  // printable characters, scan codes filled in
  // A paste the terminal marked (text in CP437, lines ended by '\n').
  HeadlessBackend& Paste(const std::string& text, bool tooLong = false, uint32_t unmapped = 0);
  HeadlessBackend& MouseMove(int row, int col);
  HeadlessBackend& Click(int row, int col, int button = 0);  // move, down, up
  HeadlessBackend& MouseDown(int row, int col, int button = 0);
  HeadlessBackend& MouseUp(int row, int col, int button = 0);
  HeadlessBackend& Delay(int64_t micros);
  // The last n events arrive in one read, as from a busy program's terminal
  // (otherwise each mouse event comes in a read of its own).
  HeadlessBackend& InOneRead(int n);
  // One notch of the mouse wheel over a cell: the pointer moves there, then the
  // Up or Down keys a terminal's wheel gives.
  HeadlessBackend& Wheel(int row, int col, bool up);
  // True when no key, paste or press is left to arrive (motion, a release and
  // pauses act on nothing by themselves: a click's release may stay unread).
  bool ScriptEmpty() const {
    for (const ScriptEvent& e : script)
      if (e.kind == ScriptEvent::kKey || e.kind == ScriptEvent::kPaste ||
          e.kind == ScriptEvent::kMouseDown)
        return false;
    return true;
  }

  std::deque<ScriptEvent> script;
  std::vector<RecordedTone> tones;
  std::string printed;
  bool printerReady = true;
  bool mouseAvailable = false;
  // The terminal marks pastes (as a terminal that answered so); false: the keys of
  // a read are one burst, as from a terminal that does not.
  bool marksPastes = true;
  std::vector<StartedProgram> started;
  // Called for every started program; returns the exit code (default 0).
  std::function<int(const StartedProgram&)> onSpawn;
  // Run starts the programs for real (after recording them and instead of onSpawn);
  // Replace still only records. Such a program runs in real time: while it runs,
  // the virtual clock follows the real one.
  bool startPrograms = false;
  int64_t idleLimitMicros = 120LL * 1000 * 1000;
  int64_t now = 0;          // virtual microseconds
  uint32_t tickBase = 0;
  int frames = 0;           // Present calls

  // Backend
  void Present() override;
  void PumpInput(int64_t timeoutMicros) override;
  int64_t NowMicros() override { return now; }
  uint32_t TickBase() override { return tickBase; }
  void Sleep(int64_t micros) override;
  void Tone(int frequency, double ticks) override;
  bool MouseAvailable() override { return mouseAvailable; }
  bool PrinterReady() override { return printerReady; }
  bool PrinterJob(const PrintJobSource& next) override;
  SpawnResult Run(const StartRequest& request) override;
  SpawnResult Replace(const StartRequest& request) override;
  void Shutdown() override {}

 private:
  HeadlessBackend& MouseEvent(ScriptEvent::Kind kind, int row, int col, int button);
  SpawnResult RunForReal(const StartRequest& request);
  int64_t idleSince_ = 0;
};

// Resets the platform state and installs a fresh headless back end; returns it.
HeadlessBackend& UseHeadless();

}  // namespace platform
