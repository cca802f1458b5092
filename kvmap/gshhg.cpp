/*
 * Reads one resolution of the binned coast, river and border netCDF files and turns a bin's raw
 * pieces into rings and lines ready to draw. GshhgFiles::Open checks the coast file's bin grid and
 * takes the river and border files only when their bin size matches. ReadBin reads a bin's corner
 * levels and coast pieces (ReadShore) and its rivers and borders (ReadLines); each fetches the
 * points of all its pieces in one ReadPoints call. AssembleBin then closes each open coast piece
 * along the bin's edge and uses one corner's level to decide whether the whole bin square must be
 * added, so that the even-odd fill gives land.
 */
#include "kvmap/gshhg.h"

#include <algorithm>
#include <cmath>

namespace kvmap {

namespace {

constexpr int32_t kEdge = 65535;          // a bin's width in its own units
// AlongEdge positions are taken modulo this; corner k (0 south-west, 1 south-east, 2 north-east, 3
// north-west) sits at k * kEdge.
constexpr int64_t kRound = 4 * int64_t{kEdge};  // once around its edge
constexpr uint8_t kInside = 4;            // the side of a piece that does not cross the edge
// A bin's pieces are read whole; a bin with more than this is no bin of these files.
constexpr size_t kMostPoints = 4'000'000;

// Indexed by corner number in the same counter-clockwise order as AlongEdge, so kCorners[k] lies
// at position k * kEdge.
const BinPoint kCorners[4] = {{0, 0}, {kEdge, 0}, {kEdge, kEdge}, {0, kEdge}};

// Where a point on a side lies along the edge, counter-clockwise from the
// south-west corner.
int64_t AlongEdge(uint8_t side, BinPoint p) {
  // Each side measures from its own counter-clockwise start, so a corner gets one position from
  // either side it bounds: (kEdge, 0) is kEdge both as a south point and as an east point. The
  // west side's south-west end gives 4 * kEdge, which Around folds back to 0.
  switch (side) {
    case 0: return p.x;
    case 1: return kEdge + p.y;
    case 2: return 2 * int64_t{kEdge} + (kEdge - p.x);
    default: return 3 * int64_t{kEdge} + (kEdge - p.y);
  }
}

// Folds any value, negative ones too, into 0..kRound-1: C++ % keeps the dividend's sign, so -1
// only becomes kRound - 1 after adding kRound and reducing again.
int64_t Around(int64_t v) { return ((v % kRound) + kRound) % kRound; }

// The level's side of the coast: land (odd) or water (even); the Antarctic ice
// and grounding lines (5, 6) are land.
bool Land(int level) { return level >= 5 || level % 2 == 1; }

// A part is a run of bin.points given by its first index and count; pieces of fewer than two
// points draw nothing and are dropped.
void AddPart(GeoBin& bin, Layer layer, uint8_t level, const std::vector<BinPoint>& points) {
  if (points.size() < 2) return;
  bin.parts.push_back({.layer = layer, .level = level, .first = static_cast<uint32_t>(bin.points.size()),
                       .count = static_cast<uint32_t>(points.size())});
  bin.points.insert(bin.points.end(), points.begin(), points.end());
}

}  // namespace

// Indexes by the enum's value, so the letters must stay in the order of Resolution.
char ResolutionLetter(Resolution r) { return "clihf"[static_cast<int>(r)]; }

const char* ResolutionName(Resolution r) {
  static const char* const kNames[] = {"crude", "low", "intermediate", "high", "full"};
  return kNames[static_cast<int>(r)];
}

double ResolutionKm(Resolution r) {
  static const double kKm[] = {25, 5, 1, 0.2, 0};
  return kKm[static_cast<int>(r)];
}

const char* ResolutionPackage(Resolution r) {
  // Crude, low and intermediate share one package; high and full each have their own.
  switch (r) {
    case Resolution::kHigh: return "gmt-gshhg-high";
    case Resolution::kFull: return "gmt-gshhg-full";
    default: return "gmt-gshhg-low";
  }
}

bool DrawnRiver(int level) { return (level >= 1 && level <= 4) || level == 9 || level == 10; }
bool DrawnBorder(int level) { return level == 1 || level == 2; }

void AssembleBin(const RawBin& raw, GeoBin& bin) {
  // The bin is emptied first, so one GeoBin can be reused from read to read.
  bin.points.clear();
  bin.parts.clear();
  // Ends of the open pieces along the edge, to choose a corner no piece touches.
  std::vector<int64_t> ends;
  for (const RawSegment& s : raw.shore) {
    // Only pieces with both ends on a side (0-3) count; a closed ring inside the bin never touches
    // a corner.
    if (s.points.size() < 2 || s.entry == kInside || s.exit == kInside || s.entry > 3 || s.exit > 3)
      continue;
    ends.push_back(Around(AlongEdge(s.entry, s.points.front())));
    ends.push_back(Around(AlongEdge(s.exit, s.points.back())));
  }
  int reference = 0;
  // Picks the first corner at which no open piece starts or ends; if every corner is touched,
  // corner 0 stays the reference.
  for (int k = 0; k < 4; ++k) {
    if (std::find(ends.begin(), ends.end(), k * int64_t{kEdge}) == ends.end()) {
      reference = k;
      break;
    }
  }
  const int64_t referenceAt = reference * int64_t{kEdge};
  int covering = 0;  // rings the reference corner lies in
  std::vector<BinPoint> ring;
  for (const RawSegment& s : raw.shore) {
    if (s.points.size() < 2) continue;
    AddPart(bin, Layer::kShore, s.level, s.points);
    ring = s.points;
    if (s.entry <= 3 && s.exit <= 3) {
      // Along the edge from the exit, counter-clockwise, to the entry.
      const int64_t from = AlongEdge(s.exit, s.points.back());
      // span is how far counter-clockwise the entry lies from the exit. Example: exit on the east
      // side at y 100 (from 65635) and entry on the west side at y 200 (261940) give span 196305;
      // the loop passes corner 2 at offset 65435 and corner 3 at 130970, adding north-east and
      // north-west, and stops at corner 4 (196505).
      const int64_t span = Around(AlongEdge(s.entry, s.points.front()) - from);
      // Starts at the first corner strictly past the exit, because a corner exactly at the exit is
      // the exit point itself; corner may pass 3, hence the % 4.
      for (int64_t corner = from / kEdge + 1;; ++corner) {
        const int64_t offset = corner * kEdge - from;
        if (offset >= span) break;
        ring.push_back(kCorners[corner % 4]);
      }
      // The reference corner counts as inside this ring when it lies strictly between exit and
      // entry on the closing path along the edge.
      const int64_t reach = Around(referenceAt - from);
      covering += reach > 0 && reach < span;
    }
    AddPart(bin, Layer::kLand, s.level, ring);
  }
  // If the number of rings around the reference corner has the wrong parity for the file's level
  // there, adding the whole square flips the even-odd fill across the bin. Example: a bin with no
  // coast and corner level 1 has covering 0, so the square alone makes it land; with level 0
  // nothing is added.
  if ((covering % 2 == 1) != Land(raw.corners[reference]))
    AddPart(bin, Layer::kLand, 1, {kCorners[0], kCorners[1], kCorners[2], kCorners[3]});
  // Rivers and borders stay plain lines, kept only at the levels DrawnRiver and DrawnBorder
  // accept.
  for (const RawSegment& s : raw.rivers)
    if (DrawnRiver(s.level)) AddPart(bin, Layer::kRiver, s.level, s.points);
  for (const RawSegment& s : raw.borders)
    if (DrawnBorder(s.level)) AddPart(bin, Layer::kBorder, s.level, s.points);
}

std::string ShoreFileName(Resolution r) { return std::string("binned_GSHHS_") + ResolutionLetter(r) + ".nc"; }
std::string RiverFileName(Resolution r) { return std::string("binned_river_") + ResolutionLetter(r) + ".nc"; }
std::string BorderFileName(Resolution r) { return std::string("binned_border_") + ResolutionLetter(r) + ".nc"; }

namespace {

// Reads a variable's first element as an int; value is left untouched when the read fails.
bool Scalar(const platform::NetCdfFile& file, const char* name, int& value) {
  std::vector<int32_t> v;
  if (!file.Read(name, 0, 1, v)) return false;
  value = v[0];
  return true;
}

// int16 values are reinterpreted as unsigned 0-65535 bin units; first + count must lie within xs
// and ys, which the range read by ReadPoints covers.
std::vector<BinPoint> Points(const std::vector<int16_t>& xs, const std::vector<int16_t>& ys,
                             size_t first, size_t count) {
  std::vector<BinPoint> points(count);
  for (size_t k = 0; k < count; ++k)
    points[k] = {static_cast<uint16_t>(xs[first + k]), static_cast<uint16_t>(ys[first + k])};
  return points;
}

// A bin's points, read once for all its pieces: from the least start to the
// farthest end.
bool ReadPoints(const platform::NetCdfFile& file, const std::vector<int32_t>& starts,
                const std::vector<uint32_t>& counts, int64_t& base, std::vector<int16_t>& xs,
                std::vector<int16_t>& ys) {
  // low starts at the largest value so the first start replaces it; any negative start fails the
  // whole bin.
  int64_t low = INT64_MAX, high = 0;
  for (size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] < 0) return false;
    low = std::min<int64_t>(low, starts[k]);
    high = std::max<int64_t>(high, int64_t{starts[k]} + counts[k]);
  }
  // base is what callers subtract from each start to index into xs and ys.
  base = low;
  if (starts.empty()) return true;
  const int64_t length = file.Length("Relative_longitude_from_SW_corner_of_bin");
  // Fails before reading anything when the range runs past the variable's length or holds more
  // than kMostPoints points.
  if (high > length || static_cast<size_t>(high - low) > kMostPoints) return false;
  const auto n = static_cast<size_t>(high - low);
  return file.Read("Relative_longitude_from_SW_corner_of_bin", static_cast<size_t>(low), n, xs) &&
         file.Read("Relative_latitude_from_SW_corner_of_bin", static_cast<size_t>(low), n, ys);
}

}  // namespace

