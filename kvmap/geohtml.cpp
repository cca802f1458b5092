/*
 * Builds the page's geography layers. It widens the objects' extent by a margin and asks the
 * geography for a set whose detail matches a page of kPagePixels. It flattens that set into shapes
 * once and makes one layer per kind of shape that has a line of two or more points. Each layer's
 * geojson callback later streams a single Feature through put. The shapes sit behind a shared
 * pointer so they outlive this call.
 */
#include "kvmap/geohtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "kvmap/globe.h"
#include "kvmap/look.h"
#include "platform/render.h"

namespace kvmap {

namespace {

constexpr double kPagePixels = 1500;
// A degree of latitude is 60 NM, and a NM is 1.852 km, so a degree is 111.12 km.
constexpr double kKmPerDegree = 60 * 1.852;

std::string Colour(platform::Colour colour) {
  char buf[8];
  // A '#' and six hex digits plus the terminating null fit the eight bytes.
  std::snprintf(buf, sizeof buf, "#%06X", platform::VgaRgb(colour));
  return buf;
}

// A line of positions; closed, a ring.
std::string Line(const std::vector<LatLon>& points, bool closed) {
  // Positions go longitude first, as GeoJSON orders them, to five decimals; callers pass only
  // lines of two or more points, so front() and back() below have something to read.
  std::string json = "[";
  for (size_t i = 0; i < points.size(); ++i)
    json += (i ? ",[" : "[") + DegreesText(points[i].longitude, 5) + "," + DegreesText(points[i].latitude, 5) + "]";
  const LatLon& a = points.front();
  const LatLon& b = points.back();
  // A closed ring repeats its first position at the end unless the last one already equals it.
  if (closed && (a.latitude != b.latitude || a.longitude != b.longitude))
    json += ",[" + DegreesText(a.longitude, 5) + "," + DegreesText(a.latitude, 5) + "]";
  return json + "]";
}

}  // namespace

std::vector<VectorLayer> GeographyLayers(Geography& geography, const Bounds& extent) {
  // No extent, geography turned off, or geography not found: no layers.
  if (!extent.any || geography.Off() || !geography.Found()) return {};
  // The extent and half as much again about it.
  const double marginLat = std::max(0.05, (extent.north - extent.south) / 2);
  // Example: an extent 2 degrees tall gets a 1 degree margin on each side; a single point still
  // gets 0.05 degrees.
  const double marginLon = std::max(0.05, (extent.east - extent.west) / 2);
  // Latitude is held to ±90, but longitude is left unwrapped so the box stays one piece across the
  // antimeridian.
  LatLonBox box{.south = std::max(-90.0, extent.south - marginLat),
                .north = std::min(90.0, extent.north + marginLat),
                .west = extent.west - marginLon,
                .east = extent.east + marginLon};
  // A box wider than a whole turn becomes the full -180..180.
  if (box.east - box.west > 360) box.west = -180, box.east = 180;
  // East-west degrees shrink with the cosine of the middle latitude, which is clamped to ±85 so
  // the factor never reaches zero.
  const double cosLat = std::cos(std::clamp((box.south + box.north) / 2, -85.0, 85.0) * 3.14159265358979 / 180);
  const double km = std::max((box.east - box.west) * cosLat, box.north - box.south) * kKmPerDegree;
  const auto set = geography.For(box, km / kPagePixels);
  if (!set) return {};
  // Each layer's GeoJSON: one feature (land: a polygon of every ring, filled even-odd).
  auto shapes = std::make_shared<const std::vector<GeoShape>>(Shapes(*set));
  struct LayerLook {
    Layer layer;
    const char* name;
    platform::Colour colour;
    const char* width;
  };
  std::vector<VectorLayer> layers;
  for (const LayerLook& k : {LayerLook{Layer::kLand, "Land", kLandColour, "0"},
                             LayerLook{Layer::kShore, "Coast", kShoreColour, "1.2"},
                             LayerLook{Layer::kRiver, "Rivers", kRiverColour, "1"},
                             LayerLook{Layer::kBorder, "Borders", kBorderColour, "1"}}) {
    const bool any = std::any_of(shapes->begin(), shapes->end(),
                                 [&](const GeoShape& s) { return s.layer == k.layer && s.points.size() > 1; });
    // A layer with no shape of two or more points is left out.
    if (!any) continue;
    const bool land = k.layer == Layer::kLand;
    const std::string colour = Colour(k.colour);
    layers.push_back(
        {.name = k.name,
         .shown = true,
         .geojson = [shapes, k, land, colour](const platform::dos::PutBytes& put) {
           // Land is filled but not stroked; the other layers are stroked but not filled. Land is
           // one Polygon of all its rings, and the others are a MultiLineString.
           if (!put(std::string("{\"type\":\"Feature\",\"properties\":{\"stroke\":\"") + colour +
                    "\",\"stroke-width\":" + k.width + ",\"stroke-opacity\":" + (land ? "0" : "1") +
                    ",\"fill\":\"" + colour + "\",\"fill-opacity\":" + (land ? "1" : "0") +
                    "},\"geometry\":{\"type\":\"" + (land ? "Polygon" : "MultiLineString") +
                    "\",\"coordinates\":["))
             return false;
           bool first = true;
           for (const GeoShape& s : *shapes) {
             if (s.layer != k.layer || s.points.size() < 2) continue;
             // Shapes under two points are skipped here as in the check above, and any failed put
             // stops the feature at once.
             if (!put((first ? "" : ",") + Line(s.points, land))) return false;
             first = false;
           }
           return put("]}}");
         }});
  }
  return layers;
}

}  // namespace kvmap
