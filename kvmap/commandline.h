// kvmap's runs without the terminal: --list FILE prints the objects for scripts,
// --svg OUT FILE writes the map as a picture, --geojson OUT FILE as GeoJSON.
#pragma once
#include <cstdio>
#include <string>

namespace kvmap {

// Prints the object list of the source file to out and its problems to err.
// Returns the exit status: 0, or 1 when the file cannot be read (or out fails).
int ListObjects(const std::string& dosName, std::FILE* out, std::FILE* err);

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

// Writes the map as GeoJSON to the host file hostOut as WriteSvg does, or to out
// when hostOut is "-".
int WriteGeoJsonFile(const std::string& dosName, const std::string& hostOut, std::FILE* out,
                     std::FILE* err);

}  // namespace kvmap
