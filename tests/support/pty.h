// Pseudo-terminals for tests of the terminal back end and of programs whose
// terminal goes away: the test keeps the master side (what the user's terminal
// emulator holds), the program gets the slave side.
//
//   test_support::PseudoTerminal pty;
//   auto backend = platform::MakeTerminalBackendOn(pty.OpenSlave());
//   pty.Offer("typed");   // as much as the terminal takes now
//   pty.Drain();          // what the program wrote, read and dropped
//   pty.Close();          // the window closed: the terminal hangs up
#pragma once
#include <sys/types.h>

#include <string_view>
#include <vector>

namespace test_support {

class PseudoTerminal {
 public:
  // Throws FixtureError saying why when no pseudo-terminal can be had.
  explicit PseudoTerminal(int rows = 25, int cols = 80);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The slave side, opened anew without making it the controlling terminal; the
  // caller owns the descriptor. -1 when it cannot be opened.
  int OpenSlave() const;
  // Writes as much of bytes as the terminal takes now (never waits); the count.
  size_t Offer(std::string_view bytes);
  // Reads and drops what the program wrote so far.
  void Drain();
  // Closes the master side: the terminal hangs up.
  void Close();

 private:
  int master_ = -1;
  char slaveName_[128] = {};
};

// The processes of a session that still run (ended ones not yet collected do not
// count), from /proc.
std::vector<pid_t> RunningProcessesOfSession(pid_t session);

}  // namespace test_support
