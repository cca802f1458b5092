#include "kvmap/svg.h"

#include <cmath>
#include <numbers>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "kvmap/globe.h"
#include "kvmap/geosvg.h"
#include "kvmap/look.h"
#include "kvmap/placement.h"
#include "kvmap/projection.h"
#include "kvmap/report.h"
#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/render.h"

namespace kvmap {

namespace {

// The map's rectangle in the picture, in pixels (kMapFrame is the screen's, in cells),
// with room for the tick values on its left and below it; points are fitted into it
// with room for labels on every side.
constexpr int kMapLeft = 84, kMapTop = 48, kMapRight = 940, kMapBottom = 612;
constexpr Frame kPictureMapFrame{.top = kMapTop, .left = kMapLeft,
                                 .rows = kMapBottom - kMapTop, .cols = kMapRight - kMapLeft};
constexpr int kFitRows = 40, kFitCols = 70;  // room around the fitted points
constexpr int kLegendTop = 646, kLegendLeft = 330;
constexpr int kFooterBaseline = kPictureHeight - 10;

// A coordinate with one decimal, in fixed notation however large.
std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr;
  return std::string(buf, end);
}

std::string Rgb(int colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", platform::VgaRgb(colour));
  return buf;
}

std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// A polygon through the points (dx, dy) around (x, y).
std::string Polygon(double x, double y, std::initializer_list<std::pair<double, double>> corners) {
  std::string points;
  for (const auto& [dx, dy] : corners) {
    if (!points.empty()) points += ' ';
    points += Num(x + dx) + "," + Num(y + dy);
  }
  return "<polygon" + Attr("points", points);
}

// The marker of a kind at (x, y): one element of class cls.
std::string Marker(Kind kind, double x, double y, const char* cls = "marker") {
  const double m = kMarkerHalf;
  std::string shape;
  switch (kind) {
    case Kind::kVor:
      shape = Polygon(x, y, {{-m, 0}, {-m / 2, -m}, {m / 2, -m}, {m, 0}, {m / 2, m}, {-m / 2, m}});
      break;
    case Kind::kNdb:
      shape = "<circle" + Attr("cx", Num(x)) + Attr("cy", Num(y)) + Attr("r", Num(m));
      break;
    case Kind::kCom: shape = Polygon(x, y, {{0, -m}, {m, m}, {-m, m}}); break;
    case Kind::kAtis: shape = Polygon(x, y, {{0, -m}, {m, 0}, {0, m}, {-m, 0}}); break;
    case Kind::kMacro:
    case Kind::kLibrary:
      shape = "<rect" + Attr("x", Num(x - m)) + Attr("y", Num(y - m)) + Attr("width", Num(2 * m)) +
              Attr("height", Num(2 * m));
      break;
  }
  return shape + Attr("class", cls) + Attr("fill", Rgb(LookOf(kind).colour)) +
         Attr("stroke", Rgb(platform::kBlack)) + "/>";
}

std::string Label(const MapObject& o, const ObjectTexts& t) { return ObjectTitle(o, t); }

std::string Text(double x, double y, const std::string& cls, const std::string& cp437,
                 const char* anchor = "start") {
  return "<text" + Attr("class", cls) + Attr("x", Num(x)) + Attr("y", Num(y)) +
         Attr("text-anchor", anchor) + ">" + XmlText(cp437) + "</text>\n";
}

// A label on the map: on a dark halo, so that no ring, leader or coast drawn under
// it crosses its letters, over water and land alike.
std::string HaloText(double x, double y, const std::string& cls, const std::string& cp437,
                     const char* anchor) {
  return "<text" + Attr("class", cls) + Attr("x", Num(x)) + Attr("y", Num(y)) +
         Attr("text-anchor", anchor) + Attr("stroke", Rgb(platform::kBlack)) + Attr("stroke-width", "4") +
         Attr("stroke-linejoin", "round") + Attr("paint-order", "stroke") + ">" + XmlText(cp437) +
         "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& cls,
                 const std::string& stroke, const char* width) {
  return "<line" + Attr("class", cls) + Attr("x1", Num(x1)) + Attr("y1", Num(y1)) +
         Attr("x2", Num(x2)) + Attr("y2", Num(y2)) + Attr("stroke", stroke) +
         Attr("stroke-width", width) + "/>\n";
}

std::string RangeCircle(double x, double y, double r, int colour, const char* cls = "range") {
  return "<circle" + Attr("class", cls) + Attr("cx", Num(x)) + Attr("cy", Num(y)) +
         Attr("r", Num(r)) + Attr("fill", "none") + Attr("stroke", Rgb(colour)) +
         Attr("stroke-width", "1.5") + Attr("stroke-dasharray", "3 5") + "/>\n";
}

// The centre: four arms on a dark edge about an open middle, clear of a marker on
// it, so that it stays in sight; small, for the legend.
std::string Cross(double x, double y, const std::string& cls, bool small = false) {
  const double kInner = small ? 2 : kMarkerHalf + kMarkerGap, kOuter = kInner + (small ? 5 : 7);
  const std::string arms = "M" + Num(x - kOuter) + "," + Num(y) + " H" + Num(x - kInner) + " M" +
                           Num(x + kInner) + "," + Num(y) + " H" + Num(x + kOuter) + " M" + Num(x) +
                           "," + Num(y - kOuter) + " V" + Num(y - kInner) + " M" + Num(x) + "," +
                           Num(y + kInner) + " V" + Num(y + kOuter);
  return "<g" + Attr("class", cls) + "><path" + Attr("d", arms) + Attr("stroke", Rgb(platform::kBlack)) +
         Attr("stroke-width", "4") + "/><path" + Attr("d", arms) + Attr("stroke", Rgb(kCentreColour)) +
         Attr("stroke-width", "2") + "/></g>\n";
}

// The directions of an object's runways, in degrees.
std::vector<double> Runways(const ObjectTexts& t) {
  std::vector<double> runways;
  for (int r = 0; r < kRunwayCount; ++r)
    if (const double degrees = RunwayDegrees(t.Runway(r)); degrees >= 0) runways.push_back(degrees);
  return runways;
}

// The object's group: its ring about its true place, and where the placement put
// it its runway strokes, its marker (with a leader back to the true place when it
// moved) and its label.
std::string Object(const SourceMap& map, const Placed& p, Point at) {
  const MapObject& o = map.objects[p.object];
  const ObjectTexts texts = map.TextsOf(o);
  const KindLook& look = LookOf(o.kind);
  std::string g = "<g" + Attr("class", "object") + Attr("data-kind", std::string(KindName(o.kind))) +
                  Attr("data-line", std::to_string(o.line)) +
                  Attr("id", "object" + std::to_string(p.object + 1)) + ">\n";
  if (p.moved) {
    g += Line(at.x, at.y, p.x, p.y, "leader", Rgb(platform::kWhite), "0.8");
    g += "<circle" + Attr("class", "true-place") + Attr("cx", Num(at.x)) + Attr("cy", Num(at.y)) +
         Attr("r", "1.5") + Attr("fill", Rgb(platform::kWhite)) + "/>\n";
  }
  for (const double degrees : Runways(texts)) {
    const double dx = std::sin(degrees * std::numbers::pi / 180) * kRunwayHalf;
    const double dy = -std::cos(degrees * std::numbers::pi / 180) * kRunwayHalf;
    g += Line(p.x - dx, p.y - dy, p.x + dx, p.y + dy, "runway", Rgb(look.colour), "3");
  }
  g += Marker(o.kind, p.x, p.y) + "\n";
  if (p.labelled) {
    const double baseline = p.label.top + kLabelAscent;
    g += HaloText(p.labelLeft ? p.label.right : p.label.left, baseline, "label", Label(o, texts),
                  p.labelLeft ? "end" : "start");
  }
  return g + "</g>\n";
}

// The scale bar under the frame: 1, 2 or 5 times a power of ten NM, at most 160 pixels.
std::string ScaleBar(const View& view) {
  const double nm = ScaleLength(160 * view.nmPerCol);
  const double px = nm / view.nmPerCol;
  const double x = kMapLeft, y = kLegendTop + 4;
  std::string g = "<g" + Attr("class", "scale") + ">\n";
  g += "<path" + Attr("d", "M" + Num(x) + "," + Num(y - 5) + " v5 h" + Num(px) + " v-5") +
       Attr("fill", "none") + Attr("stroke", Rgb(platform::kWhite)) + Attr("stroke-width", "2") + "/>\n";
  g += Text(x + px + 8, y, "scale-text", NumberText(nm) + " NM");
  return g + "</g>\n";
}

std::string North() {
  const double x = kMapRight - 24, y = kMapTop + 22;
  return "<g" + Attr("class", "north") + ">\n" +
         Polygon(x, y, {{0, -12}, {6, 6}, {0, 2}, {-6, 6}}) + Attr("fill", Rgb(platform::kWhite)) + "/>\n" +
         Text(x, y + 22, "north-text", "N", "middle") + "</g>\n";
}

// Rows of legend entries: each kind's marker, the centre, a range ring, a runway
// stroke and a moved marker's leader. An entry is its symbol (as wide as a marker)
// and its label; one whose label would pass the frame's right edge starts a row.
// What the map shows, for its legend.
struct Shown {
  bool kinds[kKindCount] = {};
  bool centre = false, range = false, runway = false, moved = false;
};

std::string Legend(const Shown& shown) {
  constexpr double kTextGap = 6;    // from a symbol's edge to its label
  constexpr double kEntryGap = 12;  // from a label's end to the next symbol
  constexpr double kRowHeight = 20;
  std::string g = "<g" + Attr("class", "legend") + ">\n";
  double nextX = kLegendLeft;
  double nextY = kLegendTop;
  // symbol(x, y): the symbol's element centred there.
  auto entry = [&](std::string_view label, auto symbol) {
    const double textLeft = kMarkerHalf + kTextGap;
    const double textWidth = static_cast<double>(label.size()) * kCharWidth;
    if (nextX + textLeft + textWidth > kMapRight) nextX = kLegendLeft, nextY += kRowHeight;
    g += symbol(nextX, nextY) + Text(nextX + textLeft, nextY + 4, "legend-text", std::string(label));
    nextX += textLeft + textWidth + kEntryGap + kMarkerHalf;
  };
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (!shown.kinds[k]) continue;
    entry(LookOf(kind).label,
          [&](double x, double y) { return Marker(kind, x, y, "legend-marker") + "\n"; });
  }
  if (shown.centre) entry("Centre", [](double x, double y) { return Cross(x, y, "legend-centre", true); });
  if (shown.range) {
    entry("Range", [](double x, double y) { return RangeCircle(x, y, 6, platform::kLightGrey, "legend-range"); });
  }
  if (shown.runway) {
    entry("Runway", [](double x, double y) {
      return Line(x - 7, y + 5, x + 7, y - 5, "legend-runway", Rgb(platform::kYellow), "3");
    });
  }
  if (shown.moved) entry("Moved from here", [](double x, double y) {
    return Line(x - 7, y, x + 3, y, "legend-leader", Rgb(platform::kWhite), "0.8") + "<circle" +
           Attr("cx", Num(x - 7)) + Attr("cy", Num(y)) + Attr("r", "1.5") +
           Attr("fill", Rgb(platform::kWhite)) + "/>\n";
  });
  return g + "</g>\n";
}

