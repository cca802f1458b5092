// The map plane and what part of it a frame shows. Points are nautical miles east
// and north of the map's centre, from latitude and longitude (so distances are
// real NM); a frame is a rectangle of cells on the screen, or of pixels in a
// picture.
#pragma once
#include <vector>

#include "kvmap/source.h"
#include "platform/rect.h"

namespace kvmap {

struct Point {
  double x = 0, y = 0;  // NM east, NM north of the centre
};

// The point of a latitude and longitude (degrees, west positive) on the plane
// around the map's centre: a degree of latitude is 60 NM, a degree of longitude
// 60 NM times the cosine of the centre's latitude.
Point PlanePoint(const SourceMap& map, double latitude, double longitude);
// Every object's point, in the order of map.objects.
std::vector<Point> PlacePoints(const SourceMap& map);

struct Frame {
  int top = 1, left = 1, rows = 1, cols = 1;
};

// The plane point at the frame's middle and the NM across one column; a row spans
// rowAspect times that (a terminal cell is about twice as tall as it is wide).
struct View {
  Point middle;
  double nmPerCol = 1;
  double rowAspect = 2;
};

inline constexpr double kMinNmPerCol = 0.005;
inline constexpr double kMaxNmPerCol = 5000;

// Where a point lies in frame units from the frame's top-left corner (column 0.5
// is the middle of the first column). Far points are held at a distance that
// still fits an int; a point that is no number lies far outside.
struct Spot {
  double col = 0, row = 0;
};
Spot SpotOf(const View& view, const Frame& frame, Point p);
// The screen cell of a point (may lie outside the frame).
platform::ScreenCell CellOf(const View& view, const Frame& frame, Point p);
bool Inside(const Frame& frame, platform::ScreenCell cell);
// The plane point at the middle of a cell.
Point PointAt(const View& view, const Frame& frame, platform::ScreenCell cell);

// The rectangle of the plane a view shows whole.
struct Extent {
  bool empty = true;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  void Take(Point p);
};
// What a view fitting the map shows: the objects with their whole range rings, and
// the centre when the header gives it.
Extent MapExtent(const SourceMap& map, const std::vector<Point>& points);
// The view that shows the extent with a cell to spare at the edges; the centre at
// a middle scale when it is empty.
View FitAll(const Extent& extent, const Frame& frame, double rowAspect = 2);
View FitAll(const std::vector<Point>& points, const Frame& frame, double rowAspect = 2);
// Scaled by factor (above 1 shows more), with anchor staying where it is.
View Zoomed(const View& view, Point anchor, double factor);
// Moved over the plane by whole columns (right) and rows (down).
View Panned(const View& view, int cols, int rows);

// The length of a scale bar: 1, 2 or 5 times a power of ten NM, at most maxNm.
double ScaleLength(double maxNm);

}  // namespace kvmap
