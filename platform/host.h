// The back end interface: the terminal back end (real) and the headless back end
// (tests) both implement it. Everything above platform/ uses the small service
// headers (video.h, keyboard.h, mouse.h, clock.h, sound.h, printer.h, dosfs.h,
// command.h); only platform/ code calls the back end directly.
#pragma once
#include <signal.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace platform {

struct SpawnResult {
  int error = 0;      // 0 started and waited for; else a DOS error number (dos::kFileNotFound ...)
  int exitCode = 0;   // its exit status, or 128 + the signal that ended it
  bool signalled = false;   // ended by a signal
  bool stopped = false;     // ended by the user (Esc) before it finished
  bool inputLeft = false;   // it ended before it had read all of its input
  int hostError = 0;        // errno of a start that failed
};

// How a started program lives and ends, one value per way:
//
//   lifecycle          group led by  Esc (cancel check)  ending signal here  kill of this process
//   kHandedTerminal    (ours)        (none given)        hung up (SIGHUP)    hung up (death signal)
//   kGroupEndsWithUs   the keeper    group ended         group killed        group killed (keeper)
//   kOwnGroup          the program   group ended         group killed        stays
//   kEndsWithUs        (ours)        program ended       killed (death sig.) killed (death signal)
//   kPlain             (ours)        program ended       stays               stays
//
// "Ended" is SIGTERM, SIGKILL after a grace. A program's own group also ends whole
// as soon as the program has ended, however it ended: nothing it left in the
// background stays. DOSBox runs and print commands are kGroupEndsWithUs; programs
// run through the command interpreter kHandedTerminal.
enum class Lifecycle { kPlain, kHandedTerminal, kGroupEndsWithUs, kOwnGroup, kEndsWithUs };

// What a lifecycle asks of the start, the wait and the ending signals.
struct LifecyclePolicy {
  bool terminal = false;  // it gets the terminal while it runs
  bool ownGroup = false;  // its own process group, ended as a whole
  bool keeper = false;    // the group is led by a keeper that kills it when this process dies
  int deathSignal = 0;    // what it gets when this process ends, however it ends (0: nothing)
};

constexpr LifecyclePolicy PolicyOf(Lifecycle lifecycle) {
  switch (lifecycle) {
    // With the terminal it never outlives this process: hung up, it can put the
    // terminal back before it ends.
    case Lifecycle::kHandedTerminal: return {.terminal = true, .deathSignal = SIGHUP};
    case Lifecycle::kGroupEndsWithUs: return {.ownGroup = true, .keeper = true, .deathSignal = SIGKILL};
    case Lifecycle::kOwnGroup: return {.ownGroup = true};
    case Lifecycle::kEndsWithUs: return {.deathSignal = SIGKILL};
    case Lifecycle::kPlain: break;
  }
  return {};
}

// One program to start: the request every way of starting a program takes.
struct StartRequest {
  std::string program{};                // host path
  std::vector<std::string> argv{};      // empty: the program's path alone
  std::string cwd{};                    // "" = this process's directory
  std::vector<std::string> environment{};  // "NAME=value"; empty: this process's
  std::optional<std::string> input{};   // bytes on its standard input, then its end
                                        // ("": /dev/null); unset: this process's
  // Instead of input: its standard input made as it goes, each call giving the next
  // part (false: no more). The cancel check is asked before the program is given
  // the end of its input, so a feed that failed can stop it first.
  std::function<bool(std::string& part)> inputParts{};
  int outputFd = -1;                    // >= 0: its standard output and error
  Lifecycle lifecycle = Lifecycle::kPlain;
  // Asked about every 50 ms while the program runs (the terminal not handed over);
  // true ends the program (its group) and the result says stopped.
  std::function<bool()> cancelled{};
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Show video memory (and the mouse pointer) if it changed since the last frame.
  virtual void Present() = 0;
  // Read and decode pending host input into the key buffer and the mouse model.
  // Waits at most timeoutMicros for something to arrive (0: do not wait).
  virtual void PumpInput(int64_t timeoutMicros) = 0;
  // As PumpInput, for a caller that has not read the clock since its last wait and
  // so waits for nothing but input: a back end may wait longer than timeoutMicros,
  // until input, a resize or a signal arrives. The headless back end (and this
  // default) lets timeoutMicros pass as PumpInput does.
  virtual void AwaitInput(int64_t timeoutMicros) { PumpInput(timeoutMicros); }
  // Microseconds since an arbitrary start (monotonic). Ticks are derived from it.
  virtual int64_t NowMicros() = 0;
  // Tick count at NowMicros() == 0 (ticks since midnight when the clock started).
  virtual uint32_t TickBase() = 0;
  virtual void Sleep(int64_t micros) = 0;
  virtual void Tone(int frequency, double ticks) = 0;
  virtual bool MouseAvailable() = 0;
  // Printer port 1 destination.
  virtual bool PrinterReady() = 0;
  virtual bool PrinterJob(const PrintJobSource& next) = 0;
  // Starts a program and waits for it (the terminal handed over when it asks).
  virtual SpawnResult Run(const StartRequest& request) = 0;
  // Ends this process in favour of another program (only returns on failure).
  virtual SpawnResult Replace(const StartRequest& request) = 0;
  // Leave the terminal as it was found (idempotent).
  virtual void Shutdown() = 0;
};

Backend& Host();
// Installs a back end; returns the previous one.
std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend);

// RAII session for a program's main(): installs the terminal back end (or the
// headless one when KAVIRON_HEADLESS is set) and leaves the terminal on destruction.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Clears the shared models (video memory, key buffer, mouse, file layer state) so
// that a test starts fresh.
void ResetState();

}  // namespace platform
