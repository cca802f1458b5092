#include "kvmap/globe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kvmap {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Into (-180, 180].
double Turn(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Ring Shifted(Ring ring, double by) {
  for (LonLat& p : ring) p.lon += by;
  return ring;
}

void Close(Ring& ring) {
  // No point twice in a row; the first again at the end.
  ring.erase(std::unique(ring.begin(), ring.end(),
                         [](const LonLat& a, const LonLat& b) { return a.lon == b.lon && a.lat == b.lat; }),
             ring.end());
  while (ring.size() > 1 && ring.back().lon == ring.front().lon && ring.back().lat == ring.front().lat)
    ring.pop_back();
  if (!ring.empty()) ring.push_back(ring.front());
}

// Oriented as asked: counterclockwise for an outer ring, clockwise for a hole.
Ring Oriented(Ring ring, bool counterclockwise) {
  if ((SignedArea2(ring) > 0) != counterclockwise) std::reverse(ring.begin(), ring.end());
  return ring;
}

LonLat Crossing(const LonLat& a, const LonLat& b, double x) {
  const double t = (x - a.lon) / (b.lon - a.lon);
  return {.lon = x, .lat = a.lat + t * (b.lat - a.lat)};
}

// The part of a closed ring on one side of the meridian x (west: lon <= x), the
// border along it where the ring was cut.
Ring Clipped(const Ring& ring, double x, bool west) {
  auto inside = [&](const LonLat& p) { return west ? p.lon <= x : p.lon >= x; };
  Ring out;
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const LonLat& a = ring[i];
    const LonLat& b = ring[i + 1];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b) && a.lon != x && b.lon != x) out.push_back(Crossing(a, b, x));
  }
  Close(out);
  return out.size() >= 4 ? out : Ring{};
}

// The two arcs of a closed ring that crosses the meridian x twice, each from a
// crossing to the other: the one west of x from its southern crossing to its
// northern one, the one east of it from the northern to the southern. False when
// the ring does not cross it twice.
bool Arcs(const Ring& ring, double x, Ring& westArc, Ring& eastArc) {
  std::vector<size_t> at;  // edges that cross
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    if ((ring[i].lon < x) != (ring[i + 1].lon < x)) at.push_back(i);
  if (at.size() != 2) return false;
  Ring first, second;  // from the crossing of the first edge to that of the second, and on
  const LonLat c0 = Crossing(ring[at[0]], ring[at[0] + 1], x);
  const LonLat c1 = Crossing(ring[at[1]], ring[at[1] + 1], x);
  first.push_back(c0);
  for (size_t i = at[0] + 1; i <= at[1]; ++i) first.push_back(ring[i]);
  first.push_back(c1);
  second.push_back(c1);
  for (size_t i = at[1] + 1; i < ring.size() - 1; ++i) second.push_back(ring[i]);
  for (size_t i = 0; i <= at[0]; ++i) second.push_back(ring[i]);
  second.push_back(c0);
  const bool firstWest = first[1].lon < x;
  westArc = firstWest ? first : second;
  eastArc = firstWest ? second : first;
  if (westArc.front().lat > westArc.back().lat) std::reverse(westArc.begin(), westArc.end());
  if (eastArc.front().lat < eastArc.back().lat) std::reverse(eastArc.begin(), eastArc.end());
  return true;
}

// The ring cut where it passes a meridian 180 + 360k, each part moved into
// -180..180: the area it bounds (outer rings), or its hole in the whole earth.
std::vector<Area> CutOuter(Ring ring) {
  double lo = ring[0].lon, hi = ring[0].lon;
  for (const LonLat& p : ring) lo = std::min(lo, p.lon), hi = std::max(hi, p.lon);
  const double shift = -360 * std::floor(((lo + hi) / 2 + 180) / 360);
  ring = Shifted(ring, shift);
  lo += shift, hi += shift;
  std::vector<Area> areas;
  if (hi <= 180 && lo >= -180) {
    areas.push_back({.rings = {Oriented(ring, true)}});
    return areas;
  }
  const double x = hi > 180 ? 180 : -180;
  const Ring west = Clipped(ring, x, true), east = Clipped(ring, x, false);
  if (!west.empty()) areas.push_back({.rings = {Oriented(Shifted(west, x < 0 ? 360 : 0), true)}});
  if (!east.empty()) areas.push_back({.rings = {Oriented(Shifted(east, x > 0 ? -360 : 0), true)}});
  return areas;
}

// The whole earth but the inside of the ring (a cap around neither pole).
std::vector<Area> AllBut(Ring hole) {
  double lo = hole[0].lon, hi = hole[0].lon;
  for (const LonLat& p : hole) lo = std::min(lo, p.lon), hi = std::max(hi, p.lon);
  const double shift = -360 * std::floor(((lo + hi) / 2 + 180) / 360);
  hole = Shifted(hole, shift);
  lo += shift, hi += shift;
  const Ring box = {{-180, -90}, {180, -90}, {180, 90}, {-180, 90}, {-180, -90}};
  Ring westArc, eastArc;
  const double x = hi > 180 ? 180 : -180;
  if ((hi <= 180 && lo >= -180) || !Arcs(hole, x, westArc, eastArc))
    return {Area{.rings = {box, Oriented(hole, false)}}};
  // The hole reaches across the antimeridian: a notch in each edge of the box.
  if (x < 0) westArc = Shifted(westArc, 360);
  else eastArc = Shifted(eastArc, -360);
  Ring outer = {{-180, -90}, {180, -90}};
  outer.insert(outer.end(), westArc.begin(), westArc.end());  // up the east edge, around the notch
  outer.push_back({180, 90});
  outer.push_back({-180, 90});
  outer.insert(outer.end(), eastArc.begin(), eastArc.end());  // down the west edge
  Close(outer);
  return {Area{.rings = {Oriented(outer, true)}}};
}

