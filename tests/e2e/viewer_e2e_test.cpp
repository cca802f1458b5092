// The text viewer and the file picker in the real shell with many and long files:
// every report can be picked, the end of a long report is reached, and Ctrl-F finds
// a line past the first page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/workspace.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using namespace e2e::keys;

TEST(ViewerE2E, ViewReportsPicksPastFiveHundredNamesAndFindsInALongReport) {
  const test_support::TempDir tree("kaviron-viewer");
  const fs::path kav = fs::path(tree.root) / "C" / "KAV";
  fs::create_directories(kav);
  std::ofstream(kav / "KAVIRON.CFG", std::ios::binary) << test_support::ConfigText();
  for (int i = 1; i <= 600; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "R%04d.RPT", i);
    std::ofstream(kav / name) << "report " << i << "\r\n";
  }
  {
    // The last name of all; 3000 lines, the error near the end.
    std::ofstream report(kav / "ZLONG.RPT", std::ios::binary);
    for (int i = 1; i <= 3000; ++i) {
      report << "line " << i << (i == 2990 ? ": ERROR unknown command" : " placed") << "\r\n";
    }
    report << "last line of the report\r\n";
  }

  e2e::Terminal t;
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = kav.string();
  o.env = {{"KAVIRON_DRIVES", "C=" + (fs::path(tree.root) / "C").string()}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Files"));
  t.Settle();

  // Text / View Reports; End and Down to the last of 601 names.
  Menu(t, 1, 3);
  ASSERT_TRUE(t.WaitForText("R0001.RPT")) << t.ScreenText();
  t.Send(kEnd);
  for (int i = 0; i < 12; ++i) t.Send(kDown);
  ASSERT_TRUE(t.WaitForText("ZLONG.RPT")) << t.ScreenText();
  t.Settle();
  t.Send(kEnter);
  ASSERT_TRUE(t.WaitForText("line 1 placed")) << t.ScreenText();

  // End: the report's last line on the window's last row.
  t.Send(kEnd);
  ASSERT_TRUE(t.WaitForText("last line of the report")) << t.ScreenText();
  t.Settle();
  EXPECT_NE(t.RowText(18).find("last line of the report"), std::string::npos);

  // Home, then Ctrl-F: the line is found past the first page and highlighted.
  t.Send(kHome);
  ASSERT_TRUE(t.WaitForText("line 1 placed"));
  t.Send(e2e::keys::Ctrl('f'));
  ASSERT_TRUE(t.WaitForText("Find:")) << t.ScreenText();
  t.Send("error");
  t.Send(kEnter);
  ASSERT_TRUE(t.WaitForText("line 2990: ERROR unknown command")) << t.ScreenText();
  t.Settle();
  // Near the end the window shows the last page: the line is its third.
  EXPECT_NE(t.RowText(7).find("line 2990: ERROR unknown command"), std::string::npos);
  EXPECT_NE(t.RowText(5).find("line 2988 placed"), std::string::npos);
  // The line found in the text's colours swapped.
  EXPECT_EQ(t.CellAt(7, 6).bg, t.CellAt(6, 6).fg);
  EXPECT_EQ(t.CellAt(7, 6).fg, t.CellAt(6, 6).bg);
  EXPECT_NE(t.RowText(22).find("Use arrow keys"), std::string::npos);

  // Ctrl-G: no other line holds it; round to the same one with a notice.
  t.Send(e2e::keys::Ctrl('g'));
  ASSERT_TRUE(t.WaitForText("Passed the end")) << t.ScreenText();

  t.SendEsc();
  t.Settle();
  EXPECT_FALSE(t.Contains("line 2990"));
  t.Signal(SIGTERM);
  ASSERT_TRUE(t.WaitExit());
}

}  // namespace
