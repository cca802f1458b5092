// --help, --version and unknown options answer at once, on a real terminal,
// without switching it to the full screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

// Each program listed here is run three times, once per option.
const char* const kPrograms[] = {"kaviron", "kvpad", "kvmem", "kvguide", "kvmap"};

// The defaults, not exited and code -1, stay as they are when the terminal cannot start the
// program.
struct Answer {
  bool exited = false;
  int code = -1;
  std::string output;
  bool altScreen = false;
};

Answer RunWith(const std::string& program, const std::string& option) {
  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin(program);
  o.args = {option};
  Answer a;
  if (!t.Start(o)) return a;
  a.exited = t.WaitExit();
  a.code = t.ExitCode();
  a.output = t.RawOutput();
  // Checked in addition to the raw output, in case the terminal reports a switch to the alternate
  // screen without an escape byte showing in the text.
  a.altScreen = t.AltScreen();
  return a;
}

TEST(CommandLineE2E, HelpVersionAndUnknownOption) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    Answer help = RunWith(program, "--help");
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.code, 0);
    // The help text must name the program in its usage line and mention KAVIRON_DRIVES.
    EXPECT_NE(help.output.find("Usage: " + std::string(program)), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("KAVIRON_DRIVES"), std::string::npos);
    // No escape byte at all may appear, so the help is plain text even on a real terminal.
    EXPECT_EQ(help.output.find('\x1b'), std::string::npos) << "terminal was switched";
    EXPECT_FALSE(help.altScreen);

    Answer version = RunWith(program, "--version");
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.code, 0);
    // rfind at position 0 checks that the output starts with the program name followed by "
    // (KAVIRON) ".
    EXPECT_EQ(version.output.rfind(std::string(program) + " (KAVIRON) ", 0), 0u) << version.output;
    EXPECT_EQ(version.output.find('\x1b'), std::string::npos);

    Answer unknown = RunWith(program, "--colour");
    ASSERT_TRUE(unknown.exited);
    // Exit code 2 marks a usage error, unlike the 0 returned for --help and --version.
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.output.find("unknown option '--colour'"), std::string::npos) << unknown.output;
    EXPECT_EQ(unknown.output.find('\x1b'), std::string::npos);
  }
}

}  // namespace
