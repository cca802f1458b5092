/*
 * Tests AssembleBin on hand-built raw bins by probing for land with an even-odd crossing count,
 * and tests Geography against the installed Debian data around a Chicago scenery. The Chicago
 * tests cover the terminal layout's tinting, a second run drawing from the cache directory, a
 * cache that cannot be written, missing data and the "off" setting. XDG_CACHE_HOME is pointed at a
 * temporary directory so each test starts with an empty cache.
 */
#include "kvmap/geography.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kvmap/geodraw.h"
#include "kvmap/gshhg.h"
#include "kvmap/look.h"
#include "kvmap/projection.h"
#include "kvmap/source.h"
#include "platform/host_files.h"
#include "tests/support/environment.h"

namespace kvmap {
namespace {

// Land at a point of a bin: inside an odd number of its land rings.
bool LandAt(const GeoBin& bin, double x, double y) {
  // Casts a ray towards +x and flips inside at each crossed edge of every kLand part, with each
  // part closed back to its first point by the modulo.
  bool inside = false;
  for (const BinPart& part : bin.parts) {
    if (part.layer != Layer::kLand) continue;
    for (uint32_t k = 0; k < part.count; ++k) {
      const BinPoint a = bin.points[part.first + k], b = bin.points[part.first + (k + 1) % part.count];
      // Horizontal edges fail the first test, so b.y - a.y is never zero here; converting to
      // double keeps the differences signed.
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y))
        inside = !inside;
    }
  }
  return inside;
}

// In the cases below, entry and exit 0 go with points on the bottom edge (y 0) and 2 with the top
// edge (y 65535), and 4 with rings that touch no edge.
RawSegment Piece(uint8_t level, uint8_t entry, uint8_t exit, std::vector<BinPoint> points) {
  return {.level = level, .entry = entry, .exit = exit, .points = std::move(points)};
}

TEST(AssembleBin, TheLandIsWhereTheCornersAndTheCoastSayItIs) {
  struct Probe {
    double x, y;
    bool land;
  };
  struct Case {
    const char* name;
    RawBin raw;
    std::vector<Probe> probes;
  };
  // A corner value of 1 marks land: {1,0,0,1} goes with land to the west and {0,1,1,0} with land
  // to the east. The probes at x 29900 and 30100 near y 100 and 65400 test both sides of where the
  // coast meets the bin edges.
  const std::vector<Case> cases = {
      {"open sea", {.corners = {0, 0, 0, 0}}, {{30000, 30000, false}}},
      {"all land", {.corners = {1, 1, 1, 1}}, {{30000, 30000, true}, {100, 65000, true}}},
      {"a coast from south to north, land to the west",
       {.corners = {1, 0, 0, 1}, .shore = {Piece(1, 0, 2, {{30000, 0}, {32000, 30000}, {30000, 65535}})}},
       {{10000, 30000, true}, {50000, 30000, false}, {29900, 100, true}, {30100, 100, false}, {29900, 65400, true}}},
      {"the same coast, land to the east",
       {.corners = {0, 1, 1, 0}, .shore = {Piece(1, 2, 0, {{30000, 65535}, {32000, 30000}, {30000, 0}})}},
       {{10000, 30000, false}, {50000, 30000, true}}},
      {"an island in the sea",
       {.corners = {0, 0, 0, 0}, .shore = {Piece(1, 4, 4, {{20000, 20000}, {40000, 20000}, {30000, 40000}})}},
       {{30000, 25000, true}, {5000, 5000, false}, {60000, 60000, false}}},
      {"a lake on land",
       {.corners = {1, 1, 1, 1}, .shore = {Piece(2, 4, 4, {{20000, 20000}, {40000, 20000}, {30000, 40000}})}},
       {{30000, 25000, false}, {5000, 5000, true}}},
      {"a bay that comes in from the south edge and goes out there again",
       {.corners = {1, 1, 1, 1}, .shore = {Piece(1, 0, 0, {{45000, 0}, {32000, 40000}, {20000, 0}})}},
       {{32000, 10000, false}, {32000, 50000, true}, {5000, 1000, true}, {60000, 1000, true}}},
      {"a coast from corner to corner",
       {.corners = {1, 0, 0, 1}, .shore = {Piece(1, 0, 2, {{0, 0}, {65535, 65535}})}},
       {{50000, 10000, false}, {10000, 50000, true}}},
      {"two coasts across, land between them",
       {.corners = {0, 0, 0, 0},
        .shore = {Piece(1, 0, 2, {{20000, 0}, {20000, 65535}}), Piece(1, 2, 0, {{40000, 65535}, {40000, 0}})}},
       {{10000, 30000, false}, {30000, 30000, true}, {50000, 30000, false}}},
  };
  for (const Case& c : cases) {
    GeoBin bin;
    AssembleBin(c.raw, bin);
    for (const Probe& p : c.probes) EXPECT_EQ(LandAt(bin, p.x, p.y), p.land) << c.name << " at " << p.x << "," << p.y;
    // Counts the shore parts so the check below can compare them with the raw shore segments.
    size_t shores = 0;
    for (const BinPart& part : bin.parts) shores += part.layer == Layer::kShore;
    EXPECT_EQ(shores, c.raw.shore.size()) << c.name;  // the coast drawn is the data's, no bin edge
  }
}

