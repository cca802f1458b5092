/*
 * Draws geographic data onto a terminal frame's grid of dots and turns each cell's dots into
 * colours and a glyph. A cell has 2×4 Braille dots with Unicode, otherwise 1×2 half blocks.
 * LayOutGeography maps each bin's 16-bit points through an affine to dots. It draws shore, river
 * and border lines dot by dot within a clip, and fills land from sorted crossings of each dot row.
 * LookOf and GeoLayout::Background then read the cell bits. BoxOf, KmPerDot and PlaneOf use the
 * same plane, in NM east and north of the map's centre.
 */
#include "kvmap/geodraw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "kvmap/look.h"

namespace kvmap {

namespace {

// Braille's dot bits by column and row of the dot in its cell.
constexpr uint8_t kBraille[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// In the other mode a cell has one dot across, and down 0 or 1 gives bit 1 for the top half and
// bit 2 for the bottom.
uint8_t DotBit(bool unicode, int across, int down) {
  return unicode ? kBraille[across][down] : static_cast<uint8_t>(1u << down);
}

// Dots set in a cell's mask (a table: without the processor's own instruction a
// count is a library call, and every cell of a frame asks).
constexpr auto kDotCount = [] {
  // Filled at compile time; for example, counts[0x0F] is 4.
  std::array<uint8_t, 256> counts{};
  for (int bits = 0; bits < 256; ++bits) counts[bits] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(bits)));
  return counts;
}();

double CosCentre(const SourceMap& map) {
  // The floor of 1e-6 keeps the divisions by 60 * cosLat finite at the poles.
  return std::max(std::cos(map.centreLatitude * std::numbers::pi / 180), 1e-6);
}

// The map's centre as an east longitude.
double CentreEast(const SourceMap& map) { return -map.centreLongitude; }

// A bin's points to dots: dot = a * bin unit + b, across and down.
struct Affine {
  // ax and ay scale bin units to dots, and bx and by place unit 0.
  double ax = 0, bx = 0, ay = 0, by = 0;
  double X(BinPoint p) const { return ax * p.x + bx; }
  double Y(BinPoint p) const { return ay * p.y + by; }
};

Affine DotsOf(const SourceMap& map, const GeoBin& bin, const View& view, const Frame& frame,
              bool unicode) {
  const double cosLat = CosCentre(map);
  const double centre = CentreEast(map);
  const double middle = bin.west + bin.size / 2;
  // turn moves the bin by whole turns next to the centre. With the centre at 170 east and the
  // bin's middle at -175, (-175-170)/360 rounds to -1, so 360 is added and the bin lies at about
  // 185.
  const double turn = 360 * std::round((middle - centre) / 360);
  // Bin units 0..65535 span bin.size degrees.
  const double step = bin.size / 65535;
  const double across = DotsAcross(unicode), down = DotsDown(unicode);
  // Plane NM of the bin's south-west corner, and per unit.
  const double x0 = (bin.west - turn - centre) * 60 * cosLat, dx = step * 60 * cosLat;
  const double y0 = (bin.south - map.centreLatitude) * 60, dy = step * 60;
  const double rowNm = view.nmPerCol * view.rowAspect;
  // Offsets from the view's middle in columns are added to the frame's middle, then scaled to
  // dots. y is negated because rows grow down while north grows up.
  return {.ax = dx / view.nmPerCol * across,
          .bx = (frame.cols / 2.0 + (x0 - view.middle.x) / view.nmPerCol) * across,
          .ay = -dy / rowNm * down,
          .by = (frame.rows / 2.0 - (y0 - view.middle.y) / rowNm) * down};
}

// The part of a line inside [0, w] x [0, h] (Liang-Barsky); false when none.
bool Clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0, w - x0, y0, h - y0};
  for (int k = 0; k < 4; ++k) {
    // A line parallel to this edge is either wholly outside it (q < 0) or puts no limit on t.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The old start is kept because the new end is measured from it.
  const double ox = x0, oy = y0;
  x0 = ox + t0 * dx, y0 = oy + t0 * dy;
  x1 = ox + t1 * dx, y1 = oy + t1 * dy;
  return true;
}

}  // namespace

int DotsAcross(bool unicode) { return unicode ? 2 : 1; }
int DotsDown(bool unicode) { return unicode ? 4 : 2; }

