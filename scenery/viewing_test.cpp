#include "scenery/commandfiles.h"
#include "scenery/operations_test_support.h"
#include "platform/keys.h"
#include "scenery/operations.h"

namespace scenery {
namespace {

using namespace platform::keys;

std::string Line(const std::string& text) { return CommandLine(text) + "\r\n"; }
std::string Record(const std::string& text) {
  return (text + std::string(128, ' ')).substr(0, 128) + "\r\n";
}

class Viewing : public fixtures::Workspace {
 protected:
  // The copy installed with the programs: an empty directory unless a test puts
  // one there.
  Viewing() { setenv("KAVIRON_DATA", drive.Path("DATA").c_str(), 1); }
};

TEST_F(Viewing, ViewCurrentShowsCommandLinesOfSeventyAndCutsLongLines) {
  Loaded("CHICAGO", Line(std::string(69, 'a') + "Z") + std::string(200, 'x') + "\r\nlast\r\n");
  h.PressKey(0, kScanRight).PressKey(kEsc);
  ViewCurrent(s);
  EXPECT_TRUE(Shown(5, 6, std::string(69, 'a')));
  EXPECT_TRUE(Shown(5, 6, std::string(68, 'a') + "Z"));  // one step right: the 70th
  EXPECT_TRUE(Shown(6, 6, std::string(69, 'x')));
  EXPECT_TRUE(Shown(7, 6, "last"));  // the long line was cut, not continued
  EXPECT_TRUE(Shown(22, " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT "));
  EXPECT_EQ(s.ListAttr, toolkit::MakeAttribute(1, 15));
}

// The end of a long compiler report, where its errors are, is reached with End and
// found with Ctrl-F, however far past what a viewer buffer of 242 records held.
TEST_F(Viewing, ViewReportsReachesTheEndOfALongReport) {
  std::string report;
  for (int i = 1; i <= 3000; ++i) report += "line " + std::to_string(i) + " placed\r\n";
  report += "*** line 3001: unknown command\r\n";
  drive.Write("KAV/LONG.RPT", report);
  h.PressKey(kEnter).PressKey(0, kScanEnd).PressKey(0, kScanHome);
  h.PressKey(platform::keys::kCtrlF).Type("UNKNOWN").PressKey(kEnter).PressKey(kEsc);
  ViewReports(s);
  EXPECT_TRUE(Shown(18, 6, "*** line 3001: unknown command"));
  EXPECT_TRUE(Shown(17, 6, "line 3000 placed"));
  EXPECT_TRUE(ShownIn(18, 6, "*** line 3001", toolkit::MakeAttribute(15, 1)));  // found
}

TEST_F(Viewing, NothingToViewBeepsWithoutAViewer) {
  ViewCurrent(s);  // nothing loaded
  EXPECT_TRUE(Shown(20, "Sorry, Nothing Loaded"));

  s.LoadState = shell::Loaded::kScenery;
  s.EditFile = "C:\\KAV\\GONE.DAT";  // deleted since
  h.tones.clear();
  ViewCurrent(s);
  ViewGuide(s);  // no KAVIRON.DOC
  EXPECT_EQ(Tones(), (std::vector<int>{1600, 1600}));
  EXPECT_FALSE(Shown(22, "ESCape to EXIT"));
}

TEST_F(Viewing, TheGuideWrapsLongLines) {
  drive.Write("KAV/KAVIRON.DOC", "KAVIRON user manual\r\n" + std::string(130, 'g') + "END\r\n");
  h.PressKey(kEsc);
  ViewGuide(s);
  // Under the viewer while it is open; there again when it closes.
  EXPECT_NE(test_support::Text(10).find(" Reading KEL map file "), std::string::npos);
  EXPECT_TRUE(Shown(5, 6, "KAVIRON user manual"));
  EXPECT_TRUE(Shown(7, 6, "ggEND"));
}

TEST_F(Viewing, WithoutACopyInKelPathTheGuideIsTheInstalledManual) {
  drive.Write("DATA/kaviron.doc", "The installed manual\r\n" + std::string(130, 'i') + "END\r\n");
  h.PressKey(kEsc);
  ViewGuide(s);
  EXPECT_TRUE(Shown(5, 6, "The installed manual"));
  EXPECT_TRUE(Shown(7, 6, "iiEND"));
  EXPECT_TRUE(Tones().empty());

  // A copy in KelPath comes first.
  drive.Write("KAV/KAVIRON.DOC", "The workspace's own manual\r\n");
  h.shown.clear();
  h.PressKey(kEsc);
  ViewGuide(s);
  EXPECT_TRUE(Shown(5, 6, "The workspace's own manual"));
  EXPECT_FALSE(Shown(5, 6, "The installed manual"));
}

class Printing : public fixtures::Workspace {
 protected:
  void Ask(uint8_t answer) {
    h.PressKey(answer);
    PrintCurrent(s);
  }
};

TEST_F(Printing, EveryLineIsPrintedAt128WithAFormFeedAfterIt) {
  // 19 lines of 72 bytes: a buffer sized from the byte count would hold 11.
  std::string source, expected;
  for (int i = 1; i <= 19; ++i) {
    source += Line("line " + std::to_string(i));
    expected += Record(CommandLine("line " + std::to_string(i)));
  }
  source += std::string(150, 'L') + "\r\n";
  expected += std::string(128, 'L') + "\r\n";
  Loaded("CHICAGO", source);
  Ask('Y');
  EXPECT_TRUE(Shown(17, "Would you like to PRINT C:\\KAV\\CHICAGO.DAT"));
  EXPECT_EQ(h.printed, expected + "\f\r\n");
  EXPECT_TRUE(Tones().empty());
}

// The job is made from the file as it is read: its line ends whatever they are,
// the text up to a Ctrl-Z, a line far longer than a record cut to one.
TEST_F(Printing, TheJobFollowsTheFilesTextLines) {
  const std::string r = Record("");
  struct Case {
    const char* what;
    std::string file, printed;
  } cases[] = {
      {"an empty file", "", ""},
      {"line feeds alone and no end on the last line", "a\nb\n\nc",
       Record("a") + Record("b") + r + Record("c")},
      {"a Ctrl-Z ends the text", "a\r\nb\x1a" "c\r\n", Record("a") + Record("b")},
      {"a line longer than a block of the file", std::string(200000, 'w') + "\r\nz\r\n",
       Record(std::string(128, 'w')) + Record("z")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded("CHICAGO", c.file);
    h.printed.clear();
    Ask('Y');
    EXPECT_EQ(h.printed, c.printed + "\f\r\n");
  }
}

TEST_F(Printing, NoOrEscPrintsNothing) {
  Loaded("CHICAGO", Line("vor"));
  for (uint8_t answer : {uint8_t('n'), kEsc}) Ask(answer);
  EXPECT_EQ(h.printed, "");
}

TEST_F(Printing, APrinterNotReadyGetsTheLowToneAndTheMessage) {
  Loaded("CHICAGO", Line("vor"));
  h.printerReady = false;
  Ask(kEnter);
  ASSERT_EQ(h.tones.size(), 1u);
  EXPECT_EQ(h.tones[0].frequency, 50);
  EXPECT_DOUBLE_EQ(h.tones[0].ticks, 2);
  EXPECT_TRUE(Shown(12, "Your printer isn't ready."));
  EXPECT_EQ(h.printed, "");
}

TEST_F(Printing, AMissingFileOnlyBeeps) {
  s.EditFile = "";  // nothing was ever loaded
  Ask('Y');
  EXPECT_TRUE(Shown(17, "Would you like to PRINT "));
  EXPECT_EQ(Tones(), std::vector<int>{1600});
  EXPECT_EQ(h.printed, "");
}

}  // namespace
}  // namespace scenery
