// kvmap's runs without the terminal: --list FILE prints the objects for scripts,
// --svg OUT FILE writes the map as a picture, --geojson, --kml and --html OUT FILE
// as GeoJSON, KML and a web page.
#pragma once
#include <cstdio>
#include <string>

#include "kvmap/report.h"

namespace kvmap {

// Prints the object list of the source file to out and its problems to err, the
// file's texts in the charset (the locale's by default).
// Returns the exit status: 0, or 1 when the file cannot be read (or out fails).
int ListObjects(const std::string& dosName, std::FILE* out, std::FILE* err,
                Charset charset = OutputCharset());

// True (and a message on err) when hostOut names the source file itself, or a
// link to it: an output never replaces its input.
bool RefuseOutputOverInput(const std::string& dosName, const std::string& hostOut,
                           std::FILE* err);

// Writes the map of the source file to the host file hostOut, whole or not at all;
// problems and errors go to err. Returns 0, or 1 when the file cannot be read or
// the picture not written (or hostOut is the source file).
// around: "" for the whole map, "KIND:N" (the Nth object of that kind in the
// file, "atis:1") or "NORTH,EAST"; radius: "" or NM about it (1 when not given;
// alone, about the centre).
int WriteSvg(const std::string& dosName, const std::string& hostOut, std::FILE* err,
             const std::string& around = "", const std::string& radius = "");

// The formats written as the file is read (memory holds one object's texts
// whatever the file holds).
enum class Format { kGeoJson, kKml, kHtml };
// Writes the map in the format to the host file hostOut as WriteSvg does (through
// a temporary file renamed into place), or to out when hostOut is "-" (not for a
// page). Returns 0, or 1 when the file cannot be read, the output not written,
// memory runs out, or for a page Leaflet is missing.
int WriteStreamed(Format format, const std::string& dosName, const std::string& hostOut,
                  std::FILE* out, std::FILE* err);

inline int WriteGeoJsonFile(const std::string& dosName, const std::string& hostOut, std::FILE* out,
                            std::FILE* err) {
  return WriteStreamed(Format::kGeoJson, dosName, hostOut, out, err);
}

}  // namespace kvmap
