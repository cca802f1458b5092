// Texts about a source map for people and scripts: the problems found while
// reading it, and the tab-separated object list of --list. Texts of the file
// that go to a terminal or a script carry no control characters: those show
// escaped ("\x1b").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvmap/source.h"

namespace kvmap {

// One line per problem kept, in line order (positions that do not read as numbers,
// objects that could not be placed), then one for each kind's count of the rest
// ("and 3999990 more objects not drawn") and one for the objects past the limit.
std::vector<std::string> Problems(const SourceMap& map);

// --list: a header line naming the columns, then a line per object: kind, north,
// east, latitude, longitude (decimal degrees, west longitudes positive, as the
// shell shows them), the placing line, then as written in the file (empty when not
// given) the frequency, the identifier, the name of a macro or library, the
// heading, the range and its units; tab-separated, LF ended.
std::string ListHeader();
std::string ListLine(const SourceMap& map, const MapObject& o);

// CP437 text of the file for a terminal or a script: control characters (and DEL)
// as "\x1b", the other bytes as UTF-8.
std::string Printable(std::string_view cp437);
// A name given on the command line: control characters escaped, the rest as given.
std::string PrintableName(std::string_view name);

// A number as short as it reads back exactly ("17300", "17300.5").
std::string NumberText(double value);
// Whole degrees and two-digit minutes with the sign of the decimal, cut toward
// zero as the decimal reads: -87.6 gives "-87:36", 41.15 "41:09".
std::string DegreesMinutes(double degrees);
// Line numbers with runs joined: "12-14, 20".
std::string LineRuns(const std::vector<int64_t>& lines);
std::string LineRuns(const std::vector<LineRun>& runs);

}  // namespace kvmap
