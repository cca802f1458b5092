// Starting real host programs: exit codes, working directory, failures.
#include "platform/spawn_host.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <csignal>

#include "tests/support/platform_support.h"
#include "platform/dosfs.h"
#include "platform/host_env.h"
#include "platform/terminal_guard.h"

namespace platform {
namespace {

using Spawn = test_support::TwoDriveTest;

using test_support::Alive;

TEST_F(Spawn, RunsInTheGivenDirectoryAndReportsTheExitCode) {
  std::filesystem::create_directory(root + "/d/Work");
  // Ctrl-C ignored here must not stay ignored in the child.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  SpawnResult r = HostRun({.program = SPAWN_PROBE,
                           .argv = {"spawn_probe", "report", "out.txt", "7"},
                           .cwd = root + "/d/Work",
                           .lifecycle = Lifecycle::kHandedTerminal});
  sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(Read("d/Work/out.txt"), root + "/d/Work\nSIGINT ignored: no\n");
  EXPECT_EQ(Cwd(), root + "/c");  // our own directory is untouched

  r = HostRun({.program = SPAWN_PROBE, .argv = {"spawn_probe", "kill-self"}});
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
  EXPECT_TRUE(r.signalled);
}

TEST_F(Spawn, FailuresComeBackAsDosErrors) {
  std::string text = Write("c/notes.txt", "just text\n");
  EXPECT_EQ(HostRun({.program = root + "/c/missing"}).error, dos::kFileNotFound);
  EXPECT_EQ(HostRun({.program = text}).error, dos::kAccessDenied);  // not executable
  chmod(text.c_str(), 0755);
  EXPECT_EQ(HostRun({.program = text}).error, dos::kInvalidFormat);  // no format the host can run
  EXPECT_EQ(HostRun({.program = SPAWN_PROBE, .cwd = root + "/nodir"}).error, dos::kFileNotFound);
  EXPECT_EQ(HostExec({.program = root + "/c/missing", .cwd = root + "/d"}).error, dos::kFileNotFound);
  EXPECT_EQ(Cwd(), root + "/c");
}

TEST_F(Spawn, ExecReplacesTheProcess) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    HostExec({.program = SPAWN_PROBE, .argv = {"spawn_probe", "cwd-is", root + "/d"}, .cwd = root + "/d"});
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

// A program watched without the terminal: the cancel check is asked while it
// runs, and true ends its whole group at once.
TEST_F(Spawn, CancelEndsTheProgramsGroup) {
  const std::string sleep = FindExecutable("sleep");
  ASSERT_FALSE(sleep.empty());
  int asked = 0;
  const auto start = std::chrono::steady_clock::now();
  SpawnResult r = HostRun({.program = sleep,
                           .argv = {"sleep", "30"},
                           .lifecycle = Lifecycle::kGroupEndsWithUs,
                           .cancelled = [&asked] { return ++asked == 3; }});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);

  // Not cancelled: waited for to its end.
  r = HostRun({.program = sleep, .argv = {"sleep", "0.2"}, .lifecycle = Lifecycle::kOwnGroup,
               .cancelled = [] { return false; }});
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.exitCode, 0);
}

