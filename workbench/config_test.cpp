/*
 * Tests KAVIRON.CFG handling on temporary drives. It covers how item lines are split, the
 * first-run defaults in a subdirectory and in a drive root, and reading an existing file item by
 * item. It also covers files that cannot be created or read, which are reported in a message that
 * does not stay on screen, how much of a file is read, and saves that keep the old file when they
 * fail. The fixture changes the working directory before building fresh state with a recording
 * backend, so StartDir comes from the new directory and shown text can be checked.
 */
#include "workbench/config.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "workbench/startup.h"

namespace shell {
namespace {

using test_support::Text;

TEST(ReadConfigItems, FollowsTheLineInputRules) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"one item a line", {"C:\\FS4\\", "C:\\KV\\", "D:\\LIB\\"}, {"C:\\FS4\\", "C:\\KV\\", "D:\\LIB\\"}},
      {"a comma splits the line", {"C:\\A,B\\", "C:\\KV\\", "X"}, {"C:\\A", "B\\", "C:\\KV\\"}},
      {"leading blanks skipped, trailing kept", {"   C:\\FS4\\ ", "\t x"}, {"C:\\FS4\\ ", "\t x"}},
      {"blanks after a comma skipped", {"A,  B"}, {"A", "B"}},
      {"quotes run to the next quote", {"\"C:\\A,B\\\" rest,next", "Z"}, {"C:\\A,B\\", "next", "Z"}},
      {"an unclosed quote runs to the line end", {"\"C:\\A,B"}, {"C:\\A,B"}},
      {"empty lines are empty items", {"", "B"}, {"", "B"}},
      {"fewer than three", {"ONLY"}, {"ONLY"}},
      {"more than three", {"1,2,3,4", "5"}, {"1", "2", "3"}},
  };
  // At most three items are taken: in "a comma splits the line", the first two lines already give
  // three items, so "X" is never read.
  for (const auto& c : cases) EXPECT_EQ(ReadConfigItems(c.lines, 3), c.items) << c.name;
}

class ConfigTest : public ::testing::Test {
 protected:
  // Drive root with KAVIRON as the working directory, as "C:\KAVIRON".
  void StartIn(const std::string& sub) {
    if (!sub.empty()) {
      std::filesystem::create_directory(drive.Path(sub));
      std::filesystem::current_path(drive.Path(sub));
    }
    // The directory change comes first, so the state and StartDir see "C:\KAVIRON\" rather than
    // the drive root.
    test_support::FreshState<test_support::RecordingBackend>();
    s.StartDir = CurrentStartDir();
  }
  std::string Read(const std::string& name) { return drive.Read(name); }
  test_support::TempDrives drive;
  ShellState s;
};

TEST_F(ConfigTest, FirstRunWritesTheDefaults) {
  StartIn("KAVIRON");
  EXPECT_EQ(s.StartDir, "C:\\KAVIRON\\");
  LoadConfig(s);
  EXPECT_EQ(Read("KAVIRON/KAVIRON.CFG"), test_support::ConfigText("C:\\FS4\\", "C:\\KAVIRON\\", "C:\\KAVIRON\\"));
  EXPECT_EQ(s.FsPath, "C:\\FS4\\");
  EXPECT_EQ(s.KelPath, "C:\\KAVIRON\\");
  EXPECT_EQ(s.LibPath, "C:\\KAVIRON\\");
}

// In the root of drive D, StartDir is "D:\", so KelPath and LibPath take it, while FsPath keeps
// its fixed default on C.
TEST(ConfigRoot, FirstRunInTheRootOfDriveD) {
  test_support::TempDrives drive({.drives = {{'D', ""}}, .cwd = ""});
  test_support::FreshState<test_support::RecordingBackend>();
  ShellState s;
  s.StartDir = CurrentStartDir();
  LoadConfig(s);
  EXPECT_EQ(s.KelPath, "D:\\");
  EXPECT_EQ(s.LibPath, "D:\\");
  EXPECT_EQ(drive.Read("KAVIRON.CFG"), test_support::ConfigText("C:\\FS4\\", "D:\\", "D:\\"));
}

TEST_F(ConfigTest, ExistingFileIsReadItemByItem) {
  drive.Write("kaviron.cfg", test_support::ConfigText("C:\\A,B\\", "E:\\KEL\\", "F:\\LIB\\"));
  StartIn("");
  LoadConfig(s);
  EXPECT_EQ(s.FsPath, "C:\\A");
  EXPECT_EQ(s.KelPath, "B\\");
  EXPECT_EQ(s.LibPath, "E:\\KEL\\");
}

TEST_F(ConfigTest, MissingItemsKeepTheDefaultsAndTheFileStays) {
  drive.Write("KAVIRON.CFG", "X:\\SIM\\\r\n");
  StartIn("");
  LoadConfig(s);
  EXPECT_EQ(s.FsPath, "X:\\SIM\\");
  // Items missing from the file keep the StartDir default "C:\", and the file is not rewritten.
  EXPECT_EQ(s.KelPath, "C:\\");
  EXPECT_EQ(s.LibPath, "C:\\");
  EXPECT_EQ(Read("KAVIRON.CFG"), "X:\\SIM\\\r\n");

  drive.Write("KAVIRON.CFG", "");
  LoadConfig(s);
  // LoadConfig resets the defaults before reading, so an empty file brings FsPath back to
  // "C:\FS4\" over the value left by the previous load.
  EXPECT_EQ(s.FsPath, "C:\\FS4\\");
}