// Degrees and minutes of a tick: 41\xF852'N, with tenths where the step needs them.
std::string TickText(double degrees, bool latitude, bool tenths) {
  // A longitude past 180 is one of the other hemisphere (west positive: 181 W is 179 E).
  if (!latitude) degrees = -WrappedLongitude(-degrees);
  const bool meridian = !latitude && std::fabs(std::round(std::fabs(degrees) * 600) / 600 - 180) < 1e-9;
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'E' : 'W');
  const double minutes = std::round(std::fabs(degrees) * 600) / 10;
  // Degrees as a double: a source may place its centre far off the globe.
  const double whole = std::floor(minutes / 60);
  const double rest = minutes - whole * 60;
  char buf[64];
  if (tenths) std::snprintf(buf, sizeof buf, "%.0f\xF8%04.1f'%c", whole, rest, hemisphere);
  else std::snprintf(buf, sizeof buf, "%.0f\xF8%02.0f'%c", whole, rest, hemisphere);
  std::string text = buf;
  if (meridian || whole + rest == 0) text.pop_back();  // 180 and 0 lie in neither hemisphere
  return text;
}

// Latitude and longitude ticks on the frame, at a step of minutes that gives a
// few across, with their values outside it.
std::string FrameTicks(const SourceMap& map, const View& view, const Frame& frame) {
  static const double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1200, 3000};
  const double cosLat = std::cos(map.centreLatitude * std::numbers::pi / 180);
  // The plane's extent across the frame, in minutes of each.
  const double nmWide = frame.cols * view.nmPerCol, nmHigh = frame.rows * view.nmPerCol;
  auto step = [&](double minutesAcross, int most) {
    for (const double s : kSteps)
      if (minutesAcross / s <= most) return s;
    return kSteps[std::size(kSteps) - 1];
  };
  std::string g = "<g" + Attr("class", "ticks") + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  const std::string white = Rgb(platform::kWhite);
  // Longitude: west positive, so east (x growing) is a smaller value.
  {
    const double s = step(nmWide / std::max(cosLat, 1e-6), 6) / 60;
    const double leftLon = map.centreLongitude - (view.middle.x - nmWide / 2) / (60 * std::max(cosLat, 1e-6));
    const double rightLon = map.centreLongitude - (view.middle.x + nmWide / 2) / (60 * std::max(cosLat, 1e-6));
    for (double lon = std::ceil(rightLon / s) * s; lon <= leftLon && std::isfinite(lon); lon += s) {
      const double x = frame.left + SpotOf(view, frame, PlanePoint(map, map.centreLatitude, lon)).col;
      const double bottom = frame.top + frame.rows;
      g += Line(x, frame.top, x, frame.top + 6, "tick", white, "1");
      g += Line(x, bottom - 6, x, bottom, "tick", white, "1");
      g += Text(x, bottom + 14, "tick-text", TickText(lon, false, s * 60 < 1), "middle");
      if (g.size() > 20000) break;
    }
  }
  {
    const double s = step(nmHigh, 6) / 60;
    const double bottomLat = map.centreLatitude + (view.middle.y - nmHigh / 2) / 60;
    const double topLat = map.centreLatitude + (view.middle.y + nmHigh / 2) / 60;
    for (double lat = std::ceil(bottomLat / s) * s; lat <= topLat && std::isfinite(lat); lat += s) {
      if (std::fabs(lat) > 90 + 1e-9) continue;  // beyond a pole is no latitude
      const double y = frame.top + SpotOf(view, frame, PlanePoint(map, lat, map.centreLongitude)).row;
      const double right = frame.left + frame.cols;
      g += Line(frame.left, y, frame.left + 6, y, "tick", white, "1");
      g += Line(right - 6, y, right, y, "tick", white, "1");
      g += Text(frame.left - 4, y + 4, "tick-text", TickText(lat, true, s * 60 < 1), "end");
      if (g.size() > 40000) break;
    }
  }
  return g + "</g>\n";
}

}  // namespace

