#include "platform/terminal_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host_io.h"

namespace platform::term {
namespace {

TerminalGuard guard;

// Signals whose default action ends the process: each leaves the terminal first,
// then ends the process as the signal would. The crash signals run on their own
// stack; the real-time signals (default: end) are added at run time.
constexpr int kTermSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,  SIGUSR1, SIGUSR2,
                                SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                                SIGSYS,  SIGTRAP,
#if defined(SIGPOLL)
                                SIGPOLL,
#endif
#if defined(SIGPWR)
                                SIGPWR,
#endif
#if defined(SIGSTKFLT)
                                SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// What was installed before us, by signal number.
struct sigaction previous[NSIG];
bool installed[NSIG];
bool atexitDone = false;

template <class F>
void ForEachEndingSignal(F f) {
  for (int s : kTermSignals) f(s);
#if defined(SIGRTMIN)
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
#endif
}

// The signals whose handlers enter or leave the terminal. While one of them runs,
// or while the terminal is entered or left, the others wait: a SIGTERM arriving in
// the middle of taking the terminal back after a stop finds it wholly taken and
// leaves it wholly.
sigset_t GuardedSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&set](int s) { sigaddset(&set, s); });
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

class HoldSignals {
 public:
  HoldSignals() {
    sigset_t set = GuardedSignals();
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~HoldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t old_;
};

size_t Length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

void Send(const char* s) { WriteAll(guard.fd, s, Length(s)); }

void PushUndo(const char* bytes) {
  if (guard.undoCount >= TerminalGuard::kMaxUndo) return;
  auto& u = guard.undo[guard.undoCount];
  size_t n = Length(bytes);
  if (n >= sizeof u.bytes) n = sizeof u.bytes - 1;
  std::memcpy(u.bytes, bytes, n);
  u.length = static_cast<int>(n);
  ++guard.undoCount;
}

// Mode switched on: its undo is recorded before the terminal hears of it, so a
// signal in between still leaves the terminal right.
void SwitchOn(const char* on, const char* off) {
  PushUndo(off);
  Send(on);
}

// Reads and drops input that is still arriving (mouse reports sent before the
// terminal saw the mouse switched off, answers to queries).
void DrainInput() {
  char buf[256];
  for (int rounds = 0; rounds < 10; ++rounds) {
    pollfd p{guard.fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) break;
    if (read(guard.fd, buf, sizeof buf) <= 0) break;
  }
  tcflush(guard.fd, TCIFLUSH);
}

void Wake() {
  if (guard.wakeWrite >= 0) {
    char b = 1;
    int saved = errno;
    [[maybe_unused]] ssize_t n = write(guard.wakeWrite, &b, 1);
    errno = saved;
  }
}

// Removes a run directory: the files it can hold, then it; async-signal-safe.
void RemoveRunDir(const char* path) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    for (const char* name : kRunDirFiles) unlinkat(fd, name, 0);
    close(fd);
  }
  rmdir(path);
}

void OnTerminate(int sig) {
  LeaveTerminal();
  EndStartedPrograms();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns: the process ends by the signal
}

void TakeBackAfterStop() {
  if (guard.suspended && !guard.handedOver) {
    guard.suspended = 0;
    EnterTerminal();
    guard.redraw = 1;
    Wake();
  }
}

void OnStop(int) {
  int saved = errno;
  if (guard.entered && !guard.handedOver) {
    LeaveTerminal();
    guard.suspended = 1;
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sa.sa_mask = GuardedSignals();
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  TakeBackAfterStop();
  errno = saved;
}

// Also after a SIGSTOP from outside: the shell may have reset the terminal.
void OnContinue(int) {
  int saved = errno;
  if (guard.entered && !guard.handedOver) {
    EnterTerminal();
    guard.redraw = 1;
    Wake();
  }
  TakeBackAfterStop();
  errno = saved;
}

void OnResize(int) {
  guard.resized = 1;
  Wake();
}

// A terminating signal the caller chose to ignore (nohup) stays ignored.
void Install(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  if (sig <= 0 || sig >= NSIG) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_mask = GuardedSignals();
  sa.sa_flags = flags;
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  if (sigaction(sig, &sa, &previous[sig]) == 0) installed[sig] = true;
}

void LeaveAtExit() { LeaveTerminal(); }

}  // namespace

TerminalGuard& Guard() { return guard; }

