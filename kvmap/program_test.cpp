// kvmap on the headless back end: what the screen shows, keys and the mouse.
#include "kvmap/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kvmap/look.h"
#include "kvmap/pick.h"
#include "platform/answer.h"
#include "platform/keys.h"
#include "scenery/source/position.h"
#include "platform/video.h"
#include "tests/support/test_support.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvmap {
namespace {

using namespace platform::keys;
using test_support::Char;
using test_support::Text;

// Three places 2 NM apart on the centre's parallel, the middle one holding two
// objects, and a VOR well north of them.
const char* const kSource =
    "~ TITLE       - TEST FIELD - NORTH\r\n~ NORTH       - 17300\r\n~ EAST        - 16600\r\n"
    "north, 17300\r\neast, 16600\r\nfreq, 113.7\r\nvor\r\n"      // 4-7: at the centre
    "library, HANGAR.SC0\r\n"                                     // 8: the same place
    "east, 16500\r\nfreq, 350\r\nndb\r\n"                         // 9-11
    "east, 16700\r\nmacro, TAXI.MAC\r\n"                          // 12-13
    "north, 17400\r\neast, 16600\r\nvor\r\n"                     // 14-16
    "dots, 50,\r\nfind, all\r\n\r\npatch, 1\r\n";                  // 17-20: not known here

class Kvmap : public test_support::ToolkitDriveTest {
 protected:
  void SetUp() override {
    ToolkitDriveTest::SetUp();
    Write("KAV/TEST.DAT", kSource);
    // The map as on a plain field: the geography has tests of its own.
    setenv("KAVIRON_GEOGRAPHY", "off", 1);
  }
  // Reads the file and shows the map as kvmap opens it.
  void Open() {
    h->mouseAvailable = true;
    s.MouseButtons = toolkit::MouseReset();
    ASSERT_TRUE(LoadMap(s, "C:\\KAV\\TEST.DAT"));
    DrawScreen(s);
  }
  // Reads the next key or press of the script and answers it, as the program does.
  void Step() {
    HandleInput(s, toolkit::WaitInput(s.MouseButtons));
    DrawScreen(s);
  }
  void Key(uint8_t ch, uint8_t scan = 0) {
    h->PressKey(ch, scan);
    Step();
  }
  // The screen cell of an object in the current view (on the map or not).
  platform::ScreenCell CellOfObject(int object) const { return CellOf(s.MapView, kMapFrame, s.Points[object]); }
  bool StatusShows(const std::string& text) const {
    for (int r = kStatusTop; r < kStatusTop + 3; ++r)
      if (Text(r).find(text) != std::string::npos) return true;
    return false;
  }
  MapState s;
};

// Objects of kSource, in file order.
enum { kCentreVor, kLibrary, kNdb, kMacro, kNorthVor };

TEST_F(Kvmap, RunsUntilEscWithAllObjectsShown) {
  h->PressKey(kEsc);
  EXPECT_EQ(RunKvmap(s, "C:\\KAV\\TEST.DAT"), 0);
  EXPECT_NE(Text(kTitleRow).find("C:\\KAV\\TEST.DAT  -  TEST FIELD - NORTH"), std::string::npos);
  EXPECT_NE(Text(kTitleRow).find("5 objects"), std::string::npos);
  EXPECT_TRUE(StatusShows("5 objects: 2 VOR 1 NDB 1 Macro 1 Library"));
  EXPECT_TRUE(StatusShows("Centre  North 17300  East 16600"));
  EXPECT_TRUE(StatusShows("3 lines skipped: 17-18, 20"));
  // The centre's cell holds two objects of two kinds: their count in white, their
  // kinds beside it, and ticks on the frame at the centre's row and column.
  const platform::ScreenCell centre = CellOfObject(kCentreVor);
  EXPECT_EQ(test_support::Attr(centre.row, centre.col),
            toolkit::MakeAttribute(platform::kWhite, kMapBackground));
  const std::string kinds = {static_cast<char>(LabelGlyph(Kind::kVor)),
                             static_cast<char>(LabelGlyph(Kind::kLibrary))};
  EXPECT_EQ(test_support::ScreenText(centre.row, centre.col + 1, 2), kinds);
  EXPECT_EQ(Char(kMapFrame.top - 1, centre.col), 0xD1);
  EXPECT_EQ(Char(centre.row, kMapFrame.left - 1), 0xC7);
  EXPECT_EQ(Char(centre.row, kMapFrame.left + kMapFrame.cols), 0xB6);
  for (int o = 0; o < 5; ++o) EXPECT_GE(s.MapLayout.cellOf[o], 0) << o;
  // Two objects at the centre show a count; the others their markers.
  EXPECT_EQ(Char(CellOfObject(kCentreVor).row, CellOfObject(kCentreVor).col), '2');
  EXPECT_EQ(Char(CellOfObject(kNdb).row, CellOfObject(kNdb).col), LookOf(Kind::kNdb).glyph);
  EXPECT_EQ(Read("KAV/TEST.DAT"), kSource);
}

// Without the shoreline data the map is drawn as on a plain field, and the status
// box's edge names the package that adds it; G then says the geography is off.
TEST_F(Kvmap, WithoutTheGeographyDataTheMapIsDrawnAndNamesThePackage) {
  setenv("KAVIRON_GEOGRAPHY", Path("NODATA").c_str(), 1);
  h->PressKey(kEsc);
  EXPECT_EQ(RunKvmap(s, "C:\\KAV\\TEST.DAT"), 0);
  EXPECT_TRUE(s.GeoCells.cells.empty());
  EXPECT_EQ(Char(CellOfObject(kNdb).row, CellOfObject(kNdb).col), LookOf(Kind::kNdb).glyph);
  EXPECT_NE(Text(s.Parts.statusTop + 3).find("apt-get install gmt-gshhg-low"), std::string::npos)
      << Text(s.Parts.statusTop + 3);
  MapState again;
  h->PressKey('g');
  h->PressKey(kEsc);
  EXPECT_EQ(RunKvmap(again, "C:\\KAV\\TEST.DAT"), 0);
  EXPECT_NE(Text(again.Parts.statusTop + 3).find("Geography off: G shows it"), std::string::npos);
}

TEST_F(Kvmap, TabWalksCellByCellAndThroughASharedCell) {
  Open();
  // The north VOR's row first, then the centre's row from the west; the two
  // objects of the centre's cell one after the other.
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    Key(kTab);
    seen.push_back(s.Highlighted);
  }
  EXPECT_EQ(seen, (std::vector<int>{kNorthVor, kNdb, kCentreVor, kLibrary, kMacro, kNorthVor}));
  Key(0, kScanShiftTab);
  EXPECT_EQ(s.Highlighted, kMacro);
  EXPECT_TRUE(StatusShows("Macro  TAXI.MAC"));
  EXPECT_TRUE(StatusShows("5 of 5"));
  EXPECT_TRUE(StatusShows("Lines 4, 12-13"));
  // The highlighted marker is drawn in reverse: black on its colour.
  const platform::ScreenCell at = CellOfObject(kMacro);
  EXPECT_EQ(test_support::Attr(at.row, at.col),
            toolkit::MakeAttribute(platform::kBlack, LookOf(Kind::kMacro).colour));
  Key(0, kScanShiftTab);
  Key(0, kScanShiftTab);
  EXPECT_EQ(s.Highlighted, kCentreVor);
  EXPECT_TRUE(StatusShows("VOR  freq 113.7"));
  EXPECT_TRUE(StatusShows("3 of 5, 2 here"));
}