std::string XmlText(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x20 && b < 0x7F) {
          out += c;
        } else if (b == 0) {
          out += ' ';  // NUL shows as a blank
        } else {
          // Every other byte as a reference to the glyph CP437 shows (XML allows them all).
          char buf[16];
          std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(platform::Cp437ToUnicode(b)));
          out += buf;
        }
      }
    }
  }
  return out;
}

PictureLayout LayOutPicture(const SourceMap& map, const PictureExtent& extent) {
  PictureLayout layout;
  const std::vector<Point> points = PlacePoints(map);
  const Frame fit{.rows = kPictureMapFrame.rows - 2 * kFitRows, .cols = kPictureMapFrame.cols - 2 * kFitCols};
  if (extent.chosen) {
    // The chosen square about the chosen point, whole, at any scale (a picture's
    // pixels are finer than the terminal's cells).
    layout.view.middle = extent.middle;
    layout.view.rowAspect = 1;
    layout.view.nmPerCol =
        std::max(2 * extent.radiusNm / (std::min(kPictureMapFrame.rows, kPictureMapFrame.cols) - 8), 1e-9);
  } else {
    const Extent all = MapExtent(map, points);
    layout.view = FitAll(all, fit, 1);
    // The plain scale of an empty map is for cells: here a ring of 10 NM gets 100 pixels.
    if (all.minX == all.maxX && all.minY == all.maxY) layout.view.nmPerCol = 0.1;
  }
  // Where each object is drawn: its true spot, then the placement.
  std::vector<PlaceRequest> requests(map.objects.size());
  layout.at.resize(map.objects.size());
  for (size_t i = 0; i < map.objects.size(); ++i) {
    const Spot spot = SpotOf(layout.view, kPictureMapFrame, points[i]);
    layout.at[i] = {.x = kPictureMapFrame.left + spot.col, .y = kPictureMapFrame.top + spot.row};
    const MapObject& o = map.objects[i];
    const ObjectTexts texts = map.TextsOf(o);
    requests[i] = {.x = layout.at[i].x, .y = layout.at[i].y, .labelLength = Label(o, texts).size(),
                   .runways = Runways(texts)};
  }
  const Box frame{static_cast<double>(kPictureMapFrame.left), static_cast<double>(kPictureMapFrame.top),
                  static_cast<double>(kPictureMapFrame.left + kPictureMapFrame.cols),
                  static_cast<double>(kPictureMapFrame.top + kPictureMapFrame.rows)};
  // The whole map gathers crowded markers into clusters; a part of it (--around) opens them.
  layout.placement = PlaceObjects(map, requests, frame, !extent.chosen);
  // Drawn in file order.
  std::sort(layout.placement.markers.begin(), layout.placement.markers.end(),
            [](const Placed& a, const Placed& b) { return a.object < b.object; });

  return layout;
}

