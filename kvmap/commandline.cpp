#include "kvmap/commandline.h"

#include "kvmap/geojson.h"
#include "kvmap/report.h"
#include "kvmap/source.h"
#include "kvmap/svg.h"
#include "platform/dosfs.h"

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

int WriteSvg(const std::string& dosName, const std::string& hostOut, std::FILE* err) {
  if (RefuseOutputOverInput(dosName, hostOut, err)) return 1;
  SourceMap map;
  if (!Read(dosName, map, err)) return 1;
  return Replace(hostOut, SvgPicture(map, dosName), err);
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