// The status box names each value by the keyword of the line that gave it.
TEST_F(Kvmap, TheStatusNamesAnObjectsValuesByTheirKeywords) {
  Write("KAV/TEST.DAT",
        "north, 17300\r\neast, 16600\r\nheading, 90\r\nfsnorth, 12\r\nfreq, 118\r\n"
        "id, \"K\"\r\nrwysw, 27\r\nunits, NM\r\nrange, 10\r\n"
        "msg1, \"INFORMATION KILO\"\r\natis,\r\n");
  Open();
  Key(kTab);
  EXPECT_TRUE(StatusShows("ATIS  freq 118  id K  rwy SW 27  range 10 NM  heading 90  fsnorth 12"))
      << Text(kStatusTop);
  EXPECT_TRUE(StatusShows("Lines 1-11"));
}

TEST(ScreenParts, TheMapTakesWhatTheScreenGivesBesideTheTitleStatusAndLegend) {
  struct Case {
    int rows, cols;
    Frame map;
    int statusTop, legendRow, helpCol, quitCol;
  } cases[] = {
      {25, 80, {.top = 3, .left = 2, .rows = 16, .cols = 78}, 21, 25, 63, 72},
      {43, 132, {.top = 3, .left = 2, .rows = 34, .cols = 130}, 39, 43, 115, 124},
      {25, 200, {.top = 3, .left = 2, .rows = 16, .cols = 198}, 21, 25, 183, 192},
  };
  for (const Case& c : cases) {
    const ScreenParts p = PartsOf(c.rows, c.cols);
    EXPECT_EQ(p.map.rows, c.map.rows) << c.cols;
    EXPECT_EQ(p.map.cols, c.map.cols) << c.cols;
    EXPECT_EQ(p.statusTop, c.statusTop) << c.cols;
    EXPECT_EQ(p.legendRow, c.legendRow) << c.cols;
    EXPECT_EQ(p.helpCol, c.helpCol) << c.cols;
    EXPECT_EQ(p.quitCol, c.quitCol) << c.cols;
    // The status box's three rows sit between the map's frame and the legend.
    EXPECT_EQ(p.map.top + p.map.rows + 1, p.statusTop - 1);
    EXPECT_EQ(p.statusTop + 3, p.legendRow - 1);
  }
}

