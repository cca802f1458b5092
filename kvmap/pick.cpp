/*
 * Turns a map plane point back into simulator north and east for pick mode and formats the answer
 * for the shell, using only the forward conversion to latitude and longitude, called repeatedly.
 */
#include "kvmap/pick.h"

#include <cmath>
#include <numbers>

#include "kvmap/report.h"
#include "scenery/source/position.h"

namespace kvmap {

namespace {

void LatLong(double north, double east, double& latitude, double& longitude) {
  float lat = 0, lon = 0;
  scenery::CentreToLatLong(static_cast<float>(north), static_cast<float>(east), lat, lon);
  latitude = lat;
  longitude = lon;
}

}  // namespace

bool NorthEastOf(const SourceMap& map, Point p, double& north, double& east) {
  const double cosLat = std::cos(map.centreLatitude * std::numbers::pi / 180);
  // The latitude and longitude (west positive) of the point: PlanePoint backwards.
  const double latitude = map.centreLatitude + p.y / 60;
  const double longitude = map.centreLongitude - p.x / (60 * cosLat);
  double n = map.centreNorth, e = map.centreEast;
  for (int step = 0; step < 30; ++step) {
    double lat = 0, lon = 0, latN = 0, lonN = 0, latE = 0, lonE = 0;
    constexpr double h = 4;  // units: the conversion works in single precision
    LatLong(n, e, lat, lon);
    LatLong(n + h, e, latN, lonN);
    LatLong(n, e + h, latE, lonE);
    // Differences over h units estimate how latitude and longitude change per unit of north (a, c)
    // and east (b, d); a zero or non-finite determinant means no step can be solved.
    const double a = (latN - lat) / h, b = (latE - lat) / h;
    const double c = (lonN - lon) / h, d = (lonE - lon) / h;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || det == 0) return false;
    const double rLat = lat - latitude, rLon = lon - longitude;
    const double dn = (d * rLat - b * rLon) / det, de = (a * rLon - c * rLat) / det;
    n -= dn;
    e -= de;
    if (!std::isfinite(n) || !std::isfinite(e) || std::fabs(n) > kMaxPosition ||
        std::fabs(e) > kMaxPosition)
      return false;
    // Settled when both corrections fall under a hundredth of a unit; thirty steps without that
    // return false.
    if (std::fabs(dn) < 0.01 && std::fabs(de) < 0.01) {
      north = n;
      east = e;
      return true;
    }
  }
  return false;
}

std::string PickAnswer(double north, double east) {
  return NumberText(north) + "," + NumberText(east) + "\n";
}

}  // namespace kvmap
