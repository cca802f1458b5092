/*
 * Checks ReadStandardOptions by capturing standard output and standard error around each call. The
 * cases are help and version, the refusal of unknown options, arguments passing through "--", own
 * options with and without values, a program that takes no arguments, and the layout of the help
 * lists. Read runs one fixed description of kvpad; the other tests build their own ProgramInfo.
 */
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
  // ReadStandardOptions starts reading at index 1, so a program name goes first.
  args.insert(args.begin(), "kvpad");
  // Both streams are captured before the call and read back after it, so each run's text stays
  // separate.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Answer run;
  run.result = platform::ReadStandardOptions(
      static_cast<int>(args.size()), args.data(),
      {.name = "kvpad", .summary = "the editor", .usage = "[--] FILE", .arguments = "FILE to edit",
       .environment = {"KAVIRON_DRIVES"}});
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

TEST(StandardOptions, HelpAndVersionAnswerOnStandardOutput) {
  Answer help = Read({"--help"});
  EXPECT_EQ(help.result.exitStatus, 0);
  // rfind with position 0 succeeds only when the usage line is the very start of the output.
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
  // "--help=all" and "---" both start with "--" but match no option exactly, so both count as
  // unknown.
  for (const char* option : {"--bogus", "--help=all", "---"}) {
    // A program argument before the option does not save it from refusal.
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
    // -1 means the program goes on, with no output on either stream.
    EXPECT_EQ(run.result.exitStatus, -1);
    EXPECT_EQ(run.result.args, c.expected);
    EXPECT_EQ(run.out + run.err, "");
  }
}

TEST(StandardOptions, OwnOptionsWithAndWithoutValues) {
  // --svg takes a value and --list takes none.
  const platform::ProgramInfo info{.name = "kvmap", .summary = "the map", .usage = "FILE",
                                   .options = {{"--svg", true}, {"--list"}}};
  auto read = [&info](std::vector<const char*> args) {
    args.insert(args.begin(), "kvmap");
    testing::internal::CaptureStderr();
    platform::OptionsResult r = platform::ReadStandardOptions(static_cast<int>(args.size()),
                                                              args.data(), info);
    return std::make_pair(r, testing::internal::GetCapturedStderr());
  };
  using Options = std::vector<std::pair<std::string, std::string>>;
  // --svg takes "--list" as its value, so --list is not read as an option here.
  auto [svg, svgErr] = read({"--svg", "--list", "A.DAT"});  // a value may look like an option
  EXPECT_EQ(svg.exitStatus, -1);
  EXPECT_EQ(svg.options, (Options{{"--svg", "--list"}}));
  EXPECT_EQ(svg.args, std::vector<std::string>{"A.DAT"});

  // The "--svg" after "--" is an argument, and --list has an empty value.
  auto [list, listErr] = read({"A.DAT", "--list", "--", "--svg"});
  EXPECT_EQ(list.options, (Options{{"--list", ""}}));
  EXPECT_EQ(list.args, (std::vector<std::string>{"A.DAT", "--svg"}));

  // --svg is last, with no value after it, so the run ends with status 2.
  auto [missing, missingErr] = read({"A.DAT", "--svg"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missingErr, "kvmap: option '--svg' needs a value (try --help)\n");
}

TEST(StandardOptions, ProgramWithoutArgumentsRefusesThem) {
  const platform::ProgramInfo info{.name = "kvmem", .summary = "the memory manager", .usage = "",
                                   .takesArguments = false};
  struct Case {
    std::vector<const char*> args;
    int status;
    std::string err;
  } cases[] = {
      {{}, -1, ""},
      {{"CONFIG.AD1"}, 2, "kvmem: it takes no arguments, not 'CONFIG.AD1' (try --help)\n"},
      {{"--", "-x"}, 2, "kvmem: it takes no arguments, not '-x' (try --help)\n"},
      {{"--"}, -1, ""},
      {{"A", "--help"}, 0, ""},  // help answers first
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = c.args;
    argv.insert(argv.begin(), "kvmem");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const platform::OptionsResult r =
        platform::ReadStandardOptions(static_cast<int>(argv.size()), argv.data(), info);
    // The help text is read and dropped so it does not reach the test's output.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.exitStatus, c.status) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

// --help lists the program's own options with their texts and exactly the variables
// it names, the mouse line saying what needs the mouse.
TEST(StandardOptions, HelpListsOptionsVariablesAndExitStatus) {
  // The value name and the two-line help check the padding to column 24 and the continuation
  // indent.
  const platform::ProgramInfo info{
      .name = "kvmap", .summary = "the map", .usage = "[--svg OUT.svg] FILE",
      .options = {{.name = "--svg", .takesValue = true, .value = "OUT.svg", .help = "an SVG\nfile"},
                  {.name = "--list", .help = "a list"}},
      .environment = {"KAVIRON_MOUSE", "NO_COLOR"},
      .withoutMouse = "the map beeps",
      .exitStatus = "0 or 1"};
  const char* argv[] = {"kvmap", "--help"};
  testing::internal::CaptureStdout();
  platform::ReadStandardOptions(2, argv, info);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Options:\n"
                     "  --svg OUT.svg         an SVG\n"
                     "                        file\n"
                     "  --list                a list\n\n"),
            std::string::npos)
      << out;
  // KAVIRON_MOUSE is shown as "=off", and its text is built from withoutMouse.
  EXPECT_NE(out.find("Environment:\n"
                     "  KAVIRON_MOUSE=off     no mouse driver: the map beeps\n"
                     "  NO_COLOR              "),
            std::string::npos)
      << out;
  // KAVIRON_DRIVES is in the table but not in this program's list, so it must not appear.
  EXPECT_EQ(out.find("KAVIRON_DRIVES"), std::string::npos) << out;
  EXPECT_NE(out.find("\nExit status: 0 or 1\n"), std::string::npos) << out;
}

}  // namespace
