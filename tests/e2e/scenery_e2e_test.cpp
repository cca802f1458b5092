// Select Scenery, Save & Create NEW and View Reports in the real shell, with the
// stand-in compiler, in a workspace laid out like the demo's.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/e2e/workspace.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::MakeScenery;
using e2e::MakeWorkspace;
using e2e::Slurp;
using e2e::WaitForFile;

TEST(SceneryE2E, SelectSaveAndCreateAndViewTheReport) {
  const test_support::TempDir tree("kaviron-scenery");
  const std::string dir = tree.root;
  ASSERT_TRUE(MakeWorkspace(dir));
  const fs::path drive = fs::path(dir) / "C";
  const fs::path log = fs::path(dir) / "standins.log";

  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = (drive / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_STANDIN_LOG", log.string()}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();

  // Files / Select Scenery: the picker lists the sceneries with the details of the first.
  Menu(t, 0, 0);
  ASSERT_TRUE(t.WaitForText("CHICAGO.SC1")) << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("STATIC SIZE  = 48000   52800")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("DYNAMIC SIZE = 12000   13200"));
  EXPECT_TRUE(t.Contains("NEWYORK.SC1"));
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("C:\\KAV\\CHICAGO.DAT")) << t.ScreenText();
  t.Settle();
  EXPECT_TRUE(t.Contains("LAT   = 41:58"));
  EXPECT_TRUE(t.Contains("LONG  = 87:54"));
  EXPECT_TRUE(t.Contains("CHICAGO$.SC1"));
  const std::string source = Slurp(drive / "KAV" / "CHICAGO.DAT");
  EXPECT_EQ(source.size(), 19u * 72);
  EXPECT_NE(source.find("output, CHICAGO$.SC1"), std::string::npos);

  // Execute / Save & Create NEW runs the compiler, which writes the new scenery.
  Menu(t, 4, 0);
  ASSERT_TRUE(WaitForFile(t, drive / "FS4" / "CHICAGO$.SC1")) << t.ScreenText();
  ASSERT_TRUE(WaitForFile(t, drive / "KAV" / "CHICAGO.RPT"));
  ASSERT_TRUE(t.WaitForText("C:\\KAV\\CHICAGO.DAT")) << t.ScreenText();
  t.Settle();
  EXPECT_EQ(Slurp(drive / "FS4" / "CHICAGO$.SC1"), Slurp(drive / "FS4" / "CHICAGO.SC1"));
  EXPECT_EQ(Slurp(log), "KEL03.EXE started in C:\\KAV with: CHICAGO.DAT\n");
  // The closing lines were there for the run only.
  EXPECT_EQ(Slurp(drive / "KAV" / "CHICAGO.DAT"), source);
  ASSERT_TRUE(t.WaitForText("CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it"))
      << t.ScreenText();

  // Text / View Reports: pick the report and read it in the viewer.
  Menu(t, 1, 3);
  ASSERT_TRUE(t.WaitForText("CHICAGO.RPT")) << t.ScreenText();
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("KEL03 stand-in - report for CHICAGO.DAT")) << t.ScreenText();
  t.Settle();
  EXPECT_NE(t.RowText(5).find("KEL03 stand-in - report for CHICAGO.DAT"), std::string::npos);
  EXPECT_NE(t.RowText(10).find("output  : CHICAGO$.SC1"), std::string::npos);
  EXPECT_NE(t.RowText(22).find("Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT"),
            std::string::npos);
  t.SendEsc();
  t.Settle();
  EXPECT_FALSE(t.Contains("KEL03 stand-in"));

  // Files / Quit (F pulls down Files, the bar being on Text; Up from the first entry
  // wraps to the last).
  t.Send("f");
  t.Send(e2e::keys::kUp);
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_TRUE(t.CookedAfterExit());
}

