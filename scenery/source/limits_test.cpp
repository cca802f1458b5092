// The limits of positions, frequencies and ranges, at and beyond each edge, and
// the position limits against the conversion they come from.
#include "scenery/source/limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "scenery/source/position.h"

namespace scenery::limits {
namespace {

// Each case holds a check's result beside the text it must give; nullopt means the value is inside
// its limits.
TEST(Limits, ValuesAtAndBeyondEachEdge) {
  struct Case {
    const char* what;
    std::optional<std::string> got, told;
  } cases[] = {
      {"VOR low edge", CheckFrequency("108.00", kVorBand, "VOR"), std::nullopt},
      {"VOR high edge", CheckFrequency("117.95", kVorBand, "VOR"), std::nullopt},
      {"VOR typed as 113.7", CheckFrequency("113.7", kVorBand, "VOR"), std::nullopt},
      {"VOR below", CheckFrequency("107.95", kVorBand, "VOR"), "VOR 108.00-117.95 MHz"},
      {"VOR above", CheckFrequency("117.951", kVorBand, "VOR"), "VOR 108.00-117.95 MHz"},
      {"VOR in kHz", CheckFrequency("1137", kVorBand, "VOR"), "VOR 108.00-117.95 MHz"},
      {"COM low edge", CheckFrequency("118", kComBand, "COM"), std::nullopt},
      {"COM high edge", CheckFrequency("136.975", kComBand, "COM"), std::nullopt},
      {"COM below", CheckFrequency("117.975", kComBand, "COM"), "COM 118.00-136.975 MHz"},
      {"COM above", CheckFrequency("136.98", kComBand, "COM"), "COM 118.00-136.975 MHz"},
      {"COM far above", CheckFrequency("999.9", kComBand, "COM"), "COM 118.00-136.975 MHz"},
      {"ATIS says its kind", CheckFrequency("137", kComBand, "ATIS"), "ATIS 118.00-136.975 MHz"},
      {"NDB low edge", CheckFrequency("190", kNdbBand, "NDB"), std::nullopt},
      {"NDB high edge", CheckFrequency("1799", kNdbBand, "NDB"), std::nullopt},
      {"NDB below", CheckFrequency("189.9", kNdbBand, "NDB"), "NDB 190-1799 kHz"},
      {"NDB above", CheckFrequency("1800", kNdbBand, "NDB"), "NDB 190-1799 kHz"},
      {"NDB in MHz", CheckFrequency("0.344", kNdbBand, "NDB"), "NDB 190-1799 kHz"},
      {"no number", CheckFrequency("1.1.1", kVorBand, "VOR"), "VOR 108.00-117.95 MHz"},
      {"a sign alone", CheckFrequency("-", kVorBand, "VOR"), "VOR 108.00-117.95 MHz"},
      {"north 0", CheckNorth("0"), std::nullopt},
      {"north 65535", CheckNorth("65535"), std::nullopt},
      {"north below", CheckNorth("-1"), "North 0-65535"},
      {"north above", CheckNorth("65535.5"), "North 0-65535"},
      {"north 99999999", CheckNorth("99999999"), "North 0-65535"},
      {"east 0", CheckEast("0", "17300"), std::nullopt},
      {"east 65535", CheckEast("65535", "17300"), std::nullopt},
      {"east below", CheckEast("-0.5", "17300"), "East 0-65535"},
      {"east above", CheckEast("65536", "17300"), "East 0-65535"},
      {"west, north at its pole", CheckEast("60000", "47146"), std::nullopt},
      {"west, north past its pole", CheckEast("60000", "47146.5"),
       "North over 47146 needs east 60001-65535"},
      {"east part, north past the western pole", CheckEast("60000.5", "65535"), std::nullopt},
      {"east without a north", CheckEast("16600", ""), std::nullopt},
      {"range 1", CheckRange("1"), std::nullopt},
      {"range 0.1", CheckRange("0.1"), std::nullopt},
      {"range 0", CheckRange("0"), "Range above 0"},
      {"range 0.0", CheckRange("0.0"), "Range above 0"},
      {"range below 0", CheckRange("-5"), "Range above 0"},
  };
  // The case's name is printed with any failure so the failing edge is known.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.told) << c.what;
}

// Inside the limits the conversion puts every position on the globe once. The
// western projection's pole is at north 47146.807, east 16247.007: along its
// meridian the latitude rises with the north up to the limit, and past the pole
// every position is the mirror of one before it (the same place a second time).
TEST(Limits, PositionLimitsComeFromTheConversion) {
  // The conversion takes floats, so each double position is narrowed before it is placed.
  const auto place = [](double north, double east) {
    float lat = 0, lon = 0;
    CentreToLatLong(static_cast<float>(north), static_cast<float>(east), lat, lon);
    return std::pair{lat, lon};
  };
  constexpr double kPoleNorth = 47146.807, kPoleEast = 16247.007;
  // The limit is the pole's north rounded down, 47146, so every north allowed for the west lies on
  // the near side of the pole.
  ASSERT_EQ(kWestNorthLimit, std::floor(kPoleNorth));
  // -91 is below every latitude, so the first step always passes.
  float last = -91;
  // North runs 0, 500, up to 47000, the last step not past the limit, and each latitude along the
  // pole's meridian must exceed the one before.
  for (double north = kUnitsMin; north <= kWestNorthLimit; north += 500) {
    EXPECT_GT(place(north, kPoleEast).first, last) << north;
    last = place(north, kPoleEast).first;
  }
  EXPECT_NEAR(last, 90, 0.01);
  const std::pair<double, double> past[] = {
      {kWestNorthLimit + 1, 16600}, {50000, 0}, {65535, kWestEastLimit}, {99999999, 16600}};
  for (const auto& [north, east] : past) {
    const auto [lat, lon] = place(north, east);
    // The mirror through the pole: for 50000/0 it is 94293.614 - 50000 = 44293.614 north and
    // 32494.014 east, which must give the same place.
    const auto [mirrorLat, mirrorLon] = place(2 * kPoleNorth - north, 2 * kPoleEast - east);
    EXPECT_NEAR(lat, mirrorLat, 0.001) << north << "/" << east;
    EXPECT_NEAR(lon, mirrorLon, 0.001) << north << "/" << east;
  }
  // This is the latitude that limits.h quotes for north 99999999.
  EXPECT_NEAR(place(99999999, 16600).first, -89.9995, 0.0005);
  // The eastern projection's pole lies beyond the units: its part folds nowhere.
  for (double east : {kWestEastLimit + 1, kUnitsMax}) {
    last = -91;
    for (double north = kUnitsMin; north <= kUnitsMax; north += 500) {
      EXPECT_GT(place(north, east).first, last) << north << "/" << east;
      last = place(north, east).first;
    }
  }
}

TEST(Limits, NumbersAreTheWholeText) {
  // Blanks around the number are trimmed before it is parsed.
  EXPECT_EQ(Number(" 113.7 "), 113.7);
  EXPECT_EQ(Number("+5"), 5);
  EXPECT_EQ(Number(".5"), 0.5);
  EXPECT_EQ(Number("5."), 5);
  // Each fails for one reason: nothing, a blank, a point or a sign alone, an exponent, an inner
  // blank, two points, hex, or a comma used as the decimal point.
  for (const char* bad : {"", " ", ".", "-", "1e5", "12 3", "1.2.3", "0x10", "113,7"})
    EXPECT_EQ(Number(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace scenery::limits
