// Starting programs and their whole life, by the request's lifecycle (the table
// at Lifecycle in host.h). While this process lives, it collects every program it
// started (HostRun); a program that outlives it is the system's to collect.
// Where: fork with every signal blocked, the wait and the collection here; the
// forked side (the program, the keeper) in spawn_child.cpp; the ending signals'
// handlers, which end the groups and the handed-over program registered here, in
// terminal_guard.cpp.
#include "platform/spawn_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <chrono>

#include "platform/dos_internal.h"
#include "platform/dosfs.h"
#include "platform/spawn_child.h"
#include "platform/terminal_guard.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kPollMillis = 50;
constexpr auto kTermGrace = std::chrono::seconds(3);

int SpawnError(int err) {
  return err == ENOEXEC ? dos::kInvalidFormat : dos::ErrorFromErrno(err);
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// The request's argv, or the program's path alone.
std::vector<char*> ArgvOf(const StartRequest& r) {
  if (!r.argv.empty()) return Pointers(r.argv);
  return {const_cast<char*>(r.program.c_str()), nullptr};
}

// A real pause: a started program runs in real time whatever clock the back end keeps.
void Pause() {
  timespec ts{0, kPollMillis * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// One signal's disposition for as long as this lives.
class SignalAs {
 public:
  SignalAs(int sig, void (*handler)(int), bool active = true) : sig_(sig), active_(active) {
    if (!active_) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig_, &sa, &old_);
  }
  ~SignalAs() {
    if (active_) sigaction(sig_, &old_, nullptr);
  }
  SignalAs(const SignalAs&) = delete;
  SignalAs& operator=(const SignalAs&) = delete;

 private:
  int sig_;
  bool active_;
  struct sigaction old_ {};
};

// Starts the program; 0 and its pid (and the end of the pipe that feeds its input,
// when it has bytes to read), or the errno of the failure.
int StartProgram(const StartRequest& r, pid_t& pid, dos::UniqueFd& input) {
  dos::UniqueFd childInput;
  if (r.input && r.input->empty() && !r.inputParts) {
    childInput = dos::UniqueFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (childInput.get() < 0) return errno;
  } else if (r.input || r.inputParts) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    childInput = dos::UniqueFd(fds[0]);
    input = dos::UniqueFd(fds[1]);
    fcntl(input.get(), F_SETFL, O_NONBLOCK);
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  dos::UniqueFd reportRead(report[0]), reportWrite(report[1]);

  const LifecyclePolicy policy = PolicyOf(r.lifecycle);
  spawn::Launch l{.program = r.program.c_str(),
           .argv = ArgvOf(r),
           .envp = r.environment.empty() ? std::vector<char*>{} : Pointers(r.environment),
           .cwd = r.cwd.empty() ? nullptr : r.cwd.c_str(),
           .inputFd = childInput.get(),
           .outputFd = r.outputFd,
           .ownGroup = policy.ownGroup,
           .deathSignal = policy.deathSignal,
           .parent = getpid()};
  if (l.envp.empty()) {
    for (char** e = environ; *e; ++e) l.envp.push_back(*e);
    l.envp.push_back(nullptr);
  }
  // No handler of ours may run in the child before its signals are at their defaults.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &old);
  pid = fork();
#if defined(__linux__)
  if (pid == 0 && policy.keeper) spawn::KeepGroup(l, reportWrite.get());
#endif
  if (pid == 0) spawn::BecomeProgram(l, reportWrite.get(), l.ownGroup, l.parent);
  const int forkError = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) {
    input.close();
    return forkError;
  }
  if (policy.ownGroup) setpgid(pid, pid);  // also here: no race with a kill of the group
  reportWrite.close();
  childInput.close();
  int err = 0;
  ssize_t n;
  do {
    n = read(reportRead.get(), &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  if (n != sizeof err) return 0;  // the pipe closed on exec: it runs
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  input.close();
  return err;
}

// True once the program has ended. It stays unreaped, so that its number (and its
// group's) is not reused while the terminate handlers may still kill that group.
bool Ended(pid_t pid, bool wait) {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG)) == 0)
      return info.si_pid == pid;
    if (errno != EINTR) return true;  // nothing left to wait for
  }
}

