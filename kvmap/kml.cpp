/*
 * Turns each map object into KML placemarks and writes them out grouped by kind. Object builds a
 * point Placemark with its details and extended data, plus, for a positive range, a ring Placemark
 * of one or more polygons. It appends that XML to a scratch file kept per kind, created on first
 * use. Finish then writes the header with a Style for each kind that has a scratch file, then one
 * Folder per such kind copying its file, so every Object call must come before Finish. good_ keeps
 * the first failed append and makes Finish write nothing.
 */
#include "kvmap/kml.h"

#include <cmath>
#include <cstdio>

#include "kvmap/globe.h"
#include "kvmap/look.h"
#include "kvmap/report.h"
#include "kvmap/svg.h"
#include "platform/render.h"

namespace kvmap {

namespace {

std::string Coordinates(const Ring& ring) {
  std::string text;
  // Each point is written as "lon,lat,0" at zero altitude, with one space between points and none
  // before the first.
  for (const LonLat& p : ring) text += (text.empty() ? "" : " ") + DegreesText(p.lon) + "," + DegreesText(p.lat) + ",0";
  return "<coordinates>" + text + "</coordinates>";
}

std::string Polygon(const Area& area) {
  std::string xml = "<Polygon><tessellate>1</tessellate>";
  // Ring 0 becomes the outer boundary; every later ring is written as an inner boundary, a hole in
  // it.
  for (size_t r = 0; r < area.rings.size(); ++r)
    xml += std::string(r ? "<innerBoundaryIs>" : "<outerBoundaryIs>") + "<LinearRing>" +
           Coordinates(area.rings[r]) + "</LinearRing>" + (r ? "</innerBoundaryIs>" : "</outerBoundaryIs>");
  return xml + "</Polygon>";
}

std::string Data(const char* name, std::string_view cp437) {
  // The value goes through XmlText, so the file's other characters become character references and
  // the text stays ASCII.
  return std::string("<Data name=\"") + name + "\"><value>" + XmlText(cp437) + "</value></Data>";
}

// The object's details, a line each, as the map's status box tells them.
std::string Details(const SourceMap& map, const MapObject& o, const ObjectTexts& t) {
  // The text starts with the kind's legend label; each later line is "\nWhat value", and the
  // lambda drops any line whose value is empty.
  std::string text = std::string(LookOf(o.kind).label);
  auto line = [&text](const std::string& what, std::string_view value) {
    if (!value.empty()) text += "\n" + what + " " + std::string(value);
  };
  // The unit is added only to a given frequency, so an empty frequency gives an empty value and no
  // line.
  line("Frequency", t[kFreq].empty() ? "" : std::string(t[kFreq]) + " " + std::string(FrequencyUnit(o.kind)));
  line("Identifier", t[kId]);
  line("Name", t[kName]);
  line("Heading", t.heading);
  line("Deviation", t.deviation);
  line("Range", t[kRange].empty() ? "" : std::string(t[kRange]) + " " + std::string(t[kUnits]));
  static const char* const kEnds[kRunwayCount] = {"NE", "SE", "SW", "NW"};
  for (int r = 0; r < kRunwayCount; ++r) line(std::string("Runway ") + kEnds[r], t.Runway(r));
  for (int m = 0; m < 3; ++m) line("Message " + std::to_string(m + 1), t.Message(m));
  // North and east always appear; then "Line" for one source line or "Lines" for several, written
  // as runs.
  text += "\nNorth " + NumberText(o.north) + "  East " + NumberText(o.east);
  const std::vector<int64_t> lines = map.LinesOf(o);
  text += std::string(lines.size() == 1 ? "\nLine " : "\nLines ") + LineRuns(lines);
  return text;
}

}  // namespace

std::string KmlColour(platform::Colour colour, int alpha) {
  // KML wants alpha, blue, green, red, so the VGA value's bytes are printed low byte first. For
  // example, rgb 0xFF8000 with alpha 255 gives "ff0080ff". alpha & 0xFF keeps one byte.
  const uint32_t rgb = platform::VgaRgb(colour);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", alpha & 0xFF, rgb & 0xFF, (rgb >> 8) & 0xFF,
                (rgb >> 16) & 0xFF);
  return buf;
}

KmlWriter::KmlWriter(platform::dos::PutBytes put) : put_(std::move(put)) {}