std::string GshhgFiles::Open(const std::string& directory, Resolution resolution) {
  resolution_ = resolution;
  // Adds a slash unless the directory is empty or already ends in one.
  const std::string base = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  if (std::string why = shore_.Open(base + ShoreFileName(resolution)); !why.empty()) return why;
  int rows = 0;
  // The grid must span 360 degrees exactly and be a full rectangle: with 20-minute bins, across
  // must be 1080 and bins must equal across times rows. Requiring minutes_ and across_ above zero
  // also keeps BinAt and ReadBin from dividing by zero.
  if (!Scalar(shore_, "Bin_size_in_minutes", minutes_) ||
      !Scalar(shore_, "N_bins_in_360_longitude_range", across_) ||
      !Scalar(shore_, "N_bins_in_180_degree_latitude_range", rows) ||
      !Scalar(shore_, "N_bins_in_file", bins_) || minutes_ <= 0 || across_ <= 0 ||
      across_ * minutes_ != 360 * 60 || bins_ != across_ * rows)
    return base + ShoreFileName(resolution) + " is no binned shoreline file";
  version_ = shore_.Text("version");
  // A line file is taken only when it opens and its bins have the coast file's size, so one index
  // names the same square in all three files; a file that fails just leaves its flag false.
  auto same = [&](platform::NetCdfFile& file, const std::string& name) {
    int minutes = 0;
    return file.Open(base + name).empty() && Scalar(file, "Bin_size_in_minutes", minutes) &&
           minutes == minutes_;
  };
  rivers_ = same(river_, RiverFileName(resolution));
  borders_ = same(border_, BorderFileName(resolution));
  return "";
}

