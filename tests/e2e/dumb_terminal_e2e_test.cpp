// A terminal that can only print lines (TERM=dumb) gets a message and status 1 from
// every program, and no escape sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/environment.h"

namespace {

TEST(DumbTerminalE2E, EveryProgramSaysWhyAndEndsWithStatusOne) {
  const test_support::TempDir dir{"kaviron-dumb"};
  const std::vector<std::vector<std::string>> programs = {
      {"kaviron"}, {"kvpad", "NEW.TXT"}, {"kvmem"}, {"kvguide"}, {"kvmap", "MAP.DAT"}};
  for (const auto& program : programs) {
    SCOPED_TRACE(program[0]);
    e2e::Terminal t;
    e2e::Options o;
    o.program = e2e::Bin(program[0]);
    o.args.assign(program.begin() + 1, program.end());
    o.cwd = dir.root;
    o.env = {{"TERM", "dumb"}, {"KAVIRON_DRIVES", "C=" + dir.root}};
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 1);
    EXPECT_TRUE(t.Contains("This terminal (TERM=dumb) cannot show the full screen")) << t.ScreenText();
    EXPECT_EQ(t.RawOutput().find('\x1b'), std::string::npos);
  }
}

}  // namespace
