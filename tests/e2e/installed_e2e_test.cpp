// The programs as the Debian package installs them: `make package-test` unpacks
// the package into a temporary root and runs these with KAVIRON_INSTALLED_ROOT
// set to it. In the ordinary test run they are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/workspace.h"
#include "tests/support/environment.h"
#include "tests/support/samples.h"

namespace {

// Reads the installed root from the environment. An unset variable gives an empty string, which
// REQUIRE_INSTALLED_ROOT takes as the signal to skip.
std::string InstalledRoot() {
  const char* root = std::getenv("KAVIRON_INSTALLED_ROOT");
  return root ? root : "";
}

// Declares root in the calling test's own scope so the test can build program paths from it. It
// skips when root is empty, and fails at once when root holds no usr/bin/kaviron, so a bad
// unpacking is not mistaken for a skip.
#define REQUIRE_INSTALLED_ROOT()                                                   \
  const std::string root = InstalledRoot();                                        \
  if (root.empty()) GTEST_SKIP() << "KAVIRON_INSTALLED_ROOT is not set (make package-test)"; \
  ASSERT_TRUE(std::filesystem::exists(root + "/usr/bin/kaviron")) << root

// Field order matters: tree is declared before dir, so dir is initialised from the root of a
// temporary directory that already exists.
struct Workspace {
  const test_support::TempDir tree{"kaviron-installed"};
  const std::string dir = tree.root;
};

TEST(InstalledE2E, ShellShowsItsTitleAndQuits) {
  REQUIRE_INSTALLED_ROOT();
  Workspace w;
  e2e::Terminal t;
  e2e::Options o;
  o.program = root + "/usr/bin/kaviron";
  o.cwd = w.dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + w.dir}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Files  Text  NavAids", 8000)) << t.ScreenText();
  t.Settle();
  // The first 19 bytes of row 3 are compared: four ╬ of three UTF-8 bytes each (12 bytes) plus the
  // seven letters of KAVIRON.
  EXPECT_EQ(t.RowText(3).substr(0, 19), "╬╬╬╬KAVIRON");
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("Select Scenery"));
  t.Send(e2e::keys::kUp);
  t.Send(e2e::keys::kEnter);  // Quit
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
  EXPECT_FALSE(t.AltScreen());
}

TEST(InstalledE2E, KeywordHelpComesFromTheInstalledHelpFile) {
  REQUIRE_INSTALLED_ROOT();
  // The installed help file must exist before kvguide runs, since KAV is left without one of its
  // own.
  ASSERT_TRUE(std::filesystem::exists(root + "/usr/share/kaviron/KAVIRON.HLP"));
  Workspace w;
  // KelPath (C:\KAV\) holds no help file of its own.
  std::filesystem::create_directory(w.dir + "/KAV");
  std::ofstream(w.dir + "/KAVIRON.CFG", std::ios::binary) << test_support::ConfigText("C:\\FS4\\", "C:\\KAV\\", "C:\\");
  e2e::Terminal t;
  e2e::Options o;
  o.program = root + "/usr/bin/kvguide";
  o.cwd = w.dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + w.dir}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText(" BUILDING ")) << t.ScreenText();
  t.Settle();
  t.Send(e2e::keys::kDown);
  t.Send(e2e::keys::kDown);
  t.Send(e2e::keys::kEnter);  // COLOR
  ASSERT_TRUE(t.WaitForText("COLOR - ")) << t.ScreenText();
  EXPECT_FALSE(t.Contains("No Help Found"));
  t.SendEsc();
  ASSERT_TRUE(t.WaitForText("More Help ?")) << t.ScreenText();
  t.Send("n");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
}

TEST(InstalledE2E, F5FindsTheMapBesideTheShell) {
  REQUIRE_INSTALLED_ROOT();
  // This is only an EXPECT: a missing manual page is reported, but the F5 run below still goes
  // ahead.
  EXPECT_TRUE(std::filesystem::exists(root + "/usr/share/man/man1/kvmap.1.gz"));
  Workspace w;
  // FS4, KAV and LIB match the three paths written to KAVIRON.CFG below, so each configured folder
  // exists.
  for (const char* sub : {"FS4", "KAV", "LIB"}) std::filesystem::create_directory(w.dir + "/" + sub);
  ASSERT_TRUE(e2e::MakeScenery(w.dir + "/FS4/TOWN.SC1", "TOWN", 17300, 16600, 4000));
  // The configuration is written by hand with CRLF line ends into KAV, the folder the shell is
  // started in below.
  std::ofstream(w.dir + "/KAV/KAVIRON.CFG", std::ios::binary) << "C:\\FS4\\\r\nC:\\KAV\\\r\nC:\\LIB\\\r\n";
  e2e::Terminal t;
  e2e::Options o;
  o.program = root + "/usr/bin/kaviron";
  o.cwd = w.dir + "/KAV";
  o.env = {{"KAVIRON_DRIVES", "C=" + w.dir}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Files  Text  NavAids", 8000)) << t.ScreenText();
  t.Settle();
  t.Send(e2e::keys::kEnter);  // Files / Select Scenery, TOWN.SC1
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("TOWN.SC1")) << t.ScreenText();
  t.Settle();
  t.Send(e2e::keys::kEnter);
  ASSERT_TRUE(t.WaitForText("C:\\KAV\\TOWN.DAT")) << t.ScreenText();
  t.Settle(300);
  t.Send(e2e::keys::kF5);
  // TOWN.SC1 was just made by MakeScenery, so the map opens on a TOWN.DAT with no object placed
  // yet.
  ASSERT_TRUE(t.WaitForText("No object is placed in C:\\KAV\\TOWN.DAT")) << t.ScreenText();
  t.Send("x");
  t.Settle();
  t.SendEsc();
  ASSERT_TRUE(t.WaitForText("[ Editing ]")) << t.ScreenText();
  // The map's title has gone and its closing note is shown, so the shell has taken back its screen
  // after kvmap ended.
  EXPECT_FALSE(t.Contains("kvmap  C:")) << t.ScreenText();  // the map's title
  EXPECT_TRUE(t.Contains("kvmap ended: the map of C:\\KAV\\TOWN.DAT")) << t.ScreenText();
}

}  // namespace
