#include "kvmap/source.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/dosfs.h"
#include "scenery/source/header.h"
#include "scenery/source/position.h"

namespace kvmap {

namespace {

using scenery::TrimmedLine;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "KILO" for "KILO" written in double quotes.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '"') return text.substr(1);  // cut at 70 characters
  return text;
}

// Comment lines of the header and lines people write for people.
bool Comment(const std::string& t) {
  if (t.empty() || t[0] == '~' || t[0] == '-') return true;
  if (Lower(t.substr(0, 5)) == "name:") return true;
  return t == "Scenery Title, Center & Current Size";
}

// Commands that place nothing and change nothing on the map.
bool HeaderCommand(const std::string& keyword) {
  for (const char* k : {"indir", "input", "outdir", "output", "libdir", "report", "save"})
    if (keyword == k) return true;
  return false;
}

struct Placing {
  const char* keyword;
  Kind kind;
};
constexpr Placing kPlacing[] = {{"vor", Kind::kVor},     {"ndb", Kind::kNdb},
                                {"com", Kind::kCom},     {"atis", Kind::kAtis},
                                {"macro", Kind::kMacro}, {"library", Kind::kLibrary}};

}  // namespace

std::string_view KindName(Kind kind) {
  for (const Placing& p : kPlacing)
    if (p.kind == kind) return p.keyword;
  return "";
}

double MapObject::RangeNm() const {
  double nm = 0;
  if (Lower(units) != "nm" || !ReadNumber(range, nm) || nm <= 0) return -1;
  return nm;
}

bool ReadNumber(std::string_view text, double& value) {
  const std::string t = TrimmedLine(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  }
  if (!digits || i != t.size() || t.size() > 40) return false;
  value = std::strtod(t.c_str(), nullptr);
  return std::isfinite(value);
}

double RunwayDegrees(const std::string& number) {
  double n = 0;
  if (!ReadNumber(number, n) || n < 1 || n > 36) return -1;
  return n * 10;
}

void SourceReader::Line(const std::string& text, bool cut) {
  const int number = ++map_.lineCount;
  const std::string t = TrimmedLine(text);
  if (map_.endLine) {
    if (!t.empty()) ++map_.afterEnd;
    return;
  }
  if (cut) {
    ++map_.skipped;
    return;
  }
  scenery::SourceHeader header;
  scenery::ReadHeaderLine(text, header);
  if (header.title) map_.title = *header.title;
  if (header.north) headerNorth_ = *header.north, headerNorthLine_ = number;
  if (header.east) headerEast_ = *header.east, headerEastLine_ = number;
  if (Comment(t)) return;

  const size_t comma = t.find(',');
  const std::string keyword = Lower(TrimmedLine(std::string_view(t).substr(0, comma)));
  const std::string value =
      comma == std::string::npos ? "" : TrimmedLine(std::string_view(t).substr(comma + 1));
  Command(number, keyword, value);
}

void SourceReader::Command(int number, const std::string& keyword, const std::string& value) {
  for (const Placing& p : kPlacing) {
    if (keyword == p.keyword) {
      Place(number, p.kind, value);
      return;
    }
  }
  if (keyword == "north" || keyword == "east") {
    Position(number, keyword, value);
    return;
  }
  if (keyword == "heading") {
    heading_ = value;
    headingLine_ = number;
    return;
  }
  if (keyword == "fsnorth") {
    deviation_ = value;
    deviationLine_ = number;
    return;
  }
  struct Gathered {
    const char* keyword;
    std::string MapObject::*field;
  };
  static const Gathered kGathered[] = {{"freq", &MapObject::freq},
                                       {"id", &MapObject::id},
                                       {"range", &MapObject::range},
                                       {"units", &MapObject::units}};
  for (const Gathered& g : kGathered) {
    if (keyword == g.keyword) {
      gathered_.*g.field = keyword == "id" ? Unquoted(value) : value;
      gatheredLines_.push_back(number);
      return;
    }
  }
  static const char* const kRunways[kRunwayCount] = {"rwyne", "rwyse", "rwysw", "rwynw"};
  for (int r = 0; r < kRunwayCount; ++r) {
    if (keyword == kRunways[r]) {
      gathered_.runways[r] = value;
      gatheredLines_.push_back(number);
      return;
    }
  }
  static const char* const kMessages[3] = {"msg1", "msg2", "msg3"};
  for (int m = 0; m < 3; ++m) {
    if (keyword == kMessages[m]) {
      gathered_.messages[m] = Unquoted(value);
      gatheredLines_.push_back(number);
      return;
    }
  }
  if (keyword == "end") {
    map_.endLine = number;
    return;
  }
  if (!HeaderCommand(keyword)) ++map_.skipped;
}

