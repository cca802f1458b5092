// What a source file places: its command lines followed in order as the compiler
// follows them. north and east set the current position, heading and fsnorth the
// current heading and deviation; freq, id, range, units, the runways and the
// messages gather for the next placing command; vor, ndb, com, atis, macro and
// library place an object at the current position with what gathered before it.
// The file is only read, and memory holds what is kept of it, never the file: the
// objects (at most kMaxObjects), each text once, and the first few problems of
// each kind with a count of the rest.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmap {

enum class Kind : uint8_t { kVor, kNdb, kCom, kAtis, kMacro, kLibrary };
inline constexpr int kKindCount = 6;
// "vor", "ndb", "com", "atis", "macro", "library".
std::string_view KindName(Kind kind);

enum Runway { kNorthEast, kSouthEast, kSouthWest, kNorthWest, kRunwayCount };

// The texts an object takes from its lines: what gathered before its placing line,
// and the name a macro or library line gives.
enum Detail : uint8_t {
  kFreq, kId, kRange, kUnits, kName,
  kRwyNE, kRwySE, kRwySW, kRwyNW,  // in the order of Runway
  kMsg1, kMsg2, kMsg3,
  kDetailCount
};

// Lines are read up to this many characters (command lines have 70).
inline constexpr size_t kLineLimit = 1024;

// Memory stays bounded whatever the file holds.
inline constexpr size_t kMaxObjects = 100000;
// Problems of each kind kept with their texts; the rest are counted.
inline constexpr size_t kKeptProblems = 10;
// Runs of skipped lines kept with their numbers; the rest are counted.
inline constexpr size_t kKeptRuns = 20;

// Texts of the file kept for its objects, each a line number and its bytes, in one
// block: a text many objects share (a heading, a deviation) is held once.
class TextStore {
 public:
  using Ref = uint32_t;  // where a text or a record starts; 0 for none
  // One text and its line.
  Ref Add(int64_t line, std::string_view text);
  std::string_view Text(Ref ref) const;
  int64_t Line(Ref ref) const;
  // A record of details: which are given, each with its line and text.
  struct Given {
    int64_t line = 0;  // 0: not given
    std::string text;
  };
  Ref AddDetails(const std::array<Given, kDetailCount>& details);
  // The details of a record (empty views and line 0 for those not given).
  void ReadDetails(Ref ref, std::array<std::string_view, kDetailCount>& texts,
                   std::array<int64_t, kDetailCount>& lines) const;
  size_t Size() const { return bytes_.size(); }
  // Forgets every text added at or after ref (what Size gave then).
  void Truncate(Ref ref) { bytes_.resize(std::max<size_t>(ref, 1)); }

 private:
  void Put(const void* data, size_t size);
  std::string bytes_ = std::string(1, '\0');  // nothing lives at 0
};

// Every record fits the store's references.
static_assert(kMaxObjects * (3 + 16 * (10 + kLineLimit)) < UINT32_MAX);

struct MapObject {
  int64_t line = 0;                    // the placing line (lines count from 1)
  int64_t northLine = 0, eastLine = 0;  // the lines that gave its position
  double north = 0, east = 0;           // simulator units
  double rangeNm = -1;  // the radio range in nautical miles; negative when there is
                        // none (no range, one that is no number, units other than NM)
  float latitude = 0, longitude = 0;    // degrees, west longitudes positive
  TextStore::Ref details = 0;            // what gathered, with the name
  TextStore::Ref heading = 0, deviation = 0;  // the heading and fsnorth in force
  Kind kind = Kind::kVor;
};

// An object's texts as written in the file ("" when not given; id and messages
// without their quotes) and the lines they came from.
struct ObjectTexts {
  std::array<std::string_view, kDetailCount> detail;
  std::array<int64_t, kDetailCount> detailLine{};
  std::string_view heading, deviation;
  int64_t headingLine = 0, deviationLine = 0;
  std::string_view operator[](Detail d) const { return detail[d]; }
  std::string_view Runway(int r) const { return detail[kRwyNE + r]; }
  std::string_view Message(int m) const { return detail[kMsg1 + m]; }
};

// A north or east line whose value does not read as a number (or lies beyond
// kMaxPosition).
struct BadNumber {
  int64_t line = 0;
  std::string keyword, value;
};

// An object placed while the position did not read as a number (or before any).
struct Unplaced {
  Kind kind = Kind::kVor;
  int64_t line = 0;
  int64_t badLine = 0;  // the north or east line that did not read; 0: no position given
};

struct LineRun {
  int64_t first = 0, last = 0;
};

