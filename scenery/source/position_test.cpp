// The centre conversion and the decimal reader shared by the shell and kvmap.
#include "scenery/source/position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scenery {
namespace {

TEST(Centre, LatitudeAndLongitudeWithBothParameterSets) {
  struct Case { float north, east, lat, lon; const char* latText; const char* lonText; } cases[] = {
      {17000, 21000, 40.596f, 74.230f, "40:35", "74:13"},
      {21000, 65000, 39.999f, 149.265f, "39:59", "149:15"},
  };
  for (const auto& c : cases) {
    float lat = 0, lon = 0;
    CentreToLatLong(c.north, c.east, lat, lon);
    EXPECT_NEAR(lat, c.lat, 0.001);
    EXPECT_NEAR(lon, c.lon, 0.001);
    EXPECT_EQ(FormatDegMin(lat), c.latText);
    EXPECT_EQ(FormatDegMin(lon), c.lonText);
  }
  // The standard parallel and central meridian come back at the origin.
  float lat = 0, lon = 0;
  const double phi0 = 37.829 * std::acos(-1.0) / 180;
  CentreToLatLong(static_cast<float>(47146.807 - 24621.28 / std::tan(phi0)), 16247.007f, lat, lon);
  EXPECT_NEAR(lat, 37.829, 0.01);
  EXPECT_NEAR(lon, 88.831, 0.01);
}

TEST(Centre, FormatDegMinAndDecimalValue) {
  struct Case { float v; const char* text; } cases[] = {
      {-5.5f, "-6:30"}, {41.9f, "41:54"}, {87.05f, "87:3"}, {0.0f, "0:0"}, {149.265f, "149:15"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDegMin(c.v), c.text) << c.v;

  struct Num { const char* text; float v; } nums[] = {
      {"17000", 17000}, {" -12.5x", -12.5f}, {"", 0}, {"abc", 0}, {"1E3", 1000}, {"7e", 7},
      {"1E39", 0}, {"-4D40", 0}};  // beyond single precision: unreadable
  for (const auto& n : nums) EXPECT_FLOAT_EQ(DecimalValue(n.text), n.v) << n.text;
}

}  // namespace
}  // namespace scenery