TEST_F(ConfigTest, ConfigThatCannotBeCreatedIsReportedAndDefaultsStay) {
  StartIn("GONE");
  s.StartDir = "C:\\GONE\\";
  std::filesystem::current_path(drive.root);
  // With the directory gone, the default file cannot be written; KelPath keeps the StartDir set
  // above.
  std::filesystem::remove(drive.Path("GONE"));  // the working directory vanished
  auto& h = static_cast<test_support::RecordingBackend&>(platform::Host());
  // SaveScreen takes the picture that LoadConfig's RestoreScreen puts back after the message,
  // which is why row 20 ends blank.
  SaveScreen(s);
  LoadConfig(s);
  EXPECT_EQ(s.FsPath, "C:\\FS4\\");
  EXPECT_EQ(s.KelPath, "C:\\GONE\\");
  // Column 27 matches (80 - 25) / 2 for this 25-character message; for the 23-character read
  // message below it is 28.
  EXPECT_TRUE(test_support::EverShown(h, 20, 27, "Cannot create KAVIRON.CFG"));
  EXPECT_EQ(Text(20), std::string(80, ' '));  // the box does not stay
}

TEST_F(ConfigTest, UnreadableConfigIsKeptNotOverwritten) {
  // A directory named KAVIRON.CFG cannot be opened as a file, but its entry exists, so LoadConfig
  // reports it instead of writing defaults over it.
  std::filesystem::create_directory(drive.Path("KAVIRON.CFG"));
  StartIn("");
  auto& h = static_cast<test_support::RecordingBackend&>(platform::Host());
  SaveScreen(s);
  LoadConfig(s);
  EXPECT_EQ(s.FsPath, "C:\\FS4\\");
  EXPECT_TRUE(std::filesystem::is_directory(drive.Path("KAVIRON.CFG")));
  EXPECT_TRUE(test_support::EverShown(h, 20, 28, "Cannot read KAVIRON.CFG"));
  EXPECT_EQ(Text(20), std::string(80, ' '));
}

// Only the lines that hold the three items are read; a line far longer than a
// configuration's makes the file unreadable rather than give a path cut short.
TEST_F(ConfigTest, OnlyWhatTheItemsNeedIsRead) {
  StartIn("");
  auto& h = static_cast<test_support::RecordingBackend&>(platform::Host());
  struct Case {
    const char* what;
    std::string file;
    std::string fs, kel;
    bool unreadable;
  } cases[] = {
      // Read, the long line after the items would make the file unreadable.
      {"what follows the items is not read",
       test_support::ConfigText("D:\\SIM\\", "D:\\KEL\\", "D:\\LIB\\") + std::string(100000, 'z'),
       "D:\\SIM\\", "D:\\KEL\\", false},
      {"a line too long for the file",
       "D:\\SIM\\\r\n" + std::string(4000, ' ') + ",D:\\" + std::string(200, 'K') + "\r\nD:\\LIB\\\r\n",
       "C:\\FS4\\", "C:\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.Write("KAVIRON.CFG", c.file);
    // Cleared for each case, so the message check covers only this load.
    h.shown.clear();
    LoadConfig(s);
    EXPECT_EQ(s.FsPath, c.fs);
    EXPECT_EQ(s.KelPath, c.kel);
    EXPECT_EQ(test_support::EverShown(h, 20, 28, "Cannot read KAVIRON.CFG"), c.unreadable);
    EXPECT_EQ(Read("KAVIRON.CFG"), c.file);
  }
}

TEST_F(ConfigTest, SaveConfigWritesThreeLines) {
  StartIn("");
  s.FsPath = "C:\\FS4\\";
  s.KelPath = "C:\\KV\\";
  s.LibPath = "D:\\LIB\\";
  EXPECT_EQ(SaveConfig(s), 0);
  EXPECT_EQ(Read("KAVIRON.CFG"), test_support::ConfigText("C:\\FS4\\", "C:\\KV\\", "D:\\LIB\\"));
}

// A save that fails part way (a full disk) keeps the old file whole.
TEST_F(ConfigTest, FailedSaveKeepsTheOldFile) {
  const std::string old = test_support::ConfigText("C:\\FS4\\", "C:\\KV\\", "D:\\LIB\\");
  drive.Write("KAVIRON.CFG", old);
  StartIn("");
  s.FsPath = "C:\\SIMULATOR\\";
  {
    // The limit holds only inside this block; the new first line alone is longer than 10 bytes, so
    // the save fails.
    test_support::FileSizeLimit small(10);
    EXPECT_NE(SaveConfig(s), 0);
  }
  EXPECT_EQ(Read("KAVIRON.CFG"), old);
  // The drive root holds only KAVIRON.CFG afterwards, so no other file is left behind by the
  // failed save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.root), {}), 1);
}

}  // namespace
}  // namespace shell
