// Starting real host programs: exit codes, working directory, failures.
#include "platform/spawn_host.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/dos_test_util.h"
#include "platform/dosfs.h"

namespace platform {
namespace {

using Spawn = dos::testing::TempDrives;

TEST_F(Spawn, RunsInTheGivenDirectoryAndReportsTheExitCode) {
  std::filesystem::create_directory(root + "/d/Work");
  // Ctrl-C ignored here must not stay ignored in the child.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  SpawnResult r = HostSpawn(
      "/bin/sh",
      {"sh", "-c", "pwd > out.txt; grep SigIgn /proc/self/status >> out.txt; exit 7"},
      root + "/d/Work");
  sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 7);
  std::string out = Slurp("d/Work/out.txt");
  EXPECT_EQ(out.substr(0, out.find('\n')), root + "/d/Work");
  unsigned long long ignored = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find("SigIgn:") + 7, "%llx", &ignored), 1);
  EXPECT_EQ(ignored & (1ULL << (SIGINT - 1)), 0u);
  EXPECT_EQ(Cwd(), root + "/c");  // our own directory is untouched

  r = HostSpawn("/bin/sh", {"sh", "-c", "kill -TERM $$"}, "");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
}

TEST_F(Spawn, FailuresComeBackAsDosErrors) {
  std::string text = Put("c/notes.txt", "just text\n");
  EXPECT_EQ(HostSpawn(root + "/c/missing", {"missing"}, "").error, dos::kFileNotFound);
  EXPECT_EQ(HostSpawn(text, {"notes"}, "").error, dos::kAccessDenied);  // not executable
  chmod(text.c_str(), 0755);
  EXPECT_EQ(HostSpawn(text, {"notes"}, "").error, 11);  // no format the host can run
  EXPECT_EQ(HostExec(root + "/c/missing", {"missing"}, root + "/d").error, dos::kFileNotFound);
  EXPECT_EQ(Cwd(), root + "/c");
}

TEST_F(Spawn, ExecReplacesTheProcess) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    HostExec("/bin/sh", {"sh", "-c", "[ \"$(pwd)\" = \"$1\" ] && exit 9; exit 1", "sh", root + "/d"},
             root + "/d");
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

}  // namespace
}  // namespace platform
