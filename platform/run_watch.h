// What the user is shown while a program runs with the screen kept (a DOS program
// in DOSBox, a print job's command) and when such a run goes wrong. The shell
// installs the hooks; without them a run still waits and Esc still stops it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A DOS program in DOSBox, a print job piped to a command, one written to a file.
enum class RunKind { kDosProgram, kPrintJob, kPrintFile };

struct RunHooks {
  // Called when a run starts (0) and about every second after (seconds elapsed);
  // name is the DOS program, the print command, or the printer file's name.
  std::function<void(RunKind kind, const std::string& name, int seconds)> progress{};
  // Called when a run whose progress was shown has ended (before any report).
  std::function<void(RunKind kind)> ended{};
  // Lines the user must read: DOSBox missing (once per process), a refused start,
  // a run that failed to start or was stopped (with the end of its output log).
  std::function<void(const std::vector<std::string>& lines)> report{};
};

void SetRunHooks(RunHooks hooks);

// The cancel check of a run (StartRequest::cancelled, as std::ref(watch)): tells
// the progress hook each new second of the back end's clock (virtual in a headless
// run) and is true once Esc was typed. Other keys typed meanwhile are dropped.
class EscWatch {
 public:
  EscWatch(RunKind kind, std::string name);
  ~EscWatch();  // the run has ended: the ended hook, when progress was shown
  EscWatch(const EscWatch&) = delete;
  EscWatch& operator=(const EscWatch&) = delete;
  bool operator()();
  int Seconds() const { return shown_ < 0 ? 0 : shown_; }  // the seconds last shown

 private:
  RunKind kind_;
  std::string name_;
  int64_t startMicros_;
  int shown_ = -1;
};

// Shows lines through the report hook.
void ReportRun(const std::vector<std::string>& lines);

}  // namespace platform