int GshhgFiles::BinAt(double latitude, double longitude) const {
  const double size = BinDegrees();
  const int rows = bins_ / across_;
  // Rows count from the north, and the clamp puts latitude -90 or anything past a pole into the
  // last or first row. Example with one-degree bins (360 across, 180 rows): latitude 41.9 and
  // longitude 272.4 give row 48, column 272, bin 17552.
  const int row = std::clamp(static_cast<int>(std::floor((90 - latitude) / size)), 0, rows - 1);
  // A negative remainder is moved up by a full row, so longitude -87.6 lands in column 272 like
  // 272.4.
  int col = static_cast<int>(std::floor(longitude / size)) % across_;
  if (col < 0) col += across_;
  return row * across_ + col;
}

bool GshhgFiles::ReadShore(int index, RawBin& raw) const {
  std::vector<int16_t> levels, segments;
  std::vector<int32_t> first;
  // Each per-bin variable is read at the bin's own index, and all three reads must succeed.
  if (!shore_.Read("Embedded_node_levels_in_a_bin", index, 1, levels) ||
      !shore_.Read("N_segments_in_a_bin", index, 1, segments) ||
      !shore_.Read("Id_of_first_segment_in_a_bin", index, 1, first))
    return false;
  const auto corners = static_cast<uint16_t>(levels[0]);
  // Four corner levels are packed three bits each into the low twelve bits: south-west in bits
  // 9-11, down to north-west in bits 0-2.
  for (int k = 0; k < 4; ++k) raw.corners[k] = static_cast<uint8_t>((corners >> (9 - 3 * k)) & 7);
  const auto n = static_cast<uint16_t>(segments[0]);
  // A bin with no pieces still carries its corner levels, which alone decide whether AssembleBin
  // fills it.
  if (n == 0) return true;
  if (first[0] < 0) return false;
  std::vector<int32_t> info, starts;
  std::vector<int8_t> antarctic;
  if (!shore_.Read("Embedded_npts_levels_exit_entry_for_a_segment", first[0], n, info) ||
      !shore_.Read("Id_of_first_point_in_a_segment", first[0], n, starts))
    return false;
  // The Antarctic flag is optional: when it cannot be read, flags is false and no level is
  // changed.
  const bool flags = shore_.Read("Embedded_ANT_flag", first[0], n, antarctic);
  std::vector<uint32_t> counts(n);
  // A segment's point count sits from bit 9 up in its packed word; level, entry and exit fill bits
  // 6-8, 3-5 and 0-2.
  for (size_t k = 0; k < n; ++k) counts[k] = static_cast<uint32_t>(info[k]) >> 9;
  int64_t base = 0;
  std::vector<int16_t> xs, ys;
  if (!ReadPoints(shore_, starts, counts, base, xs, ys)) return false;
  for (size_t k = 0; k < n; ++k) {
    const auto bits = static_cast<uint32_t>(info[k]);
    RawSegment s{.level = static_cast<uint8_t>((bits >> 6) & 7),
                 .entry = static_cast<uint8_t>((bits >> 3) & 7),
                 .exit = static_cast<uint8_t>(bits & 7)};
    // Flagged Antarctic pieces become land level 5 unless they are level 6, which the next step
    // drops.
    if (flags && antarctic[k] != 0 && s.level != 6) s.level = 5;
    // The Antarctic grounding line: the ice front is the coast drawn.
    if (s.level == 6) continue;
    // starts[k] - base is the piece's offset into the one block that ReadPoints fetched.
    s.points = Points(xs, ys, static_cast<size_t>(starts[k] - base), counts[k]);
    raw.shore.push_back(std::move(s));
  }
  return true;
}

