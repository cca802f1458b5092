/*
 * Writes the map's objects as a GeoJSON FeatureCollection, piece by piece through a put callback.
 * Object builds each feature's properties from the object's texts and writes a Point feature. When
 * the object has a positive range and a finite position, Object also writes a second feature
 * holding the areas from RangeAreas. Feature opens the collection on its first call and separates
 * features with commas; good_ latches false after a failed put so later pieces are not sent.
 * Finish opens the collection if no feature came, then closes it; GeoJson gathers the whole output
 * in a string.
 */
#include "kvmap/geojson.h"

#include <cmath>
#include <cstdio>

#include "kvmap/globe.h"
#include "kvmap/look.h"
#include "kvmap/report.h"
#include "platform/cp437.h"
#include "platform/render.h"

namespace kvmap {

namespace {

std::string Position(LonLat p) { return "[" + DegreesText(p.lon) + "," + DegreesText(p.lat) + "]"; }

std::string Member(const char* name, const std::string& json) {
  return std::string(",\"") + name + "\":" + json;
}

std::string Colour(platform::Colour colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", platform::VgaRgb(colour));
  // The colour as a quoted JSON string.
  return "\"" + std::string(buf) + "\"";
}

// A text of the file as a number where it reads as one, else as the text.
std::string NumberOrText(std::string_view text) {
  double v = 0;
  // A text ReadNumber accepts becomes a JSON number; any other stays a quoted string.
  return ReadNumber(text, v) ? JsonNumber(v) : JsonString(text);
}

std::string Polygon(const Area& area) {
  std::string json = "[";
  for (size_t r = 0; r < area.rings.size(); ++r) {
    json += r ? ",[" : "[";
    for (size_t i = 0; i < area.rings[r].size(); ++i) json += (i ? "," : "") + Position(area.rings[r][i]);
    json += "]";
  }
  return json + "]";
}

std::string Geometry(const std::vector<Area>& areas) {
  // One area gives a Polygon; two or more, as when a ring is cut at the antimeridian, give a
  // MultiPolygon.
  if (areas.size() == 1) return "{\"type\":\"Polygon\",\"coordinates\":" + Polygon(areas[0]) + "}";
  std::string json = "{\"type\":\"MultiPolygon\",\"coordinates\":[";
  for (size_t a = 0; a < areas.size(); ++a) json += (a ? "," : "") + Polygon(areas[a]);
  return json + "]}";
}

}  // namespace

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    // Quote and backslash each get a backslash before them.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&') {
      out += ch;
    } else {
      // Controls as themselves, the other bytes as the characters CP437 shows; the
      // characters of markup too, so that the text may stand in a web page's script.
      const char32_t cp = c < 0x80 ? c : platform::Cp437ToUnicode(c);
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
    }
  }
  return out + "\"";
}

// NaN and the infinities become null, since JSON has no such numbers.
std::string JsonNumber(double value) { return std::isfinite(value) ? NumberText(value) : "null"; }

GeoJsonWriter::GeoJsonWriter(platform::dos::PutBytes put) : put_(std::move(put)) {}

bool GeoJsonWriter::Feature(const std::string& feature) {
  // The collection's header goes out before the first feature, and its result starts good_.
  if (!started_) good_ = put_("{\"type\":\"FeatureCollection\",\"features\":[");
  started_ = true;
  // Once good_ is false, put_ is no longer called; the first feature follows a newline, the later
  // ones a comma and a newline.
  good_ = good_ && put_((first_ ? "\n" : ",\n") + feature);
  first_ = false;
  return good_;
}