struct SourceMap {
  std::string title;          // "~ TITLE", whole
  bool headerCentre = false;  // "~ NORTH" and "~ EAST" give the centre
  double centreNorth = 0, centreEast = 0;
  double centreLatitude = 0, centreLongitude = 0;
  std::deque<MapObject> objects;
  TextStore texts;
  // The first kKeptProblems of each kind, in line order, and how many more.
  std::vector<Unplaced> unplaced;
  int64_t unplacedMore = 0;
  std::vector<BadNumber> badNumbers;
  int64_t badNumbersMore = 0;
  int64_t lineCount = 0;  // lines read
  int64_t skipped = 0;    // lines it does not know (find, patch, colours, anything else)
  std::vector<LineRun> skippedRuns;  // the first kKeptRuns runs of them
  int64_t endLine = 0;    // the "end" line, where the compiler stops (0: none)
  int64_t afterEnd = 0;   // lines after it, not followed (blank ones not counted)
  int64_t overLimit = 0;  // objects past kMaxObjects, not kept

  ObjectTexts TextsOf(const MapObject& o) const;
  // Every line that made the object, ascending.
  std::vector<int64_t> LinesOf(const MapObject& o) const;
  int64_t UnplacedCount() const { return static_cast<int64_t>(unplaced.size()) + unplacedMore; }
};

// Positions beyond this many units either way are refused like those that are no
// numbers (the simulator's world is a few hundred thousand units across).
inline constexpr double kMaxPosition = 1e9;

// The runway's direction in degrees (number x 10), or a negative value when the
// text is no runway number 1-36.
double RunwayDegrees(std::string_view number);

// Reads a number as written for a position: an optional sign, digits, an optional
// decimal part, blanks around; nothing else.
bool ReadNumber(std::string_view text, double& value);

// Takes each object as it is placed, with the map so far (its texts are there
// for the object until the call returns); false to stop reading.
using ObjectTaker = std::function<bool(const SourceMap& map, const MapObject& o)>;

// Follows lines one at a time (line numbers count from 1).
class SourceReader {
 public:
  SourceReader() = default;
  // Hands every object to take instead of keeping it: memory then holds one
  // object's texts whatever the file holds. Finish's map has no objects, but its
  // centre and problems as if it had them.
  explicit SourceReader(ObjectTaker take) : take_(std::move(take)) {}
  // take said to stop.
  bool Stopped() const { return stopped_; }
  // cut: the line was longer than kLineLimit and this is its start; it counts as a
  // line not known.
  void Line(const std::string& text, bool cut = false);
  // The map: the centre from the header, or the middle of the objects.
  SourceMap Finish();

 private:
  void Command(int64_t number, std::string_view keyword, std::string_view value);
  void Place(int64_t number, Kind kind, std::string_view value);
  void Position(int64_t number, std::string_view keyword, std::string_view value);
  void Skip(int64_t number);

  SourceMap map_;
  ObjectTaker take_;
  bool stopped_ = false;
  size_t placed_ = 0;
  // The extent of the objects' positions, for the centre of a file without one.
  double minNorth_ = 0, maxNorth_ = 0, minEast_ = 0, maxEast_ = 0;
  std::string headerNorth_, headerEast_;
  int64_t headerNorthLine_ = 0, headerEastLine_ = 0;
  // The current position and what it was set by.
  double north_ = 0, east_ = 0;
  int64_t northLine_ = 0, eastLine_ = 0;  // 0: not given
  int64_t badNorthLine_ = 0, badEastLine_ = 0;
  // The heading and deviation in force, put into the store when an object first
  // takes them.
  TextStore::Given heading_, deviation_;
  TextStore::Ref headingRef_ = 0, deviationRef_ = 0;
  // Gathered for the next placing command.
  std::array<TextStore::Given, kDetailCount> gathered_;
  // The latitude and longitude of places seen lately.
  struct LatLong {
    bool given = false;
    float north = 0, east = 0, latitude = 0, longitude = 0;
  };
  std::array<LatLong, 4096> places_{};
};

SourceMap ReadSourceLines(const std::vector<std::string>& lines);
// The file by its DOS name; 0, or the DOS error that kept it from being read.
// watch, when given, sees every line of the file as it is read (to the file's end,
// also past an "end").
using LineWatcher = std::function<void(const std::string& line)>;
int ReadSourceFile(const std::string& dosName, SourceMap& map, const LineWatcher& watch = {});
// The same, each object handed to take and not kept (see SourceReader).
int StreamSourceFile(const std::string& dosName, const ObjectTaker& take, SourceMap& map);

}  // namespace kvmap
