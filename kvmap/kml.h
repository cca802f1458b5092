// The map as KML 2.2 for globe viewers: a Document named by the title, a style
// per kind in the map's legend colours, a Folder per kind on the map holding a
// Placemark per object (named as the map labels it, "VOR 113.7", with its details
// and source lines) and one per range ring, a Polygon (two in a MultiGeometry
// where it is cut at the antimeridian). The text is ASCII: the file's other
// characters as character references.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "kvmap/source.h"
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/scratch.h"

namespace kvmap {

// Writes the document as the objects come: each kind's placemarks wait in a
// scratch file (memory holds one object's), and Finish writes the whole.
class KmlWriter {
 public:
  explicit KmlWriter(platform::dos::PutBytes put);
  // False when a scratch file failed.
  bool Object(const SourceMap& map, const MapObject& o);
  // The document, with the map's title and the source file's name; false when a
  // scratch file or put failed.
  bool Finish(const SourceMap& map, const std::string& fileName);

 private:
  platform::dos::PutBytes put_;
  std::array<std::unique_ptr<platform::ScratchFile>, kKindCount> kinds_;
  bool good_ = true;
};

std::string Kml(const SourceMap& map, const std::string& fileName);

// A colour of the legend as KML has it: aabbggrr in hex.
std::string KmlColour(platform::Colour colour, int alpha = 255);

}  // namespace kvmap
