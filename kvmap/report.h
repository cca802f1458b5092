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

// How text reaches a terminal or a script: UTF-8 where the locale's character set
// is UTF-8, else ASCII (a byte above 127 could be a C1 control there: CSI, OSC).
enum class Charset { kUtf8, kAscii };
// The locale's, as the environment gives it now.
Charset OutputCharset();


// One line per problem kept, in line order (positions that do not read as numbers,
// objects that could not be placed), then one for each kind's count of the rest
// ("and 3999990 more objects not drawn") and one for the objects past the limit.
// The file's texts in them are CP437 with their control characters escaped.
std::vector<std::string> Problems(const SourceMap& map);

// --list: a header line naming the columns, then a line per object: kind, north,
// east, latitude, longitude (decimal degrees, west longitudes positive, as the
// shell shows them), the placing line, then as written in the file (empty when not
// given) the frequency, the identifier, the name of a macro or library, the
// heading, the range and its units; tab-separated, LF ended.
std::string ListHeader();
std::string ListLine(const SourceMap& map, const MapObject& o, Charset charset = Charset::kUtf8);

// An object as the map labels it: its kind's name with the frequency and the
// identifier ("VOR 113.7", "ATIS 121.3 MEIGS"); a macro or library by its name.
std::string ObjectTitle(const MapObject& o, const ObjectTexts& t);
// The unit of a kind's frequency: "kHz" for an NDB, "MHz" for the other radio
// aids, "" for macros and libraries.
std::string_view FrequencyUnit(Kind kind);

// CP437 text of the file for a terminal or a script: control characters (and DEL)
// as "\x1b"; the other bytes above 127 as UTF-8, or escaped ("\x8e") in ASCII.
std::string Printable(std::string_view cp437, Charset charset = Charset::kUtf8);
// The file's control characters (and DEL) escaped, the rest kept as CP437: for the
// map's own screen, and for Printable or XmlText to convert later.
std::string EscapeControls(std::string_view cp437);
// A name given on the command line: control characters escaped (the C1 ones of
// UTF-8 too), and in ASCII every byte above 127; the rest as given.
std::string PrintableName(std::string_view name, Charset charset = Charset::kUtf8);

// A number in fixed notation, as short as it reads back exactly ("17300",
// "17300.5", "100000" and never "1e+05").
std::string NumberText(double value);
// Whole degrees and two-digit minutes with the sign of the decimal, cut toward
// zero as the decimal reads: -87.6 gives "-87:36", 41.15 "41:09".
std::string DegreesMinutes(double degrees);
// Line numbers with runs joined: "12-14, 20".
std::string LineRuns(const std::vector<int64_t>& lines);
std::string LineRuns(const std::vector<LineRun>& runs);

}  // namespace kvmap