// The designer's loop: add, compile, add, compile, without the editor. Each step
// says what it did; the second compile reads the second VOR.
TEST(SceneryE2E, AddCompileAddCompile) {
  const test_support::TempDir tree("kaviron-scenery");
  const std::string dir = tree.root;
  ASSERT_TRUE(MakeWorkspace(dir));
  const fs::path drive = fs::path(dir) / "C";
  const fs::path source = drive / "KAV" / "CHICAGO.DAT";

  e2e::Terminal t;
  ASSERT_TRUE(t.Start({.program = e2e::Bin("kaviron"),
                       .cwd = (drive / "KAV").string(),
                       .env = {{"KAVIRON_DRIVES", "C=" + drive.string()}}}));
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();
  Menu(t, 0, 0);  // Files / Select Scenery
  ASSERT_TRUE(t.WaitForText("CHICAGO.SC1")) << t.ScreenText();
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("CHICAGO.SC1 selected; C:\\KAV\\CHICAGO.DAT made: its header, lines 1-19"))
      << t.ScreenText();
  t.Settle();

  const auto vor = [&t](const std::string& north, const std::string& east, const std::string& freq) {
    Menu(t, 2, 2);  // NavAids / VOR Freq/Location
    for (const auto& [prompt, typed] : {std::pair{"Enter MSFS North position", north},
                                        std::pair{"Enter MSFS East position", east},
                                        std::pair{"Enter VOR frequency", freq}}) {
      ASSERT_TRUE(t.WaitForText(prompt)) << t.ScreenText();
      t.Settle();
      t.Send(typed);
      t.Send(e2e::keys::kEnter);
    }
  };
  const auto compile = [&t, &drive] {
    fs::remove(drive / "FS4" / "CHICAGO$.SC1");
    Menu(t, 4, 0);  // Execute / Save & Create NEW
  };

  vor("17300", "16600", "113.7");
  ASSERT_TRUE(t.WaitForText("VOR 113.7 at 17300/16600: lines 20-23")) << t.ScreenText();
  t.Settle();
  compile();
  ASSERT_TRUE(t.WaitForText("CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it"))
      << t.ScreenText();
  t.Settle();
  vor("17400", "16700", "112.1");
  ASSERT_TRUE(t.WaitForText("VOR 112.1 at 17400/16700: lines 24-27")) << t.ScreenText();
  t.Settle();
  compile();
  ASSERT_TRUE(t.WaitForText("CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it"))
      << t.ScreenText();
  const std::string report = Slurp(drive / "KAV" / "CHICAGO.RPT");
  EXPECT_NE(report.find("   26  freq, 112.1\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("after end"), std::string::npos) << report;
  EXPECT_EQ(Slurp(source).size(), 27u * 72);  // no closing lines left behind

  // F3 shows that report; Esc goes back.
  t.Settle();
  t.Send(e2e::keys::kF3);
  ASSERT_TRUE(t.WaitForText("KEL03 stand-in - report for CHICAGO.DAT")) << t.ScreenText();
  t.SendEsc();
  t.Settle();
  t.Signal(SIGTERM);
  EXPECT_TRUE(t.WaitExit());
}

// A source file with lines after its END (typed in kvpad): each compile lists what
// the check finds and asks; N (Save & Create NEW) and Esc (Generate KEL Report, the
// bar still on Execute) write nothing and run nothing.
TEST(SceneryE2E, ACompileThatWouldLoseLinesAsksFirst) {
  const test_support::TempDir tree("kaviron-scenery");
  const std::string dir = tree.root;
  ASSERT_TRUE(MakeWorkspace(dir));
  const fs::path drive = fs::path(dir) / "C";
  const fs::path source = drive / "KAV" / "CHICAGO.DAT";
  const fs::path log = fs::path(dir) / "standins.log";

  e2e::Terminal t;
  ASSERT_TRUE(t.Start({.program = e2e::Bin("kaviron"),
                       .cwd = (drive / "KAV").string(),
                       .env = {{"KAVIRON_DRIVES", "C=" + drive.string()},
                               {"KAVIRON_STANDIN_LOG", log.string()}}}));
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();
  Menu(t, 0, 0);  // Files / Select Scenery
  ASSERT_TRUE(t.WaitForText("CHICAGO.SC1")) << t.ScreenText();
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("CHICAGO.SC1 selected")) << t.ScreenText();
  t.Settle();
  std::ofstream(source, std::ios::binary | std::ios::app) << "end\r\nnorth, 17300\r\neast, 16600\r\n";
  const std::string before = Slurp(source);

  Menu(t, 4, 0);  // Execute / Save & Create NEW
  ASSERT_TRUE(t.WaitForText("2 findings lose work: compile anyway? Y/N")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("[ Check of CHICAGO.DAT ]"));
  EXPECT_TRUE(t.Contains("21: line after END, the compiler stops at END on line 20"));
  t.Settle();
  t.Send("n");
  ASSERT_TRUE(t.WaitForText("Not compiled: 2 findings of the check lose work, the first on line 21"))
      << t.ScreenText();
  t.Settle();

  for (const std::string_view k : {e2e::keys::kEnter, e2e::keys::kDown, e2e::keys::kEnter}) t.Send(k);
  ASSERT_TRUE(t.WaitForText("compile anyway? Y/N")) << t.ScreenText();
  t.Settle();
  t.SendEsc();
  ASSERT_GT(e2e::AwaitHighlightedTitle(t), 0) << t.ScreenText();
  EXPECT_TRUE(t.Contains("Not compiled: 2 findings")) << t.ScreenText();

  EXPECT_EQ(Slurp(source), before);
  EXPECT_FALSE(fs::exists(log)) << Slurp(log);
  EXPECT_FALSE(fs::exists(drive / "FS4" / "CHICAGO$.SC1"));
  EXPECT_FALSE(fs::exists(drive / "KAV" / "CHICAGO.RPT"));
  t.Signal(SIGTERM);
  EXPECT_TRUE(t.WaitExit());
}

// The picker opens right after a pull-down has held the pointer; keys must still
// reach the names below the pull-down's last row.
TEST(SceneryE2E, PickerReachesNamesBelowThePullDown) {
  const test_support::TempDir tree("kaviron-scenery");
  const std::string dir = tree.root;
  ASSERT_TRUE(MakeWorkspace(dir));
  const fs::path drive = fs::path(dir) / "C";
  for (const char* name : {"TOWN1", "TOWN2", "TOWN3", "TOWN4"})
    ASSERT_TRUE(MakeScenery(drive / "FS4" / (std::string(name) + ".SC1"), name, 17000, 17000, 2000));

  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = (drive / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();

  // Files / Select Scenery; the eighth name, TOWN3.SC1, is on row 13.
  Menu(t, 0, 0);
  ASSERT_TRUE(t.WaitForText("TOWN4.SC1")) << t.ScreenText();
  t.Settle();
  for (int i = 0; i < 7; ++i) {
    t.Send(e2e::keys::kDown);
    t.Settle();
  }
  EXPECT_NE(t.RowText(11).find("TOWN3"), std::string::npos) << t.ScreenText();  // its title
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("C:\\KAV\\TOWN3.DAT")) << t.ScreenText();
  t.Settle();  // the menu bar flushes keys typed before it is up

  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("Quit")) << t.ScreenText();
  t.Send(e2e::keys::kUp);
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitExit());
}

}  // namespace