TEST(AssembleBin, TakesTheRiversAndBordersThatAreDrawn) {
  // Each line is a two-point segment with entry and exit 4; the expectations below keep rivers at
  // levels 1-4, 9 and 10 and borders at levels 1 and 2.
  RawBin raw{.corners = {1, 1, 1, 1}};
  for (uint8_t level = 1; level <= 11; ++level) raw.rivers.push_back(Piece(level, 4, 4, {{0, 0}, {9, 9}}));
  for (uint8_t level = 1; level <= 3; ++level) raw.borders.push_back(Piece(level, 4, 4, {{0, 0}, {9, 9}}));
  GeoBin bin;
  AssembleBin(raw, bin);
  std::vector<int> rivers, borders;
  for (const BinPart& part : bin.parts) {
    if (part.layer == Layer::kRiver) rivers.push_back(part.level);
    if (part.layer == Layer::kBorder) borders.push_back(part.level);
  }
  EXPECT_EQ(rivers, (std::vector<int>{1, 2, 3, 4, 9, 10}));  // no minor, intermittent or irrigation lines
  EXPECT_EQ(borders, (std::vector<int>{1, 2}));             // no marine boundaries
}

// The real data, as Debian's gmt-gshhg-low installs it (CI installs it).
const char kData[] = "/usr/share/gmt-gshhg";

// A scenery on Chicago's lakefront: Lake Michigan lies east of the shore.
SourceMap Lakefront() {
  return ReadSourceLines({"~ TITLE       - MEIGS FIELD", "~ NORTH       - 17175", "~ EAST        - 16639",
                          "north, 17190", "east, 16650", "freq, 113.7", "vor",
                          "north, 17140", "east, 16600", "freq, 350", "ndb"});
}

class ChicagoGeography : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fails with the install hint rather than skipping when the data is absent.
    ASSERT_TRUE(platform::StampOf(std::string(kData) + "/binned_GSHHS_i.nc").Exists())
        << "the shoreline data is needed: apt-get install gmt-gshhg-low";
    // The cache files go to this test's temporary directory, so every test starts with an empty
    // cache.
    setenv("XDG_CACHE_HOME", cache.root.c_str(), 1);
  }
  GeographySettings Settings(bool background) const {
    return {.directories = {kData}, .background = background};
  }
  test_support::SavedEnvironment saved;
  test_support::TempDir cache{"kvgeo"};
  const SourceMap map = Lakefront();
  const Frame frame{.top = 3, .left = 2, .rows = 16, .cols = 78};
};

