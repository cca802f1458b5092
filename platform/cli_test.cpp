#include "platform/cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Answer {
  platform::OptionsResult result;
  std::string out, err;
};

Answer Read(std::vector<const char*> args) {
  args.insert(args.begin(), "kvpad");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Answer run;
  run.result = platform::ReadStandardOptions(
      static_cast<int>(args.size()), args.data(),
      {.name = "kvpad", .summary = "the editor", .usage = "[--] FILE", .arguments = "FILE to edit"});
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

TEST(StandardOptions, HelpAndVersionAnswerOnStandardOutput) {
  Answer help = Read({"--help"});
  EXPECT_EQ(help.result.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: kvpad [--] FILE\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("the editor"), std::string::npos);
  EXPECT_NE(help.out.find("KAVIRON_DRIVES"), std::string::npos);
  EXPECT_EQ(help.err, "");

  Answer version = Read({"--version"});
  EXPECT_EQ(version.result.exitStatus, 0);
  EXPECT_EQ(version.out, "kvpad (KAVIRON) " + std::string(platform::Version()) + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(StandardOptions, UnknownOptionRefusedWithStatusTwo) {
  for (const char* option : {"--bogus", "--help=all", "---"}) {
    Answer run = Read({"FILE.DAT", option});
    EXPECT_EQ(run.result.exitStatus, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err, "kvpad: unknown option '" + std::string(option) + "' (try --help)\n");
  }
}

TEST(StandardOptions, ProgramArgumentsPassThrough) {
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> expected;
  } cases[] = {
      {{}, {}},
      {{"TOWN.DAT"}, {"TOWN.DAT"}},
      {{"-x"}, {"-x"}},  // one dash is a name
      {{"--", "--help"}, {"--help"}},
      {{"--", "-NAME.DAT"}, {"-NAME.DAT"}},
      {{"A", "--", "B", "--"}, {"A", "B", "--"}},
  };
  for (const Case& c : cases) {
    Answer run = Read(c.args);
    EXPECT_EQ(run.result.exitStatus, -1);
    EXPECT_EQ(run.result.args, c.expected);
    EXPECT_EQ(run.out + run.err, "");
  }
}

}  // namespace