platform::Colour GeoLayout::Background(int index) const {
  const int dots = DotsAcross(unicode) * DotsDown(unicode);
  if (!shown) return kMapBackground;
  // Land when more than half of the cell's dots are land: with 8 Braille dots, 5 land dots give 10
  // > 8, which is land, while 4 give water.
  return kDotCount[cells[index].land] * 2 > dots ? kLandColour : kWaterColour;
}

LatLonBox BoxOf(const SourceMap& map, const View& view, const Frame& frame) {
  // One spare column and row on each side, so the box covers cells cut by the frame's edge.
  const double halfX = (frame.cols / 2.0 + 1) * view.nmPerCol;
  const double halfY = (frame.rows / 2.0 + 1) * view.nmPerCol * view.rowAspect;
  const double cosLat = CosCentre(map);
  LatLonBox box;
  box.south = std::max(-90.0, map.centreLatitude + (view.middle.y - halfY) / 60);
  box.north = std::min(90.0, map.centreLatitude + (view.middle.y + halfY) / 60);
  const double west = CentreEast(map) + (view.middle.x - halfX) / (60 * cosLat);
  const double east = CentreEast(map) + (view.middle.x + halfX) / (60 * cosLat);
  box.west = std::isfinite(west) ? west : -180;
  // A non-finite west becomes -180. The box never spans more than 360 degrees; a wider or
  // non-finite east is set to west + 360.
  box.east = std::isfinite(east) && east - box.west < 360 ? east : box.west + 360;
  return box;
}

double KmPerDot(const View& view, bool unicode) {
  // 1.852 km to the NM, over the dots across a column.
  return view.nmPerCol * 1.852 / DotsAcross(unicode);
}

Point PlaneOf(const SourceMap& map, const GeoBin& bin, BinPoint p) {
  const double centre = CentreEast(map);
  // The same turn as DotsOf, so plane points and drawn dots agree.
  const double turn = 360 * std::round((bin.west + bin.size / 2 - centre) / 360);
  const LatLon at = Degrees(bin, p);
  return {.x = (at.longitude - turn - centre) * 60 * CosCentre(map),
          .y = (at.latitude - map.centreLatitude) * 60};
}

