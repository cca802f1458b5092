// Positions on the whole earth for the formats that give longitude and latitude
// (GeoJSON, KML, the web page): east longitudes positive and wrapped into
// -180..180, and a range ring as the area within its radius, cut at the
// antimeridian, running along the pole's latitude where it holds a pole.
#pragma once
#include <string>
#include <vector>

namespace kvmap {

struct LonLat {
  double lon = 0, lat = 0;  // degrees, east and north positive
};
// Closed: the last point is the first again.
using Ring = std::vector<LonLat>;
// The outer ring counterclockwise, then any holes clockwise.
struct Area {
  std::vector<Ring> rings;
};

// Degrees as the formats write them: fixed notation, so many decimals (seven are
// about a centimetre).
std::string DegreesText(double degrees, int decimals = 7);

// Into -180..180 (180 itself stays 180).
double WrappedLongitude(double lon);
// A position of the map (west longitudes positive) east positive and wrapped.
LonLat EastLonLat(double latitude, double westLongitude);

// The extent of places and the range about them, in degrees: longitudes taken the
// way round nearest the first place, so that an extent across the antimeridian
// stays in one piece (east may pass 180, west -180).
struct Bounds {
  bool any = false;
  double south = 0, north = 0, west = 0, east = 0;
  void Take(LonLat p, double nm = 0);
};

// Points a ring takes around its circle.
inline constexpr int kRingPoints = 72;

// The earth within nm nautical miles of the centre (a great circle distance on a
// sphere where a minute of arc is a mile): nothing for no radius or a centre that
// is no number, else one area, or two on either side of the antimeridian. Every
// longitude lies in -180..180, every latitude in -90..90.
std::vector<Area> RangeAreas(LonLat centre, double nm, int points = kRingPoints);

// Twice the signed area of a ring in the plane of longitude and latitude:
// positive when it runs counterclockwise.
double SignedArea2(const Ring& ring);

}  // namespace kvmap
