#include "kvmap/svg.h"

#include <cmath>
#include <numbers>
#include <algorithm>
#include <cstdio>

#include "kvmap/look.h"
#include "kvmap/projection.h"
#include "kvmap/report.h"
#include "platform/cp437.h"
#include "platform/render.h"

namespace kvmap {

namespace {

// The map's rectangle in the picture; points are fitted into it with room for
// labels on every side.
constexpr Frame kMapFrame{.top = 50, .left = 20, .rows = 600, .cols = 920};
constexpr int kFitRows = 80, kFitCols = 140;  // room around the fitted points
constexpr double kMarker = 6;  // half a marker's size, pixels
constexpr double kRunway = 16;  // pixels each way from the marker
constexpr double kLabelStep = 15;  // a label's line
constexpr double kCharWidth = 8;   // of the 13-pixel monospace font, a little over
constexpr int kLabelTries = 8;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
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

// The marker of a kind at (x, y): one element of class "marker".
std::string Marker(Kind kind, double x, double y) {
  const double m = kMarker;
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
  return shape + Attr("class", "marker") + Attr("fill", Rgb(LookOf(kind).colour)) +
         Attr("stroke", Rgb(platform::kBlack)) + "/>";
}

std::string Label(const MapObject& o, const ObjectTexts& t) {
  std::string text(LookOf(o.kind).label);
  if (o.kind == Kind::kMacro || o.kind == Kind::kLibrary)
    return t[kName].empty() ? text : std::string(t[kName]);
  if (!t[kFreq].empty()) text += " " + std::string(t[kFreq]);
  if (!t[kId].empty()) text += " " + std::string(t[kId]);
  return text;
}

std::string Text(double x, double y, const std::string& cls, const std::string& cp437,
                 const char* anchor = "start") {
  return "<text" + Attr("class", cls) + Attr("x", Num(x)) + Attr("y", Num(y)) +
         Attr("text-anchor", anchor) + ">" + XmlText(cp437) + "</text>\n";
}

// The room a label takes, to keep the next ones clear of it.
struct Box {
  double left, top, right, bottom;
  bool Meets(const Box& b) const {
    return left < b.right && b.left < right && top < b.bottom && b.top < bottom;
  }
};

// The first place beside the marker, going down a line at a time, where the
// label meets none placed before; taken into labels.
double LabelBaseline(double x, double y, size_t length, std::vector<Box>& labels) {
  const double width = length * kCharWidth;
  double baseline = y - kMarker;
  for (int tries = 0; tries < kLabelTries; ++tries, baseline += kLabelStep) {
    const Box box{x, baseline - kLabelStep + 3, x + width, baseline + 3};
    if (std::none_of(labels.begin(), labels.end(), [&](const Box& b) { return b.Meets(box); })) {
      labels.push_back(box);
      return baseline;
    }
  }
  return y - kMarker;
}

std::string Object(const SourceMap& map, const MapObject& o, int index, Spot at,
                   const View& view, std::vector<Box>& labels) {
  const ObjectTexts texts = map.TextsOf(o);
  const double x = kMapFrame.left + at.col, y = kMapFrame.top + at.row;
  const KindLook& look = LookOf(o.kind);
  std::string g = "<g" + Attr("class", "object") + Attr("data-kind", std::string(KindName(o.kind))) +
                  Attr("data-line", std::to_string(o.line)) +
                  Attr("id", "object" + std::to_string(index + 1)) + ">\n";
  if (const double range = o.rangeNm; range > 0) {
    g += "<circle" + Attr("class", "range") + Attr("cx", Num(x)) + Attr("cy", Num(y)) +
         Attr("r", Num(range / view.nmPerCol)) + Attr("fill", "none") +
         Attr("stroke", Rgb(look.colour)) + Attr("stroke-width", "1.5") + Attr("stroke-dasharray", "3 5") + "/>\n";
  }
  for (int r = 0; r < kRunwayCount; ++r) {
    const double degrees = RunwayDegrees(texts.Runway(r));
    if (degrees < 0) continue;
    const double dx = std::sin(degrees * std::numbers::pi / 180) * kRunway;
    const double dy = -std::cos(degrees * std::numbers::pi / 180) * kRunway;
    g += "<line" + Attr("class", "runway") + Attr("x1", Num(x - dx)) + Attr("y1", Num(y - dy)) +
         Attr("x2", Num(x + dx)) + Attr("y2", Num(y + dy)) + Attr("stroke", Rgb(look.colour)) +
         Attr("stroke-width", "3") + "/>\n";
  }
  g += Marker(o.kind, x, y) + "\n";
  const std::string label = Label(o, texts);
  const double lx = x + kMarker + 3;
  g += Text(lx, LabelBaseline(lx, y, label.size(), labels), "label", label);
  return g + "</g>\n";
}

std::string ScaleBar(const View& view) {
  const double nm = ScaleLength(200 * view.nmPerCol);
  const double px = nm / view.nmPerCol;
  const double x = kMapFrame.left, y = kMapFrame.top + kMapFrame.rows + 30;
  std::string g = "<g" + Attr("class", "scale") + ">\n";
  g += "<path" + Attr("d", "M" + Num(x) + "," + Num(y - 5) + " v5 h" + Num(px) + " v-5") +
       Attr("fill", "none") + Attr("stroke", Rgb(platform::kWhite)) + Attr("stroke-width", "2") + "/>\n";
  g += Text(x + px + 8, y, "scale-text", NumberText(nm) + " NM");
  return g + "</g>\n";
}

std::string North() {
  const double x = kMapFrame.left + kMapFrame.cols - 30, y = kMapFrame.top + 20;
  return "<g" + Attr("class", "north") + ">\n" +
         Polygon(x, y, {{0, -12}, {6, 6}, {0, 2}, {-6, 6}}) + Attr("fill", Rgb(platform::kWhite)) + "/>\n" +
         Text(x, y + 22, "north-text", "N", "middle") + "</g>\n";
}

std::string Legend() {
  std::string g = "<g" + Attr("class", "legend") + ">\n";
  double x = kMapFrame.left + 300;
  const double y = kMapFrame.top + kMapFrame.rows + 30;
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    std::string marker = Marker(kind, x, y - 4);
    marker.replace(marker.find("class=\"marker\""), 14, "class=\"legend-marker\"");
    g += marker + "\n" + Text(x + 10, y, "legend-text", std::string(LookOf(kind).label));
    x += 100;
  }
  return g + "</g>\n";
}

}  // namespace

