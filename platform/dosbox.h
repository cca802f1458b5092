// DOS programs run in DOSBox: a private configuration per run (nothing read from or
// written to the user's home), every drive of the map mounted under its letter, the
// command interpreter's current drive and directory made current, the program run
// with its command tail, DOSBox ended when the program ends.
//   KAVIRON_DOSBOX        the DOSBox executable (default: dosbox on PATH), or "off"
//   KAVIRON_DOSBOX_VIDEO  window | none; unset: a window when DISPLAY or
//                         WAYLAND_DISPLAY is set, else none (headless)
#pragma once
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/host.h"

namespace platform {

// Start failures of DOS programs, as DOS error numbers.
constexpr int kNoDosBox = dos::kInvalidFormat;  // no DOSBox to run it
constexpr int kRefusedByDosBox = 87;   // invalid parameter: a tail or path DOSBox cannot take
constexpr int kDosBoxFailed = 31;      // general failure: DOSBox ended with an error

// The longest command tail DOS passes to a program (leading blank included).
constexpr size_t kDosTailLimit = 126;

struct DosBoxSettings {
  bool off = false;          // KAVIRON_DOSBOX=off
  std::string executable;    // host path; empty when DOSBox was not found
  bool window = false;       // DOSBox shows its window; else headless
};

DosBoxSettings ReadDosBoxSettings();

// A DOS program start as the command interpreter has it.
struct DosRunRequest {
  std::string program{};           // as written on the command line ("KEL03.EXE")
  std::vector<std::string> args{}; // the words after it
  std::string hostProgram{};       // the file the command interpreter found
  bool window = false;             // set by the runner from the settings
};

struct DosRunPlan {
  std::string refusal;       // why DOSBox cannot take this run; empty when it can
  std::string config;        // the whole DOSBox configuration
  std::string tail;          // the command tail the program receives
  std::string logName;       // DOS name of the program's output log ("" in a window)
};

// Builds the configuration from the drive map and the current drive and directory.
DosRunPlan PlanDosRun(const DosRunRequest& request);

// Runs a DOS program in DOSBox and waits for it; Esc ends DOSBox. DOSBox runs in a
// process group of its own and is killed with this process, however it ends. What
// the user must know goes to the run hooks (platform/run_watch.h).
SpawnResult RunDosProgram(const DosRunRequest& request);

// Ends this process in favour of DOSBox running the program (returns on failure).
SpawnResult ReplaceWithDosProgram(const DosRunRequest& request);

}  // namespace platform
