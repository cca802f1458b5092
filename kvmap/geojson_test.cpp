// --list and --geojson of a generated source file: every kind, texts with control
// characters, tabs, quotes and CP437 letters; the GeoJSON parsed and checked
// against the list.
#include "kvmap/geojson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "kvmap/commandline.h"
#include "kvmap/look.h"
#include "kvmap/report.h"
#include "tests/support/json.h"
#include "tests/support/platform_support.h"

namespace kvmap {
namespace {

using test_support::JsonValue;
using test_support::ParseJson;

// Example: "a\t\tb" gives "a", "" and "b"; n tabs always give n + 1 fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

class Outputs : public test_support::DriveTest {
 protected:
  // A source of n objects of every kind in turn on a grid around Chicago; every
  // seventh gets a range ring, every fifth a heading with a tab and an escape.
  void SetUp() override {
    DriveTest::SetUp();
    // Header lines with CRLF ends, as the source format is read here.
    std::string text = "~ TITLE       - GRID - TEST\r\n~ NORTH       - 17300\r\n~ EAST        - 16600\r\n";
    for (int i = 0; i < kObjects; ++i) {
      const Kind kind = static_cast<Kind>(i % kKindCount);
      // Example: i = 23 gives north 17220 and east 16530.5; ten objects to a grid row.
      text += "north, " + std::to_string(17200 + 10 * (i / 10)) + "\r\n";
      text += "east, " + std::to_string(16500 + 10 * (i % 10)) + ".5\r\n";
      // Every fifth object gets a heading holding a tab and an ESC sequence, which no number
      // reads.
      if (i % 5 == 0) text += "heading, 9\t0\x1b[2J\r\n";
      // Macros and libraries get only a name, containing byte 0x8E, and no frequency, id or range.
      if (kind == Kind::kMacro || kind == Kind::kLibrary) {
        text += std::string(KindName(kind)) + ", N\x8E" + std::to_string(i) + ".SC0\r\n";
        continue;
      }
      // Example: i = 23 gives freq 113.5.
      text += "freq, 11" + std::to_string(i % 10) + ".5\r\n";
      // The file's id text is "K\"23" for i = 23: quoted, with an escaped inner quote.
      text += "id, \"K\\\"" + std::to_string(i) + "\"\r\n";
      // Example: i = 14 gives range 3.5 with units nm; macros and libraries never reach this line.
      if (i % 7 == 0) text += "units, nm\r\nrange, " + std::to_string(1 + i % 4) + ".5\r\n";
      // VOR and NDB lines are written without a comma, every other kind with one.
      text += std::string(KindName(kind)) + (kind == Kind::kVor || kind == Kind::kNdb ? "" : ",") + "\r\n";
    }
    Write("GRID.DAT", text);
    ASSERT_EQ(ReadSourceFile("GRID.DAT", map), 0);
    ASSERT_EQ(map.objects.size(), static_cast<size_t>(kObjects));
  }
  static constexpr int kObjects = 60;
  SourceMap map;
};

TEST_F(Outputs, TheListNamesItsColumnsAndEscapesTheFilesTexts) {
  // The list goes to a temporary file that is rewound and read back whole.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(ListObjects("GRID.DAT", out, err), 0);
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::fclose(err);
  std::vector<std::string> lines;
  // Split at each LF; the header plus one line per object, each ending in LF.
  for (size_t at = 0, lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1)
    lines.push_back(text.substr(at, lf - at));
  ASSERT_EQ(lines.size(), kObjects + 1u);
  EXPECT_EQ(lines[0],
            "kind\tnorth\teast\tlatitude\tlongitude_west\tline\tfreq\tid\tname\theading\trange\tunits");
  for (int i = 0; i < kObjects; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 12u);
    const MapObject& o = map.objects[i];
    EXPECT_EQ(f[0], KindName(o.kind));
    // The east column is the file's text as written.
    EXPECT_EQ(f[2], std::to_string(16500 + 10 * (i % 10)) + ".5");
    // The longitude is compared after rounding to six decimals.
    EXPECT_EQ(std::stod(f[4]), std::round(o.longitude * 1e6) / 1e6);
    EXPECT_EQ(f[5], std::to_string(o.line));
    const bool named = o.kind == Kind::kMacro || o.kind == Kind::kLibrary;
    EXPECT_EQ(f[6], named ? "" : "11" + std::to_string(i % 10) + ".5");
    EXPECT_EQ(f[7], named ? "" : "K\\\"" + std::to_string(i));  // the quotes off, the inner one kept
    // Byte 0x8E comes out as the two UTF-8 bytes shown.
    EXPECT_EQ(f[8], named ? "N\xC3\x84" + std::to_string(i) + ".SC0" : "");
    EXPECT_EQ(f[9], "9\\x090\\x1b[2J");  // the first heading holds for every object
    EXPECT_EQ(f[10], !named && i % 7 == 0 ? std::to_string(1 + i % 4) + ".5" : "");
    EXPECT_EQ(f[11], !named && i % 7 == 0 ? "nm" : "");
  }
}

// Great circle distance in NM (a minute of arc a mile).
double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  // Haversine. min keeps the root from going over 1 through rounding, and radians turn to degrees
  // times 60 NM.
  const double k = std::numbers::pi / 180;
  const double a = std::pow(std::sin((lat2 - lat1) * k / 2), 2) +
                   std::cos(lat1 * k) * std::cos(lat2 * k) * std::pow(std::sin((lon2 - lon1) * k / 2), 2);
  return 2 * std::asin(std::min(1.0, std::sqrt(a))) / k * 60;
}

