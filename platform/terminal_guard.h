// Entering and leaving the user's terminal. Every mode switched on pushes its own
// undo; leaving undoes them in reverse. Leaving must work from signal handlers
// (SIGTERM, crash signals...), so this is plain data and async-signal-safe calls
// only, kept in one process-wide record that the handlers can reach.
#pragma once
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
};

TerminalGuard& Guard();

// Raw mode, alternate screen, auto-wrap off, mouse reports (when guard.mouse).
// Safe to call again while entered (re-applies everything, e.g. after SIGCONT).
bool EnterTerminal();
// Undoes everything in reverse, shows the cursor, resets colours and cursor
// shape and drains late input. Idempotent and async-signal-safe.
void LeaveTerminal();

// Signal handlers for leaving on every path; restored by RemoveSignalHandlers.
void InstallSignalHandlers();
void RemoveSignalHandlers();

}  // namespace platform::term
