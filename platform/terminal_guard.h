// Entering and leaving the user's terminal. Every mode switched on pushes its own
// undo; leaving undoes them in reverse. Leaving must work from signal handlers
// (SIGTERM, crash signals...), so this is plain data and async-signal-safe calls
// only, kept in one process-wide record that the handlers can reach.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <csignal>

namespace platform::term {

struct TerminalGuard {
  int fd = -1;                 // /dev/tty
  termios saved{};             // as found at the first entry
  termios raw{};
  bool haveSaved = false;
  bool mouse = true;           // switch mouse reports on

  struct Undo {
    char bytes[64];
    int length;
  };
  static constexpr int kMaxUndo = 8;
  Undo undo[kMaxUndo]{};
  int undoCount = 0;
  bool termiosChanged = false;

  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t handedOver = 0;  // a started program owns the terminal
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t redraw = 0;      // taken back after a stop: draw everything
  volatile sig_atomic_t suspended = 0;   // left because of SIGTSTP, to be taken back
  int wakeRead = -1, wakeWrite = -1;     // self-pipe: signal handlers wake poll()

  // What the terminating signals end and remove (WatchGroup, WatchRunDir).
  static constexpr int kMaxGroups = 4;
  volatile sig_atomic_t groups[kMaxGroups]{};  // process groups of started programs; 0 free
  volatile sig_atomic_t handedTo = 0;  // the started program that has the terminal; 0 none
  char runDir[4096]{};
  volatile sig_atomic_t haveRunDir = 0;
};

TerminalGuard& Guard();

// Raw mode, alternate screen, auto-wrap off, mouse reports (when guard.mouse),
// pastes marked (bracketed paste).
// Safe to call again while entered (re-applies everything, e.g. after SIGCONT).
bool EnterTerminal();
// Undoes everything in reverse, shows the cursor, resets colours and cursor
// shape and drains late input. Idempotent and async-signal-safe.
void LeaveTerminal();

// Programs started in a process group of their own (DOSBox, print jobs) and the
// private directory of a run being prepared: a terminating signal kills those
// groups and removes that directory (its files, kRunDirFiles, then it) before the
// process ends. A group is watched from its start until it has been waited for.
void WatchGroup(pid_t group);
void ForgetGroup(pid_t group);
void WatchRunDir(const char* path);  // nullptr: none
// The names a run directory can hold, the only ones a terminating signal removes.
inline constexpr const char* kRunDirFiles[] = {"dosbox.conf", "dosbox.out"};
// The program the terminal is handed to (0: none): a terminating signal hangs it up
// (SIGHUP) and gives it a moment to put the terminal back before the process ends.
void WatchHandedOver(pid_t program);
// What a terminating signal does before it ends the process; async-signal-safe.
void EndStartedPrograms();

// The terminal is gone (end of file, an error or a hang-up seen on it): a program
// that is not the session leader gets no SIGHUP, so it ends here as SIGHUP would
// end it: the terminal left as far as it can be, the started programs ended.
// Also where SIGHUP is ignored: without its terminal the program cannot go on.
[[noreturn]] void HangUp();

// Writes to the self-pipe, so the wait for input ends (any thread may call it).
void WakeWaiter();

// Signal handlers for leaving on every path; restored by RemoveSignalHandlers.
void InstallSignalHandlers();
void RemoveSignalHandlers();

}  // namespace platform::term
