// The shoreline, lake, river and border data that Debian packages for the mapping
// tools (GSHHG, in their binned netCDF encoding): the earth in square bins, each
// holding the pieces of coast, river and border lines that cross it in the bin's
// own units (0-65535 across its width and height from its south-west corner),
// with the levels of its corners (0 sea, 1 land, 2 lake, 3 island in a lake,
// 4 pond on such an island). A bin is read alone and put together here: its coast
// pieces closed along the bin's edges into rings whose even-odd fill is the land.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/netcdf.h"

namespace kvmap {

// The five resolutions, coarse to fine, as the files name them: c, l, i, h, f.
enum class Resolution : uint8_t { kCrude, kLow, kIntermediate, kHigh, kFull };
inline constexpr int kResolutionCount = 5;
char ResolutionLetter(Resolution r);
// "intermediate"
const char* ResolutionName(Resolution r);
// How far the data's lines may stray from the full coast: the tolerance of the line
// reduction each resolution was made with (km; 0 for full).
double ResolutionKm(Resolution r);
// The Debian package that installs a resolution's files.
const char* ResolutionPackage(Resolution r);

struct BinPoint {
  uint16_t x = 0, y = 0;
  bool operator==(const BinPoint&) const = default;
};

// What a part of a bin is: a ring of the land's fill, or a line.
enum class Layer : uint8_t { kLand, kShore, kRiver, kBorder };
struct BinPart {
  Layer layer = Layer::kLand;
  uint8_t level = 0;  // lines: the file's level (rivers: 1 river-lake ... ; borders: 1 national, 2 internal)
  uint32_t first = 0, count = 0;  // in points
};

// A bin ready to draw: rings (land where an odd number of them lie) and lines.
struct GeoBin {
  Resolution resolution = Resolution::kCrude;
  int index = 0;                       // the bin's number in its file
  double west = 0, south = 0, size = 0;  // degrees; west 0-360 east of Greenwich
  std::vector<BinPoint> points;
  std::vector<BinPart> parts;
  size_t Bytes() const { return points.size() * sizeof(BinPoint) + parts.size() * sizeof(BinPart); }
};

// One piece of a bin as a file holds it. entry and exit are the sides its first
// and last point lie on (0 south, 1 east, 2 north, 3 west; 4: a closed ring
// inside the bin); level is the level of the polygon it is the edge of.
struct RawSegment {
  uint8_t level = 1, entry = 4, exit = 4;
  std::vector<BinPoint> points;
};
struct RawBin {
  uint8_t corners[4] = {};  // levels at the south-west, south-east, north-east, north-west corner
  std::vector<RawSegment> shore;
  std::vector<RawSegment> rivers, borders;  // entry and exit unused
};

// The land rings and the lines of a bin: every closed coast piece is a ring; an open
// one is closed along the bin's edge from its exit, counter-clockwise, back to its
// entry; the whole bin is added as one more ring where the rings would otherwise
// give a corner the wrong side of the coast.
void AssembleBin(const RawBin& raw, GeoBin& bin);

// Levels of rivers and borders that are drawn: rivers (river-lakes, permanent
// rivers, canals) and national and internal borders.
bool DrawnRiver(int level);
bool DrawnBorder(int level);

// The three files of one resolution (binned_GSHHS_X.nc, binned_river_X.nc,
// binned_border_X.nc) in a directory.
class GshhgFiles {
 public:
  // "" when the coast file is open (rivers and borders are taken when present);
  // else why not.
  std::string Open(const std::string& directory, Resolution resolution);
  // The bins across 360 degrees of longitude and their size in degrees.
  int BinsAcross() const { return across_; }
  double BinDegrees() const { return minutes_ / 60.0; }
  int BinCount() const { return bins_; }
  std::string Version() const { return version_; }
  // The bin containing (latitude, east longitude 0-360).
  int BinAt(double latitude, double longitude) const;
  // Reads one bin; false when the files do not hold it as they should.
  bool ReadBin(int index, GeoBin& bin) const;

 private:
  bool ReadShore(int index, RawBin& raw) const;
  bool ReadLines(const platform::NetCdfFile& file, int index, std::vector<RawSegment>& lines) const;
  Resolution resolution_ = Resolution::kCrude;
  platform::NetCdfFile shore_, river_, border_;
  bool rivers_ = false, borders_ = false;
  int across_ = 0, minutes_ = 0, bins_ = 0;
  std::string version_;
};

// The files' names for a resolution: "binned_GSHHS_i.nc" and so on.
std::string ShoreFileName(Resolution r);
std::string RiverFileName(Resolution r);
std::string BorderFileName(Resolution r);

}  // namespace kvmap
