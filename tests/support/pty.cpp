/*
 * Wraps a pseudo-terminal for tests and scans /proc for a session's live processes. The
 * constructor opens the master side, makes the slave usable, stores its path, and sets the master
 * non-blocking with the given window size. OpenSlave opens that stored path again for each caller.
 * Offer and Drain move bytes through the master without waiting. Close, which the destructor also
 * calls, hangs up the terminal. RunningProcessesOfSession is independent of the class and parses
 * each numeric /proc entry's stat line.
 */
#include "tests/support/pty.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/environment.h"

namespace test_support {

PseudoTerminal::PseudoTerminal(int rows, int cols) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The chain stops at the first failing step, so every later call runs only on a master that
  // opened.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, slaveName_, sizeof slaveName_) != 0) {
    // errno is read before close, which may overwrite it.
    const int err = errno;
    if (master_ >= 0) close(master_);
    throw FixtureError(std::string("cannot make a pseudo-terminal: ") + std::strerror(err));
  }
  // Non-blocking lets Offer stop when the terminal's buffer is full and Drain stop when nothing is
  // pending, instead of hanging the test.
  fcntl(master_, F_SETFL, O_NONBLOCK);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The size is set on the master and is what the program sees through the slave.
  ioctl(master_, TIOCSWINSZ, &ws);
}

PseudoTerminal::~PseudoTerminal() { Close(); }

int PseudoTerminal::OpenSlave() const {
  return open(slaveName_, O_RDWR | O_NOCTTY | O_CLOEXEC);
}

size_t PseudoTerminal::Offer(std::string_view bytes) {
  size_t sent = 0;
  // A write that fails for any reason other than EINTR ends the loop, so the count may be short of
  // bytes.size().
  while (master_ >= 0 && sent < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // full for now
    }
  }
  return sent;
}

void PseudoTerminal::Drain() {
  char buf[4096];
  // Reads until read returns 0 or fails, which on this non-blocking descriptor includes having
  // nothing left to read.
  while (master_ >= 0 && read(master_, buf, sizeof buf) > 0) {
  }
}

void PseudoTerminal::Close() {
  if (master_ >= 0) close(master_);
  // Resetting to -1 lets Close run twice harmlessly and turns Offer and Drain into no-ops
  // afterwards.
  master_ = -1;
}

std::vector<pid_t> RunningProcessesOfSession(pid_t session) {
  std::vector<pid_t> running;
  DIR* proc = opendir("/proc");
  if (!proc) return running;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Keeps only all-digit names: "self" parses to 0 and "12x" leaves end on 'x', so both are
    // skipped.
    if (pid <= 0 || *end != '\0') continue;
    const std::string stat = ReadHostFile("/proc/" + std::string(entry->d_name) + "/stat");
    // pid (name) state ppid pgrp session ...; the name may hold blanks and parentheses.
    const size_t close = stat.rfind(')');
    // A stat text with no ')', such as an empty one, is skipped.
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0, group = 0, sid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld", &state, &ppid, &group, &sid) != 4)
      continue;
    // 'Z' (zombie) and 'X' (dead) are left out.
    if (sid == session && state != 'Z' && state != 'X') running.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return running;
}

}  // namespace test_support
