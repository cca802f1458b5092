// The usual terminal of 80x24: every program shows its whole screen without a notice
// (the PC's 25th row of theirs is empty) and the mouse acts on what is drawn; a
// terminal smaller than that still gets the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/workspace.h"
#include "tests/support/documents.h"

namespace fs = std::filesystem;

namespace {

namespace keys = e2e::keys;

// Each test builds a fresh workspace with drive C, copies in only the files its program needs, and
// starts that program on a 24-row pseudo-terminal unless told otherwise.
class Size24 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
  }
  // Signals only a process that was started (Pid above zero) and is still running, so tests that
  // end their program themselves are left alone; WaitExit then reaps it.
  void TearDown() override {
    if (t.Pid() > 0 && !t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }
  // Runs in drive C's KAV folder, with the mouse forced on so clicks reach the program; rows
  // defaults to 24, the size these tests are about.
  void Start(const std::string& program, std::vector<std::string> args = {}, int rows = 24) {
    e2e::Options o;
    o.program = e2e::Bin(program);
    o.args = std::move(args);
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_MOUSE", "on"}};
    o.rows = rows;
    ASSERT_TRUE(t.Start(o));
  }
  // Every wait also checks that the "Please make" size notice is absent, the same notice the
  // 23-row test expects to see.
  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
    EXPECT_FALSE(t.Contains("Please make")) << t.ScreenText();
  }

  const test_support::TempDir tree{"kaviron-size"};
  const std::string dir = tree.root;
  fs::path drive;
  e2e::Terminal t;
};

// Reading the LONG line on row 19 shows that rows near the bottom are drawn and usable on a 24-row
// terminal.
TEST_F(Size24, TheShellTakesKeysAndClicksOnEveryRow) {
  Start("kaviron");
  Await("Files");
  t.Click(1, 4);  // Files, by the mouse
  Await("Select Scenery");
  t.Click(3, 6);
  Await("CHICAGO.SC1");
  t.Send(keys::kEnter);
  Await("C:\\KAV\\CHICAGO.DAT");
  EXPECT_NE(t.RowText(19).find("LONG  = 87:54"), std::string::npos) << t.ScreenText();
}

TEST_F(Size24, KvpadShowsItsKeyLineOnTheLastRow) {
  fs::copy_file(fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT",
                drive / "KAV" / "MEIGSFLD.DAT");
  Start("kvpad", {"MEIGSFLD.DAT"});
  Await("ESC - Quit");
  // Row 24 is the last row here, so the key line has moved up from where a 25-row screen would put
  // it.
  EXPECT_NE(t.RowText(24).find("F1 - Help"), std::string::npos) << t.ScreenText();
  t.Send(keys::kF1);
  Await(" Help ");
  t.SendEsc();  // the help
  t.Settle();
  t.SendEsc();  // nothing changed: kvpad ends without asking
  EXPECT_TRUE(t.WaitExit()) << t.ScreenText();
}

TEST_F(Size24, KvmemFitsWithoutANotice) {
  // kvmem asks EDIT or LOAD only when it finds this configuration file in FS4.
  std::ofstream(drive / "FS4" / "CONFIG.AD1", std::ios::binary) << test_support::SampleAd1();
  Start("kvmem");
  Await("Do you want to EDIT or LOAD");
  t.SendEsc();
  EXPECT_TRUE(t.WaitExit());
}

TEST_F(Size24, KvguideFitsWithoutANotice) {
  fs::copy_file(fs::path(test_support::SourceDir()) / "data" / "KAVIRON.HLP",
                drive / "KAV" / "KAVIRON.HLP");
  Start("kvguide");
  Await("BUILDING");
  t.SendEsc();
  Await("More Help ?");
  t.Send("n");
  EXPECT_TRUE(t.WaitExit());
}

TEST_F(Size24, KvmapTakesTheWholeTerminal) {
  fs::copy_file(fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT",
                drive / "KAV" / "MEIGSFLD.DAT");
  Start("kvmap", {"MEIGSFLD.DAT"});
  Await("F1 Help");
  EXPECT_NE(t.RowText(24).find("F1 Help  Esc Quit"), std::string::npos) << t.ScreenText();
  t.Send(keys::kF1);
  Await("Any key goes back to the map.");  // the help fits on one page
  t.Send("x");
  t.Settle();
  t.SendEsc();
  EXPECT_TRUE(t.WaitExit());
}

TEST_F(Size24, ASmallerTerminalGetsTheNotice) {
  // One row short of 24, so the notice must appear and name the actual size, 80x23.
  Start("kaviron", {}, 23);
  ASSERT_TRUE(t.WaitForText("Please make the terminal at least 80x24 (it is 80x23 now)"))
      << t.ScreenText();
}

}  // namespace
