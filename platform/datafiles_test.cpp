/*
 * Tests that the data directory comes from KAVIRON_DATA or, when it is unset, sits beside the
 * executable, and that OpenInstalledFile finds a copy by its upper-case DOS name and yields a
 * handle the DOS text reader can consume.
 */
#include "platform/datafiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dosfs.h"
#include "tests/support/platform_support.h"

namespace platform {
namespace {

class InstalledData : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setenv("KAVIRON_DATA", dir.c_str(), 1);
  }
  const test_support::TempDir tree{"kvdata"};
  const std::string dir = tree.root;
};

TEST_F(InstalledData, ReadsTheCopyByItsDosNameAsATextFile) {
  // CRLF and bare LF both end a line, and the expected lines show the reader stopping at the 0x1A
  // byte, so "after" is never returned.
  std::ofstream(dir + "/kaviron.hlp", std::ios::binary) << "!COLOR\r\ntext\n#\r\n\x1A" "after";
  int handle = 0;
  ASSERT_EQ(OpenInstalledFile("KAVIRON.HLP", handle), 0);
  dos::TextLineReader reader;
  reader.Adopt(handle);
  std::vector<std::string> lines;
  std::string line;
  bool cut = false;
  while (reader.Next(80, line, cut)) lines.push_back(line);
  EXPECT_EQ(reader.Error(), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"!COLOR", "text", "#"}));
  EXPECT_EQ(InstalledDataDir(), dir);
}

TEST_F(InstalledData, OnlyAPlainFileOfTheDirectoryItself) {
  std::filesystem::create_directory(dir + "/SUB");
  std::ofstream(dir + "/SUB/KAVIRON.HLP") << "x";
  // Names with either separator, "..", a directory and the empty name all fail, and none of them
  // sets the handle.
  for (const char* name : {"MISSING.HLP", "SUB\\KAVIRON.HLP", "SUB/KAVIRON.HLP", "..", "SUB", ""}) {
    int handle = 0;
    EXPECT_NE(OpenInstalledFile(name, handle), 0) << name;
    EXPECT_EQ(handle, 0) << name;
  }
}

TEST(InstalledDataDefault, IsBesideTheExecutable) {
  const test_support::SavedEnvironment saved;
  unsetenv("KAVIRON_DATA");
  const std::string d = InstalledDataDir();
  // The fallback is the executable's directory plus this 17-character suffix.
  EXPECT_EQ(d.substr(d.size() - 17), "/../share/kaviron") << d;
}

}  // namespace
}  // namespace platform
