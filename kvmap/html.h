// The map as one web page that works offline and by mail: Leaflet (Debian's
// libjs-leaflet) inlined, the objects as markers in the legend's colours with
// popups (kind, frequency, identifier, name, source lines), their range rings,
// a layer per kind, a legend, a scale in nautical miles and kilometres; an online
// tile layer only when the user turns it on. Further vector layers (such as the
// geography) are GeoJSON handed to Finish, drawn below the rings.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kvmap/geojson.h"
#include "kvmap/globe.h"
#include "kvmap/source.h"
#include "platform/dosfs.h"

namespace kvmap {

// Where Leaflet is looked for: $KAVIRON_LEAFLET, else Debian's folder.
inline constexpr const char* kLeafletFolder = "/usr/share/javascript/leaflet";
inline constexpr const char* kLeafletPackage = "libjs-leaflet";

struct Leaflet {
  std::string script, style;
};
// Leaflet's script and style from its folder; false (and what is missing in
// missing) when they cannot be read.
bool LoadLeaflet(Leaflet& leaflet, std::string& missing);

// A vector layer of the page beside the objects: its name in the layer list and
// its GeoJSON, drawn with its features' simplestyle properties.
struct VectorLayer {
  std::string name;
  bool shown = true;
  std::function<bool(const platform::dos::PutBytes&)> geojson;
};

class HtmlWriter {
 public:
  HtmlWriter(platform::dos::PutBytes put, const Leaflet& leaflet);
  bool Object(const SourceMap& map, const MapObject& o);
  // Where the objects and their rings lie.
  const Bounds& Extent() const { return extent_; }
  // The rest of the page: the title, the source file's name, the date, what was
  // left out (problems), the layers (with a line about them) and the script that
  // draws it all.
  bool Finish(const SourceMap& map, const std::string& fileName, const std::vector<std::string>& problems,
              const std::vector<VectorLayer>& layers = {}, const std::string& layersNote = "");

 private:
  bool Start();
  platform::dos::PutBytes put_;
  const Leaflet& leaflet_;
  GeoJsonWriter data_;
  bool started_ = false, good_ = true;
  std::set<Kind> kinds_;
  Bounds extent_;
};

}  // namespace kvmap