GeoLayout LayOutGeography(const GeoSet& set, const SourceMap& map, const View& view,
                          const Frame& frame, bool unicode) {
  GeoLayout layout;
  layout.shown = true;
  layout.unicode = unicode;
  const int across = DotsAcross(unicode), down = DotsDown(unicode);
  const int width = frame.cols * across, height = frame.rows * down;
  // One cell per frame cell, even when the frame has no dots; a negative size becomes empty.
  layout.cells.assign(static_cast<size_t>(std::max(0, frame.rows * frame.cols)), GeoCell{});
  if (width <= 0 || height <= 0) return layout;
  // Land: where a row of dots' middles crosses the rings an odd number of times.
  std::vector<std::vector<float>> crossings(static_cast<size_t>(height));
  auto edge = [&](double x0, double y0, double x1, double y1) {
    // A horizontal edge crosses no row's middle.
    if (y0 == y1) return;
    const double low = std::min(y0, y1), high = std::max(y0, y1);
    // The rows taken are those whose middle, row + 0.5, lies in [low, high). For low 2.3 and high
    // 4.5, first is ceil(1.8) = 2 and last is ceil(4.0) - 1 = 3. Row 4's middle at 4.5 is left
    // out, so a vertex shared by two edges is counted once.
    const int first = std::max(0, static_cast<int>(std::ceil(low - 0.5)));
    const int last = std::min(height - 1, static_cast<int>(std::ceil(high - 0.5)) - 1);
    const double slope = (x1 - x0) / (y1 - y0);
    for (int row = first; row <= last; ++row)
      crossings[row].push_back(static_cast<float>(x0 + (row + 0.5 - y0) * slope));
  };
  auto dot = [&](int x, int y) { return DotBit(unicode, x % across, y % down); };
  auto cellAt = [&](int x, int y) -> GeoCell& {
    return layout.cells[static_cast<size_t>(y / down) * frame.cols + x / across];
  };
  for (const auto& bin : set.bins) {
    const Affine a = DotsOf(map, *bin, view, frame, unicode);
    // A bin wholly outside the frame changes none of its dots: its rings are closed
    // within it, so they cross any row an even number of times.
    const double bx0 = a.bx, bx1 = a.ax * 65535 + a.bx, by0 = a.by, by1 = a.ay * 65535 + a.by;
    if (std::max(by0, by1) < 0 || std::min(by0, by1) > height || std::min(bx0, bx1) > width ||
        std::max(bx0, bx1) < 0)
      continue;
    for (const BinPart& part : bin->parts) {
      const BinPoint* p = bin->points.data() + part.first;
      if (part.layer == Layer::kLand) {
        for (uint32_t k = 0; k < part.count; ++k) {
          // Land rings are closed: the last point joins the first through the modulo.
          const BinPoint q = p[(k + 1) % part.count];
          edge(a.X(p[k]), a.Y(p[k]), a.X(q), a.Y(q));
        }
        continue;
      }
      for (uint32_t k = 0; k + 1 < part.count; ++k) {
        double x0 = a.X(p[k]), y0 = a.Y(p[k]), x1 = a.X(p[k + 1]), y1 = a.Y(p[k + 1]);
        // Clipping to just under the width and height keeps the truncated x and y inside the cell
        // array.
        if (!Clip(x0, y0, x1, y1, width - 1e-6, height - 1e-6)) continue;
        // steps is the longer side in dots, so each step moves at most one dot. A zero-length line
        // still sets its one dot.
        const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        for (int s = 0; s <= steps; ++s) {
          const double t = steps == 0 ? 0 : static_cast<double>(s) / steps;
          const int x = static_cast<int>(x0 + t * (x1 - x0)), y = static_cast<int>(y0 + t * (y1 - y0));
          GeoCell& cell = cellAt(x, y);
          const uint8_t bit = dot(x, y);
          if (part.layer == Layer::kShore) cell.shore |= bit;
          else if (part.layer == Layer::kRiver) cell.river |= bit;
          else cell.border |= bit;
        }
      }
    }
  }
  // Each pair of sorted crossings bounds a run of land. An odd crossing left at the end is skipped
  // by k + 1 < size.
  for (int row = 0; row < height; ++row) {
    std::vector<float>& xs = crossings[row];
    std::sort(xs.begin(), xs.end());
    // The row's cells and its dots' bits, a column of dots at a time.
    GeoCell* cells = layout.cells.data() + static_cast<size_t>(row / down) * frame.cols;
    // The bits for a cell's first and last column of dots; with one dot across, both are the same.
    const uint8_t bits[2] = {dot(0, row), dot(across - 1, row)};
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // The same middle-of-dot rule as the rows: x is taken when x + 0.5 lies between the two
      // crossings.
      const int first = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
      const int last = std::min(width - 1, static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1);
      for (int x = first; x <= last; ++x) cells[x / across].land |= bits[x % across];
    }
  }
  return layout;
}

GeoLook LookOf(const GeoLayout& layout, int index) {
  const GeoCell& c = layout.cells[index];
  GeoLook look;
  look.bg = layout.Background(index);
  const uint8_t lines = c.shore | c.river | c.border;
  auto lineColour = [&](uint8_t bits) {
    // Where line types share dots, shore wins over border, and border over river.
    return (c.shore & bits) ? kShoreColour : (c.border & bits) ? kBorderColour : kRiverColour;
  };
  if (layout.unicode) {
    if (lines == 0) return look;
    // Braille patterns start at U+2800 with the dot bits as the offset. Only lines are drawn; land
    // and water show as the background.
    look.wide = static_cast<char16_t>(0x2800 + lines);
    look.fg = lineColour(lines);
    return look;
  }
  // Half blocks: each half in its line's colour, or its land's or water's.
  auto half = [&](uint8_t bit) {
    // Each half takes its line's colour first, then land, then water.
    return (lines & bit) ? lineColour(bit) : (c.land & bit) ? kLandColour : kWaterColour;
  };
  const platform::Colour top = half(1), bottom = half(2);
  look.bg = bottom;
  // When both halves match, the cell is just the background colour with no glyph.
  if (top != bottom) {
    look.ch = 0xDF;  // upper half block
    look.fg = top;
  }
  return look;
}

}  // namespace kvmap