// The legend row names every kind by its marker letter in its colour, the centre
// and a cluster (a shared cell's count and kinds), clear of "F1 Help".
TEST_F(Kvmap, TheLegendNamesTheMarksAndTheClusterBeforeTheHelp) {
  Open();
  const std::string row = Text(kLegendRow);
  EXPECT_EQ(row, " VOR  NDB  COM  ATIS  Macro  Library  + Centre  2va Cluster   F1 Help  Esc Quit ");
  auto attrAt = [&](const std::string& text) {
    const size_t at = row.find(text);
    return at == std::string::npos ? -1 : test_support::Attr(kLegendRow, static_cast<int>(at) + 1);
  };
  for (const KindLook& look : kLooks)
    EXPECT_EQ(attrAt(std::string(look.label)), toolkit::MakeAttribute(look.colour, kMapBackground)) << look.label;
  EXPECT_EQ(attrAt("2va"), toolkit::MakeAttribute(platform::kWhite, kMapBackground));
  EXPECT_EQ(attrAt("va C"), toolkit::MakeAttribute(LookOf(Kind::kVor).colour, kMapBackground));
}

TEST_F(Kvmap, UsesTheWholeTerminal) {
  auto& shown = test_support::FreshState<test_support::RecordingBackend>();
  shown.mouseAvailable = true;
  platform::TerminalSizeIs(43, 132);
  // A click on F1 Help at the wide legend's end opens the help (two pages); Esc
  // leaves kvmap.
  shown.Delay(10000).Click(43, 116).PressKey('x').PressKey('x').PressKey(kEsc);
  EXPECT_EQ(RunKvmap(s, "C:\\KAV\\TEST.DAT"), 0);
  EXPECT_EQ(platform::Video().rows, 43);
  EXPECT_EQ(platform::Video().cols, 132);
  EXPECT_EQ(s.Parts.map.cols, 130);
  EXPECT_EQ(Text(43, 115, 131), "F1 Help  Esc Quit");
  EXPECT_NE(Text(1, 1, 132).find("5 objects "), std::string::npos);
  EXPECT_TRUE(test_support::ScreenEverShown(shown, "Any key goes back to the map."));
  for (int o = 0; o < 5; ++o) EXPECT_GE(s.MapLayout.cellOf[o], 0) << o;
  // The usual 80x24 is taken whole; a smaller terminal keeps an 80x24 screen.
  platform::TerminalSizeIs(24, 80);
  EXPECT_TRUE(platform::ScreenResized());
  EXPECT_EQ(platform::Video().rows, 24);
  platform::TerminalSizeIs(20, 70);
  EXPECT_FALSE(platform::ScreenResized());
  EXPECT_EQ(platform::Video().rows, 24);
  EXPECT_EQ(platform::Video().cols, 80);
}