TEST_F(Outputs, GeoJsonIsAFeatureCollectionOfPointsAndRings) {
  // An empty problem means the text parsed as JSON.
  const test_support::JsonDocument doc = ParseJson(GeoJson(map));
  ASSERT_EQ(doc.problem, "");
  EXPECT_EQ(doc.root["type"].text, "FeatureCollection");
  const std::vector<JsonValue>& features = doc.root["features"].items;
  int rings = 0;
  for (const MapObject& o : map.objects) rings += o.rangeNm > 0;
  // More than three ringed objects, so the ring checks below actually run.
  ASSERT_GT(rings, 3);
  // One feature per object plus one per range ring, each ring right after its point.
  ASSERT_EQ(features.size(), map.objects.size() + rings);
  size_t at = 0;  // each point, then its ring
  for (size_t i = 0; i < map.objects.size(); ++i) {
    SCOPED_TRACE(i);
    const MapObject& o = map.objects[i];
    const JsonValue& f = features[at++];
    EXPECT_EQ(f["type"].text, "Feature");
    EXPECT_EQ(f["id"].number, static_cast<double>(o.line));
    EXPECT_EQ(f["geometry"]["type"].text, "Point");
    const JsonValue& where = f["geometry"]["coordinates"];
    ASSERT_EQ(where.items.size(), 2u);
    // Longitude east positive: Chicago lies near [-87.6, 41.9].
    EXPECT_NEAR(where[0].number, -o.longitude, 1e-6);
    EXPECT_NEAR(where[1].number, o.latitude, 1e-6);
    EXPECT_NEAR(where[0].number, -87.6, 1);
    EXPECT_NEAR(where[1].number, 41.9, 1);
    const JsonValue& p = f["properties"];
    EXPECT_EQ(p["kind"].text, KindName(o.kind));
    EXPECT_EQ(p["line"].number, static_cast<double>(o.line));
    EXPECT_EQ(p["north"].number, o.north);
    EXPECT_EQ(p["east"].number, o.east);
    // "#RRGGBB" is seven characters.
    EXPECT_EQ(p["marker-color"].text.size(), 7u);
    const bool named = o.kind == Kind::kMacro || o.kind == Kind::kLibrary;
    EXPECT_EQ(p.Has("name"), named);
    EXPECT_EQ(p.Has("freq"), !named);
    if (named) {
      EXPECT_EQ(p["name"].text, "N\xC3\x84" + std::to_string(i) + ".SC0");
      EXPECT_EQ(p["title"].text, p["name"].text);
    } else {
      // The frequency a number with its unit; the title as the map labels it.
      EXPECT_EQ(p["freq"].type, JsonValue::kNumber);
      // Example: i = 23 gives 113.5.
      EXPECT_EQ(p["freq"].number, 110.5 + i % 10);
      EXPECT_EQ(p["freq_unit"].text, o.kind == Kind::kNdb ? "kHz" : "MHz");
      EXPECT_EQ(p["ident"].text, "K\\\"" + std::to_string(i));
      // The title starts with the kind's label followed by the frequency's leading "11".
      EXPECT_EQ(p["title"].text.rfind(std::string(LookOf(o.kind).label) + " 11", 0), 0u) << p["title"].text;
    }
    // A heading that is no number stays the text, escaped by the writer.
    EXPECT_EQ(p["heading_text"].text, "9\t0\x1b[2J");
    // Only ringed objects carry range_nm.
    EXPECT_EQ(p.Has("range_nm"), o.rangeNm > 0);
    if (o.rangeNm <= 0) continue;
    EXPECT_EQ(p["range_nm"].number, o.rangeNm);
    // Its ring: a closed polygon of at least 64 points, each range NM from the object.
    const JsonValue& r = features[at++];
    // The ring's id is a string, unlike the point's number.
    EXPECT_EQ(r["id"].text, std::to_string(o.line) + "-range");
    EXPECT_EQ(r["geometry"]["type"].text, "Polygon");
    EXPECT_EQ(r["properties"]["kind"].text, "range");
    EXPECT_EQ(r["properties"]["line"].number, static_cast<double>(o.line));
    EXPECT_EQ(r["properties"]["stroke"].text, p["marker-color"].text);
    EXPECT_EQ(r["properties"]["fill"].text, p["marker-color"].text);
    EXPECT_GT(r["properties"]["fill-opacity"].number, 0);
    // Near Chicago the ring does not reach the antimeridian, so it is a Polygon with a single
    // ring.
    ASSERT_EQ(r["geometry"]["coordinates"].items.size(), 1u);
    const std::vector<JsonValue>& points = r["geometry"]["coordinates"][0].items;
    // At least 64 points plus the first one repeated at the end.
    ASSERT_GE(points.size(), 65u);
    EXPECT_EQ(points.front()[0].number, points.back()[0].number);
    EXPECT_EQ(points.front()[1].number, points.back()[1].number);
    double area = 0;  // positive: counterclockwise
    // Each vertex, all but the closing repeat, must lie the range away within 0.001 NM; the
    // shoelace sum checks the winding.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const double lon = points[k][0].number, lat = points[k][1].number;
      // o.longitude is positive west, so it is negated to compare with the east-positive output.
      EXPECT_NEAR(DistanceNm(o.latitude, -o.longitude, lat, lon), o.rangeNm, 1e-3);
      area += lon * points[k + 1][1].number - points[k + 1][0].number * lat;
    }
    EXPECT_GT(area, 0);
  }
}