// What a terminating signal does before the process ends: watched groups are
// killed, a run directory being prepared is removed with its files. It removes
// only the names a run makes: a directory holding anything else stays.
TEST_F(Spawn, EndingSignalsEndWatchedGroupsAndRemoveTheRunDirectory) {
  const std::string sleep = FindExecutable("sleep");
  ASSERT_FALSE(sleep.empty());
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setpgid(0, 0);
    execl(sleep.c_str(), "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  const std::string dir = root + "/kaviron-dosbox-run";
  Write("kaviron-dosbox-run/dosbox.conf", "[autoexec]\n");
  Write("kaviron-dosbox-run/dosbox.out");
  term::WatchGroup(pid);
  term::WatchRunDir(dir.c_str());
  term::EndStartedPrograms();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_FALSE(std::filesystem::exists(dir));
  // Both forgotten: a second ending does nothing.
  term::EndStartedPrograms();

  const std::string other = root + "/other-run";
  Write("other-run/dosbox.conf", "[autoexec]\n");
  Write("other-run/keep.txt", "not the run's");
  term::WatchRunDir(other.c_str());
  term::EndStartedPrograms();
  EXPECT_FALSE(std::filesystem::exists(other + "/dosbox.conf"));
  EXPECT_EQ(Read("other-run/keep.txt"), "not the run's");
}

// A program in a group that must end with this process: its end and its start
// failures come back as without the group; when the process that started it is
// killed (SIGKILL, no handler runs), what the program started in turn ends too.
TEST_F(Spawn, AGroupThatEndsWithItsStarterEndsWholeOnAKill) {
  const StartRequest grouped{.lifecycle = Lifecycle::kGroupEndsWithUs};
  StartRequest r = grouped;
  r.program = SPAWN_PROBE;
  r.argv = {"spawn_probe", "report", "out.txt", "7"};
  r.cwd = root + "/d";
  EXPECT_EQ(HostRun(r).exitCode, 7);
  r.argv = {"spawn_probe", "kill-self"};
  const SpawnResult killed = HostRun(r);
  EXPECT_EQ(killed.exitCode, 128 + SIGTERM);
  EXPECT_TRUE(killed.signalled);
  r.program = root + "/c/missing";
  EXPECT_EQ(HostRun(r).error, dos::kFileNotFound);

  const std::string sh = FindExecutable("sh");
  ASSERT_FALSE(sh.empty());
  const std::string pidFile = root + "/c/sleep.pid";
  const pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    StartRequest job = grouped;
    job.program = sh;
    job.argv = {"sh", "-c", "sleep 30 & echo $! > " + pidFile + ".new && mv " + pidFile +
                                ".new " + pidFile + "; wait"};
    job.cancelled = [] { return false; };
    HostRun(job);
    _exit(0);
  }
  pid_t sleeper = 0;
  for (int i = 0; i < 100 && sleeper == 0; ++i) {
    if (std::filesystem::exists(pidFile)) sleeper = std::stoi(Read("c/sleep.pid"));
    else usleep(50'000);
  }
  kill(starter, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(starter, &status, 0), starter);
  ASSERT_GT(sleeper, 0) << "the job did not start";
  for (int i = 0; i < 100 && Alive(sleeper); ++i) usleep(50'000);
  EXPECT_FALSE(Alive(sleeper)) << "the job's own child outlived its starter";
  if (Alive(sleeper)) kill(sleeper, SIGKILL);
}

// A program with the terminal never outlives its starter: a terminating signal to
// the starter hangs it up and waits for it to put the terminal back; a kill of the
// starter hangs it up all the same (parent-death signal).
TEST_F(Spawn, AProgramWithTheTerminalIsHungUpWhenItsStarterEnds) {
  const std::string sh = FindExecutable("sh");
  ASSERT_FALSE(sh.empty());
  for (const int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(sig);
    const std::string pidFile = root + "/c/program.pid", hungUp = root + "/c/hung-up";
    std::filesystem::remove(pidFile);
    std::filesystem::remove(hungUp);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
      term::InstallSignalHandlers();
      HostRun({.program = sh,
               .argv = {"sh", "-c",
                        "trap 'echo hup > " + hungUp + "; exit 0' HUP; echo $$ > " + pidFile +
                            ".new && mv " + pidFile + ".new " + pidFile +
                            "; while :; do sleep 0.1; done"},
               .lifecycle = Lifecycle::kHandedTerminal});
      _exit(0);
    }
    pid_t program = 0;
    for (int i = 0; i < 100 && program == 0; ++i) {
      if (std::filesystem::exists(pidFile)) {
        program = std::stoi(Read("c/program.pid"));
      } else {
        usleep(50'000);
      }
    }
    kill(starter, sig);
    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    ASSERT_GT(program, 0) << "the program did not start";
    if (sig == SIGTERM) {
      EXPECT_TRUE(std::filesystem::exists(hungUp)) << "not waited for";
    }
    for (int i = 0; i < 60 && Alive(program); ++i) usleep(50'000);
    EXPECT_FALSE(Alive(program)) << "it outlived its starter";
    EXPECT_EQ(Read("c/hung-up"), "hup\n");
    if (Alive(program)) kill(program, SIGKILL);
  }
}

// The life of a started program as the table at Lifecycle gives it: each
// lifecycle, ended each way. The program leaves a child in the
// background that ignores SIGTERM and SIGHUP; what the table ends is gone, what it
// leaves stays. While the starter lives, it collects the program.
TEST_F(Spawn, TheLifeOfAProgramFollowsItsRequest) {
  const std::string sh = FindExecutable("sh");
  ASSERT_FALSE(sh.empty());
  const std::string pidFile = root + "/c/pids";
  const std::string script = "(trap '' TERM HUP; exec sleep 300) & echo \"$$ $!\" > " + pidFile +
                             ".new && mv " + pidFile + ".new " + pidFile +
                             "; [ \"$0\" = exit ] && exit 3; exec sleep 300";
  enum Ending { kExit, kCancel, kEndingSignal, kKill };
  struct Kind {
    const char* what;
    Lifecycle lifecycle;
  };
  const Kind handOver{"handed the terminal", Lifecycle::kHandedTerminal},
      keeper{"group ends with us", Lifecycle::kGroupEndsWithUs}, group{"own group", Lifecycle::kOwnGroup},
      withParent{"ends with us", Lifecycle::kEndsWithUs}, plain{"plain", Lifecycle::kPlain};
  struct Case {
    Kind kind;
    Ending ending;
    bool programEnds, backgroundEnds;
  } cases[] = {
      {handOver, kExit, true, false},     {handOver, kEndingSignal, true, false},
      {handOver, kKill, true, false},     {keeper, kExit, true, true},
      {keeper, kCancel, true, true},      {keeper, kEndingSignal, true, true},
      {keeper, kKill, true, true},        {group, kExit, true, true},
      {group, kCancel, true, true},       {group, kEndingSignal, true, true},
      {group, kKill, false, false},       {withParent, kExit, true, false},
      {withParent, kCancel, true, false}, {withParent, kEndingSignal, true, false},
      {withParent, kKill, true, false},   {plain, kExit, true, false},
      {plain, kCancel, true, false},      {plain, kEndingSignal, false, false},
      {plain, kKill, false, false},
  };
  const char* endings[] = {"exit", "cancel", "SIGTERM of the starter", "SIGKILL of the starter"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.what) + " / " + endings[c.ending]);
    std::filesystem::remove(pidFile);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
      term::InstallSignalHandlers();
      StartRequest r{.program = sh,
                     .argv = {"sh", "-c", script, c.ending == kExit ? "exit" : "wait"},
                     .lifecycle = c.kind.lifecycle};
      if (c.ending == kCancel) r.cancelled = [&] { return std::filesystem::exists(pidFile); };
      const SpawnResult result = HostRun(r);
      _exit(result.stopped ? 100 : result.exitCode);
    }
    pid_t program = 0, background = 0;
    for (int i = 0; i < 200 && program == 0; ++i) {
      if (std::filesystem::exists(pidFile)) {
        std::istringstream(Read("c/pids")) >> program >> background;
      } else {
        usleep(20'000);
      }
    }
    ASSERT_GT(background, 0) << "the program did not start";
    if (c.ending == kEndingSignal) kill(starter, SIGTERM);
    if (c.ending == kKill) kill(starter, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    // Collected by the starter: the program's end, or stopped.
    if (c.ending == kExit || c.ending == kCancel) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.ending == kExit ? 3 : 100));
    }
    const auto settled = [](pid_t pid, bool ends) {
      for (int i = 0; i < (ends ? 150 : 10) && Alive(pid) == ends; ++i) usleep(20'000);
      return !Alive(pid);
    };
    EXPECT_EQ(settled(program, c.programEnds), c.programEnds) << "the program";
    EXPECT_EQ(settled(background, c.backgroundEnds), c.backgroundEnds) << "its background child";
    for (pid_t pid : {program, background})
      if (Alive(pid)) kill(pid, SIGKILL);
  }
}

}  // namespace
}  // namespace platform
