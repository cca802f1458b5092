// The map as GeoJSON (RFC 7946) for GIS programs and web maps: a FeatureCollection
// with a Point feature per object at [longitude, latitude] (WGS84 degrees, east
// positive, wrapped into -180..180) and, after it, a Polygon (or a MultiPolygon
// cut at the antimeridian) for its range ring. Each feature's id is the placing
// line; its properties hold the kind, a title as the map labels it, the texts
// and numbers of the file (frequency and heading as numbers), and the
// simplestyle colours of the map's legend. The text is ASCII: the file's other
// characters as \u escapes.
#pragma once
#include <string>
#include <string_view>

#include "kvmap/source.h"
#include "platform/dosfs.h"

namespace kvmap {

// Writes the document piece by piece as the objects come (a feature at a time).
class GeoJsonWriter {
 public:
  explicit GeoJsonWriter(platform::dos::PutBytes put);
  // An object of the map read so far; false once put stopped.
  bool Object(const SourceMap& map, const MapObject& o);
  // The end of the document; false when put stopped.
  bool Finish();

 private:
  bool Feature(const std::string& feature);
  platform::dos::PutBytes put_;
  bool started_ = false, first_ = true, good_ = true;
};

// The whole document of a map read whole.
std::string GeoJson(const SourceMap& map);

// CP437 text as a JSON string, quotes included, in ASCII.
std::string JsonString(std::string_view cp437);
// A number as JSON has it: fixed notation, as short as reads back exactly.
std::string JsonNumber(double value);

}  // namespace kvmap
