// Starting real host programs: exit codes, working directory, failures.
#include "platform/spawn_host.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "tests/support/platform_support.h"
#include "platform/dosfs.h"

namespace platform {
namespace {

using Spawn = test_support::TwoDriveTest;

TEST_F(Spawn, RunsInTheGivenDirectoryAndReportsTheExitCode) {
  std::filesystem::create_directory(root + "/d/Work");
  // Ctrl-C ignored here must not stay ignored in the child.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  SpawnResult r = HostSpawn(SPAWN_PROBE, {"spawn_probe", "report", "out.txt", "7"}, root + "/d/Work");
  sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(Read("d/Work/out.txt"), root + "/d/Work\nSIGINT ignored: no\n");
  EXPECT_EQ(Cwd(), root + "/c");  // our own directory is untouched

  r = HostSpawn(SPAWN_PROBE, {"spawn_probe", "kill-self"}, "");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
}

TEST_F(Spawn, FailuresComeBackAsDosErrors) {
  std::string text = Write("c/notes.txt", "just text\n");
  EXPECT_EQ(HostSpawn(root + "/c/missing", {"missing"}, "").error, dos::kFileNotFound);
  EXPECT_EQ(HostSpawn(text, {"notes"}, "").error, dos::kAccessDenied);  // not executable
  chmod(text.c_str(), 0755);
  EXPECT_EQ(HostSpawn(text, {"notes"}, "").error, dos::kInvalidFormat);  // no format the host can run
  EXPECT_EQ(HostExec(root + "/c/missing", {"missing"}, root + "/d").error, dos::kFileNotFound);
  EXPECT_EQ(Cwd(), root + "/c");
}

TEST_F(Spawn, ExecReplacesTheProcess) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    HostExec(SPAWN_PROBE, {"spawn_probe", "cwd-is", root + "/d"}, root + "/d");
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

}  // namespace
}  // namespace platform
