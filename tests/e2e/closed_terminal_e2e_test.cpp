// A closed terminal ends every program in it. Under make (as under `make demo`)
// the shell is not the session leader: when the terminal goes, only make hears of
// it, and make waits for its children. The programs see the hang-up on the
// terminal itself and end; then make ends too and nothing of the session stays.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/host_env.h"
#include "tests/e2e/workspace.h"
#include "tests/support/pty.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using e2e::Menu;

TEST(ClosedTerminal, EndsMakeTheShellAndWhatTheShellStarted) {
  const std::string make = platform::FindExecutable("make");
  if (make.empty()) GTEST_SKIP() << "make is not installed";
  struct Case {
    const char* name;
    std::function<void(e2e::Terminal&)> before;  // from the shell's menu bar
    int processes;                               // running in the session before the close
  } cases[] = {
      {"at the menu bar", [](e2e::Terminal&) {}, 2},
      {"with kvguide open",
       [](e2e::Terminal& t) {
         Menu(t, 7, 1);  // Help / Keyword
         ASSERT_TRUE(t.WaitForText("[Function]")) << t.ScreenText();
         t.Settle();
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TempDir tree("kaviron-hangup");
    ASSERT_TRUE(e2e::MakeWorkspace(tree.root));
    const fs::path kav = fs::path(tree.root) / "C" / "KAV";
    fs::copy_file(fs::path(e2e::Bin("kvguide")).parent_path() / ".." / "share" / "kaviron" /
                      "KAVIRON.HLP",
                  kav / "KAVIRON.HLP");
    std::ofstream(kav / "Makefile") << "run:\n\t" << fs::absolute(e2e::Bin("kaviron")).string()
                                    << "\n";

    e2e::Terminal t;
    e2e::Options o;
    o.program = make;
    o.args = {"-s"};
    o.cwd = kav.string();
    o.env = {{"KAVIRON_DRIVES", "C=" + (fs::path(tree.root) / "C").string()},
             {"KAVIRON_MOUSE", "on"}};
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files")) << t.ScreenText();
    t.Settle();
    c.before(t);
    const pid_t session = t.Pid();  // make leads the session of the terminal
    EXPECT_EQ(test_support::RunningProcessesOfSession(session).size(),
              static_cast<size_t>(c.processes));

    t.CloseTerminal();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!test_support::RunningProcessesOfSession(session).empty() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(50ms);
    const auto left = test_support::RunningProcessesOfSession(session);
    EXPECT_TRUE(left.empty()) << left.size() << " processes stay, the first " << left.front();
    EXPECT_TRUE(t.WaitExit(1000));
    for (const pid_t pid : left) kill(pid, SIGKILL);  // nothing stays after a failure
  }
}

}  // namespace
