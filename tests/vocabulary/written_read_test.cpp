// What the shell writes into a source file, kvmap reads back: each operation that
// places something gives one object of its kind with the values typed, and no line
// the shell writes is one kvmap skips as unknown.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kvmap/source.h"
#include "scenery/colours.h"
#include "scenery/commandfiles.h"
#include "scenery/operations.h"
#include "scenery/operations_test_support.h"
#include "scenery/placement.h"
#include "scenery/radioaids.h"

namespace {

using scenery::fixtures::Script;
using scenery::fixtures::WithSource;

void Position(WithSource& t) {
  t.Enter("17000");
  t.Enter("21000");
}

kvmap::SourceMap ReadBack(const WithSource& w) {
  kvmap::SourceMap map;
  EXPECT_EQ(kvmap::ReadSourceFile(w.s.EditFile, map), 0);
  return map;
}

TEST(WrittenAndRead, EachPlacingOperationGivesItsObject) {
  using enum kvmap::Detail;
  struct Case {
    const char* name;
    void (*operation)(shell::ShellState&);
    Script script;
    kvmap::Kind kind;
    std::map<kvmap::Detail, std::string> details;  // the others not given
    double rangeNm = -1;
  } cases[] = {
      {"VOR", scenery::InstallVor, [](WithSource& t) { Position(t); t.Enter("113.7"); },
       kvmap::Kind::kVor, {{kFreq, "113.7"}}},
      {"NDB", scenery::InstallNdb, [](WithSource& t) { Position(t); t.Enter("350"); },
       kvmap::Kind::kNdb, {{kFreq, "350"}}},
      {"COM", scenery::RadioCom,
       [](WithSource& t) {
         Position(t); t.Enter("122.8"); t.Enter(""); t.Enter("HELLO"); t.Enter("BYE"); t.Enter("3");
       },
       kvmap::Kind::kCom,
       {{kFreq, "122.8"}, {kRange, "10"}, {kUnits, "NM"}, {kMsg1, "HELLO"}, {kMsg2, "BYE"},
        {kMsg3, "3"}},
       10},
      {"ATIS", scenery::InstallAtis,
       [](WithSource& t) {
         Position(t); t.Enter("118.5"); t.Enter("kilo");
         t.Enter("9"); t.Enter("27"); t.Enter("36"); t.Enter("18");
         t.Enter("25"); t.Enter("INFORMATION KILO"); t.Enter(""); t.Enter("");
       },
       kvmap::Kind::kAtis,
       {{kFreq, "118.5"}, {kId, "KILO"}, {kRwyNE, "9"}, {kRwySE, "27"}, {kRwySW, "36"},
        {kRwyNW, "18"}, {kRange, "25"}, {kUnits, "NM"}, {kMsg1, "INFORMATION KILO"}},
       25},
      {"macro", scenery::LoadMacro, [](WithSource& t) { t.h.PressKey(scenery::fixtures::kEnter); },
       kvmap::Kind::kMacro, {{kName, "TAXI.MAC"}}},
      {"library", scenery::SelectLibrary,
       [](WithSource& t) { t.h.PressKey(scenery::fixtures::kEnter); Position(t); t.Enter("90"); },
       kvmap::Kind::kLibrary, {{kName, "HANGAR.SC0"}}},
      {"ProColor's macro", scenery::ProColorCurrent, [](WithSource&) {}, kvmap::Kind::kMacro,
       {{kName, "EZC.DAT"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithSource w;
    w.drive.Write("KAV/TAXI.MAC", "");
    w.drive.Write("LIB/HANGAR.SC0", "library");
    // The position, the deviation and the heading in force come along.
    Position(w);
    scenery::AskCoordinates(w.s);
    w.Enter("12");
    scenery::AskDeviation(w.s);
    c.script(w);
    c.operation(w.s);
    EXPECT_FALSE(w.InputLeft());

    const kvmap::SourceMap map = ReadBack(w);
    EXPECT_EQ(map.skipped, 0);
    EXPECT_EQ(map.UnplacedCount(), 0);
    EXPECT_TRUE(map.badNumbers.empty());
    ASSERT_EQ(map.objects.size(), 1u);
    const kvmap::MapObject& o = map.objects[0];
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.north, 17000);
    EXPECT_EQ(o.east, 21000);
    EXPECT_EQ(o.rangeNm, c.rangeNm);
    const kvmap::ObjectTexts texts = map.TextsOf(o);
    for (int d = 0; d < kvmap::kDetailCount; ++d) {
      const auto given = c.details.find(static_cast<kvmap::Detail>(d));
      EXPECT_EQ(texts.detail[d], given == c.details.end() ? "" : given->second) << d;
    }
    EXPECT_EQ(texts.deviation, "12");
    EXPECT_EQ(texts.heading, c.kind == kvmap::Kind::kLibrary ? "90" : "");
  }
}

// A new source file's header: its title and centre as kvmap shows them, every
// line either a command kvmap knows or one written for people.
TEST(WrittenAndRead, TheHeaderGivesTitleAndCentre) {
  WithSource w;
  w.s.FsPath = "C:\\FS4\\";
  w.s.LibPath = "C:\\LIB\\";
  w.s.NewScenery = "TEST$.SC1";
  w.s.SceneryTitle = "LAKE SHORE - NORTH";
  w.s.StaticSize = "9000";
  w.s.SceneryNorth = "17300";
  w.s.SceneryEast = "16600";
  w.s.SceneryLat = "41:52";
  w.s.SceneryLong = "87:37";
  for (int n = 1; n <= 19; ++n)
    scenery::AppendCommand(w.s, scenery::HeaderLine(w.s, n, "12-13-2026", "20:34:13"));

  const kvmap::SourceMap map = ReadBack(w);
  EXPECT_EQ(map.skipped, 0);
  EXPECT_TRUE(map.badNumbers.empty());
  EXPECT_TRUE(map.objects.empty());
  EXPECT_EQ(map.title, "LAKE SHORE - NORTH");
  EXPECT_TRUE(map.headerCentre);
  EXPECT_EQ(map.centreNorth, 17300);
  EXPECT_EQ(map.centreEast, 16600);
}

// The compiler stops at the end line, and kvmap too. The shell writes one for a
// compiler run only (here with no compiler to run, it is taken off again at once),
// and puts new lines before one the file ends with: a VOR added after a compile
// is read by both.
TEST(WrittenAndRead, NothingIsWrittenAfterTheEndLine) {
  WithSource w;
  scenery::SaveAndCreate(w.s);
  Position(w);
  w.Enter("113.7");
  scenery::InstallVor(w.s);
  kvmap::SourceMap map = ReadBack(w);
  EXPECT_EQ(map.skipped, 0);
  EXPECT_EQ(map.endLine, 0);
  EXPECT_EQ(map.objects.size(), 1u);

  w.drive.Write("KAV/TEST.DAT", w.drive.Read("KAV/TEST.DAT") + "save\r\nend\r\n");
  Position(w);
  w.Enter("112.1");
  w.s.Result = {};
  scenery::InstallVor(w.s);
  map = ReadBack(w);
  EXPECT_EQ(map.endLine, 11);  // after report, two VORs and save
  EXPECT_EQ(map.afterEnd, 0);
  EXPECT_EQ(map.objects.size(), 2u);
}

}  // namespace
