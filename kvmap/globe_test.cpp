// Range rings on the whole earth: every position in range, rings closed and
// oriented, cut at the antimeridian, around a pole along its latitude; the area
// holds what lies within the radius and nothing beyond it.
#include "kvmap/globe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvmap {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

double DistanceNm(LonLat a, LonLat b) {
  const double h = std::pow(std::sin((b.lat - a.lat) * kDeg / 2), 2) +
                   std::cos(a.lat * kDeg) * std::cos(b.lat * kDeg) * std::pow(std::sin((b.lon - a.lon) * kDeg / 2), 2);
  return 2 * std::asin(std::min(1.0, std::sqrt(h))) / kDeg * 60;
}

// The point bearing degrees from the centre, nm away.
LonLat Toward(LonLat c, double bearing, double nm) {
  const double d = nm / 60 * kDeg, t = bearing * kDeg, phi = c.lat * kDeg;
  const double lat = std::asin(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(t));
  const double lon = c.lon * kDeg + std::atan2(std::sin(t) * std::sin(d) * std::cos(phi),
                                                std::cos(d) - std::sin(phi) * std::sin(lat));
  return {.lon = WrappedLongitude(lon / kDeg), .lat = lat / kDeg};
}

// Even-odd over every ring of every area (a point on the meridian 180 is tried as
// -180 too).
bool Covered(const std::vector<Area>& areas, LonLat p) {
  auto in = [&](LonLat q) {
    bool inside = false;
    for (const Area& a : areas)
      for (const Ring& r : a.rings)
        for (size_t i = 0; i + 1 < r.size(); ++i) {
          const LonLat u = r[i], v = r[i + 1];
          if ((u.lat > q.lat) != (v.lat > q.lat) &&
              q.lon < u.lon + (q.lat - u.lat) * (v.lon - u.lon) / (v.lat - u.lat))
            inside = !inside;
        }
    return inside;
  };
  return in(p) || (p.lon == 180 && in({.lon = -180, .lat = p.lat}));
}

TEST(Globe, RingsOnTheWholeEarth) {
  struct Case {
    const char* name;
    LonLat centre;
    double nm;
    size_t areas;
    bool pole;  // an outer ring runs along a pole's latitude
  } cases[] = {
      {"Chicago", {-87.6, 41.9}, 10, 1, false},
      {"west of the antimeridian", {179.9, 52.2}, 25, 2, false},
      {"east of the antimeridian", {-179.94, 52.2}, 25, 2, false},
      {"on it", {180, 0}, 60, 2, false},
      {"near the north pole", {116.8, 89.8}, 25, 1, true},
      {"near the south pole", {-45, -89.5}, 40, 1, true},
      {"around a pole across the antimeridian", {179.99, 89.9}, 20, 1, true},
      {"beside a pole, not around it", {10, 89.0}, 50, 1, false},
      {"both poles, the hole across the antimeridian", {0.3, 10}, 7000, 1, true},
      {"both poles, the hole clear of it", {90, 10}, 7000, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Area> areas = RangeAreas(c.centre, c.nm);
    ASSERT_EQ(areas.size(), c.areas);
    bool alongPole = false;
    for (const Area& a : areas) {
      ASSERT_FALSE(a.rings.empty());
      for (size_t r = 0; r < a.rings.size(); ++r) {
        const Ring& ring = a.rings[r];
        ASSERT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front().lon, ring.back().lon);
        EXPECT_EQ(ring.front().lat, ring.back().lat);
        // The outer ring counterclockwise, holes clockwise.
        EXPECT_EQ(SignedArea2(ring) > 0, r == 0);
        for (const LonLat& p : ring) {
          ASSERT_GE(p.lon, -180);
          ASSERT_LE(p.lon, 180);
          ASSERT_GE(p.lat, -90);
          ASSERT_LE(p.lat, 90);
          // On the circle, or on the cut, the pole's latitude or the earth's edge.
          const bool edge = std::fabs(p.lon) == 180 || std::fabs(p.lat) == 90;
          if (!edge) {
            EXPECT_NEAR(DistanceNm(c.centre, p), c.nm, c.nm * 1e-6) << p.lon << "," << p.lat;
          }
        }
        for (size_t i = 0; i + 1 < ring.size(); ++i)
          alongPole = alongPole || (std::fabs(ring[i].lat) == 90 && ring[i].lat == ring[i + 1].lat &&
                                    std::fabs(ring[i].lon - ring[i + 1].lon) == 360);
      }
    }
    EXPECT_EQ(alongPole, c.pole);
    // What lies within the radius is covered, what lies beyond it is not.
    EXPECT_TRUE(Covered(areas, c.centre));
    for (double bearing = 5; bearing < 360; bearing += 30) {
      EXPECT_TRUE(Covered(areas, Toward(c.centre, bearing, c.nm * 0.8))) << bearing;
      const LonLat out = Toward(c.centre, bearing, c.nm * 1.2);
      if (c.nm * 1.2 < 10800) {
        EXPECT_FALSE(Covered(areas, out)) << bearing << " " << out.lon << "," << out.lat;
      }
    }
    // A pole within the radius is covered, from every side.
    for (const double pole : {90.0, -90.0}) {
      if (DistanceNm(c.centre, {.lon = 0, .lat = pole}) >= c.nm) continue;
      for (double lon = -179.5; lon < 180; lon += 45)
        EXPECT_TRUE(Covered(areas, {.lon = lon, .lat = pole * 0.99999})) << lon;
    }
  }
}

TEST(Globe, NoRadiusNoAreaAndTheWholeEarthAtMost) {
  EXPECT_TRUE(RangeAreas({.lon = 0, .lat = 0}, 0).empty());
  EXPECT_TRUE(RangeAreas({.lon = 0, .lat = 0}, -5).empty());
  EXPECT_TRUE(RangeAreas({.lon = NAN, .lat = 0}, 5).empty());
  const std::vector<Area> all = RangeAreas({.lon = 10, .lat = 10}, 1e30);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].rings.size(), 1u);
  EXPECT_TRUE(Covered(all, {.lon = -170, .lat = -80}));
}

TEST(Globe, BoundsStayInOnePieceAcrossTheAntimeridian) {
  Bounds b;
  b.Take({.lon = 179.5, .lat = 52});
  b.Take({.lon = -179.5, .lat = 53}, 60);  // a degree of latitude about it
  EXPECT_NEAR(b.west, 180.5 - 1 / std::cos(53 * kDeg), 1e-9);
  EXPECT_NEAR(b.east, 180.5 + 1 / std::cos(53 * kDeg), 1e-9);
  EXPECT_NEAR(b.south, 52, 1e-9);
  EXPECT_NEAR(b.north, 54, 1e-9);
  Bounds pole;
  pole.Take({.lon = 10, .lat = 89.9}, 60);
  EXPECT_EQ(pole.north, 90);
}

TEST(Globe, LongitudesWrapIntoRange) {
  struct Case {
    double in, out;
  } cases[] = {{-87.6, -87.6}, {180, 180}, {-180, -180}, {180.06, -179.94}, {-578, 142}, {720.5, 0.5}};
  for (const Case& c : cases) EXPECT_NEAR(WrappedLongitude(c.in), c.out, 1e-9) << c.in;
  EXPECT_NEAR(EastLonLat(41.9, 87.6).lon, -87.6, 1e-9);
}

}  // namespace
}  // namespace kvmap
