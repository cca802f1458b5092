/*
 * Tests LayOut on a 20-by-10 frame whose top-left cell is at screen (1, 1), where a column spans
 * one nautical mile and a row two. Points are given directly in miles from the view's middle
 * (positive y north), and results are read back with Layout::At in screen coordinates. The tests
 * cover counts and Tab order in shared cells, kind labels beside shared cells, the centre's cell
 * and whether it is hidden, ring clipping at the frame's edges, and runway strokes. Each test
 * builds its SourceMap by hand.
 */
#include "kvmap/layout.h"

#include <gtest/gtest.h>

namespace kvmap {
namespace {

// 20 columns by 10 rows at (1, 1); a column is a mile, a row two.
constexpr Frame kFrame{.top = 1, .left = 1, .rows = 10, .cols = 20};
// The middle maps to frame column 10, row 5, which is screen (6, 11). For example, point (0.1,
// 0.1) lands at column 10.1 and row 4.95, so it falls in cell row 4, column 10, which is screen
// (5, 11).
constexpr View kView{.middle = {}, .nmPerCol = 1, .rowAspect = 2};

// The default range of -1 draws no ring, because LayOut skips any range of zero or less.
MapObject Object(Kind kind, int line, double rangeNm = -1) {
  return MapObject{.line = line, .rangeNm = rangeNm, .kind = kind};
}

TEST(Layout, ObjectsSharingACellShowACountAndWalkInLineOrder) {
  SourceMap map;
  map.objects = {Object(Kind::kVor, 10), Object(Kind::kNdb, 11), Object(Kind::kVor, 12),
                 Object(Kind::kVor, 13), Object(Kind::kCom, 14), Object(Kind::kVor, 15)};
  // 0, 2 and 3 in one cell (0.2 NM apart); 1 to the north-west; 4 outside; 5 alone.
  const std::vector<Point> points = {{0.1, 0.1}, {-5, 4}, {0.3, 0.5}, {0.9, 1.9}, {40, 0}, {5, -5}};
  // Object 1 at (-5, 4) lands in row 3, column 5, above the shared cell. Object 5 at (5, -5) lands
  // in row 7, column 15. Object 4, 40 columns east, is outside the frame.
  const Layout layout = LayOut(map, points, kView, kFrame);
  const platform::ScreenCell shared{.row = 1 + 4, .col = 1 + 10};
  const MapCell& c = layout.At(shared);
  EXPECT_EQ(c.mark, Mark::kObject);
  EXPECT_EQ(c.count, 3);
  // Within one cell, objects come back in file order.
  EXPECT_EQ(layout.ObjectsAt(shared), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(layout.cellOf[4], -1);
  // Tab order: cell by cell from the top row, then by line within a cell.
  EXPECT_EQ(layout.order, (std::vector<int>{1, 0, 2, 3, 5}));
}

TEST(Layout, ASharedCellNamesItsKindsBesideItWhereTheCellsAreFree) {
  // Each case: objects (kind and point), then the row of the frame that holds them as
  // drawn: a marker's letter, a count, a label's letters (lower case here), '+' for
  // the centre, '.' for nothing.
  struct Case {
    // Each case's points use y = -0.2, which puts them in frame row 5, the centre's row.
    const char* what;
    std::vector<std::pair<Kind, Point>> objects;
    const char* row;  // row 6 (the centre's), columns 1-20
    const char* runway = "";  // of every ATIS: '-' marks its stroke's cells
  } cases[] = {
      {"one kind: no room needed, the label still names it",
       {{Kind::kVor, {0.2, -0.2}}, {Kind::kVor, {0.4, -0.2}}},
       "..........2v........"},
      {"two kinds, label to the right",
       {{Kind::kVor, {-4.8, -0.2}}, {Kind::kLibrary, {-4.6, -0.2}}},
       ".....2vl..+........."},
      {"the right is taken by a marker: to the left",
       {{Kind::kNdb, {-4.8, -0.2}}, {Kind::kMacro, {-4.6, -0.2}}, {Kind::kCom, {-3.5, -0.2}}},
       "...nm2C...+........."},
      {"both sides taken: no label, the centre never covered",
       {{Kind::kNdb, {-0.8, -0.2}}, {Kind::kAtis, {-0.6, -0.2}}, {Kind::kCom, {0.5, -0.2}},
        {Kind::kVor, {-2.5, -0.2}}},
       ".......V.2C........."},
      {"at the frame's edge: to the left",
       {{Kind::kVor, {9.5, -0.2}}, {Kind::kNdb, {9.6, -0.2}}, {Kind::kNdb, {9.7, -0.2}}},
       "..........+......vn3"},
      {"over the runway strokes of the ATIS in the cell",
       {{Kind::kVor, {0.2, -0.2}}, {Kind::kAtis, {0.4, -0.2}}},
       "........--2va.......", "9"},
      {"over a stroke on the right, the left taken by a marker: still to the right",
       {{Kind::kNdb, {-6.8, -0.2}}, {Kind::kLibrary, {-6.6, -0.2}}, {Kind::kAtis, {-3.5, -0.2}},
        {Kind::kVor, {-7.5, -0.2}}},
       "..V2nlA--.+.........", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceMap map;
    // This sets up the centre's '+' at screen column 11 of row 6.
    map.headerCentre = true;
    std::vector<Point> points;
    for (const auto& [kind, at] : c.objects) {
      MapObject o = Object(kind, 1);
      // Only an ATIS gets a runway, and only when the case gives one; "9" draws an east-west
      // stroke two cells to each side of the marker.
      if (kind == Kind::kAtis && *c.runway) {
        std::array<TextStore::Given, kDetailCount> runways;
        runways[kRwyNE] = {.line = 1, .text = c.runway};
        o.details = map.texts.AddDetails(runways);
      }
      map.objects.push_back(o);
      points.push_back(at);
    }
    const Layout layout = LayOut(map, points, kView, kFrame);
    std::string row;
    for (int col = 1; col <= 20; ++col) {
      const MapCell& m = layout.At({.row = 6, .col = col});
      switch (m.mark) {
        case Mark::kObject:
          // A shared cell shows its count as a digit; a single object shows the kind's letter,
          // indexed by the kind's number.
          row += m.count > 1 ? static_cast<char>('0' + m.count) : "VNCAML"[static_cast<int>(m.kind)];
          break;
        case Mark::kLabel: row += "vncaml"[static_cast<int>(m.kind)]; break;
        case Mark::kCentre: row += '+'; break;
        case Mark::kStroke: row += '-'; break;
        default: row += '.';
      }
    }
    EXPECT_EQ(row, c.row);
  }
}

TEST(Layout, TheCentreUnderAMarkerIsKnown) {
  SourceMap map;
  map.headerCentre = true;
  map.objects = {Object(Kind::kVor, 1)};
  // Point (5, 0) lands at column 15, so the centre's cell, frame index 5*20+10, stays visible.
  const Layout shown = LayOut(map, {{5, 0}}, kView, kFrame);
  EXPECT_EQ(shown.centreCell, 5 * 20 + 10);
  EXPECT_FALSE(shown.centreHidden);
  // Point (0.3, -0.3) falls in column 10.3, row 5.15, which is the centre's cell, so the marker
  // hides it.
  const Layout hidden = LayOut(map, {{0.3, -0.3}}, kView, kFrame);
  EXPECT_EQ(hidden.centreCell, 5 * 20 + 10);
  EXPECT_TRUE(hidden.centreHidden);
  // With the middle 100 miles east, the centre lies 100 columns off the frame, so it has no cell
  // and is not hidden.
  const Layout away = LayOut(map, {{0, 0}}, View{.middle = {100, 0}, .nmPerCol = 1}, kFrame);
  EXPECT_EQ(away.centreCell, -1);
  EXPECT_FALSE(away.centreHidden);
}

TEST(Layout, RingsAreClippedAtTheFrame) {
  SourceMap map;
  map.headerCentre = true;
  // At the frame's left edge, middle row: 6 NM are 6 columns and 3 rows.
  map.objects = {Object(Kind::kVor, 1, 6)};
  // Column 0.5 and row 5 put the marker at screen (6, 1). Its 6 NM ring spans 6 columns and 3
  // rows, so the ring's easternmost cell is at floor(6.5) = 6, which is screen column 7, and
  // nothing lies past column 8.
  const std::vector<Point> points = {{-9.5, 0}};
  const Layout layout = LayOut(map, points, kView, kFrame);
  auto mark = [&](int row, int col) { return layout.At({.row = row, .col = col}).mark; };
  EXPECT_EQ(mark(6, 1), Mark::kObject);
  EXPECT_EQ(mark(6, 7), Mark::kRing);  // 6 columns east
  EXPECT_EQ(mark(3, 1), Mark::kRing);  // 3 rows north
  EXPECT_EQ(mark(9, 1), Mark::kRing);  // 3 rows south
  EXPECT_EQ(mark(6, 11), Mark::kCentre);
  int ringCells = 0, beyond = 0;
  for (int row = 1; row <= 10; ++row)
    for (int col = 1; col <= 20; ++col)
      if (mark(row, col) == Mark::kRing) ++ringCells, beyond += col > 8;
  EXPECT_GT(ringCells, 6);
  EXPECT_EQ(beyond, 0);

  // A ring around the whole frame, and one wholly outside it, show nothing.
  for (const auto& [range, at] : {std::pair{100.0, Point{0, 0}}, std::pair{3.0, Point{-30, 0}}}) {
    map.objects[0].rangeNm = range;
    const Layout other = LayOut(map, {at}, kView, kFrame);
    for (const MapCell& cell : other.cells) EXPECT_NE(cell.mark, Mark::kRing) << range;
  }
}

TEST(Layout, RunwaysAreShortStrokesThroughTheAtis) {
  SourceMap map;
  MapObject atis = Object(Kind::kAtis, 1);
  std::array<TextStore::Given, kDetailCount> runways;
  runways[kRwyNE] = {.line = 1, .text = "9"};
  runways[kRwySE] = {.line = 1, .text = "36"};
  runways[kRwySW] = {.line = 1, .text = "x"};
  atis.details = map.texts.AddDetails(runways);
  map.objects = {atis};
  // The ATIS lands at column 10.5, which is screen (6, 11). Runway 90° steps across columns;
  // runway 360° steps across rows, since the row step of -cos/2 is the larger one.
  const Layout layout = LayOut(map, {{0.5, 0}}, kView, kFrame);
  auto at = [&](int row, int col) { return layout.At({.row = row, .col = col}); };
  EXPECT_EQ(at(6, 11).mark, Mark::kObject);
  for (int d : {-2, -1, 1, 2}) {
    EXPECT_EQ(at(6, 11 + d).mark, Mark::kStroke) << d;
    EXPECT_EQ(at(6, 11 + d).glyph, 0xC4) << d;  // runway 9: east-west
    EXPECT_EQ(at(6 + d, 11).glyph, 0xB3) << d;  // runway 36: north-south
  }
  // Strokes reach exactly kStrokeCells = 2, so the third cell to the east stays empty.
  EXPECT_EQ(at(6, 14).mark, Mark::kEmpty);
  EXPECT_EQ(StrokeGlyph(45), '/');
  // 310 reduces to 130, which falls between 112.5 and 157.5. -90 becomes -90 + 180 = 90, which is
  // horizontal.
  EXPECT_EQ(StrokeGlyph(310), '\\');
  EXPECT_EQ(StrokeGlyph(-90), 0xC4);
}

}  // namespace
}  // namespace kvmap
