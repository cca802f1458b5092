// The Text Editor, file management by mouse, viewing, printing and the simulator in
// the real shell, in the demo's workspace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/workspace.h"
#include "tests/support/processes.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    log = fs::path(dir) / "standins.log";
    printer = fs::path(dir) / "printer.out";
  }
  void TearDown() override {
    if (!t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }

  void Start(bool mouse = false, const std::string& printTo = "") {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()},
             {"KAVIRON_STANDIN_LOG", log.string()},
             {"KAVIRON_PRINTER", printTo.empty() ? printer.string() : printTo},
             {"KAVIRON_MOUSE", mouse ? "on" : "off"}};
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files"));
    t.Settle();
  }
  // Files / Select Scenery, CHICAGO.SC1 by keys.
  void SelectChicago() {
    Menu(t, 0, 0);
    ASSERT_TRUE(t.WaitForText("CHICAGO.SC1")) << t.ScreenText();
    t.Settle();
    t.Send(keys::kEnter);
    ASSERT_TRUE(t.WaitForText("C:\\KAV\\CHICAGO.DAT")) << t.ScreenText();
    t.Settle();
  }
  // Opens the Files pull-down by mouse and clicks its entry on row: the highlight
  // follows the pointer one entry per move, as a real mouse moves row by row.
  void FilesEntryByMouse(int row) {
    t.Click(1, 4);
    Await("Select Scenery");
    for (int r = 3; r <= row; ++r) {
      t.MouseMove(r, 6);
      t.Settle();
    }
    t.Click(row, 6);
  }
  // Waits for text, then for a quiet screen.
  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
  }

  const test_support::TempDir tree{"kaviron-programs"};
  const std::string dir = tree.root;
  fs::path drive, log, printer;
  e2e::Terminal t;
};

TEST_F(Programs, TextEditorOpensTheSourceFileAndTheShellComesBack) {
  Start();
  SelectChicago();
  Menu(t, 1, 2);  // Text / Text Editor
  Await("Name:  C:\\KAV\\CHICAGO.DAT");
  EXPECT_TRUE(t.Contains("ESC - Quit"));
  EXPECT_FALSE(t.Contains("[ Editing ]"));
  t.SendEsc();  // nothing edited: nothing to ask
  // The restart point's title picture, then the panels of the loaded scenery.
  Await("[ Editing ]");
  EXPECT_TRUE(t.Contains("CHICAGO O'HARE AREA"));
  EXPECT_TRUE(t.Contains("CHICAGO$.SC1"));
  EXPECT_FALSE(t.Contains("ESC - Quit"));
  EXPECT_NE(t.RowText(1).find("Files  Text  NavAids"), std::string::npos);
  EXPECT_EQ(Slurp(drive / "KAV" / "CHICAGO.DAT").size(), 19u * 72);
}

TEST_F(Programs, RenameAndDeleteByMouse) {
  Start(true);
  // Files / Rename Scenery: a click on a name chooses it.
  FilesEntryByMouse(6);  // Rename Scenery
  Await("Select a file to RENAME");
  t.Click(6, 55);
  Await("Use 8 character name. We append ext .SC1");
  t.Send("WINDY");
  t.Send(keys::kEnter);
  ASSERT_TRUE(e2e::WaitForFile(t, drive / "FS4" / "WINDY.DY1")) << t.ScreenText();
  EXPECT_TRUE(fs::exists(drive / "FS4" / "WINDY.SC1"));
  EXPECT_FALSE(fs::exists(drive / "FS4" / "CHICAGO.SC1"));
  EXPECT_FALSE(fs::exists(drive / "FS4" / "CHICAGO.DY1"));
  t.Settle(200);

  // Files / Delete Scenery: WINDY.SC1 is the fifth name (row 10); YES by mouse.
  FilesEntryByMouse(8);  // Delete Scenery
  Await("WINDY.SC1");
  // The picker puts the pointer on its highlight; each move below it is one step.
  for (int r = 7; r <= 10; ++r) {
    t.MouseMove(r, 55);
    t.Settle();
  }
  Await("CHICAGO O'HARE AREA");  // the details of the renamed scenery
  t.Click(10, 55);
  Await("Delete WINDY.SC1");
  t.Pump(600);  // the question waits half a second before it listens
  t.Click(19, 36);
  for (int waited = 0; waited < 5000 && fs::exists(drive / "FS4" / "WINDY.SC1"); waited += 50)
    t.Pump(50);
  EXPECT_FALSE(fs::exists(drive / "FS4" / "WINDY.SC1")) << t.ScreenText();
  EXPECT_TRUE(fs::exists(drive / "FS4" / "WINDY.DY1"));  // the delete takes the .SC1 only
  EXPECT_TRUE(fs::exists(drive / "FS4" / "MEIGSFLD.SC1"));
}