void SourceReader::Position(int number, const std::string& keyword, const std::string& value) {
  const bool north = keyword == "north";
  double v = 0;
  if (!ReadNumber(value, v) || std::fabs(v) > kMaxPosition) {
    map_.badNumbers.push_back({.line = number, .keyword = keyword, .value = value});
    (north ? badNorthLine_ : badEastLine_) = number;
    return;
  }
  (north ? north_ : east_) = v;
  (north ? northLine_ : eastLine_) = number;
  (north ? badNorthLine_ : badEastLine_) = 0;
}

void SourceReader::Place(int number, Kind kind, const std::string& value) {
  MapObject object = std::move(gathered_);
  std::vector<int> lines = std::move(gatheredLines_);
  gathered_ = MapObject{};
  gatheredLines_.clear();

  const int badLine = badNorthLine_ ? badNorthLine_ : badEastLine_;
  if (badLine || !northLine_ || !eastLine_) {
    map_.unplaced.push_back({.kind = kind, .line = number, .badLine = badLine});
    return;
  }
  if (map_.objects.size() >= kMaxObjects) {
    ++map_.overLimit;
    return;
  }
  object.kind = kind;
  object.line = number;
  if (kind == Kind::kMacro || kind == Kind::kLibrary) object.name = value;
  object.north = north_;
  object.east = east_;
  object.heading = heading_;
  object.deviation = deviation_;
  for (int l : {northLine_, eastLine_, headingLine_, deviationLine_, number})
    if (l) lines.push_back(l);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  object.lines = std::move(lines);
  float latitude = 0, longitude = 0;
  scenery::CentreToLatLong(static_cast<float>(north_), static_cast<float>(east_), latitude,
                           longitude);
  object.latitude = latitude;
  object.longitude = longitude;
  map_.objects.push_back(std::move(object));
}

SourceMap SourceReader::Finish() {
  SourceMap map = std::move(map_);
  double north = 0, east = 0;
  const bool northRead = ReadNumber(headerNorth_, north) && std::fabs(north) <= kMaxPosition;
  const bool eastRead = ReadNumber(headerEast_, east) && std::fabs(east) <= kMaxPosition;
  if (headerNorthLine_ && !northRead)
    map.badNumbers.push_back({.line = headerNorthLine_, .keyword = "~ north", .value = headerNorth_});
  if (headerEastLine_ && !eastRead)
    map.badNumbers.push_back({.line = headerEastLine_, .keyword = "~ east", .value = headerEast_});
  std::sort(map.badNumbers.begin(), map.badNumbers.end(),
            [](const BadNumber& a, const BadNumber& b) { return a.line < b.line; });
  map.headerCentre = northRead && eastRead;
  if (!map.headerCentre && !map.objects.empty()) {
    // The middle of the objects' extent.
    auto [minN, maxN] = std::minmax_element(
        map.objects.begin(), map.objects.end(),
        [](const MapObject& a, const MapObject& b) { return a.north < b.north; });
    auto [minE, maxE] = std::minmax_element(
        map.objects.begin(), map.objects.end(),
        [](const MapObject& a, const MapObject& b) { return a.east < b.east; });
    north = (minN->north + maxN->north) / 2;
    east = (minE->east + maxE->east) / 2;
  }
  if (map.headerCentre || !map.objects.empty()) {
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
  for (const std::string& line : lines) reader.Line(line);
  return reader.Finish();
}

int ReadSourceFile(const std::string& dosName, SourceMap& map) {
  // Line by line: memory holds the objects, not the file.
  SourceReader reader;
  const int error = platform::dos::ReadTextLines(dosName, kLineLimit,
                                                 [&reader](std::string& line, bool cut) {
                                                   reader.Line(line, cut);
                                                   return true;
                                                 });
  if (error != 0) return error;
  map = reader.Finish();
  return 0;
}

}  // namespace kvmap