bool KmlWriter::Object(const SourceMap& map, const MapObject& o) {
  const ObjectTexts t = map.TextsOf(o);
  const std::string title = ObjectTitle(o, t);
  const std::string kind(KindName(o.kind));
  const LonLat at = EastLonLat(o.latitude, o.longitude);
  // An object whose position is not finite writes nothing and leaves good_ as it was, so any
  // earlier failure is still reported.
  if (!std::isfinite(at.lon) || !std::isfinite(at.lat)) return good_;
  // The id carries the source line, such as "line12". The styleUrl points at the Style that Finish
  // writes under the kind's name.
  std::string xml = "<Placemark id=\"line" + std::to_string(o.line) + "\"><name>" + XmlText(title) +
                    "</name><description>" + XmlText(Details(map, o, t)) + "</description><styleUrl>#" +
                    kind + "</styleUrl><ExtendedData>" + Data("kind", kind) + Data("line", std::to_string(o.line));
  if (!t[kFreq].empty()) xml += Data("freq", t[kFreq]) + Data("freq_unit", FrequencyUnit(o.kind));
  if (!t[kId].empty()) xml += Data("ident", t[kId]);
  if (!t[kName].empty()) xml += Data("name", t[kName]);
  if (!t.heading.empty()) xml += Data("heading", t.heading);
  // range_nm is written only for a positive range, the same test that decides whether a ring
  // placemark follows.
  if (o.rangeNm > 0) xml += Data("range_nm", NumberText(o.rangeNm));
  xml += Data("lines", LineRuns(map.LinesOf(o)));
  xml += "</ExtendedData><Point><coordinates>" + DegreesText(at.lon) + "," + DegreesText(at.lat) +
         ",0</coordinates></Point></Placemark>\n";
  if (o.rangeNm > 0) {
    // RangeAreas can give two areas where the ring is cut at the antimeridian; these go into one
    // MultiGeometry. An empty result writes no ring placemark.
    const std::vector<Area> areas = RangeAreas(at, o.rangeNm);
    if (!areas.empty()) {
      xml += "<Placemark id=\"range" + std::to_string(o.line) + "\"><name>" +
             XmlText(title + " range " + NumberText(o.rangeNm) + " NM") + "</name><styleUrl>#" + kind +
             "</styleUrl>";
      if (areas.size() > 1) xml += "<MultiGeometry>";
      for (const Area& a : areas) xml += Polygon(a);
      if (areas.size() > 1) xml += "</MultiGeometry>";
      xml += "</Placemark>\n";
    }
  }
  // The scratch file's existence is what later marks this kind as present. Once good_ is false,
  // the && skips every further append.
  auto& scratch = kinds_[static_cast<int>(o.kind)];
  if (!scratch) scratch = std::make_unique<platform::ScratchFile>();
  good_ = good_ && scratch->Append(xml);
  return good_;
}

bool KmlWriter::Finish(const SourceMap& map, const std::string& fileName) {
  const std::string name = map.title.empty() ? fileName : map.title;
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document><name>" + XmlText(name) + "</name><description>" +
      XmlText("Source " + fileName + ", drawn by kvmap") + "</description>\n";
  // Styles are written only for kinds that have placemarks, with ids equal to KindName so "#kind"
  // resolves. The fill uses alpha 0x33, so rings are translucent over an opaque outline.
  for (int k = 0; k < kKindCount; ++k) {
    if (!kinds_[k]) continue;
    const KindLook& look = kLooks[k];
    const std::string colour = KmlColour(look.colour);
    head += "<Style id=\"" + std::string(KindName(static_cast<Kind>(k))) + "\"><IconStyle><color>" +
            colour + "</color></IconStyle><LabelStyle><color>" + colour +
            "</color></LabelStyle><LineStyle><color>" + colour +
            "</color><width>2</width></LineStyle><PolyStyle><color>" + KmlColour(look.colour, 0x33) +
            "</color></PolyStyle></Style>\n";
  }
  // A failed append means no output at all; the header, with its styles, goes out before any
  // folder.
  if (!good_ || !put_(head)) return false;
  // Folders follow kind order, not the order of the objects in the file.
  for (int k = 0; k < kKindCount; ++k) {
    if (!kinds_[k]) continue;
    if (!put_("<Folder><name>" + XmlText(kLooks[k].label) + "</name>\n") || !kinds_[k]->CopyTo(put_) ||
        !put_("</Folder>\n"))
      return false;
  }
  return put_("</Document>\n</kml>\n");
}

std::string Kml(const SourceMap& map, const std::string& fileName) {
  std::string out;
  // This put never fails, so only a scratch-file failure can change what is collected into out.
  KmlWriter writer([&out](std::string_view piece) {
    out += piece;
    return true;
  });
  for (const MapObject& o : map.objects) writer.Object(map, o);
  writer.Finish(map, fileName);
  return out;
}

}  // namespace kvmap