TEST_F(Programs, ViewCurrentAndPrintCurrentToAFile) {
  Start();
  SelectChicago();
  Menu(t, 1, 0);  // Text / View Current
  Await("ESCape to EXIT");
  EXPECT_NE(t.RowText(5).find(std::string(69, '-')), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(6).find("Name:  C:\\KAV\\CHICAGO.DAT"), std::string::npos);
  EXPECT_NE(t.RowText(8).find("indir, C:\\FS4\\"), std::string::npos);
  t.SendEsc();
  t.Settle();
  EXPECT_FALSE(t.Contains("ESCape to EXIT"));

  Menu(t, 1, 1);  // Text / Print Current
  Await("Would you like to PRINT C:\\KAV\\CHICAGO.DAT");
  t.Send("y");
  ASSERT_TRUE(e2e::WaitForFile(t, printer));
  for (int waited = 0; waited < 5000 && Slurp(printer).size() < 19u * 130 + 3; waited += 50)
    t.Pump(50);
  const std::string printed = Slurp(printer);
  ASSERT_EQ(printed.size(), 19u * 130 + 3);
  EXPECT_EQ(printed.substr(0, 130), std::string(70, '-') + std::string(58, ' ') + "\r\n");
  EXPECT_EQ(printed.substr(3 * 130, 20), "indir, C:\\FS4\\      ");
  EXPECT_EQ(printed.substr(19 * 130), "\f\r\n");
}

// A print command that hangs does not freeze the shell: a box shows it, Esc ends
// it, and the job counts as refused.
TEST_F(Programs, EscEndsAPrintCommandThatHangs) {
  Start(false, "|sleep 25");
  SelectChicago();
  Menu(t, 1, 1);  // Text / Print Current
  Await("Would you like to PRINT C:\\KAV\\CHICAGO.DAT");
  t.Send("y");
  Await("Printing through sleep: 1 s");
  EXPECT_TRUE(t.Contains("Esc stops it"));
  const auto start = std::chrono::steady_clock::now();
  t.SendEsc();
  Await("Your printer isn't ready.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(t.Contains("Printing through"));
}

// A printer file that takes nothing (a FIFO nobody reads) shows the same box, and
// Esc stops the job there too.
TEST_F(Programs, EscEndsAJobForAPrinterFileThatWaits) {
  const fs::path fifo = fs::path(dir) / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Start(false, fifo.string());
  SelectChicago();
  Menu(t, 1, 1);  // Text / Print Current
  Await("Would you like to PRINT C:\\KAV\\CHICAGO.DAT");
  t.Send("y");
  Await("Printing to printer.fifo: 1 s");
  EXPECT_TRUE(t.Contains("Esc stops it"));
  const auto start = std::chrono::steady_clock::now();
  t.SendEsc();
  Await("Your printer isn't ready.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(t.Contains("Printing to"));
}

// Nothing a print command started stays after the shell is killed, not even a
// child it left in the background that ignores SIGTERM.
TEST_F(Programs, NothingOfAPrintCommandOutlivesAKillOfTheShell) {
  const fs::path script = fs::path(dir) / "print.sh", groupFile = fs::path(dir) / "group";
  std::ofstream(script) << "#!/bin/sh\n"
                           "(trap '' TERM; exec sleep 300) &\n"
                           "read -r _ _ _ _ group _ < /proc/$$/stat\n"
                           "echo $group > \"$1.new\" && mv \"$1.new\" \"$1\"\n"
                           "exec sleep 300\n";
  fs::permissions(script, fs::perms::owner_all);
  Start(false, "|" + script.string() + " " + groupFile.string());
  SelectChicago();
  Menu(t, 1, 1);  // Text / Print Current
  Await("Would you like to PRINT C:\\KAV\\CHICAGO.DAT");
  t.Send("y");
  Await("Printing through");
  ASSERT_TRUE(e2e::WaitForFile(t, groupFile));
  const pid_t group = std::stoi(Slurp(groupFile));
  ASSERT_FALSE(test_support::GroupMembers(group).empty());
  t.Signal(SIGKILL);
  ASSERT_TRUE(t.WaitExit());
  const std::vector<pid_t> left = test_support::AwaitGroupGone(group);
  EXPECT_TRUE(left.empty()) << left.size() << " of the print command's group stayed";
  test_support::KillGroup(group);
}

// The system's own programs come from beside the shell, never from its working
// directory: a kvmap (or KVMAP.EXE) planted there does not run on F5, the real map does.
TEST_F(Programs, APlantedMapInTheWorkingDirectoryNeverRuns) {
  const fs::path planted = fs::path(dir) / "planted.log";
  for (const char* name : {"kvmap", "KVMAP.EXE"}) {
    std::ofstream(drive / "KAV" / name) << "#!/bin/sh\necho " << name << " >> " << planted.string()
                                        << "\n";
    fs::permissions(drive / "KAV" / name, fs::perms::owner_all);
  }
  Start();
  SelectChicago();
  t.Send(keys::kF5);
  Await("kvmap  C:\\KAV\\CHICAGO.DAT");
  EXPECT_FALSE(fs::exists(planted)) << Slurp(planted);
}

TEST_F(Programs, RunFlightSimulatorReplacesTheShell) {
  fs::create_symlink(e2e::Bin("standins/standin"), drive / "FS4" / "FS4.EXE");
  Start();
  const pid_t shell = t.Pid();
  Await("Files  Text");
  t.Send(std::string(keys::kRight) + std::string(keys::kRight) + std::string(keys::kRight) +
         std::string(keys::kRight) + std::string(keys::kEnter));
  Await("Run Flight Simulator");  // Execute
  t.Send(keys::kUp);              // the last entry
  t.Send(keys::kEnter);
  ASSERT_TRUE(t.WaitExit()) << t.ScreenText();
  EXPECT_EQ(t.Pid(), shell);  // the same process, now the simulator, ended
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(Slurp(log), "FS4.EXE started in C:\\FS4 with: (no arguments)\n");
  EXPECT_TRUE(t.CookedAfterExit());
  EXPECT_FALSE(t.AltScreen());
}

}  // namespace
