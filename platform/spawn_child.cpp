// Async-signal-safe: all of this runs in a forked child (see spawn_child.h).
#include "platform/spawn_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>

namespace platform::spawn {
namespace {

// Puts fd on target for the program (a descriptor already there loses close-on-exec).
void MoveTo(int fd, int target) {
  if (fd == target)
    fcntl(fd, F_SETFD, 0);
  else
    dup2(fd, target);
}

void ReportError(int errorFd, int err) {
  [[maybe_unused]] const ssize_t n = write(errorFd, &err, sizeof err);
}

}  // namespace

void BecomeProgram(const Launch& l, int errorFd, bool setGroup, pid_t deathParent) {
  DefaultSignals();
  if (setGroup) setpgid(0, 0);
#if defined(__linux__)
  // Checked after it is set: a parent that died before has left no one to signal.
  if (l.deathSignal != 0 && (prctl(PR_SET_PDEATHSIG, l.deathSignal) != 0 || getppid() != deathParent))
    _exit(127);
#endif
  if (l.inputFd >= 0) MoveTo(l.inputFd, 0);
  if (l.outputFd >= 0) {
    MoveTo(l.outputFd, 1);
    MoveTo(l.outputFd, 2);
  }
  int err = 0;
  if (l.cwd && chdir(l.cwd) != 0) {
    err = errno;
  } else {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(l.program, l.argv.data(), l.envp.data());
    err = errno;
  }
  ReportError(errorFd, err);
  _exit(127);
}

#if defined(__linux__)
// The parent-death signal alone would end only the program, not what the program
// started in turn (a print command's pipeline): hence a keeper that leads the group.
void KeepGroup(const Launch& l, int errorFd) {
  constexpr int kParentGone = SIGUSR1;
  DefaultSignals();  // all stay blocked: they are waited for below
  setpgid(0, 0);
  prctl(PR_SET_NAME, "kaviron-group");
  if (prctl(PR_SET_PDEATHSIG, kParentGone) != 0 || getppid() != l.parent) _exit(127);
  const pid_t keeper = getpid();
  const pid_t program = fork();
  if (program == 0) BecomeProgram(l, errorFd, false, keeper);
  if (program < 0) {
    ReportError(errorFd, errno);
    _exit(127);
  }
  // Nothing of the starter's stays open here: the end of the program's input pipe
  // that the starter writes would keep the program from ever reading its end.
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2 && null >= 0; ++fd) dup2(null, fd);
  if (close_range(3, ~0U, 0) != 0)
    for (int fd = 3; fd < 1024; ++fd) close(fd);
  sigset_t wanted;
  sigemptyset(&wanted);
  for (int sig : {SIGCHLD, kParentGone, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&wanted, sig);
  for (;;) {
    const int sig = sigwaitinfo(&wanted, nullptr);
    if (sig == SIGCHLD) {
      int status = 0;
      if (waitpid(program, &status, WNOHANG) != program) continue;
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      const int end = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
      sigset_t only;
      sigemptyset(&only);
      sigaddset(&only, end);
      sigprocmask(SIG_UNBLOCK, &only, nullptr);
      kill(keeper, end);
      _exit(128 + end);
    }
    // A signal to the group from a live parent reaches the program itself.
    if (sig > 0 && getppid() != l.parent) {
      kill(0, SIGKILL);
      _exit(127);
    }
  }
}
#endif

}  // namespace platform::spawn
