/*
 * Tests for reading source lines into a SourceMap and for the command-line and report output built
 * on it. ReadSourceLines and SourceReader are fed lines directly, and the map's objects, texts,
 * line sets, centre and problem counts are checked against the same lines. The ListFile tests
 * write DOS files through the drive fixture and run ListObjects, comparing what it prints to out
 * and err and its status. The Report tests check the text helpers those outputs use: line runs,
 * degrees and minutes, escaping of control bytes, and fixed-notation numbers.
 */
#include "kvmap/source.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kvmap/commandline.h"
#include "kvmap/pick.h"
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

// Copies the header, then appends body, so every call gets a fresh header in front.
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

// Each placing line takes only what gathered since the previous one, but heading and fsnorth stay
// in force across objects.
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
  using Lines = std::vector<int64_t>;
  const MapObject& vor = map.objects[0];
  EXPECT_EQ(vor.line, 9);
  EXPECT_EQ(map.LinesOf(vor), (Lines{6, 7, 8, 9}));
  EXPECT_EQ(map.TextsOf(vor)[kFreq], "113.7");
  EXPECT_EQ(vor.north, 17310);
  EXPECT_EQ(vor.east, 16610);
  EXPECT_LT(vor.rangeNm, 0);  // a VOR line gives no range

  const MapObject& ndb = map.objects[1];
  EXPECT_EQ(map.TextsOf(ndb)[kFreq], "350");
  EXPECT_EQ(map.LinesOf(ndb), (Lines{6, 7, 10, 11}));

  const MapObject& com = map.objects[2];
  const ObjectTexts comTexts = map.TextsOf(com);
  EXPECT_EQ(comTexts.heading, "90");
  EXPECT_EQ(comTexts.deviation, "3");
  EXPECT_EQ(com.rangeNm, 10);
  EXPECT_EQ(comTexts.Message(0), "HELLO");
  EXPECT_EQ(map.LinesOf(com), (Lines{6, 7, 12, 13, 14, 15, 16, 17, 18}));

  const MapObject& atis = map.objects[3];
  const ObjectTexts atisTexts = map.TextsOf(atis);
  EXPECT_EQ(atisTexts[kId], "KILO");
  EXPECT_EQ(atisTexts.Runway(kNorthEast), "9");
  EXPECT_EQ(atisTexts.Runway(kSouthEast), "27");
  EXPECT_EQ(atisTexts.detailLine[kRwySW], 0);
  EXPECT_EQ(atisTexts.Message(0), "INFORMATION KILO");
  EXPECT_EQ(atisTexts.Message(1), "RUNWAY 9");
  EXPECT_EQ(atisTexts.Message(2), "");
  EXPECT_EQ(atis.rangeNm, 15);

  EXPECT_EQ(map.TextsOf(map.objects[4])[kName], "TAXI.MAC");
  // The ATIS consumed the gathered freq, id, runways and messages, so the macro starts with
  // nothing gathered.
  EXPECT_EQ(map.TextsOf(map.objects[4])[kFreq], "");  // what gathered went with the ATIS
  EXPECT_EQ(map.TextsOf(map.objects[5])[kName], "HANGAR.SC0");
  EXPECT_EQ(map.TextsOf(map.objects[5]).heading, "90");  // the heading holds for both
  EXPECT_EQ(map.LinesOf(map.objects[5]), (Lines{6, 7, 12, 13, 29}));
  // The header lines are known commands, so none of them counts as skipped.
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
  EXPECT_EQ(map.LinesOf(map.objects[1]), (std::vector<int64_t>{2, 4, 5}));
  EXPECT_EQ(map.objects[2].east, 250.5);
  // Latitude and longitude by the shell's own conversion.
  float lat = 0, lon = 0;
  // The reader's east is passed as the float 250.5f; equality holds only if the reader converts
  // the same way.
  scenery::CentreToLatLong(150, 250.5f, lat, lon);
  EXPECT_EQ(map.objects[2].latitude, lat);
  EXPECT_EQ(map.objects[2].longitude, lon);
}