std::string SvgPicture(const SourceMap& map, const std::string& fileName,
                       const PictureExtent& extent, Geography* geography) {
  const PictureLayout layout = LayOutPicture(map, extent);
  const View& view = layout.view;
  const std::string w = std::to_string(kPictureWidth), h = std::to_string(kPictureHeight);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg" + Attr("xmlns", "http://www.w3.org/2000/svg") + Attr("width", w) +
         Attr("height", h) + Attr("viewBox", "0 0 " + w + " " + h) +
         Attr("font-family", "DejaVu Sans Mono, Liberation Mono, monospace") +
         Attr("font-size", "12") + ">\n";
  const std::string title = map.title.empty() ? fileName : map.title;
  svg += "<title>" + XmlText(title) + "</title>\n";
  svg += "<rect" + Attr("width", w) + Attr("height", h) + Attr("fill", Rgb(platform::kBlack)) + "/>\n";
  svg += "<defs><clipPath" + Attr("id", "frame") + "><rect" + Attr("x", Num(kPictureMapFrame.left)) +
         Attr("y", Num(kPictureMapFrame.top)) + Attr("width", Num(kPictureMapFrame.cols)) +
         Attr("height", Num(kPictureMapFrame.rows)) + "/></clipPath></defs>\n";
  svg += "<g" + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  svg += "<text" + Attr("class", "title") + Attr("x", Num(kPictureMapFrame.left)) + Attr("y", "30") +
         Attr("font-size", "18") + Attr("font-weight", "bold") + ">" + XmlText(title) + "</text>\n";
  svg += "</g>\n";
  svg += "<rect" + Attr("class", "frame") + Attr("x", Num(kPictureMapFrame.left)) +
         Attr("y", Num(kPictureMapFrame.top)) + Attr("width", Num(kPictureMapFrame.cols)) +
         Attr("height", Num(kPictureMapFrame.rows)) + Attr("fill", Rgb(kMapBackground)) +
         Attr("stroke", Rgb(platform::kWhite)) + "/>\n";

  svg += "<g" + Attr("clip-path", "url(#frame)") + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  if (geography) svg += EarthElements(*geography, map, view, kPictureMapFrame);
  Shown shown;
  // The rings first, under every marker and label.
  svg += "<g" + Attr("class", "rings") + ">\n";
  for (const Placed& p : layout.placement.markers) {
    const MapObject& o = map.objects[p.object];
    if (o.rangeNm <= 0) continue;
    const Point at = layout.at[p.object];
    svg += RangeCircle(at.x, at.y, o.rangeNm / view.nmPerCol, LookOf(o.kind).colour);
    shown.range = true;
  }
  // Those of clustered objects faint, so that many of them stay a haze.
  for (const Cluster& c : layout.placement.clusters) {
    for (const int i : c.objects) {
      const MapObject& o = map.objects[i];
      if (o.rangeNm <= 0) continue;
      const Point at = layout.at[i];
      svg += "<g" + Attr("opacity", "0.3") + ">" +
             RangeCircle(at.x, at.y, o.rangeNm / view.nmPerCol, LookOf(o.kind).colour, "range clustered") +
             "</g>\n";
      shown.range = true;
    }
  }
  svg += "</g>\n";
  // The centre over the rings, its arms beyond any marker on it.
  if (map.headerCentre || !map.objects.empty()) {
    const Spot c = SpotOf(view, kPictureMapFrame, Point{});
    svg += Cross(kPictureMapFrame.left + c.col, kPictureMapFrame.top + c.row, "centre");
    shown.centre = c.col >= 0 && c.col <= kPictureMapFrame.cols && c.row >= 0 && c.row <= kPictureMapFrame.rows;
  }
  for (const Placed& p : layout.placement.markers) {
    svg += Object(map, p, layout.at[p.object]);
    shown.kinds[static_cast<int>(map.objects[p.object].kind)] = true;
    shown.moved = shown.moved || p.moved;
    shown.runway = shown.runway || !Runways(map.TextsOf(map.objects[p.object])).empty();
  }
  // A cluster: a grey disc with its count, over the markers.
  for (const Cluster& c : layout.placement.clusters) {
    const std::string count = std::to_string(c.objects.size());
    svg += "<g" + Attr("class", "cluster") + Attr("data-count", count) + ">\n<circle" +
           Attr("class", "cluster-marker") + Attr("cx", Num(c.x)) + Attr("cy", Num(c.y)) +
           Attr("r", Num(kClusterHalf)) + Attr("fill", Rgb(platform::kDarkGrey)) +
           Attr("stroke", Rgb(platform::kWhite)) + "/>\n" +
           Text(c.x, c.y + 4, "cluster-count", count, "middle") + "</g>\n";
  }
  svg += "</g>\n";
  svg += FrameTicks(map, view, kPictureMapFrame);

  svg += "<g" + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  svg += ScaleBar(view) + North() + Legend(shown);
  // The footer: what was left out, then the source file and the date.
  std::vector<std::string> notes = Problems(map);
  if (!layout.placement.clusters.empty()) {
    size_t gathered = 0;
    for (const Cluster& c : layout.placement.clusters) gathered += c.objects.size();
    notes.insert(notes.begin(), std::to_string(gathered) + " objects gathered into " +
                                    std::to_string(layout.placement.clusters.size()) +
                                    " clusters (--around and --radius open them)");
  }
  if (layout.placement.crowded > 0)
    notes.insert(notes.begin(), std::to_string(layout.placement.crowded) +
                                    " objects too crowded to draw apart (--around and --radius "
                                    "draw a part of the map)");
  if (!notes.empty()) {
    std::string note = notes[0];
    if (notes.size() > 1) note += " (and " + std::to_string(notes.size() - 1) + " more)";
    svg += Text(kPictureMapFrame.left, kFooterBaseline - 18, "problems", note);
  }
  const platform::Date date = platform::CurrentDate();
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
  svg += Text(kPictureMapFrame.left, kFooterBaseline, "footer",
              "Source " + fileName + "   " + day + "   drawn by kvmap" +
                  (geography && geography->Found() && !geography->Off() ? "   " + geography->Note() : ""));
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace kvmap
