// The keywords of a source file's command lines that the shell writes and kvmap
// reads, in one place so that writer and reader agree. A command line is the
// keyword alone ("vor") or the keyword, ", " and its value ("freq, 113.7").
// Keywords are written in lower case; kvmap reads them in any case.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace scenery::keywords {

// Lines 4 to 9 of the header: the compiler's files and directories, and a report.
inline constexpr char kIndir[] = "indir";
inline constexpr char kInput[] = "input";
inline constexpr char kOutdir[] = "outdir";
inline constexpr char kOutput[] = "output";
inline constexpr char kLibdir[] = "libdir";
inline constexpr char kReport[] = "report";

// The current position and heading, and the deviation from true north.
inline constexpr char kNorth[] = "north";
inline constexpr char kEast[] = "east";
inline constexpr char kHeading[] = "heading";
inline constexpr char kFsnorth[] = "fsnorth";

// What the next radio aid takes: frequency, identifier (quoted), range and its
// units, the runways of an ATIS, up to three messages (quoted).
inline constexpr char kFreq[] = "freq";
inline constexpr char kId[] = "id";
inline constexpr char kRange[] = "range";
inline constexpr char kUnits[] = "units";
inline constexpr char kNauticalMiles[] = "NM";  // the value of units the shell writes
// North-east, south-east, south-west, north-west.
inline constexpr std::array<std::string_view, 4> kRunways = {"rwyne", "rwyse", "rwysw", "rwynw"};
inline constexpr std::array<std::string_view, 3> kMessages = {"msg1", "msg2", "msg3"};
inline constexpr char kQuote = '"';

// Commands that place an object at the current position.
inline constexpr char kVor[] = "vor";
inline constexpr char kNdb[] = "ndb";
inline constexpr char kCom[] = "com";
inline constexpr char kAtis[] = "atis";
inline constexpr char kMacro[] = "macro";
inline constexpr char kLibrary[] = "library";

// The compiler writes the new scenery, and stops reading.
inline constexpr char kSave[] = "save";
inline constexpr char kEnd[] = "end";

// "keyword, value" (value may be empty: "com, ").
inline std::string Line(std::string_view keyword, std::string_view value) {
  std::string line(keyword);
  line += ", ";
  line += value;
  return line;
}

// value in double quotes, as the identifier and the messages are written.
inline std::string Quoted(std::string_view value) {
  std::string quoted(1, kQuote);
  quoted += value;
  quoted += kQuote;
  return quoted;
}

}  // namespace scenery::keywords