// When the header gives no centre, the centre is the middle of the extent. With norths 17000 and
// 17400 that is 17200; with easts 16000, 16100 and 16900 it is (16000 + 16900) / 2 = 16450.
TEST(SourceReader, TheCentreComesFromTheHeaderOrTheObjects) {
  const SourceMap header = ReadSourceLines(WithHeader({"north, 1", "east, 2", "vor"}));
  EXPECT_TRUE(header.headerCentre);
  EXPECT_EQ(header.title, "LAKE - SHORE");  // the whole title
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

  // Neither line is known and nothing is placed, so there is no header centre and the count of
  // skipped lines is 2.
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
  // Only the NDB at 5 and the COM at 9 had positions that read; each of the other four objects is
  // unplaced.
  ASSERT_EQ(Kinds(map), (std::vector<Kind>{Kind::kNdb, Kind::kCom}));
  EXPECT_EQ(map.objects[1].east, 16650);
  EXPECT_FALSE(map.headerCentre);
  // Four bad numbers: the header north at 1, the blank-separated east at 6, the empty north at 10,
  // and the north at 12, whose value passes kMaxPosition.
  ASSERT_EQ(map.badNumbers.size(), 4u);
  EXPECT_EQ(map.badNumbers[0].line, 1);
  EXPECT_EQ(map.badNumbers[1].value, "16 600");
  EXPECT_EQ(map.badNumbers[2].line, 10);
  // The unplaced objects and bad numbers come out merged in line order, each unplaced one naming
  // the bad line it waited on.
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

// Six skipped: find, hazard, color, dots, patch and the free note. The header commands, the
// "Name:" line, the blank and save are known. The 5 header lines plus 15 body lines put "end" at
// 21; of the 3 lines after it, the blank is not counted in afterEnd.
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

// Exponents, hex, nan, inner blanks and a lone sign are refused; surrounding blanks, a leading
// plus and a bare leading or trailing point are accepted.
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

// Runs ListObjects with temporary files standing in for stdout and stderr.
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
  // Rewinds first because ListObjects leaves the position at the end; closes the file, so each
  // FILE may be slurped only once.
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
                "kind\tnorth\teast\tlatitude\tlongitude_west\tline\tfreq\tid\tname\theading\trange\tunits\n"
                "ndb\t17300\t16600\t%.6f\t%.6f\t5\t350\t\t\t\t\t\n"
                "vor\t17000.5\t16600\t%.6f\t%.6f\t8\t\t\t\t\t\t\n",
                lat1, lon1, lat2, lon2);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, "");
  // Listing only reads: the bytes on the drive are unchanged.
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

