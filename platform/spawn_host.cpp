#include "platform/spawn_host.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_internal.h"
#include "platform/dosfs.h"

extern char** environ;

namespace platform {
namespace {

int SpawnError(int err) {
  return err == ENOEXEC ? dos::kInvalidFormat : dos::ErrorFromErrno(err);
}

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv, const std::string& prog) {
  std::vector<char*> out;
  if (argv.empty()) out.push_back(const_cast<char*>(prog.c_str()));
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Signals a started program must find at their defaults.
constexpr int kResetSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGPIPE, SIGTSTP,
                                 SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH, SIGCONT, SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGXFSZ};

}  // namespace

int StartProgram(const StartRequest& request, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (request.stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stdinFd, 0);
  if (request.discardOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  dos::UniqueFd here;
  const std::string& cwd = request.cwd;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
#else
  if (!cwd.empty()) {
    here = dos::UniqueFd(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (chdir(cwd.c_str()) != 0) {
      int err = errno;
      posix_spawn_file_actions_destroy(&actions);
      return err;
    }
  }
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (int sig : kResetSignals) sigaddset(&defaults, sig);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  auto args = ArgvPointers(request.argv, request.program);
  int rc = posix_spawn(&pid, request.program.c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (here.get() >= 0 && fchdir(here.get()) != 0) {
    // The old directory is gone; the caller's next ChangeDir sets one again.
  }
  return rc;
}

int WaitProgram(pid_t pid) {
  int status = 0;
  pid_t w;
  do {
    w = waitpid(pid, &status, 0);
  } while (w < 0 && errno == EINTR);
  if (w < 0) return 255;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

SpawnResult HostSpawn(const std::string& prog, const std::vector<std::string>& argv,
                      const std::string& cwd) {
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  SpawnResult result;
  pid_t pid = 0;
  if (int err = StartProgram({.program = prog, .argv = argv, .cwd = cwd}, pid))
    result.error = SpawnError(err);
  else
    result.exitCode = WaitProgram(pid);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

SpawnResult HostExec(const std::string& prog, const std::vector<std::string>& argv,
                     const std::string& cwd) {
  dos::UniqueFd here(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) return {dos::ErrorFromErrno(errno), 0};

  constexpr size_t kCount = sizeof kResetSignals / sizeof kResetSignals[0];
  struct sigaction old[kCount];
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  for (size_t i = 0; i < kCount; ++i) sigaction(kResetSignals[i], &deflt, &old[i]);
  sigset_t empty, oldMask;
  sigemptyset(&empty);
  sigprocmask(SIG_SETMASK, &empty, &oldMask);

  auto args = ArgvPointers(argv, prog);
  execv(prog.c_str(), args.data());
  int err = errno;

  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  for (size_t i = 0; i < kCount; ++i) sigaction(kResetSignals[i], &old[i], nullptr);
  if (here.get() >= 0 && fchdir(here.get()) != 0) {
    // Nowhere to go back to; stay where we are.
  }
  return {SpawnError(err), 0};
}

}  // namespace platform
