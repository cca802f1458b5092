#include "kvmap/commandline.h"

#include "kvmap/geojson.h"
#include "kvmap/report.h"
#include "kvmap/source.h"
#include "kvmap/svg.h"
#include "platform/dosfs.h"
#include "scenery/source/position.h"

#include <cctype>
#include <cmath>

namespace kvmap {

namespace {

void Say(std::FILE* to, const std::string& text) {
  std::fputs(("kvmap: " + text + "\n").c_str(), to);
}

// The source file read, or its error said on err.
bool Read(const std::string& dosName, SourceMap& map, std::FILE* err) {
  const std::string name = PrintableName(dosName);
  if (const int error = ReadSourceFile(dosName, map); error != 0) {
    Say(err, "cannot read " + name + ": " + platform::dos::ErrorText(error));
    return false;
  }
  for (const std::string& problem : Problems(map)) Say(err, name + ": " + problem);
  return true;
}

}  // namespace

bool RefuseOutputOverInput(const std::string& dosName, const std::string& hostOut,
                           std::FILE* err) {
  if (!platform::dos::SameFile(dosName, hostOut)) return false;
  Say(err, "will not write " + PrintableName(hostOut) + ": it is the source file " +
               PrintableName(dosName));
  return true;
}

int ListObjects(const std::string& dosName, std::FILE* out, std::FILE* err) {
  SourceMap map;
  if (!Read(dosName, map, err)) return 1;
  std::fputs(ListHeader().c_str(), out);
  for (const MapObject& o : map.objects) std::fputs(ListLine(map, o).c_str(), out);
  std::fflush(out);
  return std::ferror(out) ? 1 : 0;
}

namespace {

// The bytes into hostOut, whole or not at all; 0 or 1 as the run's status.
int Replace(const std::string& hostOut, const std::string& bytes, std::FILE* err) {
  if (const int error = platform::dos::ReplaceHostFile(hostOut, bytes); error != 0) {
    Say(err, "cannot write " + PrintableName(hostOut) + ": " + platform::dos::ErrorText(error));
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

// The picture's extent from --around and --radius; false (and a message) when
// they name nothing.
bool ChooseExtent(const SourceMap& map, const std::string& around, const std::string& radius,
                  PictureExtent& extent, std::FILE* err) {
  if (around.empty() && radius.empty()) return true;
  extent.chosen = true;
  if (!radius.empty() && (!ReadNumber(radius, extent.radiusNm) || extent.radiusNm <= 0 ||
                          extent.radiusNm > 10000)) {
    Say(err, "--radius " + PrintableName(radius) + ": give the nautical miles, such as 0.5");
    return false;
  }
  if (around.empty()) return true;  // about the centre
  const size_t colon = around.find(':'), comma = around.find(',');
  double n = 0, north = 0, east = 0;
  if (colon != std::string::npos && ReadNumber(around.substr(colon + 1), n) && n >= 1 &&
      n == std::floor(n)) {
    std::string kind = around.substr(0, colon);
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<Point> points = PlacePoints(map);
    double seen = 0;
    for (size_t i = 0; i < map.objects.size(); ++i) {
      if (KindName(map.objects[i].kind) != kind || ++seen < n) continue;
      extent.middle = points[i];
      return true;
    }
    Say(err, "--around " + PrintableName(around) + ": the file has no such object");
    return false;
  }
  if (comma != std::string::npos && ReadNumber(around.substr(0, comma), north) &&
      ReadNumber(around.substr(comma + 1), east) && std::fabs(north) <= kMaxPosition &&
      std::fabs(east) <= kMaxPosition) {
    float latitude = 0, longitude = 0;
    scenery::CentreToLatLong(static_cast<float>(north), static_cast<float>(east), latitude, longitude);
    extent.middle = PlanePoint(map, latitude, longitude);
    return true;
  }
  Say(err, "--around " + PrintableName(around) +
               ": give KIND:N (such as atis:1, the first ATIS) or NORTH,EAST (such as 17175,16639)");
  return false;
}

}  // namespace

int WriteSvg(const std::string& dosName, const std::string& hostOut, std::FILE* err,
             const std::string& around, const std::string& radius) {
  if (RefuseOutputOverInput(dosName, hostOut, err)) return 1;
  SourceMap map;
  if (!Read(dosName, map, err)) return 1;
  PictureExtent extent;
  if (!ChooseExtent(map, around, radius, extent, err)) return 1;
  return Replace(hostOut, SvgPicture(map, dosName, extent), err);
}

int WriteGeoJsonFile(const std::string& dosName, const std::string& hostOut, std::FILE* out,
                     std::FILE* err) {
  if (hostOut != "-" && RefuseOutputOverInput(dosName, hostOut, err)) return 1;
  SourceMap map;
  if (!Read(dosName, map, err)) return 1;
  if (hostOut != "-") return Replace(hostOut, GeoJson(map), err);
  WriteGeoJson(map, [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
  std::fflush(out);
  return std::ferror(out) ? 1 : 0;
}

}  // namespace kvmap