// The lake's cells are tinted and the city's are not, in braille dots and in half
// blocks; the coast runs between them.
TEST_F(ChicagoGeography, TheTerminalMapTintsTheLakeAndNotTheCity) {
  // Foreground reading makes For read the bins before it returns, so the first call already yields
  // a set.
  Geography geography(Settings(false));
  const View view = FitAll(MapExtent(map, PlacePoints(map)), frame);
  // Turns a latitude and west longitude into a frame-relative index, row after row, the order of
  // layout.cells.
  auto cellOf = [&](double latitude, double westLongitude) {
    const platform::ScreenCell at = CellOf(view, frame, PlanePoint(map, latitude, westLongitude));
    EXPECT_TRUE(Inside(frame, at));
    return (at.row - frame.top) * frame.cols + (at.col - frame.left);
  };
  // The lake point lies east of the city point: 87.54 is a smaller west longitude than 87.68.
  const int lake = cellOf(41.87, 87.54), city = cellOf(41.85, 87.68);
  for (const bool unicode : {true, false}) {
    // Both dot modes use one Geography; their different KmPerDot values can choose different
    // resolutions.
    const auto set = geography.For(BoxOf(map, view, frame), KmPerDot(view, unicode));
    ASSERT_NE(set, nullptr) << geography.Note();
    const GeoLayout layout = LayOutGeography(*set, map, view, frame, unicode);
    EXPECT_EQ(layout.Background(lake), kWaterColour) << unicode;
    EXPECT_EQ(layout.Background(city), kLandColour) << unicode;
    int shore = 0;
    for (const GeoCell& c : layout.cells) shore += c.shore != 0;
    EXPECT_GT(shore, 5) << unicode;
  }
  // The version comes from the installed files.
  EXPECT_NE(geography.Note().find("GSHHG 2.3.7"), std::string::npos) << geography.Note();
}

// What was read once is drawn at once by the next run, from the cache directory,
// without the worker; a cache that cannot be written is no error.
TEST_F(ChicagoGeography, TheNextRunDrawsFromTheCacheAndAnUnwritableCacheIsNoError) {
  const View view = FitAll(MapExtent(map, PlacePoints(map)), frame);
  const LatLonBox box = BoxOf(map, view, frame);
  {
    // The first run reads in the foreground, writes the cache files and is destroyed at the end of
    // the block.
    Geography first(Settings(false));
    ASSERT_NE(first.For(box, KmPerDot(view, true)), nullptr) << first.Note();
  }
  Geography next(Settings(true));
  // The background run finds every bin in the cache directory, so For returns a set without
  // queueing the worker, and Arrived has nothing to report.
  EXPECT_NE(next.For(box, KmPerDot(view, true)), nullptr);
  EXPECT_FALSE(next.Arrived());

  // A cache root beneath a regular file makes every cache write fail; the foreground read must
  // still return a set.
  setenv("XDG_CACHE_HOME", (cache.root + "/file").c_str(), 1);
  cache.Write("file", "not a directory");
  Geography unwritable(Settings(false));
  EXPECT_NE(unwritable.For(box, KmPerDot(view, true)), nullptr) << unwritable.Note();
}

TEST(Geography, MissingDataNamesThePackageAndOffIsOff) {
  test_support::TempDir empty{"kvgeo"};
  // An empty directory holds no shore file, so no directory is chosen and For returns nullptr
  // before looking at the box.
  Geography missing({.directories = {empty.root}});
  EXPECT_FALSE(missing.Found());
  EXPECT_EQ(missing.For({.south = 41, .north = 42, .west = 272, .east = 273}, 1), nullptr);
  EXPECT_NE(missing.Note().find("apt-get install gmt-gshhg-low"), std::string::npos) << missing.Note();
  Geography off({.off = true});
  EXPECT_EQ(off.For({.south = 41, .north = 42, .west = 272, .east = 273}, 1), nullptr);
}

}  // namespace
}  // namespace kvmap