bool GeoJsonWriter::Object(const SourceMap& map, const MapObject& o) {
  const ObjectTexts t = map.TextsOf(o);
  const std::string title = ObjectTitle(o, t);
  const std::string kind = JsonString(KindName(o.kind));
  const std::string colour = Colour(LookOf(o.kind).colour);
  // The file's longitude is positive west; EastLonLat negates it and wraps it into range.
  const LonLat at = EastLonLat(o.latitude, o.longitude);
  // An unplaced object gets a null geometry and no range feature.
  const bool placed = std::isfinite(at.lon) && std::isfinite(at.lat);
  std::string p = "\"kind\":" + kind + Member("title", JsonString(title)) +
                  Member("line", std::to_string(o.line)) +
                  Member("lines", JsonString(LineRuns(map.LinesOf(o)))) +
                  Member("north", JsonNumber(o.north)) + Member("east", JsonNumber(o.east));
  // Only texts the file gave (marked by their detail line) become members.
  if (t.detailLine[kFreq]) {
    double mhz = 0;
    // A readable frequency becomes freq, plus the kind's unit when it has one; otherwise the raw
    // text goes in freq_text.
    if (ReadNumber(t[kFreq], mhz)) {
      p += Member("freq", JsonNumber(mhz));
      if (!FrequencyUnit(o.kind).empty()) p += Member("freq_unit", JsonString(FrequencyUnit(o.kind)));
    } else {
      p += Member("freq_text", JsonString(t[kFreq]));
    }
  }
  if (t.detailLine[kId]) p += Member("ident", JsonString(t[kId]));
  if (t.detailLine[kName]) p += Member("name", JsonString(t[kName]));
  if (t.headingLine) {
    double degrees = 0;
    p += ReadNumber(t.heading, degrees) ? Member("heading", JsonNumber(degrees))
                                        : Member("heading_text", JsonString(t.heading));
  }
  if (t.deviationLine) p += Member("deviation", NumberOrText(t.deviation));
  // A positive range parsed for the object wins as range_nm; otherwise the file's range text, if
  // any, goes in as range.
  if (o.rangeNm > 0) p += Member("range_nm", JsonNumber(o.rangeNm));
  else if (t.detailLine[kRange]) p += Member("range", NumberOrText(t[kRange]));
  if (t.detailLine[kUnits]) p += Member("units", JsonString(t[kUnits]));
  // The names follow the runway indices kRwyNE + 0..3.
  static const char* const kRunwayNames[kRunwayCount] = {"NE", "SE", "SW", "NW"};
  std::string runways;
  for (int r = 0; r < kRunwayCount; ++r) {
    if (!t.detailLine[kRwyNE + r]) continue;
    runways += std::string(runways.empty() ? "" : ",") + "{\"end\":\"" + kRunwayNames[r] +
               "\",\"runway\":" + NumberOrText(t.Runway(r));
    // RunwayDegrees gives a negative value when the text has no heading; only a value of zero or
    // more is added.
    if (const double degrees = RunwayDegrees(t.Runway(r)); degrees >= 0)
      runways += Member("heading", JsonNumber(degrees));
    runways += "}";
  }
  if (!runways.empty()) p += Member("runways", "[" + runways + "]");
  std::string messages;
  for (int m = 0; m < 3; ++m)
    if (t.detailLine[kMsg1 + m]) messages += (messages.empty() ? "" : ",") + JsonString(t.Message(m));
  if (!messages.empty()) p += Member("messages", "[" + messages + "]");
  // marker-symbol is the first character of the kind's name.
  p += Member("marker-color", colour) + Member("marker-symbol", JsonString(KindName(o.kind).substr(0, 1)));
  const std::string geometry =
      placed ? "{\"type\":\"Point\",\"coordinates\":" + Position(at) + "}" : "null";
  // The point's id is the placing line as a number.
  if (!Feature("{\"type\":\"Feature\",\"id\":" + std::to_string(o.line) + ",\"geometry\":" + geometry +
               ",\"properties\":{" + p + "}}"))
    return false;
  if (o.rangeNm <= 0 || !placed) return true;
  const std::vector<Area> areas = RangeAreas(at, o.rangeNm);
  if (areas.empty()) return true;
  // The ring uses the object's colour for stroke and fill, the fill at 0.1 opacity. Its id is the
  // line with "-range", a string unlike the point's numeric id.
  const std::string ring = "\"kind\":\"range\",\"of\":" + kind +
                           Member("title", JsonString(title + " range " + NumberText(o.rangeNm) + " NM")) +
                           Member("line", std::to_string(o.line)) + Member("range_nm", JsonNumber(o.rangeNm)) +
                           Member("stroke", colour) + Member("stroke-width", "1.5") +
                           Member("stroke-opacity", "1") + Member("fill", colour) +
                           Member("fill-opacity", "0.1");
  return Feature("{\"type\":\"Feature\",\"id\":\"" + std::to_string(o.line) +
                 "-range\",\"geometry\":" + Geometry(areas) + ",\"properties\":{" + ring + "}}");
}

bool GeoJsonWriter::Finish() {
  if (!started_) good_ = put_("{\"type\":\"FeatureCollection\",\"features\":[");
  started_ = true;
  // Closes the document only while every put so far succeeded.
  return good_ && put_("\n]}\n");
}

std::string GeoJson(const SourceMap& map) {
  std::string out;
  // This put appends and never fails, so the writer's results can be ignored here.
  GeoJsonWriter writer([&out](std::string_view piece) {
    out += piece;
    return true;
  });
  for (const MapObject& o : map.objects) writer.Object(map, o);
  writer.Finish();
  return out;
}

}  // namespace kvmap
