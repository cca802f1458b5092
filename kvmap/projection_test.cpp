#include "kvmap/projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvmap {
namespace {

// The map's middle row and column are those of frame 78 x 16 at (3, 2).
constexpr Frame kFrame{.top = 3, .left = 2, .rows = 16, .cols = 78};

SourceMap CentredAt(double latitude, double longitude) {
  SourceMap map;
  map.headerCentre = true;
  map.centreLatitude = latitude;
  map.centreLongitude = longitude;
  return map;
}

TEST(Projection, TheCentreAndAPointTenMilesNorthLandWhereTheyMust) {
  const SourceMap map = CentredAt(41.9, 87.6);
  const Point centre = PlanePoint(map, 41.9, 87.6);
  const Point north = PlanePoint(map, 41.9 + 10.0 / 60, 87.6);
  EXPECT_NEAR(centre.x, 0, 1e-9);
  EXPECT_NEAR(centre.y, 0, 1e-9);
  EXPECT_NEAR(north.x, 0, 1e-9);
  EXPECT_NEAR(north.y, 10, 1e-9);
  // West longitudes are positive: a smaller one lies east, by the cosine of the latitude.
  const Point east = PlanePoint(map, 41.9, 87.6 - 1);
  EXPECT_NEAR(east.x, 60 * std::cos(41.9 * 3.14159265358979 / 180), 1e-6);

  // At half a mile a column (a row is a mile), the centre sits in the middle cell and
  // the point ten miles north ten rows above it.
  const View view{.middle = {}, .nmPerCol = 0.5};
  EXPECT_EQ(CellOf(view, kFrame, centre), (platform::ScreenCell{.row = 3 + 8, .col = 2 + 39}));
  EXPECT_EQ(CellOf(view, kFrame, north), (platform::ScreenCell{.row = 3 + 8 - 10, .col = 2 + 39}));
  EXPECT_FALSE(Inside(kFrame, CellOf(view, kFrame, north)));
  EXPECT_TRUE(Inside(kFrame, CellOf(view, kFrame, PlanePoint(map, 41.9 + 8.0 / 60, 87.6))));
  // A cell and its point agree both ways.
  const platform::ScreenCell cell{.row = 5, .col = 70};
  EXPECT_EQ(CellOf(view, kFrame, PointAt(view, kFrame, cell)), cell);
}

TEST(Projection, AnObjectNorthOfTheCentreOnTheCentralMeridianLiesStraightNorth) {
  // Objects of a source file: east 16247.007 is the projection's central meridian.
  const SourceMap map = ReadSourceLines({"~ NORTH - 17000", "~ EAST - 16247.007", "north, 17500",
                                         "east, 16247.007", "vor"});
  ASSERT_EQ(map.objects.size(), 1u);
  const Point p = PlacePoints(map)[0];
  EXPECT_NEAR(p.x, 0, 0.01);
  // A north unit is about 0.14 NM (256 metres) here.
  EXPECT_NEAR(p.y, 69.6, 0.1);
}

TEST(Projection, FittingZoomingAndPanning) {
  const std::vector<Point> points = {{-20, 5}, {30, -5}, {0, 0}};
  const View fit = FitAll(points, kFrame);
  for (const Point& p : points) EXPECT_TRUE(Inside(kFrame, CellOf(fit, kFrame, p)));
  EXPECT_NEAR(fit.middle.x, 5, 1e-9);
  EXPECT_NEAR(fit.nmPerCol, 50.0 / 75, 1e-9);  // the width decides: 75 columns for 50 NM

  // Nothing to fit, or one place: the centre at a middle scale.
  EXPECT_EQ(FitAll(std::vector<Point>{}, kFrame).nmPerCol, FitAll({{3, 4}}, kFrame).nmPerCol);
  EXPECT_EQ(FitAll({{3, 4}}, kFrame).middle.x, 3);

  // Zooming keeps the anchor's cell.
  const Point anchor{30, -5};
  const platform::ScreenCell before = CellOf(fit, kFrame, anchor);
  for (double factor : {0.5, 2.0, 1e-9, 1e9}) {
    const View zoomed = Zoomed(fit, anchor, factor);
    EXPECT_EQ(CellOf(zoomed, kFrame, anchor), before) << factor;
    EXPECT_GE(zoomed.nmPerCol, kMinNmPerCol);
    EXPECT_LE(zoomed.nmPerCol, kMaxNmPerCol);
  }
  // Panning right by 4 columns and down by 2 rows moves a point left and up.
  const platform::ScreenCell moved = CellOf(Panned(fit, 4, 2), kFrame, anchor);
  EXPECT_EQ(moved, (platform::ScreenCell{.row = before.row - 2, .col = before.col - 4}));
}

TEST(Projection, TheFitShowsEveryRangeRingWhole) {
  // A COM with a 10 NM ring west of the centre, a VOR without one east of it.
  SourceMap map;
  map.headerCentre = true;
  map.objects = {MapObject{.rangeNm = 10, .kind = Kind::kCom}, MapObject{.kind = Kind::kVor}};
  const std::vector<Point> points = {{-3, 1}, {2, 0}};
  const Extent extent = MapExtent(map, points);
  EXPECT_EQ(extent.minX, -13);
  EXPECT_EQ(extent.maxX, 7);
  EXPECT_EQ(extent.minY, -9);
  EXPECT_EQ(extent.maxY, 11);
  const View fit = FitAll(extent, kFrame);
  for (const Point p : {Point{-13, 1}, Point{7, 1}, Point{-3, 11}, Point{-3, -9}, Point{2, 0}})
    EXPECT_TRUE(Inside(kFrame, CellOf(fit, kFrame, p))) << p.x << "," << p.y;
  // Without the ring the view is closer.
  map.objects[0].rangeNm = -1;
  EXPECT_LT(FitAll(MapExtent(map, points), kFrame).nmPerCol, fit.nmPerCol);
}

TEST(Projection, FarAndUnreadablePointsStayOutsideWithoutOverflow) {
  const View view{.middle = {}, .nmPerCol = kMinNmPerCol};
  for (const Point p : {Point{1e300, -1e300}, Point{std::nan(""), 0}}) {
    const platform::ScreenCell c = CellOf(view, kFrame, p);
    EXPECT_FALSE(Inside(kFrame, c));
  }
}

TEST(Projection, ScaleLengths) {
  struct Case {
    double max, length;
  } cases[] = {{1, 1}, {9.9, 5}, {4, 2}, {19, 10}, {0.3, 0.2}, {250, 200}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScaleLength(c.max), c.length) << c.max;
}

}  // namespace
}  // namespace kvmap
