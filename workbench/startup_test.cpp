/*
 * Checks the start-up code against a recording backend that supplies a mouse or not, tones, a
 * clock and temporary drives. Each test gets fresh backend state and a ShellState whose global
 * tables are already built. The cases cover the name table and buffer size, the title picture and
 * its attributes, and the timed no-mouse warning. They also cover which load states cause the
 * configuration to be reread, and a whole-screen save and restore.
 */
#include "workbench/startup.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "toolkit/screen.h"

namespace shell {
namespace {

using test_support::Attr;
using test_support::Text;

class StartupTest : public ::testing::Test {
 protected:
  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  ShellState s;
  void SetUp() override { CreateGlobalTables(s); }
};

TEST_F(StartupTest, GlobalTables) {
  EXPECT_EQ(s.ObjectKindNames[1], "polys   ");
  EXPECT_EQ(s.ObjectKindNames[6], "mountain");
  EXPECT_EQ(s.ObjectKindNames[8], "building");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.ObjectKindNames[i].size(), 8u);
  // 2000 cells is the 80-column screen of 25 rows.
  EXPECT_EQ(s.ScreenSaveBuffer.size(), 2000u);
}

TEST_F(StartupTest, TitlePictureWithBackgroundAndBanner) {
  h.mouseAvailable = true;
  RestartPoint(s);
  EXPECT_FALSE(platform::Video().blinkMode);
  // Columns 5 to 11 hold the title on odd rows 3 to 23 and character 206 elsewhere; columns 12 to
  // 80 are background on every row.
  for (int row = 1; row <= 24; ++row) {
    const bool title = row % 2 == 1 && row >= 3 && row <= 23;
    EXPECT_EQ(Text(row, 5, 11), title ? "KAVIRON" : std::string(7, '\xCE')) << row;
    EXPECT_EQ(Text(row, 12, 80), std::string(69, '\xCE')) << row;
    EXPECT_EQ(Attr(row, 5), 0x97) << row;
  }
  EXPECT_EQ(Text(25), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 1), 0x01);
  EXPECT_EQ(Attr(25, 80), 0x01);
  EXPECT_TRUE(h.tones.empty());
  EXPECT_EQ(s.MouseButtonCount, 2);
  EXPECT_EQ(s.LoadState, shell::Loaded::kNothing);
  EXPECT_EQ(s.KelPath, "C:\\");
}

TEST_F(StartupTest, NoMouseWarningForFourSecondsThenTheTitleAgain) {
  const auto start = h.now;
  RestartPoint(s);
  ASSERT_FALSE(h.tones.empty());
  EXPECT_EQ(h.tones.front().frequency, 1600);
  // The warning text is checked through the backend's record because the screen is restored before
  // RestartPoint returns.
  EXPECT_TRUE(test_support::EverShown(h, 10, 23, "KAVIRON currently requires a MOUSE"));
  EXPECT_TRUE(test_support::EverShown(h, 11, 30, "for many operations."));
  EXPECT_GE(h.now - start, 3900000);
  EXPECT_EQ(Text(10, 5, 11), std::string(7, '\xCE'));  // restored afterwards
  EXPECT_EQ(Text(10, 23, 30), std::string(8, '\xCE'));
  EXPECT_EQ(s.MouseButtonCount, 0);
}

TEST_F(StartupTest, RestartKeepsALoadedSceneryAndDoesNotRereadTheConfiguration) {
  // This first call has already read the configuration, so the file written next changes nothing
  // until a later call rereads it.
  RestartPoint(s);
  drive.Write("KAVIRON.CFG", test_support::ConfigText("Q:\\OTHER\\", "Q:\\", "Q:\\"));
  h.tones.clear();
  s.LoadState = shell::Loaded::kScenery;
  RestartPoint(s);
  EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(s.FsPath, "C:\\FS4\\");
  EXPECT_TRUE(h.tones.empty());  // no mouse warning either

  // A foreign source is not a scenery, so this restart rereads the file and warns again, since the
  // backend still reports no mouse.
  s.LoadState = shell::Loaded::kForeignSource;
  RestartPoint(s);
  EXPECT_EQ(s.LoadState, shell::Loaded::kNothing);
  EXPECT_EQ(s.FsPath, "Q:\\OTHER\\");
  EXPECT_FALSE(h.tones.empty());
}

TEST_F(StartupTest, SaveAndRestoreScreen) {
  toolkit::PrintAt("before", 12, 30, 0x1E);
  SaveScreen(s);
  toolkit::PrintAt("after!", 12, 30, 0x70);
  toolkit::PrintAt("x", 25, 80, 0x70);
  RestoreScreen(s);
  EXPECT_EQ(Text(12, 30, 35), "before");
  EXPECT_EQ(Attr(12, 30), 0x1E);
  // Row 25, column 80 coming back blank shows that the saved rectangle reaches the last row.
  EXPECT_EQ(Text(25, 80, 80), " ");
}

}  // namespace
}  // namespace shell