// Waits for the program that has the terminal. The terminal hanging up meanwhile
// is this process's hang-up too, which ends the program with it.
void AwaitHandedOver(pid_t pid) {
#if defined(__linux__) && defined(SYS_pidfd_open)
  const int tty = term::Guard().fd;
  const dos::UniqueFd program(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  while (tty >= 0 && program.get() >= 0) {
    pollfd fds[2] = {{program.get(), POLLIN, 0}, {tty, 0, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) term::HangUp();
  }
#endif
  Ended(pid, true);
}

// Reaps an ended program into the result.
void Collect(pid_t pid, SpawnResult& result) {
  int status = 0;
  pid_t w;
  do {
    w = waitpid(pid, &status, 0);
  } while (w < 0 && errno == EINTR);
  if (w < 0)
    result.exitCode = 255;
  else if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) {
    result.exitCode = 128 + WTERMSIG(status);
    result.signalled = true;
  } else
    result.exitCode = 255;
}

// Ends a program (its group when it has one): asked first, killed after a grace.
void EndProgram(pid_t pid, bool group) {
  const pid_t target = group ? -pid : pid;
  kill(target, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kTermGrace;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Ended(pid, false)) return;
    Pause();
  }
  kill(target, SIGKILL);
  Ended(pid, true);
}

// Waits for a program that does not have the terminal: feeds it its input, asks the
// cancel check. True when it was stopped.
bool Watch(pid_t pid, const StartRequest& r, dos::UniqueFd& input, SpawnResult& result) {
  std::string bytes = r.inputParts ? "" : r.input.value_or("");
  size_t written = 0;
  bool more = static_cast<bool>(r.inputParts);  // inputParts has more to give
  const auto stop = [&] {
    if (!r.cancelled || !r.cancelled()) return false;
    EndProgram(pid, PolicyOf(r.lifecycle).ownGroup);
    return true;
  };
  for (;;) {
    if (stop()) return true;
    if (input.get() >= 0 && written == bytes.size() && more) {
      bytes.clear();
      written = 0;
      more = r.inputParts(bytes);
      if (!more) bytes.clear();
      if (!more && stop()) return true;
    }
    if (input.get() >= 0 && written == bytes.size()) input.close();
    if (input.get() >= 0) {
      pollfd p{input.get(), POLLOUT, 0};
      if (poll(&p, 1, kPollMillis) > 0) {
        ssize_t n = write(input.get(), bytes.data() + written, bytes.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) input.close();
      }
    } else {
      Pause();
    }
    if (Ended(pid, false)) break;
  }
  result.inputLeft = written < bytes.size() || more;
  return false;
}

}  // namespace

SpawnResult HostRun(const StartRequest& r) {
  const bool watched = r.cancelled || (r.input && !r.input->empty()) || r.inputParts;
  // A program with the terminal takes Ctrl-C and Ctrl-\ for itself.
  const LifecyclePolicy policy = PolicyOf(r.lifecycle);
  SignalAs interrupt(SIGINT, SIG_IGN, policy.terminal), quit(SIGQUIT, SIG_IGN, policy.terminal);
  // A program that stops reading early must not end this one.
  SignalAs pipe(SIGPIPE, SIG_IGN, watched);

  SpawnResult result;
  pid_t pid = 0;
  dos::UniqueFd input;
  if (int err = StartProgram(r, pid, input)) {
    result.error = SpawnError(err);
    result.hostError = err;
    return result;
  }
  if (policy.ownGroup) term::WatchGroup(pid);
  if (policy.terminal) term::WatchHandedOver(pid);
  if (watched)
    result.stopped = Watch(pid, r, input, result);
  else if (policy.terminal)
    AwaitHandedOver(pid);
  else
    Ended(pid, true);
  if (policy.terminal) term::WatchHandedOver(0);
  // Unreaped, the program keeps its group's number: what is left of the group goes.
  if (policy.ownGroup) kill(-pid, SIGKILL);
  if (policy.ownGroup) term::ForgetGroup(pid);
  Collect(pid, result);
  return result;
}

SpawnResult HostExec(const StartRequest& r) {
  dos::UniqueFd here(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!r.cwd.empty() && chdir(r.cwd.c_str()) != 0) return {.error = dos::ErrorFromErrno(errno), .hostError = errno};

  // An ignored signal would stay ignored in the new program: at its default instead.
  struct sigaction old[NSIG];
  bool reset[NSIG] = {};
  spawn::DefaultSignals(
      [&old](int sig) {
        return sigaction(sig, nullptr, &old[sig]) == 0 && old[sig].sa_handler == SIG_IGN;
      },
      [&reset](int sig) { reset[sig] = true; });
  sigset_t none, oldMask;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, &oldMask);

  auto argv = ArgvOf(r);
  if (r.environment.empty())
    execv(r.program.c_str(), argv.data());
  else
    execve(r.program.c_str(), argv.data(), Pointers(r.environment).data());
  const int err = errno;

  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  for (int sig = 1; sig < NSIG; ++sig)
    if (reset[sig]) sigaction(sig, &old[sig], nullptr);
  if (here.get() >= 0 && fchdir(here.get()) != 0) {
    // Nowhere to go back to; stay where we are.
  }
  return {.error = SpawnError(err), .hostError = err};
}

}  // namespace platform
