/*
 * Reads a scenery source text line by line into a SourceMap. SourceReader::Line trims each line,
 * takes the title and centre from "~" header lines, and splits every other line at its first comma
 * into a keyword and a value, which Command dispatches. Positions, a heading, a deviation and
 * per-object details collect in the reader until a placing keyword, where Place turns them into a
 * MapObject whose texts live in a shared TextStore. Finish then checks the header centre, falls
 * back to the middle of the placed objects, and hands the map over; with a taker, objects are
 * handed out one at a time instead of being kept.
 */
#include "kvmap/source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/dosfs.h"
#include "scenery/source/header.h"
#include "scenery/source/keywords.h"
#include "scenery/source/limits.h"
#include "scenery/source/position.h"

namespace kvmap {

namespace keywords = scenery::keywords;

namespace {

// The text without the blanks (codes of 32 or less) around it.
std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = text.size();
  // The shell pads its lines with spaces to 70 columns: those eight at a time.
  constexpr uint64_t kSpaces = 0x2020202020202020u;
  // Whole 8-byte words of spaces are dropped from the end first, so a padded line costs one
  // compare per eight columns; the byte loops below finish any remainder and the leading blanks.
  for (uint64_t word = 0; last >= 8; last -= 8) {
    std::memcpy(&word, text.data() + last - 8, sizeof word);
    if (word != kSpaces) break;
  }
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// ASCII letters in lower case (keywords are ASCII; other bytes stay).
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The same text but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
}

// "KILO" for "KILO" written in double quotes.
std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == keywords::kQuote && text.back() == keywords::kQuote)
    return text.substr(1, text.size() - 2);
  // An opening quote with no closing one has its quote removed and the rest kept as it is.
  if (!text.empty() && text.front() == keywords::kQuote) return text.substr(1);  // cut at 70 characters
  return text;
}

// Comment lines of the header and lines people write for people.
bool Comment(std::string_view t) {
  // Header "~" lines also count as comments here, so Line returns after reading their title and
  // centre.
  if (t.empty() || t[0] == '~' || t[0] == '-') return true;
  const std::string_view name = scenery::kNameLabel;
  if (SameLetters(t.substr(0, name.size()), name)) return true;
  return t == scenery::kHeaderHeading;
}

// Commands that place nothing and change nothing on the map.
bool HeaderCommand(std::string_view keyword) {
  for (const std::string_view k : {keywords::kIndir, keywords::kInput, keywords::kOutdir,
                                   keywords::kOutput, keywords::kLibdir, keywords::kReport,
                                   keywords::kSave})
    if (keyword == k) return true;
  return false;
}

struct Placing {
  std::string_view keyword;
  Kind kind;
};
// Both the keyword lookup in Command and KindName go through this table; a kind missing from it
// has the empty name.
constexpr Placing kPlacing[] = {
    {keywords::kVor, Kind::kVor},     {keywords::kNdb, Kind::kNdb},
    {keywords::kCom, Kind::kCom},     {keywords::kAtis, Kind::kAtis},
    {keywords::kMacro, Kind::kMacro}, {keywords::kLibrary, Kind::kLibrary}};

}  // namespace

std::string_view KindName(Kind kind) {
  for (const Placing& p : kPlacing)
    if (p.kind == kind) return p.keyword;
  return "";
}

// Each record is the int64 line, a uint16 length and the text itself, and the Ref is the record's
// byte offset. Text longer than kLineLimit is cut to that length.
TextStore::Ref TextStore::Add(int64_t line, std::string_view text) {
  const Ref ref = static_cast<Ref>(bytes_.size());
  const auto length = static_cast<uint16_t>(std::min(text.size(), kLineLimit));
  Put(&line, sizeof line);
  Put(&length, sizeof length);
  Put(text.data(), length);
  return ref;
}

void TextStore::Put(const void* data, size_t size) {
  bytes_.append(static_cast<const char*>(data), size);
}

