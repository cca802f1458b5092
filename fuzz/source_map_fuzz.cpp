// libFuzzer target for kvmap's reading of a source file: the input is the file.
#include <algorithm>
#include <cmath>

#include "drive_fuzz.h"
#include "kvmap/report.h"
#include "kvmap/source.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::Prepare("SOURCE.DAT", data, size);
  kvmap::SourceMap map;
  Check(kvmap::ReadSourceFile("C:\\SOURCE.DAT", map) == 0);
  Check(map.objects.size() <= kvmap::kMaxObjects);
  for (const kvmap::MapObject& o : map.objects) {
    // Every object names the line that placed it among the lines that made it.
    Check(o.line >= 1 && o.line <= map.lineCount);
    Check(std::is_sorted(o.lines.begin(), o.lines.end()));
    Check(std::binary_search(o.lines.begin(), o.lines.end(), o.line));
    Check(std::isfinite(o.north) && std::isfinite(o.east));
  }
  Check(map.endLine <= map.lineCount);
  Check(kvmap::Problems(map).size() >= map.badNumbers.size() + map.unplaced.size());
  kvmap::ListText(map);
  return 0;
}
