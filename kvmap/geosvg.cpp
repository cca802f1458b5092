/*
 * Draws the geography as SVG paths for the picture. It asks the geography for the map's box in the
 * view at half a pixel's detail and skips bins lying wholly outside the frame. It projects each
 * remaining bin's points to pixels and appends them to one path string per layer. Land becomes a
 * single even-odd filled path; rivers, borders and the coast become stroked paths after it, all
 * inside one "earth" group.
 */
#include "kvmap/geosvg.h"

#include <cmath>
#include <cstdio>

#include "kvmap/geodraw.h"
#include "kvmap/look.h"
#include "platform/render.h"

namespace kvmap {

namespace {

std::string Rgb(int colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", platform::VgaRgb(colour));
  return buf;
}

void AddNumber(std::string& out, double v) {
  char buf[32];
  // One decimal: a tenth of a pixel.
  std::snprintf(buf, sizeof buf, "%.1f", v);
  out += buf;
}

}  // namespace

std::string EarthElements(Geography& geography, const SourceMap& map, const View& view,
                          const Frame& frame) {
  // A map with no header centre and no objects has nothing to place geography around.
  if (!map.headerCentre && map.objects.empty()) return "";
  // A pixel is the finest detail drawn.
  const auto set = geography.For(BoxOf(map, view, frame), view.nmPerCol * 1.852 / 2);
  if (!set) return "";
  std::string paths[4];  // by layer
  for (const auto& bin : set->bins) {
    // Bins wholly outside the frame add nothing to it.
    const Spot a = SpotOf(view, frame, PlaneOf(map, *bin, {0, 0}));
    const Spot b = SpotOf(view, frame, PlaneOf(map, *bin, {65535, 65535}));
    if (std::max(a.col, b.col) < 0 || std::min(a.col, b.col) > frame.cols ||
        std::max(a.row, b.row) < 0 || std::min(a.row, b.row) > frame.rows)
      continue;
    for (const BinPart& part : bin->parts) {
      std::string& d = paths[static_cast<int>(part.layer)];
      double lastX = 0, lastY = 0;
      for (uint32_t k = 0; k < part.count; ++k) {
        const Spot s = SpotOf(view, frame, PlaneOf(map, *bin, bin->points[part.first + k]));
        const double x = frame.left + s.col, y = frame.top + s.row;
        // Points closer than half a pixel to the one before add nothing.
        if (k > 0 && k + 1 < part.count && std::fabs(x - lastX) < 0.5 && std::fabs(y - lastY) < 0.5) continue;
        // Each part opens with M, so parts stay separate subpaths in the one path.
        d += k == 0 ? 'M' : 'L';
        AddNumber(d, x);
        d += ',';
        AddNumber(d, y);
        lastX = x, lastY = y;
      }
      // Land parts are closed so the even-odd fill sees whole rings.
      if (part.layer == Layer::kLand) d += 'Z';
    }
  }
  std::string g = "<g class=\"earth\">\n";
  if (!paths[0].empty())
    g += "<path class=\"land\" fill=\"" + Rgb(kLandColour) + "\" fill-rule=\"evenodd\" d=\"" + paths[0] + "\"/>\n";
  struct Line {
    Layer layer;
    const char* cls;
    int colour;
    const char* width;
    const char* dashes;
  };
  // Drawn in this order, the coast last and on top; borders dashed 4 on, 3 off.
  for (const Line& l : {Line{Layer::kRiver, "river", kRiverColour, "1", nullptr},
                        Line{Layer::kBorder, "border", kBorderColour, "1", "4 3"},
                        Line{Layer::kShore, "shore", kShoreColour, "1.2", nullptr}}) {
    const std::string& d = paths[static_cast<int>(l.layer)];
    if (d.empty()) continue;
    g += std::string("<path class=\"") + l.cls + "\" fill=\"none\" stroke=\"" + Rgb(l.colour) +
         "\" stroke-width=\"" + l.width + "\"" +
         (l.dashes ? std::string(" stroke-dasharray=\"") + l.dashes + "\"" : std::string()) +
         " stroke-linejoin=\"round\" d=\"" + d + "\"/>\n";
  }
  return g + "</g>\n";
}

}  // namespace kvmap