std::string_view TextStore::Text(Ref ref) const {
  if (ref == 0) return {};
  uint16_t length = 0;
  std::memcpy(&length, bytes_.data() + ref + sizeof(int64_t), sizeof length);
  return std::string_view(bytes_).substr(ref + sizeof(int64_t) + sizeof length, length);
}

int64_t TextStore::Line(Ref ref) const {
  if (ref == 0) return 0;
  int64_t line = 0;
  std::memcpy(&line, bytes_.data() + ref, sizeof line);
  return line;
}

// A 16-bit mask with one bit per detail that has a line comes first, followed by the given
// details' records in detail order. An object with no details stores nothing and gets Ref 0.
TextStore::Ref TextStore::AddDetails(const std::array<Given, kDetailCount>& details) {
  uint16_t given = 0;
  for (int d = 0; d < kDetailCount; ++d)
    if (details[d].line) given |= static_cast<uint16_t>(1u << d);
  if (given == 0) return 0;
  const Ref ref = static_cast<Ref>(bytes_.size());
  Put(&given, sizeof given);
  for (const Given& d : details)
    if (d.line) Add(d.line, d.text);
  return ref;
}

void TextStore::ReadDetails(Ref ref, std::array<std::string_view, kDetailCount>& texts,
                            std::array<int64_t, kDetailCount>& lines) const {
  texts.fill({});
  lines.fill(0);
  if (ref == 0) return;
  uint16_t given = 0;
  std::memcpy(&given, bytes_.data() + ref, sizeof given);
  Ref at = ref + sizeof given;
  // Records are read back in the same detail order as AddDetails wrote them, each step moving past
  // the line, the length and the text.
  for (int d = 0; d < kDetailCount; ++d) {
    if (!(given & (1u << d))) continue;
    lines[d] = Line(at);
    texts[d] = Text(at);
    at += static_cast<Ref>(sizeof(int64_t) + sizeof(uint16_t) + texts[d].size());
  }
}

ObjectTexts SourceMap::TextsOf(const MapObject& o) const {
  ObjectTexts t;
  texts.ReadDetails(o.details, t.detail, t.detailLine);
  t.heading = texts.Text(o.heading);
  t.headingLine = texts.Line(o.heading);
  t.deviation = texts.Text(o.deviation);
  t.deviationLine = texts.Line(o.deviation);
  return t;
}

