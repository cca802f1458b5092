#include "kvmap/source.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kvmap/commandline.h"
#include "kvmap/report.h"
#include "scenery/source/position.h"
#include "tests/support/platform_support.h"

namespace kvmap {
namespace {

const std::vector<std::string> kHeader = {
    std::string(70, '-'),
    "~ TITLE       - LAKE - SHORE",
    "~ NORTH       - 17300",
    "~ EAST        - 16600",
    std::string(70, '-'),
};

std::vector<std::string> WithHeader(std::vector<std::string> body) {
  std::vector<std::string> lines = kHeader;
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

std::vector<Kind> Kinds(const SourceMap& map) {
  std::vector<Kind> kinds;
  for (const MapObject& o : map.objects) kinds.push_back(o.kind);
  return kinds;
}

TEST(SourceReader, EachPlacingCommandTakesWhatGatheredBeforeIt) {
  // Lines 6 onwards; the shell writes them in this shape.
  const SourceMap map = ReadSourceLines(WithHeader({
      "north, 17310",            // 6
      "east, 16610",             // 7
      "freq, 113.7",             // 8
      "vor",                     // 9
      "freq, 350",               // 10
      "NDB",                     // 11: keywords in any case
      "heading, 90",             // 12
      "fsnorth, 3",              // 13
      "freq, 122.8",             // 14
      "units, NM",               // 15
      "range, 10",               // 16
      "msg1, \"HELLO\"",         // 17
      "com, ",                   // 18
      "freq, 118.5",             // 19
      "id, \"KILO\"",            // 20
      "rwyne, 9",                // 21
      "rwyse, 27",               // 22
      "units, NM",               // 23
      "range, 15",               // 24
      "msg1, \"INFORMATION KILO\"",  // 25
      "msg2, \"RUNWAY 9\"",      // 26
      "atis, ",                  // 27
      "macro, TAXI.MAC",         // 28
      "library, HANGAR.SC0",     // 29
  }));
  ASSERT_EQ(Kinds(map), (std::vector<Kind>{Kind::kVor, Kind::kNdb, Kind::kCom, Kind::kAtis,
                                           Kind::kMacro, Kind::kLibrary}));
  const MapObject& vor = map.objects[0];
  EXPECT_EQ(vor.line, 9);
  EXPECT_EQ(vor.lines, (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(vor.freq, "113.7");
  EXPECT_EQ(vor.north, 17310);
  EXPECT_EQ(vor.east, 16610);
  EXPECT_LT(vor.RangeNm(), 0);  // a VOR line gives no range

  const MapObject& ndb = map.objects[1];
  EXPECT_EQ(ndb.freq, "350");
  EXPECT_EQ(ndb.lines, (std::vector<int>{6, 7, 10, 11}));

  const MapObject& com = map.objects[2];
  EXPECT_EQ(com.heading, "90");
  EXPECT_EQ(com.deviation, "3");
  EXPECT_EQ(com.RangeNm(), 10);
  EXPECT_EQ(com.messages[0], "HELLO");
  EXPECT_EQ(com.lines, (std::vector<int>{6, 7, 12, 13, 14, 15, 16, 17, 18}));

  const MapObject& atis = map.objects[3];
  EXPECT_EQ(atis.id, "KILO");
  EXPECT_EQ(atis.runways, (std::array<std::string, kRunwayCount>{"9", "27", "", ""}));
  EXPECT_EQ(atis.messages, (std::array<std::string, 3>{"INFORMATION KILO", "RUNWAY 9", ""}));
  EXPECT_EQ(atis.RangeNm(), 15);

  EXPECT_EQ(map.objects[4].name, "TAXI.MAC");
  EXPECT_EQ(map.objects[4].freq, "");  // what gathered went with the ATIS
  EXPECT_EQ(map.objects[5].name, "HANGAR.SC0");
  EXPECT_EQ(map.objects[5].lines, (std::vector<int>{6, 7, 12, 13, 29}));
  EXPECT_EQ(map.skipped, 0);
}

TEST(SourceReader, PositionsHoldUntilTheNextNorthOrEast) {
  const SourceMap map = ReadSourceLines({
      "north, 100", "east, 200", "vor",  // 1-3
      "north, 150", "ndb",               // 4-5: the east of line 2 still holds
      "east, 250.5", "library, A.SC0",   // 6-7
  });
  ASSERT_EQ(map.objects.size(), 3u);
  EXPECT_EQ(map.objects[0].north, 100);
  EXPECT_EQ(map.objects[1].north, 150);
  EXPECT_EQ(map.objects[1].east, 200);
  EXPECT_EQ(map.objects[1].lines, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(map.objects[2].east, 250.5);
  // Latitude and longitude by the shell's own conversion.
  float lat = 0, lon = 0;
  scenery::CentreToLatLong(150, 250.5f, lat, lon);
  EXPECT_EQ(map.objects[2].latitude, lat);
  EXPECT_EQ(map.objects[2].longitude, lon);
}

TEST(SourceReader, TheCentreComesFromTheHeaderOrTheObjects) {
  const SourceMap header = ReadSourceLines(WithHeader({"north, 1", "east, 2", "vor"}));
  EXPECT_TRUE(header.headerCentre);
  EXPECT_EQ(header.title, "LAKE");
  EXPECT_EQ(header.centreNorth, 17300);
  EXPECT_EQ(header.centreEast, 16600);

  // Without a header: the middle of the objects' extent.
  const SourceMap plain = ReadSourceLines(
      {"north, 17000", "east, 16000", "vor", "north, 17400", "east, 16100", "ndb", "east, 16900",
       "ndb"});
  EXPECT_FALSE(plain.headerCentre);
  EXPECT_EQ(plain.title, "");
  EXPECT_EQ(plain.centreNorth, 17200);
  EXPECT_EQ(plain.centreEast, 16450);
  float lat = 0, lon = 0;
  scenery::CentreToLatLong(17200, 16450, lat, lon);
  EXPECT_EQ(plain.centreLatitude, lat);
  EXPECT_EQ(plain.centreLongitude, lon);

  const SourceMap empty = ReadSourceLines({"find, all", "dots, 50,"});
  EXPECT_FALSE(empty.headerCentre);
  EXPECT_TRUE(empty.objects.empty());
  EXPECT_EQ(empty.skipped, 2);
}

TEST(SourceReader, PositionsThatAreNoNumbersAreNamedAndTheRestIsPlaced) {
  const SourceMap map = ReadSourceLines({
      "~ NORTH - 17x00",                // 1: the header centre is no number either
      "vor",                            // 2: before any position
      "north, 17300", "east, 16600",    // 3-4
      "ndb",                            // 5
      "east, 16 600",                   // 6
      "vor",                            // 7
      "east, 16650",                    // 8
      "com, ",                          // 9
      "north, ", "library, X.SC0",      // 10-11
      "north, 2000000000", "east, 1", "vor",  // 12-14
  });
  ASSERT_EQ(Kinds(map), (std::vector<Kind>{Kind::kNdb, Kind::kCom}));
  EXPECT_EQ(map.objects[1].east, 16650);
  EXPECT_FALSE(map.headerCentre);
  ASSERT_EQ(map.badNumbers.size(), 4u);
  EXPECT_EQ(map.badNumbers[0].line, 1);
  EXPECT_EQ(map.badNumbers[1].value, "16 600");
  EXPECT_EQ(map.badNumbers[2].line, 10);
  EXPECT_EQ(Problems(map), (std::vector<std::string>{
                               "Line 1: ~ north \"17x00\" is not a number",
                               "Line 2: vor not drawn, no north and east before it",
                               "Line 6: east \"16 600\" is not a number",
                               "Line 7: vor not drawn, its position (line 6) does not read",
                               "Line 10: north \"\" is not a number",
                               "Line 11: library not drawn, its position (line 10) does not read",
                               "Line 12: north \"2000000000\" is out of range",
                               "Line 14: vor not drawn, its position (line 12) does not read",
                           }));
}

TEST(SourceReader, UnknownLinesAreCountedAndEndStopsTheReading) {
  const SourceMap map = ReadSourceLines(WithHeader({
      "indir, C:\\FS4\\", "input, LAKESHOR.SC1", "report",  // header commands: known
      "Name:  C:\\KAV\\LAKESHOR.DAT", "",                   // for people
      "find, height, 150,", "hazard", "color, 5,3,0", "dots, 50,", "patch, 2",  // 5 skipped
      "my own note",                                        // and this
      "north, 1", "east, 1", "vor", "save",
      "end",                                                // line 21
      "north, 2", "", "vor",                                // not followed
  }));
  EXPECT_EQ(map.skipped, 6);
  EXPECT_EQ(map.objects.size(), 1u);
  EXPECT_EQ(map.endLine, 21);
  EXPECT_EQ(map.afterEnd, 2);
  EXPECT_EQ(map.lineCount, 24);
}

TEST(SourceReader, NumbersOfPositions) {
  struct Case {
    const char* text;
    bool reads;
    double value;
  } cases[] = {{"17300", true, 17300}, {" -12.5 ", true, -12.5}, {"+7", true, 7},
               {".5", true, 0.5},      {"3.", true, 3},          {"", false, 0},
               {"1e5", false, 0},      {"17300x", false, 0},     {"-", false, 0},
               {"1.2.3", false, 0},    {"0x10", false, 0},       {"nan", false, 0}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ReadNumber(c.text, v), c.reads) << c.text;
    if (c.reads) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

class ListFile : public test_support::DriveTest {
 protected:
  // Runs --list on name; out and err as printed, the status returned.
  int List(const std::string& name, std::string& out, std::string& err) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int status = ListObjects(name, o, e);
    out = Slurp(o);
    err = Slurp(e);
    return status;
  }
  static std::string Slurp(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }
};

TEST_F(ListFile, AMacroFileListsItsObjectsAndLeavesTheFileAsItWas) {
  // A macro file has no header: its objects are listed all the same.
  const std::string bytes =
      "~ BEACONS.MAC - two beacons\r\nnorth, 17300\r\neast, 16600\r\nfreq, 350\r\nndb\r\n"
      "north, 17000.5\r\nbuilding\r\nvor\r\n\x1a";
  Write("KAV/BEACONS.MAC", bytes);
  std::string out, err;
  EXPECT_EQ(List("C:\\KAV\\beacons.mac", out, err), 0);
  float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  scenery::CentreToLatLong(17300, 16600, lat1, lon1);
  scenery::CentreToLatLong(17000.5f, 16600, lat2, lon2);
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "kind\tnorth\teast\tlatitude\tlongitude\tline\n"
                "ndb\t17300\t16600\t%.6f\t%.6f\t5\nvor\t17000.5\t16600\t%.6f\t%.6f\t8\n",
                lat1, lon1, lat2, lon2);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read("KAV/BEACONS.MAC"), bytes);
}

TEST_F(ListFile, AnOverlongLineIsALineNotKnown) {
  // A position line with more than kLineLimit characters does not place anything.
  Write("LONG.DAT", "north, 1\r\neast, 1" + std::string(kLineLimit, '0') + "\r\nvor\r\n");
  SourceMap map;
  ASSERT_EQ(ReadSourceFile("LONG.DAT", map), 0);
  EXPECT_EQ(map.lineCount, 3);
  EXPECT_EQ(map.skipped, 1);
  ASSERT_EQ(map.unplaced.size(), 1u);  // no east before it
}

TEST_F(ListFile, AnUnreadableFileEndsWithStatusOneAndProblemsGoToErr) {
  std::string out, err;
  EXPECT_EQ(List("C:\\NONE.DAT", out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "kvmap: cannot read C:\\NONE.DAT: file not found\n");

  Write("BAD.DAT", "north, x\r\nvor\r\n");
  EXPECT_EQ(List("BAD.DAT", out, err), 0);
  EXPECT_EQ(out, "kind\tnorth\teast\tlatitude\tlongitude\tline\n");
  EXPECT_EQ(err,
            "kvmap: BAD.DAT: Line 1: north \"x\" is not a number\n"
            "kvmap: BAD.DAT: Line 2: vor not drawn, its position (line 1) does not read\n");
}

TEST(Report, LineRuns) {
  EXPECT_EQ(LineRuns({}), "");
  EXPECT_EQ(LineRuns({7}), "7");
  EXPECT_EQ(LineRuns({3, 4, 5, 9, 11, 12}), "3-5, 9, 11-12");
}

}  // namespace
}  // namespace kvmap
