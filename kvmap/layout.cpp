#include "kvmap/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kvmap/look.h"

namespace kvmap {

namespace {


struct Painter {
  Layout& layout;
  int Index(int row, int col) const { return row * layout.frame.cols + col; }
  bool In(int row, int col) const {
    return row >= 0 && row < layout.frame.rows && col >= 0 && col < layout.frame.cols;
  }
  // A ring or stroke mark where nothing stronger is.
  void Put(int row, int col, Mark mark, Kind kind, uint8_t glyph = 0) {
    if (!In(row, col)) return;
    MapCell& c = layout.cells[Index(row, col)];
    if (c.mark >= mark) return;
    c.mark = mark;
    c.kind = kind;
    c.glyph = glyph;
  }
};

// The ring of a range around spot s, radius rx columns and ry rows: for each
// column its two rows, for each row its two columns, only within the frame.
void Ring(Painter& p, Spot s, double rx, double ry, Kind kind) {
  const Frame& f = p.layout.frame;
  if (rx < 1 || s.col + rx < 0 || s.col - rx > f.cols || s.row + ry < 0 || s.row - ry > f.rows)
    return;
  // A frame wholly inside the ring shows none of it.
  auto within = [&](double col, double row) {
    const double dx = (col - s.col) / rx, dy = (row - s.row) / ry;
    return dx * dx + dy * dy < 1;
  };
  if (within(0, 0) && within(f.cols, 0) && within(0, f.rows) && within(f.cols, f.rows)) return;
  for (int col = 0; col < f.cols; ++col) {
    const double dx = (col + 0.5 - s.col) / rx;
    if (std::fabs(dx) > 1) continue;
    const double dy = ry * std::sqrt(1 - dx * dx);
    p.Put(static_cast<int>(std::floor(s.row - dy)), col, Mark::kRing, kind);
    p.Put(static_cast<int>(std::floor(s.row + dy)), col, Mark::kRing, kind);
  }
  for (int row = 0; row < f.rows; ++row) {
    const double dy = (row + 0.5 - s.row) / ry;
    if (std::fabs(dy) > 1) continue;
    const double dx = rx * std::sqrt(1 - dy * dy);
    p.Put(row, static_cast<int>(std::floor(s.col - dx)), Mark::kRing, kind);
    p.Put(row, static_cast<int>(std::floor(s.col + dx)), Mark::kRing, kind);
  }
}

// A runway through the marker at (row, col), kStrokeCells each way.
void Stroke(Painter& p, int row, int col, double degrees, double rowAspect, Kind kind) {
  const double a = degrees * std::numbers::pi / 180;
  const double dx = std::sin(a), dy = -std::cos(a) / rowAspect;
  const double m = std::max(std::fabs(dx), std::fabs(dy));
  const uint8_t glyph = StrokeGlyph(degrees);
  for (int k = 1; k <= kStrokeCells; ++k) {
    const int c = static_cast<int>(std::lround(k * dx / m));
    const int r = static_cast<int>(std::lround(k * dy / m));
    p.Put(row + r, col + c, Mark::kStroke, kind, glyph);
    p.Put(row - r, col - c, Mark::kStroke, kind, glyph);
  }
}

// Beside each cell that several objects share, the letters of the kinds there (in
// lower case: no marker), to the right or else to the left, where no cell of the
// label holds a marker, the centre or another label: it goes over a ring's dots
// and a runway's strokes (an ATIS shares its cell with the runways drawn from it).
void LabelSharedCells(Painter& p) {
  Layout& l = p.layout;
  for (int row = 0; row < l.frame.rows; ++row) {
    for (int col = 0; col < l.frame.cols; ++col) {
      const MapCell c = l.cells[p.Index(row, col)];
      if (c.mark != Mark::kObject || c.count < 2) continue;
      std::vector<Kind> kinds;
      for (int k = 0; k < kKindCount; ++k)
        if (c.kinds & (1u << k)) kinds.push_back(static_cast<Kind>(k));
      const int n = static_cast<int>(kinds.size());
      auto free = [&](int first) {
        for (int k = 0; k < n; ++k) {
          if (!p.In(row, first + k)) return false;
          const Mark m = l.cells[p.Index(row, first + k)].mark;
          if (m != Mark::kEmpty && m != Mark::kRing && m != Mark::kStroke) return false;
        }
        return true;
      };
      const int first = free(col + 1) ? col + 1 : free(col - n) ? col - n : -1;
      if (first < 0) continue;
      for (int k = 0; k < n; ++k)
        l.cells[p.Index(row, first + k)] =
            MapCell{.mark = Mark::kLabel, .kind = kinds[k], .glyph = LabelGlyph(kinds[k])};
    }
  }
}

}  // namespace

const MapCell& Layout::At(platform::ScreenCell cell) const {
  return cells[(cell.row - frame.top) * frame.cols + (cell.col - frame.left)];
}

std::vector<int> Layout::ObjectsAt(platform::ScreenCell cell) const {
  std::vector<int> here;
  if (!Inside(frame, cell)) return here;
  const int index = (cell.row - frame.top) * frame.cols + (cell.col - frame.left);
  for (int o : order)
    if (cellOf[o] == index) here.push_back(o);
  return here;
}

uint8_t StrokeGlyph(double degrees) {
  const double a = std::fmod(std::fmod(degrees, 180) + 180, 180);
  if (a < 22.5 || a >= 157.5) return 0xB3;  // vertical
  if (a < 67.5) return '/';
  if (a < 112.5) return 0xC4;  // horizontal
  return '\\';
}

Layout LayOut(const SourceMap& map, const std::vector<Point>& points, const View& view,
              const Frame& frame) {
  Layout layout;
  layout.frame = frame;
  layout.view = view;
  layout.cells.assign(static_cast<size_t>(std::max(0, frame.rows * frame.cols)), MapCell{});
  layout.cellOf.assign(map.objects.size(), -1);
  Painter p{layout};

  for (size_t i = 0; i < map.objects.size(); ++i) {
    const double range = map.objects[i].rangeNm;
    if (range <= 0) continue;
    Ring(p, SpotOf(view, frame, points[i]), range / view.nmPerCol,
         range / (view.nmPerCol * view.rowAspect), map.objects[i].kind);
  }
  for (size_t i = 0; i < map.objects.size(); ++i) {
    const MapObject& o = map.objects[i];
    if (o.kind != Kind::kAtis) continue;
    const Spot s = SpotOf(view, frame, points[i]);
    const ObjectTexts texts = map.TextsOf(o);
    for (int r = 0; r < kRunwayCount; ++r) {
      const double degrees = RunwayDegrees(texts.Runway(r));
      if (degrees >= 0)
        Stroke(p, static_cast<int>(std::floor(s.row)), static_cast<int>(std::floor(s.col)),
               degrees, view.rowAspect, o.kind);
    }
  }
  if (map.headerCentre || !map.objects.empty()) {
    const Spot s = SpotOf(view, frame, Point{});
    const int row = static_cast<int>(std::floor(s.row)), col = static_cast<int>(std::floor(s.col));
    if (p.In(row, col)) layout.centreCell = p.Index(row, col);
    p.Put(row, col, Mark::kCentre, Kind::kVor);
  }
  for (size_t i = 0; i < map.objects.size(); ++i) {
    const Spot s = SpotOf(view, frame, points[i]);
    const int row = static_cast<int>(std::floor(s.row)), col = static_cast<int>(std::floor(s.col));
    if (!p.In(row, col)) continue;
    const int index = p.Index(row, col);
    layout.cellOf[i] = index;
    MapCell& c = layout.cells[index];
    if (c.mark != Mark::kObject) c = MapCell{.mark = Mark::kObject, .kind = map.objects[i].kind};
    c.kinds |= static_cast<uint8_t>(1u << static_cast<int>(map.objects[i].kind));
    ++c.count;
  }
  if (layout.centreCell >= 0) layout.centreHidden = layout.cells[layout.centreCell].mark != Mark::kCentre;
  LabelSharedCells(p);
  // Tab order: cell by cell, and within a cell in file order (a counting sort).
  std::vector<int> start(layout.cells.size() + 1, 0);
  for (const int cell : layout.cellOf)
    if (cell >= 0) ++start[static_cast<size_t>(cell) + 1];
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  layout.order.resize(static_cast<size_t>(start.back()));
  for (size_t i = 0; i < layout.cellOf.size(); ++i)
    if (const int cell = layout.cellOf[i]; cell >= 0) layout.order[start[cell]++] = static_cast<int>(i);
  return layout;
}

}  // namespace kvmap