TEST_F(Outputs, GeoJsonGoesToItsFileWholeOrToStandardOutputAndNeverOverTheSource) {
  std::FILE* err = std::tmpfile();
  // No out stream is needed when a file path is given.
  EXPECT_EQ(WriteGeoJsonFile("GRID.DAT", Path("grid.geojson"), nullptr, err), 0);
  EXPECT_EQ(ParseJson(Read("grid.geojson")).problem, "");
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(WriteGeoJsonFile("GRID.DAT", "-", out, err), 0);
  // Written to standard output, the document is exactly as long as GeoJson(map).
  EXPECT_EQ(std::ftell(out), static_cast<long>(GeoJson(map).size()));
  std::fclose(out);
  const std::string source = Read("GRID.DAT");
  // A target naming the source file, in another case, fails with 1 and leaves the source as it
  // was.
  EXPECT_EQ(WriteGeoJsonFile("grid.dat", Path("GRID.DAT"), nullptr, err), 1);
  EXPECT_EQ(Read("GRID.DAT"), source);
  std::fclose(err);
}

TEST(GeoJson, StringsAreValidJsonWhateverTheBytes) {
  std::string all;
  // Every byte value 0 to 255.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const test_support::JsonDocument doc = ParseJson(JsonString(all));
  ASSERT_EQ(doc.problem, "");
  // Control bytes come back from the parser as themselves.
  EXPECT_EQ(doc.root.text.substr(0, 3), std::string("\0\x01\x02", 3));
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
}

}  // namespace
}  // namespace kvmap