// A ring around one pole: from the antimeridian round to it again, then along the
// pole's latitude back.
std::vector<Area> AroundPole(const Ring& open, double winding, bool north) {
  // The ring twice over, so that one whole turn runs from a crossing of a meridian
  // 180 + 360k to the next.
  Ring twice = open;
  for (size_t i = 1; i < open.size(); ++i)
    twice.push_back({.lon = open[i].lon + winding, .lat = open[i].lat});
  const double start = 180 + 360 * std::floor((open[0].lon - 180) / 360) + (winding > 0 ? 360 : 0);
  const double end = start + winding;
  Ring ring;
  for (size_t i = 0; i + 1 < twice.size(); ++i) {
    const LonLat& a = twice[i];
    const LonLat& b = twice[i + 1];
    const bool pastStart = winding > 0 ? a.lon >= start : a.lon <= start;
    const bool bPastStart = winding > 0 ? b.lon >= start : b.lon <= start;
    if (ring.empty() && !pastStart && bPastStart) ring.push_back(Crossing(a, b, start));
    if (ring.empty()) continue;
    const bool bPastEnd = winding > 0 ? b.lon >= end : b.lon <= end;
    if (bPastEnd) {
      ring.push_back(Crossing(a, b, end));
      break;
    }
    ring.push_back(b);
  }
  if (ring.size() < 2) return {};
  ring = Shifted(ring, -start + (winding > 0 ? -180 : 180));
  const double pole = north ? 90 : -90;
  ring.push_back({.lon = ring.back().lon, .lat = pole});
  ring.push_back({.lon = ring.front().lon, .lat = pole});
  Close(ring);
  return {Area{.rings = {Oriented(ring, true)}}};
}

}  // namespace

std::string DegreesText(double degrees, int decimals) {
  char buf[400];  // the longest double in fixed notation fits
  const auto end = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed, decimals).ptr;
  return std::string(buf, end);
}

double WrappedLongitude(double lon) {
  if (lon >= -180 && lon <= 180) return lon;
  return Turn(lon);
}

LonLat EastLonLat(double latitude, double westLongitude) {
  return {.lon = WrappedLongitude(-westLongitude), .lat = latitude};
}

void Bounds::Take(LonLat p, double nm) {
  if (!std::isfinite(p.lon) || !std::isfinite(p.lat)) return;
  const double reach = std::isfinite(nm) && nm > 0 ? std::min(nm / 60, 180.0) : 0;
  const double cosLat = std::cos(std::clamp(p.lat, -89.0, 89.0) * kDegree);
  const double across = std::min(reach / cosLat, 180.0);
  if (any) p.lon = (west + east) / 2 + Turn(p.lon - (west + east) / 2);
  const double s = std::max(-90.0, p.lat - reach), n = std::min(90.0, p.lat + reach);
  south = any ? std::min(south, s) : s;
  north = any ? std::max(north, n) : n;
  west = any ? std::min(west, p.lon - across) : p.lon - across;
  east = any ? std::max(east, p.lon + across) : p.lon + across;
  if (east - west > 360) west = -180, east = 180;
  any = true;
}

double SignedArea2(const Ring& ring) {
  double sum = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    sum += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
  return sum;
}

std::vector<Area> RangeAreas(LonLat centre, double nm, int points) {
  if (!(nm > 0) || !std::isfinite(centre.lon) || !std::isfinite(centre.lat) || points < 3) return {};
  const double d = nm / 60 * kDegree;  // the radius as an angle
  if (d >= std::numbers::pi)
    return {Area{.rings = {{{-180, -90}, {180, -90}, {180, 90}, {-180, 90}, {-180, -90}}}}};
  const double lat = std::clamp(centre.lat, -90.0, 90.0);
  const double phi = lat * kDegree;
  const double northPole = 90 - lat, southPole = 90 + lat;  // degrees to each pole
  const double radius = nm / 60;
  // Around the centre counterclockwise on the map (north, west, south, east), the
  // longitudes unwrapped so that each step is less than half a turn.
  Ring open;
  double last = 0;
  for (int k = 0; k <= points; ++k) {
    const double bearing = -2 * std::numbers::pi * (k % points) / points;
    const double sinLat = std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(bearing);
    const double lat2 = std::asin(std::clamp(sinLat, -1.0, 1.0));
    double delta = 0;  // from the centre's longitude, degrees
    if (std::cos(phi) < 1e-12) {
      delta = (lat > 0 ? 180 - bearing / kDegree : bearing / kDegree);  // on a pole: the meridians
    } else {
      delta = std::atan2(std::sin(bearing) * std::sin(d) * std::cos(phi),
                         std::cos(d) - std::sin(phi) * std::sin(lat2)) / kDegree;
    }
    const double lon = k == 0 ? centre.lon + delta : last + Turn(centre.lon + delta - last);
    open.push_back({.lon = lon, .lat = lat2 / kDegree});
    last = lon;
  }
  const double winding = open.back().lon - open.front().lon;
  if (std::fabs(winding) > 180) return AroundPole(open, winding > 0 ? 360 : -360, radius > northPole);
  open.back() = open.front();
  if (radius > northPole && radius > southPole) return AllBut(open);
  return CutOuter(open);
}

}  // namespace kvmap
