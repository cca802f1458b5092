// The memory manager and the help programs started from the real shell's menus:
// Execute / A&SD Memory Management, Help / Keyword and Help / General, in the
// demo's workspace; the shell's screen comes back after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/workspace.h"
#include "tests/support/samples.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

class FromTheShell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    std::ofstream(drive / "FS4" / "CONFIG.AD1", std::ios::binary) << test_support::SampleAd1();
  }
  void TearDown() override {
    if (!t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }

  void Start() {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_MOUSE", "on"}};
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files"));
    t.Settle();
  }
  // Waits for text, then for a quiet screen.
  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
  }
  // The shell's main screen with nothing loaded, and none of the text left.
  void ShellBackWithout(const std::string& text) {
    Await("Files  Text  NavAids");
    EXPECT_NE(t.RowText(1).find("Files  Text  NavAids"), std::string::npos) << t.ScreenText();
    EXPECT_FALSE(t.Contains(text)) << t.ScreenText();
  }
  // Files / Quit, and the terminal as it was.
  void Quit() {
    Menu(t, 0, 8);
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_TRUE(t.CookedAfterExit());
    EXPECT_FALSE(t.AltScreen());
  }

  const test_support::TempDir tree{"kaviron-memhelp"};
  const std::string dir = tree.root;
  fs::path drive;
  e2e::Terminal t;
};

TEST_F(FromTheShell, MemoryManagementEditWritesConfigAd1) {
  Start();
  Menu(t, 4, 2);  // Execute / A&SD Memory Management
  Await("EDIT  LOAD");
  EXPECT_TRUE(t.Contains("KAVIRON A&SD Scenery Memory Management"));
  EXPECT_TRUE(t.Contains("[ Path = C:\\FS4\\ ]"));
  EXPECT_TRUE(t.Contains("STATIC  48000")) << t.ScreenText();  // CHICAGO.SC1
  EXPECT_TRUE(t.Contains("DYNAMIC 12000"));                    // CHICAGO.DY1
  EXPECT_TRUE(t.Contains("STATIC   65536"));
  EXPECT_TRUE(t.Contains("NAME    OLDNAME.SC1"));

  t.Send("e");
  Await("Set STATIC memory to...");
  t.Send("65535\r");
  Await("Set DYNAMIC memory to...");
  t.Send("300\r");
  Await("Set OBJECTS active to...");
  t.Send("7\r");
  // Read and shown again, then the menu.
  Await("STATIC   65535");
  EXPECT_TRUE(t.Contains("DYNAMIC  300"));
  EXPECT_TRUE(t.Contains("OBJECTS  7"));
  Await("EDIT  LOAD");
  t.SendEsc();

  ShellBackWithout("Memory Management");
  EXPECT_TRUE(t.Contains("kvmem ended; C:\\FS4\\CONFIG.AD1 saved")) << t.ScreenText();
  std::string expected = test_support::SampleAd1();
  expected.replace(22, 6, std::string("\xFF\xFF\x2C\x01\x07\x00", 6));
  EXPECT_EQ(Slurp(drive / "FS4" / "CONFIG.AD1"), expected);
  Quit();
}

TEST_F(FromTheShell, KeywordShowsATopicChosenByMouse) {
  // The help file delivered with the programs, in the shell's directory.
  fs::copy_file(fs::path(e2e::Bin("kvguide")).parent_path() / ".." / "share" / "kaviron" /
                    "KAVIRON.HLP",
                drive / "KAV" / "KAVIRON.HLP");
  Start();
  Menu(t, 7, 1);  // Help / Keyword
  Await("[Function]");
  EXPECT_NE(t.RowText(4).find(" BUILDING "), std::string::npos) << t.ScreenText();

  // The track below the thumb pages down to IMPORT; a click on LIBRARY moves the
  // highlight there, a second click chooses it.
  t.Click(15, 21);
  Await(" IMPORT ");
  EXPECT_NE(t.RowText(4).find(" IMPORT "), std::string::npos) << t.ScreenText();
  t.Click(5, 13);
  t.Settle();
  t.Click(5, 13);
  Await("LIBRARY - ");
  EXPECT_NE(t.RowText(8).find("LIBRARY - "), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(23).find("Mouse L-R, Arrow Keys, PgUp, PgDn to scroll. ESCape to QUIT"),
            std::string::npos);

  t.SendEsc();
  Await("More Help ?");
  t.Click(11, 42);  // NO
  ShellBackWithout("More Help ?");
  EXPECT_TRUE(t.Contains("kvguide ended")) << t.ScreenText();
  Quit();
}

TEST_F(FromTheShell, GeneralShowsTheInstalledManualWithoutACopyInKelPath) {
  ASSERT_FALSE(fs::exists(drive / "KAV" / "KAVIRON.DOC"));
  Start();
  Menu(t, 7, 0);  // Help / General
  Await("KAVIRON  -  USER MANUAL");
  EXPECT_NE(t.RowText(5).find("KAVIRON  -  USER MANUAL"), std::string::npos) << t.ScreenText();
  EXPECT_TRUE(t.Contains("Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT"));
  t.SendEsc();
  ShellBackWithout("USER MANUAL");
  EXPECT_TRUE(t.Contains("KAVIRON.DOC viewed")) << t.ScreenText();
  Quit();
}

}  // namespace