std::vector<int64_t> SourceMap::LinesOf(const MapObject& o) const {
  const ObjectTexts t = TextsOf(o);
  // Every source line that fed the object: its placing line, its position lines, the heading and
  // deviation, and each detail. Zeros mean "not given" and are dropped, and lines shared by
  // several parts are kept once.
  std::vector<int64_t> lines = {o.line, o.northLine, o.eastLine, t.headingLine, t.deviationLine};
  lines.insert(lines.end(), t.detailLine.begin(), t.detailLine.end());
  std::erase(lines, 0);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

bool ReadNumber(std::string_view text, double& value) {
  const std::optional<double> number = scenery::limits::Number(Trimmed(text));
  if (number) value = *number;
  return number.has_value();
}

double RunwayDegrees(std::string_view number) {
  double n = 0;
  // Runway numbers 1 to 36 become tens of degrees, so "09" gives 90 and "36" gives 360; anything
  // else, or text that is not a number, gives -1.
  if (!ReadNumber(number, n) || n < 1 || n > 36) return -1;
  return n * 10;
}

void SourceReader::Line(const std::string& text, bool cut) {
  // Lines are counted from 1, including blank, comment and cut lines, so every number matches the
  // line's place in the file.
  const int64_t number = ++map_.lineCount;
  const std::string_view t = Trimmed(text);
  // After END, nothing more is read; only non-blank lines are counted.
  if (map_.endLine) {
    if (!t.empty()) ++map_.afterEnd;
    return;
  }
  // A line cut at the read limit is recorded as skipped and not read as a command.
  if (cut) {
    Skip(number);
    return;
  }
  // The header's title and centre are on "~" lines.
  if (!t.empty() && t[0] == '~') {
    scenery::SourceHeader header;
    scenery::ReadHeaderLine(text, header);
    // The whole title: all after the first dash ("NEW YORK - LA GUARDIA").
    if (header.title) {
      const size_t dash = t.find('-');
      // With no dash on a title line the title becomes empty.
      map_.title = dash == std::string_view::npos ? "" : std::string(Trimmed(t.substr(dash + 1)));
    }
    if (header.north) headerNorth_ = *header.north, headerNorthLine_ = number;
    if (header.east) headerEast_ = *header.east, headerEastLine_ = number;
  }
  if (Comment(t)) return;

  // A line with no comma is a keyword with an empty value.
  const size_t comma = t.find(',');
  const std::string keyword = Lower(Trimmed(t.substr(0, comma)));
  const std::string_view value =
      comma == std::string_view::npos ? std::string_view() : Trimmed(t.substr(comma + 1));
  Command(number, keyword, value);
}

void SourceReader::Skip(int64_t number) {
  ++map_.skipped;
  std::vector<LineRun>& runs = map_.skippedRuns;
  // A line right after the last run extends it; a new run starts only while fewer than kKeptRuns
  // are kept, while later lines are still counted in skipped.
  if (!runs.empty() && runs.back().last + 1 == number) {
    runs.back().last = number;
  } else if (runs.size() < kKeptRuns) {
    runs.push_back({.first = number, .last = number});
  }
}

void SourceReader::Command(int64_t number, std::string_view keyword, std::string_view value) {
  for (const Placing& p : kPlacing) {
    if (keyword == p.keyword) {
      Place(number, p.kind, value);
      return;
    }
  }
  if (keyword == keywords::kNorth || keyword == keywords::kEast) {
    Position(number, keyword, value);
    return;
  }
  if (keyword == keywords::kHeading) {
    // A new heading replaces the pending one, and its zero Ref makes the next Place store it
    // again; all later objects share it until it is replaced.
    heading_ = {.line = number, .text = std::string(value)};
    headingRef_ = 0;
    return;
  }
  if (keyword == keywords::kFsnorth) {
    deviation_ = {.line = number, .text = std::string(value)};
    deviationRef_ = 0;
    return;
  }
  struct Gathered {
    std::string_view keyword;
    Detail detail;
    bool quoted;
  };
  static const Gathered kGathered[] = {
      {keywords::kFreq, kFreq, false},        {keywords::kId, kId, true},
      {keywords::kRange, kRange, false},      {keywords::kUnits, kUnits, false},
      {keywords::kRunways[0], kRwyNE, false}, {keywords::kRunways[1], kRwySE, false},
      {keywords::kRunways[2], kRwySW, false}, {keywords::kRunways[3], kRwyNW, false},
      {keywords::kMessages[0], kMsg1, true},  {keywords::kMessages[1], kMsg2, true},
      {keywords::kMessages[2], kMsg3, true}};
  // A detail given twice before one object keeps the last value, and the quoted kinds lose their
  // quotes.
  for (const Gathered& g : kGathered) {
    if (keyword == g.keyword) {
      gathered_[g.detail].line = number;
      gathered_[g.detail].text.assign(g.quoted ? Unquoted(value) : value);
      return;
    }
  }
  if (keyword == keywords::kEnd) {
    map_.endLine = number;
    return;
  }
  // Header commands are accepted and ignored, and any keyword not known here counts as skipped.
  if (!HeaderCommand(keyword)) Skip(number);
}

void SourceReader::Position(int64_t number, std::string_view keyword, std::string_view value) {
  const bool north = keyword == keywords::kNorth;
  double v = 0;
  // Positions that are not numbers, or whose size is over kMaxPosition, are refused. The refusal
  // is listed up to kKeptProblems times and counted after that.
  if (!ReadNumber(value, v) || std::fabs(v) > kMaxPosition) {
    if (map_.badNumbers.size() < kKeptProblems)
      map_.badNumbers.push_back(
          {.line = number, .keyword = std::string(keyword), .value = std::string(value)});
    else
      ++map_.badNumbersMore;
    (north ? badNorthLine_ : badEastLine_) = number;
    // Marking the axis bad blocks each object until a good value comes for that axis, even though
    // the previous good value is still held.
    return;
  }
  (north ? north_ : east_) = v;
  (north ? northLine_ : eastLine_) = number;
  (north ? badNorthLine_ : badEastLine_) = 0;
}

void SourceReader::Place(int64_t number, Kind kind, std::string_view value) {
  // What gathered goes with this object; the texts keep their room for the next.
  std::array<TextStore::Given, kDetailCount>& details = gathered_;
  struct Clear {
    std::array<TextStore::Given, kDetailCount>& given;
    // The destructor empties the gathered details on every return, including unplaced and
    // over-limit objects, so no detail carries over to the next object; clear() keeps each
    // string's storage.
    ~Clear() {
      for (TextStore::Given& g : given) g.line = 0, g.text.clear();
    }
  } clear{gathered_};

  // A bad north line is reported in preference to a bad east line.
  const int64_t badLine = badNorthLine_ ? badNorthLine_ : badEastLine_;
  // An object needs a good north and east given at some point before it; otherwise it is listed as
  // unplaced up to kKeptProblems and counted after that.
  if (badLine || !northLine_ || !eastLine_) {
    if (map_.unplaced.size() < kKeptProblems)
      map_.unplaced.push_back({.kind = kind, .line = number, .badLine = badLine});
    else
      ++map_.unplacedMore;
    return;
  }
  if (placed_ >= kMaxObjects) {
    ++map_.overLimit;
    return;
  }
  // For macros and libraries the placing value is the name, stored as the kName detail.
  if (kind == Kind::kMacro || kind == Kind::kLibrary) {
    details[kName].line = number;
    details[kName].text.assign(value);
  }
  // Everything this object adds to the store lies at or after this offset, which lets the
  // streaming path cut it off again.
  const TextStore::Ref mark = static_cast<TextStore::Ref>(map_.texts.Size());
  MapObject object{.line = number, .northLine = northLine_, .eastLine = eastLine_,
                   .north = north_, .east = east_, .kind = kind};
  double nm = 0;
  const std::string& units = details[kUnits].text;
  // A range is taken in nautical miles only when the units say so and the value is a positive
  // number; otherwise rangeNm keeps its default.
  if (SameLetters(units, keywords::kNauticalMiles) && ReadNumber(details[kRange].text, nm) &&
      nm > 0)
    object.rangeNm = nm;
  object.details = map_.texts.AddDetails(details);
  // The heading and deviation go into the store once, however many objects take them.
  if (heading_.line && !headingRef_) headingRef_ = map_.texts.Add(heading_.line, heading_.text);
  if (deviation_.line && !deviationRef_)
    deviationRef_ = map_.texts.Add(deviation_.line, deviation_.text);
  object.heading = headingRef_;
  object.deviation = deviationRef_;
  // Objects often share a place: the conversion is kept for the last places seen.
  const auto n = static_cast<float>(north_), e = static_cast<float>(east_);
  uint32_t bits[2];
  std::memcpy(&bits[0], &n, sizeof n);
  std::memcpy(&bits[1], &e, sizeof e);
  // The float bits of both coordinates hash to one slot. A slot that holds other coordinates is
  // simply overwritten, so a collision costs only a new conversion.
  LatLong& known = places_[(bits[0] * 2654435761u ^ bits[1] * 40503u) % places_.size()];
  if (!known.given || known.north != n || known.east != e) {
    known = {.given = true, .north = n, .east = e};
    scenery::CentreToLatLong(n, e, known.latitude, known.longitude);
  }
  object.latitude = known.latitude;
  object.longitude = known.longitude;
  // The first placed object sets the extent; later objects widen it, and Finish uses it when the
  // header has no centre.
  minNorth_ = placed_ == 0 ? north_ : std::min(minNorth_, north_);
  maxNorth_ = placed_ == 0 ? north_ : std::max(maxNorth_, north_);
  minEast_ = placed_ == 0 ? east_ : std::min(minEast_, east_);
  maxEast_ = placed_ == 0 ? east_ : std::max(maxEast_, east_);
  ++placed_;
  // Without a taker, the object is kept in the map along with its texts.
  if (!take_) {
    map_.objects.push_back(object);
    return;
  }
  // A false answer stops the reader; Read then stops feeding it lines.
  stopped_ = !take_(map_, object);
  // Its texts go: a heading or deviation that came with it is put in again for the next.
  map_.texts.Truncate(mark);
  // A heading or deviation stored for this object lies past the mark and was just cut off, so its
  // Ref is reset and the next object stores it again.
  if (headingRef_ >= mark) headingRef_ = 0;
  if (deviationRef_ >= mark) deviationRef_ = 0;
}

SourceMap SourceReader::Finish() {
  // The map is moved out of the reader, so the reader's map is left empty.
  SourceMap map = std::move(map_);
  double north = 0, east = 0;
  const bool northRead = ReadNumber(headerNorth_, north) && std::fabs(north) <= kMaxPosition;
  const bool eastRead = ReadNumber(headerEast_, east) && std::fabs(east) <= kMaxPosition;
  // Bad header centre numbers are added here without the kKeptProblems cap, and the sort puts them
  // among the others by line.
  if (headerNorthLine_ && !northRead)
    map.badNumbers.push_back({.line = headerNorthLine_, .keyword = "~ north", .value = headerNorth_});
  if (headerEastLine_ && !eastRead)
    map.badNumbers.push_back({.line = headerEastLine_, .keyword = "~ east", .value = headerEast_});
  std::sort(map.badNumbers.begin(), map.badNumbers.end(),
            [](const BadNumber& a, const BadNumber& b) { return a.line < b.line; });
  // The header centre counts only when both its numbers read well.
  map.headerCentre = northRead && eastRead;
  if (!map.headerCentre && placed_ > 0) {
    // The middle of the objects' extent.
    north = (minNorth_ + maxNorth_) / 2;
    east = (minEast_ + maxEast_) / 2;
  }
  // With no header centre and no placed object, the centre fields keep their defaults.
  if (map.headerCentre || placed_ > 0) {
    map.centreNorth = north;
    map.centreEast = east;
    float latitude = 0, longitude = 0;
    scenery::CentreToLatLong(static_cast<float>(north), static_cast<float>(east), latitude,
                             longitude);
    map.centreLatitude = latitude;
    map.centreLongitude = longitude;
  }
  return map;
}

SourceMap ReadSourceLines(const std::vector<std::string>& lines) {
  SourceReader reader;
  // Given lines are never treated as cut.
  for (const std::string& line : lines) reader.Line(line);
  return reader.Finish();
}

namespace {

int Read(const std::string& dosName, SourceReader& reader, SourceMap& map,
         const LineWatcher& watch = {}) {
  // Line by line: memory holds the objects, not the file.
  const int error = platform::dos::ReadTextLines(dosName, kLineLimit,
                                                 [&](std::string& line, bool cut) {
                                                   // The watcher sees every line, also after the reader
                                                   // stopped.
                                                   if (watch) watch(line);
                                                   if (!reader.Stopped()) reader.Line(line, cut);
                                                   // Reading goes on while the reader takes lines, or
                                                   // for as long as a watcher is given.
                                                   return !reader.Stopped() || watch;
                                                 });
  // On a read error the map passed in is left untouched and Finish is not called.
  if (error != 0) return error;
  map = reader.Finish();
  return 0;
}

}  // namespace

int ReadSourceFile(const std::string& dosName, SourceMap& map, const LineWatcher& watch) {
  SourceReader reader;
  return Read(dosName, reader, map, watch);
}

int StreamSourceFile(const std::string& dosName, const ObjectTaker& take, SourceMap& map) {
  SourceReader reader(take);
  // No watcher here, so reading ends once the taker returns false.
  return Read(dosName, reader, map);
}

}  // namespace kvmap