TEST(PickMode, NorthAndEastOfAPlanePointReadBackThroughTheShellsConversion) {
  const SourceMap map = ReadSourceLines({"~ NORTH - 17175", "~ EAST - 16639"});
  struct Case {
    double north, east;
  } cases[] = {{17175, 16639}, {17300, 16600}, {17000.5, 16400}, {18000, 17500}, {16000, 15000}};
  for (const Case& c : cases) {
    float latitude = 0, longitude = 0;
    scenery::CentreToLatLong(static_cast<float>(c.north), static_cast<float>(c.east), latitude,
                             longitude);
    double north = 0, east = 0;
    ASSERT_TRUE(NorthEastOf(map, PlanePoint(map, latitude, longitude), north, east)) << c.north;
    EXPECT_NEAR(north, c.north, 0.05) << c.north << "," << c.east;
    EXPECT_NEAR(east, c.east, 0.05) << c.north << "," << c.east;
  }
  EXPECT_EQ(PickAnswer(17220, 16700.5), "17220,16700.5\n");
}

TEST_F(Kvmap, PickModeGivesTheCrosshairsNorthAndEastThroughItsDescriptor) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // character, scan
    std::string answer;                              // "" for none; "cell" for the cell's
  } cases[] = {
      {"Tab onto the first object, Enter", {{kTab, 0}, {kEnter, 0}}, "17400,16600\n"},
      {"Enter at once: the centre", {{kEnter, 0}}, "17300,16600\n"},
      {"a cell to the right", {{0, kScanRight}, {kEnter, 0}}, "cell"},
      {"Esc: nothing", {{kTab, 0}, {kEsc, 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::AnswerChannel answer;
    ASSERT_GE(answer.Descriptor(), 3);
    for (const auto& [ch, scan] : c.keys) h->PressKey(ch, scan);
    MapState pick{.Picking = true, .PickDescriptor = answer.Descriptor()};
    EXPECT_EQ(RunKvmap(pick, "C:\\KAV\\TEST.DAT"), 0);
    if (c.answer != "cell") {
      EXPECT_EQ(answer.Read(), c.answer);
      continue;
    }
    // One cell east of the centre, in whole units: east grows, north stays near.
    const std::string text = answer.Read();
    const size_t comma = text.find(',');
    ASSERT_NE(comma, std::string::npos) << text;
    const double north = std::stod(text.substr(0, comma)), east = std::stod(text.substr(comma + 1));
    EXPECT_EQ(north, std::round(north));
    EXPECT_NEAR(north, 17300, 2);
    EXPECT_GT(east, 16600);
    double cellNorth = 0, cellEast = 0;
    ASSERT_TRUE(NorthEastOf(pick.Map, pick.Crosshair, cellNorth, cellEast));
    EXPECT_EQ(east, std::round(cellEast));
  }
}

// A new scenery's source file has no object yet: Enter on the crosshair gives the
// centre, the header's or, where the header has none, the scenery's the shell gave;
// with neither the map says so and Enter gives nothing. The box naming a line that
// does not read takes no key of its own: the first Enter picks. A long title stops
// short of "PICK A POSITION".
TEST_F(Kvmap, PickModeOnAFileWithNoObjectGivesTheCentreOrSaysThereIsNone) {
  struct Case {
    const char* what;
    std::string file;
    std::optional<std::pair<double, double>> sceneryCentre;
    std::string answer;
  } cases[] = {
      {"the header's centre", "~ NORTH       - 17175\r\n~ EAST        - 16639\r\nfind, all\r\n", {},
       "17175,16639\n"},
      {"the scenery's centre", "indir, C:\\FS4\\\r\ninput, NEW.SC1\r\n", std::pair{17220.0, 16700.0},
       "17220,16700\n"},
      {"no centre at all", "indir, C:\\FS4\\\r\n", {}, ""},
      {"a line that does not read, a long title",
       "~ TITLE       - " + std::string(70, 'T') + "\r\n~ NORTH       - 17175\r\n"
       "~ EAST        - 16639\r\neast, 16x00\r\nvor\r\n",
       {}, "17175,16639\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("KAV/NEW.DAT", c.file);
    const platform::AnswerChannel answer;
    h->PressKey(kEnter);
    if (c.answer.empty()) h->PressKey(kEsc);
    MapState pick{.Picking = true, .PickDescriptor = answer.Descriptor(), .PickCentre = c.sceneryCentre};
    EXPECT_EQ(RunKvmap(pick, "C:\\KAV\\NEW.DAT"), 0);
    EXPECT_EQ(answer.Read(), c.answer);
    EXPECT_NE(Text(kTitleRow).find("  PICK A POSITION"), std::string::npos) << Text(kTitleRow);
    if (c.answer.empty()) {
      const int row = pick.Parts.statusTop + 1;
      EXPECT_NE(Text(row).find("No centre"), std::string::npos) << Text(row);
    }
  }
}

// The status box shows what kvmap --check finds, the first of them; F1 lists them.
TEST_F(Kvmap, TheStatusBoxShowsTheChecksFindings) {
  Write("KAV/LOST.DAT", "north, 17300\r\neast, 16600\r\nfreq, 113.7\r\nvor\r\nend\r\nvor\r\n");
  ASSERT_TRUE(LoadMap(s, "C:\\KAV\\LOST.DAT"));
  DrawScreen(s);
  ASSERT_EQ(s.Findings.size(), 1u);
  EXPECT_TRUE(StatusShows("1 finding (F1, kvmap --check): 6: line after END"));
}

TEST_F(Kvmap, HelpNamesTheSkippedLines) {
  auto& shown = test_support::FreshState<test_support::RecordingBackend>();
  // The help's second page lists them.
  shown.PressKey(0, kScanF1).PressKey('x').PressKey('x').PressKey(kEsc);
  EXPECT_EQ(RunKvmap(s, "C:\\KAV\\TEST.DAT"), 0);
  EXPECT_TRUE(test_support::ScreenEverShown(shown, "Skipped (not known here): lines 17-18, 20"));
}

TEST_F(Kvmap, ZoomKeepsTheHighlightedObjectInItsCellAndHomeShowsAllAgain) {
  Open();
  Key(kTab);
  Key(kTab);  // the NDB, west of the centre
  const platform::ScreenCell before = CellOfObject(kNdb);
  const double scale = s.MapView.nmPerCol;
  Key('+');
  Key('+');
  EXPECT_DOUBLE_EQ(s.MapView.nmPerCol, scale / 4);
  EXPECT_EQ(CellOfObject(kNdb), before);
  EXPECT_EQ(s.MapLayout.cellOf[kNorthVor], -1);  // zoomed in past it
  Key('-');
  EXPECT_DOUBLE_EQ(s.MapView.nmPerCol, scale / 2);
  Key(0, kScanHome);
  EXPECT_DOUBLE_EQ(s.MapView.nmPerCol, scale);
  for (int o = 0; o < 5; ++o) EXPECT_GE(s.MapLayout.cellOf[o], 0) << o;
}

TEST_F(Kvmap, ArrowsPanByAQuarterOfTheFrame) {
  Open();
  const platform::ScreenCell before = CellOfObject(kNdb);
  Key(0, kScanRight);
  EXPECT_EQ(CellOfObject(kNdb), (platform::ScreenCell{.row = before.row, .col = before.col - kPanCols}));
  Key(0, kScanUp);
  EXPECT_EQ(CellOfObject(kNdb), (platform::ScreenCell{.row = before.row + kPanRows, .col = before.col - kPanCols}));
}

TEST_F(Kvmap, AClickHighlightsAMarkerAndAgainTheNextOneThere) {
  Open();
  const platform::ScreenCell centre = CellOfObject(kCentreVor);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    h->Click(centre.row, centre.col);
    Step();
    seen.push_back(s.Highlighted);
  }
  EXPECT_EQ(seen, (std::vector<int>{kCentreVor, kLibrary, kCentreVor}));
  // A click beside every marker changes nothing; one on the NDB highlights it.
  const platform::ScreenCell empty{.row = kMapFrame.top, .col = kMapFrame.left};
  ASSERT_EQ(s.MapLayout.At(empty).mark, Mark::kEmpty);
  h->Click(empty.row, empty.col);
  Step();
  EXPECT_EQ(s.Highlighted, kCentreVor);
  h->Click(CellOfObject(kNdb).row, CellOfObject(kNdb).col);
  Step();
  EXPECT_EQ(s.Highlighted, kNdb);
  EXPECT_TRUE(StatusShows("NDB  freq 350"));
}

TEST_F(Kvmap, ADragPansWithThePointerAndTheWheelZoomsAboutIt) {
  Open();
  const platform::ScreenCell before = CellOfObject(kNdb);
  h->MouseMove(10, 20).MouseDown(10, 20).MouseMove(11, 25).MouseMove(12, 30).MouseUp(12, 30);
  Step();
  EXPECT_EQ(CellOfObject(kNdb), (platform::ScreenCell{.row = before.row + 2, .col = before.col + 10}));
  EXPECT_EQ(s.Highlighted, -1);  // a drag is no click

  const platform::ScreenCell pointer{.row = 8, .col = 30};
  const Point under = PointAt(s.MapView, kMapFrame, pointer);
  const double scale = s.MapView.nmPerCol;
  // A notch's three keys are one step of + or -, drawn once.
  h->Wheel(pointer.row, pointer.col, true);
  Step();
  EXPECT_NEAR(s.MapView.nmPerCol, scale / kZoomStep, 1e-9);
  EXPECT_EQ(CellOf(s.MapView, kMapFrame, under), pointer);
  h->Wheel(pointer.row, pointer.col, false);
  Step();
  EXPECT_NEAR(s.MapView.nmPerCol, scale, 1e-9);
}

TEST_F(Kvmap, APressOnNothingDoesNothingAndAPressWithoutReleaseLeavesTheKeysWorking) {
  auto& shown = test_support::FreshState<test_support::RecordingBackend>();
  shown.mouseAvailable = true;
  struct Case {
    const char* what;
    std::function<void()> press;
  } cases[] = {
      // Below the legend's F1 Help and Esc Quit in a taller window, and beside them.
      // A press whose release the terminal never sends: the Tab after it still counts.
      {"a press without release", [&] { shown.MouseDown(10, 20); }},
      // Below the legend's F1 Help and Esc Quit in a taller window, and beside them.
      {"below F1 Help", [&] { shown.Click(43, kLegendHelpCol + 2); }},
      {"below Esc Quit", [&] { shown.Click(43, kLegendQuitCol + 2); }},
      {"beside Esc Quit", [&] { shown.Click(kLegendRow, 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.press();
    shown.PressKey(kTab).PressKey(kEsc);
    MapState run;
    EXPECT_EQ(RunKvmap(run, "C:\\KAV\\TEST.DAT"), 0);
    EXPECT_GE(run.Highlighted, 0);  // the Tab reached the map: no help box took it, no quit
    EXPECT_FALSE(test_support::ScreenEverShown(shown, "Any key goes back to the map."));
    shown.MouseUp(10, 20);
    shown.shown.clear();
  }
}

TEST_F(Kvmap, MessagesForAnUnreadableFileNoObjectAndPositionsThatAreNoNumbers) {
  auto& shown = test_support::FreshState<test_support::RecordingBackend>();
  auto everShown = [&shown](const std::string& text) {
    return test_support::ScreenEverShown(shown, text);
  };
  shown.PressKey(kEsc);
  EXPECT_EQ(RunKvmap(s, "C:\\KAV\\NONE.DAT"), 1);
  EXPECT_TRUE(everShown("Cannot read C:\\KAV\\NONE.DAT: file not found"));

  // The box over the map takes no key of its own: the first Esc quits.
  Write("KAV/EMPTY.DAT", "find, all\r\n");
  shown.PressKey(kEsc);
  MapState empty;
  EXPECT_EQ(RunKvmap(empty, "C:\\KAV\\EMPTY.DAT"), 0);
  EXPECT_TRUE(everShown("No object is placed in C:\\KAV\\EMPTY.DAT"));

  // The VOR's position is no number: named; the NDB after it is drawn.
  Write("KAV/BAD.DAT", "north, 17300\r\neast, 16x00\r\nvor\r\neast, 16600\r\nndb\r\n");
  shown.PressKey(kEsc);
  MapState bad;
  EXPECT_EQ(RunKvmap(bad, "C:\\KAV\\BAD.DAT"), 0);
  EXPECT_TRUE(everShown("Line 2: east \"16x00\" is not a number"));
  EXPECT_TRUE(everShown("Line 3: vor not drawn, its position (line 2) does not read"));
  ASSERT_EQ(bad.Map.objects.size(), 1u);
  EXPECT_GE(bad.MapLayout.cellOf[0], 0);
  EXPECT_NE(Text(kTitleRow).find("1 objects, 1 not drawn"), std::string::npos) << Text(kTitleRow);
}

}  // namespace
}  // namespace kvmap