bool GshhgFiles::ReadLines(const platform::NetCdfFile& file, int index,
                           std::vector<RawSegment>& lines) const {
  std::vector<int16_t> segments, sizes, levels;
  std::vector<int32_t> first, starts;
  if (!file.Read("N_segments_in_a_bin", index, 1, segments) ||
      !file.Read("Id_of_first_segment_in_a_bin", index, 1, first))
    return false;
  const auto n = static_cast<uint16_t>(segments[0]);
  if (n == 0) return true;
  if (first[0] < 0 || !file.Read("N_points_for_a_segment", first[0], n, sizes) ||
      !file.Read("Hierarchial_level_of_a_segment", first[0], n, levels) ||
      !file.Read("Id_of_first_point_in_a_segment", first[0], n, starts))
    return false;
  std::vector<uint32_t> counts(n);
  // Point counts are reinterpreted as unsigned 16-bit, so counts up to 65535 are kept.
  for (size_t k = 0; k < n; ++k) counts[k] = static_cast<uint16_t>(sizes[k]);
  int64_t base = 0;
  std::vector<int16_t> xs, ys;
  if (!ReadPoints(file, starts, counts, base, xs, ys)) return false;
  for (size_t k = 0; k < n; ++k)
    lines.push_back({.level = static_cast<uint8_t>(levels[k]),
                     .points = Points(xs, ys, static_cast<size_t>(starts[k] - base), counts[k])});
  return true;
}

bool GshhgFiles::ReadBin(int index, GeoBin& bin) const {
  // Out-of-range indexes fail before any read; bin is only written once the coast read has
  // succeeded.
  if (index < 0 || index >= bins_) return false;
  RawBin raw;
  if (!ReadShore(index, raw)) return false;
  // A river or border file that does not hold the bin leaves its lines out.
  if (rivers_ && !ReadLines(river_, index, raw.rivers)) raw.rivers.clear();
  if (borders_ && !ReadLines(border_, index, raw.borders)) raw.borders.clear();
  // The square's place: the column gives the west edge (0-360 east) and the row, counted from the
  // north, the south edge. Example with one-degree bins, index 17552: west 272, south 90 - 49 =
  // 41.
  bin.resolution = resolution_;
  bin.index = index;
  bin.size = BinDegrees();
  bin.west = (index % across_) * bin.size;
  bin.south = 90 - (index / across_ + 1) * bin.size;
  AssembleBin(raw, bin);
  return true;
}

}  // namespace kvmap
