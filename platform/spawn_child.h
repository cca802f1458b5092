// The forked side of starting a program (platform/spawn_host.cpp forks). Everything
// here runs in the child between fork and exec, where only async-signal-safe calls
// may be made: no allocation, no locks, no exceptions; all it needs is made before
// the fork and handed over in a Launch.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <vector>

namespace platform::spawn {

struct Launch {
  const char* program;
  std::vector<char*> argv, envp;  // null-terminated, made before the fork
  const char* cwd;                // nullptr: stay
  int inputFd, outputFd;          // -1: as this process has them
  bool ownGroup;
  int deathSignal;  // what it gets when the starter ends (0: nothing)
  pid_t parent;     // the starter
};

// Puts each signal that pick(sig) chooses at its default (SIGKILL and SIGSTOP are
// never offered); then done(sig) for each one set. Async-signal-safe as long as
// pick and done are.
template <class Pick, class Done>
void DefaultSignals(Pick pick, Done done) {
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP && pick(sig) && sigaction(sig, &deflt, nullptr) == 0)
      done(sig);
}
// Every signal at its default.
inline void DefaultSignals() {
  DefaultSignals([](int) { return true; }, [](int) {});
}

// Becomes the program: signals at their defaults and none blocked, its own group
// when setGroup, the parent-death signal when the launch asks (deathParent: the
// process whose end it follows), its descriptors, its directory, exec. A failure
// before or in exec is written as an errno to errorFd; then it ends with 127.
[[noreturn]] void BecomeProgram(const Launch& l, int errorFd, bool setGroup, pid_t deathParent);

#if defined(__linux__)
// Becomes the keeper of a group that must end with the starter: it leads the
// group, starts the program in it and waits. When the starter is gone, however it
// ended, it kills the whole group; when the program ends it ends as the program
// did (the starter, which then ends the rest of the group, sees the program's end).
[[noreturn]] void KeepGroup(const Launch& l, int errorFd);
#endif

}  // namespace platform::spawn
