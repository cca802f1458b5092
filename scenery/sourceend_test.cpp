// Where new lines go in a source file as the shell, kvpad and the original left
// it, and that the file is whole between any two writes.
#include "scenery/sourceend.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "scenery/commandfiles.h"
#include "standins/kel_standin.h"
#include "tests/support/test_support.h"

namespace scenery {
namespace {

using Files = test_support::ToolkitDriveTest;

std::string L(const std::string& text) { return CommandLine(text) + "\r\n"; }

TEST_F(Files, NewLinesGoBeforeTheClosingLinesAndEndMarks) {
  const std::string vor = L("vor");
  struct Case {
    const char* name;
    std::string before, after;
    int64_t line;
  } cases[] = {
      {"no closing lines", L("report"), L("report") + vor, 2},
      {"an empty file", "", vor, 1},
      {"a last line without its end", "report", "report\r\n" + vor, 2},
      {"the shell's save and end", L("report") + L("save") + L("end"),
       L("report") + vor + L("save") + L("end"), 2},
      {"SAVE and End typed in kvpad, LF ends", "report\nSAVE\nEnd\n", "report\n" + vor + "SAVE\nEnd\n", 2},
      {"end without its line end", "report\r\nend", "report\r\n" + vor + "end", 2},
      {"blank lines around them", L("report") + "\r\nsave\r\n\r\n  end  \r\n\r\n",
       L("report") + "\r\n" + vor + "save\r\n\r\n  end  \r\n\r\n", 3},
      {"the original's save, end, save, end", L("r") + L("save") + L("end") + L("save") + L("end"),
       L("r") + vor + L("save") + L("end") + L("save") + L("end"), 2},
      {"an end with a value", L("report") + L("END, now"), L("report") + vor + L("END, now"), 2},
      {"a save alone closes nothing", L("report") + L("save"), L("report") + L("save") + vor, 3},
      {"end marks", L("report") + "\x1a", L("report") + vor + "\x1a", 2},
      {"end marks after a line without its end", "report\x1a\x1a", "report\r\n" + vor + "\x1a\x1a", 2},
      {"closing lines, then an end mark", L("report") + L("end") + "\x1a",
       L("report") + vor + L("end") + "\x1a", 2},
      {"a long line that begins with end is another line",
       L("report") + "end" + std::string(100, ' ') + "x\r\n",
       L("report") + "end" + std::string(100, ' ') + "x\r\n" + vor, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("SRC.DAT", c.before);
    const Placed p = PlaceLines("SRC.DAT", {CommandLine("vor")});
    EXPECT_EQ(p.status, Placed::kWritten);
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(Read("SRC.DAT"), c.after);
  }
}

TEST_F(Files, NothingGoesAfterAnEndThatOtherLinesFollow) {
  const std::string before = L("report") + L("end") + "\r\n" + L("north, 1") + L("vor");
  Write("SRC.DAT", before);
  const SourceEnd e = ReadSourceEnd("SRC.DAT");
  EXPECT_EQ(e.endLine, 2);
  EXPECT_EQ(e.afterEndLine, 4);
  EXPECT_EQ(e.lines, 5);
  const Placed p = PlaceLines("SRC.DAT", {CommandLine("ndb")});
  EXPECT_EQ(p.status, Placed::kAfterEnd);
  EXPECT_EQ(p.endLine, 2);
  EXPECT_EQ(p.afterEndLine, 4);
  EXPECT_EQ(Read("SRC.DAT"), before);
}

// What the compiler makes of the file: its report (the stand-in's).
std::string Compiled() {
  standins::RunKel({"SRC.DAT"});
  return test_support::ReadHostFile(std::filesystem::current_path() / "SRC.RPT");
}

// The process ends (as by a kill) between the two writes of a line placed before
// the closing lines: the file compiles as before, the blanks at its end unread.
TEST_F(Files, AKillBetweenTheWritesLeavesAFileThatCompilesAsBefore) {
  const std::string before = L("report") + L("vor") + L("end");
  Write("SRC.DAT", before);
  ASSERT_TRUE(Compiled().ends_with("\r\n0 errors, 0 warnings\r\n"));

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::dos::SetBetweenWritesHook([] { _exit(0); });
    PlaceLines("SRC.DAT", {CommandLine("ndb")});
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not ended between the writes";
  EXPECT_EQ(Read("SRC.DAT"), before + std::string(72, ' '));
  const std::string report = Compiled();
  EXPECT_TRUE(report.ends_with("\r\n0 errors, 0 warnings\r\n")) << report;
  EXPECT_NE(report.find("    2  vor\r\n"), std::string::npos);
  EXPECT_EQ(report.find("ndb"), std::string::npos);
  // The next line goes where the compiler reads it.
  ASSERT_EQ(PlaceLines("SRC.DAT", {CommandLine("ndb")}).status, Placed::kWritten);
  EXPECT_NE(Compiled().find("    3  ndb\r\n"), std::string::npos);
}

}  // namespace
}  // namespace scenery
