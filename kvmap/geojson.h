// The map as GeoJSON (RFC 7946) for GIS programs and web maps: a FeatureCollection
// with a Point feature per object, [longitude, latitude] in WGS84 degrees with east
// longitudes positive as the format demands, and a Polygon feature per range ring.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "kvmap/source.h"

namespace kvmap {

// Points on a range ring's polygon (the first repeated at the end to close it).
inline constexpr int kRingPoints = 72;

// Hands the document to put piece by piece (a feature at a time).
void WriteGeoJson(const SourceMap& map, const std::function<void(std::string_view)>& put);
std::string GeoJson(const SourceMap& map);

// CP437 text as a JSON string, quotes included.
std::string JsonString(std::string_view cp437);

}  // namespace kvmap
