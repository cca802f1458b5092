// What a source file places: its command lines followed in order as the compiler
// follows them. north and east set the current position, heading and fsnorth the
// current heading and deviation; freq, id, range, units, the runways and the
// messages gather for the next placing command; vor, ndb, com, atis, macro and
// library place an object at the current position with what gathered before it.
// The file is only read.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvmap {

enum class Kind : uint8_t { kVor, kNdb, kCom, kAtis, kMacro, kLibrary };
inline constexpr int kKindCount = 6;
// "vor", "ndb", "com", "atis", "macro", "library".
std::string_view KindName(Kind kind);

enum Runway { kNorthEast, kSouthEast, kSouthWest, kNorthWest, kRunwayCount };

struct MapObject {
  Kind kind = Kind::kVor;
  int line = 0;            // the placing line (lines count from 1)
  std::vector<int> lines;  // every line that made it, ascending
  double north = 0, east = 0;          // simulator units
  double latitude = 0, longitude = 0;  // degrees, west longitudes positive
  // As written in the file ("" when not given); id and messages without quotes.
  std::string heading, deviation, freq, id, range, units, name;
  std::array<std::string, kRunwayCount> runways;
  std::array<std::string, 3> messages;
  // The radio range in nautical miles; negative when there is none (no range, a
  // range that is no number, or units other than NM).
  double RangeNm() const;
};

// A north or east line whose value does not read as a number (or lies beyond
// kMaxPosition).
struct BadNumber {
  int line = 0;
  std::string keyword, value;
};

// An object placed while the position did not read as a number (or before any).
struct Unplaced {
  Kind kind = Kind::kVor;
  int line = 0;
  int badLine = 0;  // the north or east line that did not read; 0: no position given
};

struct SourceMap {
  std::string title;       // "~ TITLE"
  bool headerCentre = false;  // "~ NORTH" and "~ EAST" give the centre
  double centreNorth = 0, centreEast = 0;
  double centreLatitude = 0, centreLongitude = 0;
  std::vector<MapObject> objects;
  std::vector<Unplaced> unplaced;
  std::vector<BadNumber> badNumbers;
  int lineCount = 0;  // lines read
  int skipped = 0;    // lines it does not know (find, patch, colours, anything else)
  int endLine = 0;    // the "end" line, where the compiler stops (0: none)
  int afterEnd = 0;   // lines after it, not followed (blank ones not counted)
  int overLimit = 0;  // objects past kMaxObjects, not kept
};

// Positions beyond this many units either way are refused like those that are no
// numbers (the simulator's world is a few hundred thousand units across).
inline constexpr double kMaxPosition = 1e9;

// Lines are read up to this many characters (command lines have 70).
inline constexpr size_t kLineLimit = 1024;

// Memory stays bounded whatever the file holds.
inline constexpr size_t kMaxObjects = 100000;

// The runway's direction in degrees (number x 10), or a negative value when the
// text is no runway number 1-36.
double RunwayDegrees(const std::string& number);

// Reads a number as written for a position: an optional sign, digits, an optional
// decimal part, blanks around; nothing else.
bool ReadNumber(std::string_view text, double& value);

// Follows lines one at a time (line numbers count from 1).
class SourceReader {
 public:
  // cut: the line was longer than kLineLimit and this is its start; it counts as a
  // line not known.
  void Line(const std::string& text, bool cut = false);
  // The map: the centre from the header, or the middle of the objects.
  SourceMap Finish();

 private:
  void Command(int number, const std::string& keyword, const std::string& value);
  void Place(int number, Kind kind, const std::string& value);
  void Position(int number, const std::string& keyword, const std::string& value);

  SourceMap map_;
  std::string headerNorth_, headerEast_;
  int headerNorthLine_ = 0, headerEastLine_ = 0;
  // The current position and what it was set by.
  double north_ = 0, east_ = 0;
  int northLine_ = 0, eastLine_ = 0;  // 0: not given
  int badNorthLine_ = 0, badEastLine_ = 0;
  std::string heading_, deviation_;
  int headingLine_ = 0, deviationLine_ = 0;
  // Gathered for the next placing command.
  MapObject gathered_;
  std::vector<int> gatheredLines_;
};

SourceMap ReadSourceLines(const std::vector<std::string>& lines);
// The file by its DOS name; 0, or the DOS error that kept it from being read.
int ReadSourceFile(const std::string& dosName, SourceMap& map);

}  // namespace kvmap