std::string XmlText(const std::string& cp437) {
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
        // NUL shows as a blank; every other byte has a glyph XML allows.
        out += b == 0 ? std::string_view(" ") : platform::Cp437ToUtf8(b);
      }
    }
  }
  return out;
}

std::string SvgPicture(const SourceMap& map, const std::string& fileName) {
  const std::vector<Point> points = PlacePoints(map);
  const Frame fit{.rows = kMapFrame.rows - 2 * kFitRows, .cols = kMapFrame.cols - 2 * kFitCols};
  const Extent extent = MapExtent(map, points);
  View view = FitAll(extent, fit, 1);
  // The plain scale of an empty map is for cells: here a ring of 10 NM gets 100 pixels.
  if (extent.minX == extent.maxX && extent.minY == extent.maxY) view.nmPerCol = 0.1;
  const std::string w = std::to_string(kPictureWidth), h = std::to_string(kPictureHeight);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg" + Attr("xmlns", "http://www.w3.org/2000/svg") + Attr("width", w) +
         Attr("height", h) + Attr("viewBox", "0 0 " + w + " " + h) +
         Attr("font-family", "monospace") + Attr("font-size", "13") + ">\n";
  const std::string title = map.title.empty() ? fileName : map.title;
  svg += "<title>" + XmlText(title) + "</title>\n";
  svg += "<rect" + Attr("width", w) + Attr("height", h) + Attr("fill", Rgb(platform::kBlack)) + "/>\n";
  svg += "<defs><clipPath" + Attr("id", "frame") + "><rect" + Attr("x", Num(kMapFrame.left)) +
         Attr("y", Num(kMapFrame.top)) + Attr("width", Num(kMapFrame.cols)) +
         Attr("height", Num(kMapFrame.rows)) + "/></clipPath></defs>\n";
  svg += "<g" + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  svg += Text(kMapFrame.left, 22, "title", title);
  svg += Text(kMapFrame.left, 40, "file", fileName);
  svg += "</g>\n";
  svg += "<rect" + Attr("class", "frame") + Attr("x", Num(kMapFrame.left)) +
         Attr("y", Num(kMapFrame.top)) + Attr("width", Num(kMapFrame.cols)) +
         Attr("height", Num(kMapFrame.rows)) + Attr("fill", Rgb(kMapBackground)) +
         Attr("stroke", Rgb(platform::kWhite)) + "/>\n";

  svg += "<g" + Attr("clip-path", "url(#frame)") + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  if (map.headerCentre || !map.objects.empty()) {
    const Spot c = SpotOf(view, kMapFrame, Point{});
    const double x = kMapFrame.left + c.col, y = kMapFrame.top + c.row;
    svg += "<path" + Attr("class", "centre") +
           Attr("d", "M" + Num(x - 8) + "," + Num(y) + " h16 M" + Num(x) + "," + Num(y - 8) +
                         " v16") +
           Attr("stroke", Rgb(kCentreColour)) + Attr("stroke-width", "2") + "/>\n";
  }
  std::vector<Box> labels;
  for (size_t i = 0; i < map.objects.size(); ++i) {
    const Spot at = SpotOf(view, kMapFrame, points[i]);
    svg += Object(map, map.objects[i], static_cast<int>(i), at, view, labels);
  }
  svg += "</g>\n";

  svg += "<g" + Attr("fill", Rgb(platform::kWhite)) + ">\n";
  svg += ScaleBar(view) + North() + Legend();
  const std::vector<std::string> problems = Problems(map);
  if (!problems.empty()) {
    std::string note = problems[0];
    if (problems.size() > 1) note += " (and " + std::to_string(problems.size() - 1) + " more)";
    svg += Text(kMapFrame.left, kPictureHeight - 12, "problems", note);
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace kvmap