// A file that cannot be read gives status 1 and one message on err. A readable file whose objects
// are all unplaced still gives 0, with only the header on out.
TEST_F(ListFile, AnUnreadableFileEndsWithStatusOneAndProblemsGoToErr) {
  std::string out, err;
  EXPECT_EQ(List("C:\\NONE.DAT", out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "kvmap: cannot read C:\\NONE.DAT: file not found\n");

  Write("BAD.DAT", "north, x\r\nvor\r\n");
  EXPECT_EQ(List("BAD.DAT", out, err), 0);
  EXPECT_EQ(out, ListHeader());
  EXPECT_EQ(err,
            "kvmap: BAD.DAT: Line 1: north \"x\" is not a number\n"
            "kvmap: BAD.DAT: Line 2: vor not drawn, its position (line 1) does not read\n");
}

TEST(Report, LineRuns) {
  using Lines = std::vector<int64_t>;
  EXPECT_EQ(LineRuns(Lines{}), "");
  EXPECT_EQ(LineRuns(Lines{7}), "7");
  EXPECT_EQ(LineRuns(Lines{3, 4, 5, 9, 11, 12}), "3-5, 9, 11-12");
  // 1 << 33 is 8589934592, which needs the 64-bit path.
  EXPECT_EQ(LineRuns(Lines{int64_t{1} << 33}), "8589934592");  // past an int
}

// Minutes are rounded. For 41.15, 0.15 × 60 = 9 gives "41:09", and for -0.01 the sign stays even
// though the minutes round to 00.
TEST(Report, DegreesAndMinutesAgreeWithTheDecimal) {
  struct Case {
    double degrees;
    const char* text;
  } cases[] = {{41.9, "41:54"},    {-87.6, "-87:36"}, {41.15, "41:09"}, {-41.15, "-41:09"},
               {0.5, "0:30"},      {-0.5, "-0:30"},   {-0.01, "-0:00"}, {0, "0:00"},
               {179.999, "179:59"}, {-1, "-1:00"}};
  for (const Case& c : cases) EXPECT_EQ(DegreesMinutes(c.degrees), c.text) << c.degrees;
}

// Control bytes, including tab, CR, LF, NUL and DEL, become \xNN. Bytes above 127 are CP437
// letters and come out as UTF-8 (0x9B as ¢, 0x8E as Ä).
TEST(Report, ControlCharactersOfTheFileShowEscaped) {
  struct Case {
    std::string cp437, printable;
  } cases[] = {
      {"17300", "17300"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a terminal title
      {"a\tb\rc\nd", "a\\x09b\\x0dc\\x0ad"},        // no column or line of its own
      {std::string("\0\x7f", 2), "\\x00\\x7f"},
      {"\x9b" "31m\x8e", "\xc2\xa2" "31m\xc3\x84"},   // CP437 letters, as UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.cp437), c.printable) << c.printable;
  EXPECT_EQ(PrintableName("C:\\KAV\\\x1b[2J.DAT"), "C:\\KAV\\\\x1b[2J.DAT");
}

// Outside UTF-8 a byte above 127 could be a C1 control (CSI, OSC): every one shows
// escaped, in the file's texts and in the names given.
TEST(Report, OutsideUtf8EveryByteAbove127ShowsEscaped) {
  // With kAscii every byte above 127 is escaped as well, both in texts and in names.
  EXPECT_EQ(Printable("\x9b" "31m\x8e\x1b", Charset::kAscii), "\\x9b31m\\x8e\\x1b");
  EXPECT_EQ(PrintableName("K\xc3\x84.DAT", Charset::kAscii), "K\\xc3\\x84.DAT");
  // In UTF-8 a name's letters stay, its C1 controls do not.
  EXPECT_EQ(PrintableName("K\xc3\x84\xc2\x9b.DAT", Charset::kUtf8), "K\xc3\x84\\xc2\\x9b.DAT");
  // The problems keep the file's CP437 for the map's own screen, controls escaped.
  EXPECT_EQ(EscapeControls("\x8e\x1b"), "\x8e\\x1b");
}

// The large values must not fall into exponent notation, and no trailing zeros are added.
TEST(Report, NumbersAreInFixedNotation) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{100000, "100000"}, {17300.5, "17300.5"}, {-0.25, "-0.25"}, {1e21, "1000000000000000000000"},
               {123456789.125, "123456789.125"}, {0.0001, "0.0001"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
  EXPECT_EQ(PickAnswer(100000, -200000), "100000,-200000\n");
}

// A file that places nothing can fill a terminal and memory with problems: each
// kind keeps its first few and counts the rest, and what is said of the file's
// values carries none of its control characters.
TEST_F(ListFile, HostileFilesGiveBoundedEscapedMessages) {
  std::string manyUnplaced, manyBad;
  for (int i = 0; i < 25; ++i) manyUnplaced += "vor\r\n";
  for (int i = 0; i < 13; ++i) manyBad += "north, x" + std::to_string(i) + "\r\n";
  struct Case {
    const char* file;
    std::string bytes;
    std::vector<std::string> err;  // the lines said, the first and the last ones kept
  } cases[] = {
      {"UNPLACED.DAT", manyUnplaced,
       {"kvmap: UNPLACED.DAT: Line 1: vor not drawn, no north and east before it",
        "kvmap: UNPLACED.DAT: Line 10: vor not drawn, no north and east before it",
        "kvmap: UNPLACED.DAT: and 15 more objects not drawn"}},
      {"BADNUM.DAT", manyBad + "east, 1\r\nvor\r\n",
       {"kvmap: BADNUM.DAT: Line 1: north \"x0\" is not a number",
        "kvmap: BADNUM.DAT: Line 10: north \"x9\" is not a number",
        "kvmap: BADNUM.DAT: Line 15: vor not drawn, its position (line 13) does not read",
        "kvmap: BADNUM.DAT: and 3 more positions that do not read"}},
      {"ESCAPE.DAT", "north, 17\x1b]2;pwned\x07\x1b[2J$ \r\neast, 1\r\nvor\r\n",
       {"kvmap: ESCAPE.DAT: Line 1: north \"17\\x1b]2;pwned\\x07\\x1b[2J$\" is not a number",
        "kvmap: ESCAPE.DAT: Line 3: vor not drawn, its position (line 1) does not read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.bytes);
    std::string out, err;
    EXPECT_EQ(List(c.file, out, err), 0);
    std::vector<std::string> said;
    for (size_t at = 0, lf; (lf = err.find('\n', at)) != std::string::npos; at = lf + 1)
      said.push_back(err.substr(at, lf - at));
    ASSERT_GE(said.size(), c.err.size());
    EXPECT_EQ(said.front(), c.err.front());
    EXPECT_EQ(said.back(), c.err.back());
    for (const std::string& line : c.err)
      EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
    // At most kKeptProblems lines of each kind plus one "and N more" line each.
    EXPECT_LE(said.size(), 2 * kKeptProblems + 2);
    // Every byte of err is either a newline or at least 0x20, so no escape sequence from the file
    // reaches the terminal.
    for (const char ch : err) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20);
  }
}

TEST(SourceReader, AHeadingIsHeldOnceForEveryObjectThatTakesIt) {
  SourceReader reader;
  const std::string heading(1000, '9');
  reader.Line("heading, " + heading);
  reader.Line("fsnorth, " + heading);
  reader.Line("north, 1");
  reader.Line("east, 2");
  for (int i = 0; i < 1000; ++i) reader.Line("library, HANGAR.SC0");
  reader.Line("heading, 90");
  reader.Line("vor");
  const SourceMap map = reader.Finish();
  ASSERT_EQ(map.objects.size(), 1001u);
  EXPECT_EQ(map.TextsOf(map.objects[999]).heading, heading);
  EXPECT_EQ(map.TextsOf(map.objects[999]).deviation, heading);
  EXPECT_EQ(map.TextsOf(map.objects[1000]).heading, "90");
  EXPECT_EQ(map.TextsOf(map.objects[1000]).headingLine, 1005);
  // Two copies of the long texts at most, not one per object.
  EXPECT_LT(map.texts.Size(), 3 * heading.size() + 1001 * 40);
}

TEST(SourceReader, SkippedLinesKeepTheirFirstRunsAndACount) {
  std::vector<std::string> lines = {"find, all", "dots, 1", "vor"};
  for (int i = 0; i < 2 * static_cast<int>(kKeptRuns); ++i) lines.insert(lines.end(), {"patch, 1", ""});
  const SourceMap map = ReadSourceLines(lines);
  EXPECT_EQ(map.skipped, 2 + 2 * static_cast<int64_t>(kKeptRuns));
  ASSERT_EQ(map.skippedRuns.size(), kKeptRuns);
  EXPECT_EQ(LineRuns(std::vector<LineRun>(map.skippedRuns.begin(), map.skippedRuns.begin() + 3)),
            "1-2, 4, 6");
}

}  // namespace
}  // namespace kvmap
