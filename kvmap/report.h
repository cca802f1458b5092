// Texts about a source map for people and scripts: the problems found while
// reading it, and the tab-separated object list of --list.
#pragma once
#include <string>
#include <vector>

#include "kvmap/source.h"

namespace kvmap {

// One line per problem, in line order: positions that do not read as numbers,
// objects that could not be placed, objects past the limit.
std::vector<std::string> Problems(const SourceMap& map);

// A header line, then per object: kind, north, east, latitude, longitude (decimal
// degrees, west longitudes positive), the placing line; tab-separated, LF ended.
std::string ListText(const SourceMap& map);

// A number as short as it reads back exactly ("17300", "17300.5").
std::string NumberText(double value);
// Line numbers with runs joined: "12-14, 20".
std::string LineRuns(const std::vector<int>& lines);

}  // namespace kvmap
