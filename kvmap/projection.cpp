/*
 * Projects map objects from latitude and longitude onto a flat plane measured in nautical miles
 * around the map's centre, and between that plane and the cells of a frame through a View (middle
 * point, NM per column, row aspect). Callers turn objects into points with PlacePoints, gather
 * what must be seen with MapExtent, and fit a view to it with FitAll. Zoomed and Panned derive new
 * views from an existing one. SpotOf, CellOf and PointAt convert both ways using the same
 * frame-middle convention, and fitting and zooming keep the scale between kMinNmPerCol and
 * kMaxNmPerCol.
 */
#include "kvmap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvmap {

namespace {

constexpr double kNmPerDegree = 60;
// Beyond this many frame units a spot is only "far away".
constexpr double kFar = 1e6;
// The scale of a frame with nothing (or one place) to show.
constexpr double kPlainNmPerCol = 0.25;

// Keeps a frame coordinate within plus or minus kFar so the int cast in CellOf cannot overflow;
// NaN goes to -kFar, far left of or above any frame, so an unreadable point is never Inside.
double Held(double v) {
  if (std::isnan(v)) return -kFar;
  return std::clamp(v, -kFar, kFar);
}

}  // namespace

Point PlanePoint(const SourceMap& map, double latitude, double longitude) {
  // One cosine, the centre's, serves every point, so east distances are exact only near the
  // centre's latitude; at 41.9 degrees a degree of longitude is 60 * 0.744, about 44.7 NM.
  const double cosLat = std::cos(map.centreLatitude * std::numbers::pi / 180);
  // West longitudes are positive: east is where the longitude gets smaller.
  return {.x = (map.centreLongitude - longitude) * kNmPerDegree * cosLat,
          .y = (latitude - map.centreLatitude) * kNmPerDegree};
}

std::vector<Point> PlacePoints(const SourceMap& map) {
  std::vector<Point> points;
  points.reserve(map.objects.size());
  for (const MapObject& o : map.objects) points.push_back(PlanePoint(map, o.latitude, o.longitude));
  return points;
}

void Extent::Take(Point p) {
  if (std::isnan(p.x) || std::isnan(p.y)) return;
  if (empty) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

Extent MapExtent(const SourceMap& map, const std::vector<Point>& points) {
  Extent extent;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point p = points[i];
    extent.Take(p);
    // A ring widens the extent by the square around it: the point (-3, 1) with range 10 adds (-13,
    // -9) and (7, 11); a zero or negative range adds nothing.
    if (const double r = map.objects[i].rangeNm; r > 0) {
      extent.Take({.x = p.x - r, .y = p.y - r});
      extent.Take({.x = p.x + r, .y = p.y + r});
    }
  }
  // The origin is the header's centre, so it is kept in view only when the header gives one.
  if (map.headerCentre) extent.Take(Point{});
  return extent;
}

View FitAll(const std::vector<Point>& points, const Frame& frame, double rowAspect) {
  Extent extent;
  for (const Point& p : points) extent.Take(p);
  return FitAll(extent, frame, rowAspect);
}

Spot SpotOf(const View& view, const Frame& frame, Point p) {
  // Measured from the frame's middle: with 78 columns a point at the view's middle is at column
  // 39.0, which CellOf floors to the 40th column.
  const double col = frame.cols / 2.0 + (p.x - view.middle.x) / view.nmPerCol;
  // Subtracted because y grows north while rows grow down; a row spans rowAspect times a column's
  // NM.
  const double row = frame.rows / 2.0 - (p.y - view.middle.y) / (view.nmPerCol * view.rowAspect);
  return {.col = Held(col), .row = Held(row)};
}

platform::ScreenCell CellOf(const View& view, const Frame& frame, Point p) {
  const Spot s = SpotOf(view, frame, p);
  return {.row = frame.top + static_cast<int>(std::floor(s.row)),
          .col = frame.left + static_cast<int>(std::floor(s.col))};
}

bool Inside(const Frame& frame, platform::ScreenCell cell) {
  return cell.row >= frame.top && cell.row < frame.top + frame.rows && cell.col >= frame.left &&
         cell.col < frame.left + frame.cols;
}

Point PointAt(const View& view, const Frame& frame, platform::ScreenCell cell) {
  // The half cell aims at the cell's middle, so CellOf floors the point back to the same cell.
  const double col = cell.col - frame.left + 0.5 - frame.cols / 2.0;
  const double row = cell.row - frame.top + 0.5 - frame.rows / 2.0;
  return {.x = view.middle.x + col * view.nmPerCol,
          .y = view.middle.y - row * view.nmPerCol * view.rowAspect};
}

View FitAll(const Extent& extent, const Frame& frame, double rowAspect) {
  View view{.middle = {}, .nmPerCol = kPlainNmPerCol, .rowAspect = rowAspect};
  if (extent.empty) return view;
  const double minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
  view.middle = {.x = (minX + maxX) / 2, .y = (minY + maxY) / 2};
  // A cell to spare on every side; the far edge's cell must hold its point too.
  const double across = std::max(1, frame.cols - 3);
  const double down = std::max(1, frame.rows - 3);
  const double scale = std::max((maxX - minX) / across, (maxY - minY) / (down * rowAspect));
  // A single point gives scale 0, which keeps the plain scale instead of an unbounded zoom.
  if (scale > 0) view.nmPerCol = std::clamp(scale, kMinNmPerCol, kMaxNmPerCol);
  return view;
}

View Zoomed(const View& view, Point anchor, double factor) {
  View zoomed = view;
  zoomed.nmPerCol = std::clamp(view.nmPerCol * factor, kMinNmPerCol, kMaxNmPerCol);
  // The ratio actually reached after clamping, not factor, so the anchor stays put even when the
  // clamp cuts the zoom short.
  const double f = zoomed.nmPerCol / view.nmPerCol;
  zoomed.middle = {.x = anchor.x + (view.middle.x - anchor.x) * f,
                   .y = anchor.y + (view.middle.y - anchor.y) * f};
  return zoomed;
}

View Panned(const View& view, int cols, int rows) {
  View panned = view;
  panned.middle.x += cols * view.nmPerCol;
  // Minus because moving the view down the screen means going south on the plane.
  panned.middle.y -= rows * view.nmPerCol * view.rowAspect;
  return panned;
}

double ScaleLength(double maxNm) {
  // Largest power of ten not above maxNm, then 5 or 2 times it if that still fits: 9.9 gives 1
  // then 5; 19 gives 10, where 50 and 20 are too long, so 10.
  double length = std::pow(10.0, std::floor(std::log10(maxNm)));
  for (double step : {5.0, 2.0}) {
    if (length * step <= maxNm) return length * step;
  }
  return length;
}

}  // namespace kvmap
