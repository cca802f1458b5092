// libFuzzer target for kvmap's reading of a source file and the map drawn from it:
// the input is the file.
#include <algorithm>
#include <cmath>

#include "drive_fuzz.h"
#include "kvmap/geojson.h"
#include "kvmap/layout.h"
#include "kvmap/report.h"
#include "kvmap/source.h"
#include "kvmap/svg.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::Prepare("SOURCE.DAT", data, size);
  kvmap::SourceMap map;
  Check(kvmap::ReadSourceFile("C:\\SOURCE.DAT", map) == 0);
  Check(map.objects.size() <= kvmap::kMaxObjects);
  for (const kvmap::MapObject& o : map.objects) {
    // Every object names the line that placed it among the lines that made it.
    Check(o.line >= 1 && o.line <= map.lineCount);
    const std::vector<int64_t> lines = map.LinesOf(o);
    Check(lines.front() >= 1 && lines.back() <= o.line);
    Check(std::binary_search(lines.begin(), lines.end(), o.line));
    Check(std::isfinite(o.north) && std::isfinite(o.east));
  }
  Check(map.endLine <= map.lineCount);
  // The first few problems of each kind are kept, the rest counted.
  Check(map.badNumbers.size() <= kvmap::kKeptProblems + 2 &&
        map.unplaced.size() <= kvmap::kKeptProblems);
  Check(kvmap::Problems(map).size() >= map.badNumbers.size() + map.unplaced.size());
  for (const std::string& problem : kvmap::Problems(map))
    for (const char c : problem) Check(static_cast<unsigned char>(c) >= 0x20);
  for (const kvmap::MapObject& o : map.objects) {
    // What goes to a terminal or a script holds no control character.
    for (const char c : kvmap::ListLine(map, o))
      Check(c == '\t' || c == '\n' || static_cast<unsigned char>(c) >= 0x20);
  }

  // The GeoJSON is ASCII, whatever the file's bytes.
  for (const char c : kvmap::GeoJson(map)) Check(static_cast<unsigned char>(c) < 0x80);

  // Laid out into the terminal's frame as Home shows it, and as a picture.
  const std::vector<kvmap::Point> points = kvmap::PlacePoints(map);
  const kvmap::Frame frame{.top = 3, .left = 2, .rows = 16, .cols = 78};
  const kvmap::View view = kvmap::FitAll(kvmap::MapExtent(map, points), frame);
  const kvmap::Layout layout = kvmap::LayOut(map, points, view, frame);
  size_t shown = 0;
  for (int cell : layout.cellOf) shown += cell >= 0;
  Check(layout.order.size() == shown);
  Check(kvmap::SvgPicture(map, "C:\\SOURCE.DAT").rfind("<?xml", 0) == 0);
  return 0;
}
