// The map laid out into the cells of a frame for the terminal: markers (with a
// count where several objects share a cell, and beside it a label of the kinds
// there where the cells are free), the centre, range rings as dots clipped at the
// frame, ATIS runway directions as short strokes, and the order in which Tab walks
// through the objects shown.
#pragma once
#include <cstdint>
#include <vector>

#include "kvmap/projection.h"
#include "kvmap/source.h"

namespace kvmap {

// What a cell shows, the first matching: an object, the centre, a stroke, a label
// of a shared cell's kinds, a ring.
enum class Mark : uint8_t { kEmpty, kRing, kLabel, kStroke, kCentre, kObject };

struct MapCell {
  Mark mark = Mark::kEmpty;
  Kind kind = Kind::kVor;  // of the first object, the stroke, the label's letter or the ring
  uint8_t glyph = 0;       // strokes: the line character; labels: the kind's letter
  uint8_t kinds = 0;       // objects: a bit (1 << kind) for each kind in the cell
  int count = 0;           // objects in the cell
  bool OneKind() const { return (kinds & (kinds - 1)) == 0; }
};

struct Layout {
  Frame frame;
  View view;  // the view it was laid out for
  std::vector<MapCell> cells;  // frame.rows x frame.cols, row after row
  std::vector<int> cellOf;     // per object: its index in cells, -1 outside the frame
  std::vector<int> order;      // the objects in the frame, cell by cell, then by line
  int centreCell = -1;         // the centre's index in cells, -1 outside the frame
  bool centreHidden = false;   // an object or a stroke lies on it
  const MapCell& At(platform::ScreenCell cell) const;
  // The objects in a cell in Tab order.
  std::vector<int> ObjectsAt(platform::ScreenCell cell) const;
};

// Cells a runway stroke reaches out from its marker on each side.
inline constexpr int kStrokeCells = 2;

Layout LayOut(const SourceMap& map, const std::vector<Point>& points, const View& view,
              const Frame& frame);

// The line character of a direction (degrees from north): vertical, one of the
// diagonals or horizontal.
uint8_t StrokeGlyph(double degrees);

}  // namespace kvmap