bool EnterTerminal() {
  auto& g = guard;
  if (g.fd < 0) return false;
  HoldSignals hold;
  if (!g.haveSaved) {
    if (tcgetattr(g.fd, &g.saved) != 0) return false;
    g.haveSaved = true;
    g.raw = g.saved;
    // No echo, no line editing, and Ctrl-C/Z/S/Q/\ are keys, not signals or flow control.
    g.raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    g.raw.c_oflag &= ~OPOST;
    g.raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    g.raw.c_cflag &= ~(CSIZE | PARENB);
    g.raw.c_cflag |= CS8;
    g.raw.c_cc[VMIN] = 0;
    g.raw.c_cc[VTIME] = 0;
  }
  g.termiosChanged = true;
  if (tcsetattr(g.fd, TCSANOW, &g.raw) != 0 && !g.entered) {
    g.termiosChanged = false;
    return false;
  }
  g.undoCount = 0;
  g.entered = 1;
  SwitchOn("\x1b[?1049h", "\x1b[?1049l");
  SwitchOn("\x1b[?7l", "\x1b[?7h");
  if (g.mouse) SwitchOn("\x1b[?1000h\x1b[?1003h\x1b[?1006h", "\x1b[?1006l\x1b[?1003l\x1b[?1000l");
  SwitchOn("\x1b[?2004h", "\x1b[?2004l");  // pastes marked
  if (!atexitDone) {
    atexitDone = true;
    std::atexit(LeaveAtExit);
  }
  return true;
}

void LeaveTerminal() {
  HoldSignals hold;
  auto& g = guard;
  if (!g.entered) return;
  g.entered = 0;
  // Plain colours, the ASCII character set, the cursor as it was.
  Send("\x1b[0m\x1b(B\x1b[0 q\x1b[?25h");
  for (int i = g.undoCount - 1; i >= 0; --i) WriteAll(g.fd, g.undo[i].bytes, static_cast<size_t>(g.undo[i].length));
  g.undoCount = 0;
  Send("\x1b[0m");  // the main screen may have come back with colours set
  DrainInput();
  if (g.termiosChanged && g.haveSaved) tcsetattr(g.fd, TCSANOW, &g.saved);
  g.termiosChanged = false;
}

void WatchGroup(pid_t group) {
  HoldSignals hold;
  for (auto& g : guard.groups)
    if (g == 0) {
      g = group;
      return;
    }
}

void ForgetGroup(pid_t group) {
  HoldSignals hold;
  for (auto& g : guard.groups)
    if (g == group) g = 0;
}

void WatchRunDir(const char* path) {
  HoldSignals hold;
  guard.haveRunDir = 0;
  if (!path) return;
  const size_t n = Length(path);
  if (n >= sizeof guard.runDir) return;
  std::memcpy(guard.runDir, path, n + 1);
  guard.haveRunDir = 1;
}

void WatchHandedOver(pid_t program) {
  HoldSignals hold;
  guard.handedTo = program;
}

void EndStartedPrograms() {
  if (const pid_t program = guard.handedTo; program > 0) {
    guard.handedTo = 0;
    kill(program, SIGHUP);
    bool ended = false;
    for (int wait = 0; wait < 40 && !ended; ++wait) {  // up to 2 s
      ended = waitpid(program, nullptr, WNOHANG) != 0;
      if (!ended) {
        timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
      }
    }
    if (!ended) kill(program, SIGKILL);
  }
  for (auto& g : guard.groups)
    if (g > 0) {
      kill(-static_cast<pid_t>(g), SIGKILL);
      g = 0;
    }
  if (guard.haveRunDir) {
    guard.haveRunDir = 0;
    RemoveRunDir(guard.runDir);
  }
}

void HangUp() {
  LeaveTerminal();
  EndStartedPrograms();
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  sigaction(SIGHUP, &deflt, nullptr);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &hup, nullptr);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

void InstallSignalHandlers() {
  ForEachEndingSignal([](int sig) { Install(sig, OnTerminate, 0, true); });
  // Crash handlers run on their own stack so that a stack overflow is caught too.
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);
  for (int sig : kCrashSignals) Install(sig, OnTerminate, SA_ONSTACK, false);
  Install(SIGTSTP, OnStop, SA_RESTART, false);
  Install(SIGCONT, OnContinue, SA_RESTART, false);
  Install(SIGWINCH, OnResize, SA_RESTART, false);
}

void RemoveSignalHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (installed[sig]) sigaction(sig, &previous[sig], nullptr);
    installed[sig] = false;
  }
}

void WakeWaiter() { Wake(); }

}  // namespace platform::term
