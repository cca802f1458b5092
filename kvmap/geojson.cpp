#include "kvmap/geojson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kvmap/report.h"
#include "platform/cp437.h"

namespace kvmap {

namespace {

constexpr double kNmPerDegree = 60;

std::string Degrees(double value) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 7).ptr;
  return std::string(buf, end);
}

// [longitude, latitude], east positive.
std::string Position(double latitude, double westLongitude) {
  return "[" + Degrees(-westLongitude) + "," + Degrees(latitude) + "]";
}

std::string Member(const char* name, const std::string& json) {
  return std::string(",\"") + name + "\":" + json;
}

}  // namespace

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80) {
      out += ch;
    } else {
      out += platform::Cp437ToUtf8(c);
    }
  }
  return out + "\"";
}

void WriteGeoJson(const SourceMap& map, const std::function<void(std::string_view)>& put) {
  put("{\"type\":\"FeatureCollection\",\"features\":[");
  bool first = true;
  auto feature = [&](const std::string& geometry, const std::string& properties) {
    put((first ? "\n" : ",\n") + std::string("{\"type\":\"Feature\",\"geometry\":") + geometry +
        ",\"properties\":{" + properties + "}}");
    first = false;
  };
  for (const MapObject& o : map.objects) {
    const ObjectTexts t = map.TextsOf(o);
    std::string properties = "\"kind\":" + JsonString(KindName(o.kind)) +
                             Member("line", std::to_string(o.line)) +
                             Member("north", NumberText(o.north)) +
                             Member("east", NumberText(o.east));
    if (t.detailLine[kFreq]) properties += Member("freq", JsonString(t[kFreq]));
    if (t.detailLine[kId]) properties += Member("id", JsonString(t[kId]));
    if (t.detailLine[kName]) properties += Member("name", JsonString(t[kName]));
    if (t.headingLine) properties += Member("heading", JsonString(t.heading));
    if (o.rangeNm > 0) properties += Member("range_nm", NumberText(o.rangeNm));
    feature("{\"type\":\"Point\",\"coordinates\":" + Position(o.latitude, o.longitude) + "}",
            properties);
  }
  // The rings after the points, so that a viewer draws them below.
  for (const MapObject& o : map.objects) {
    if (o.rangeNm <= 0) continue;
    // Around the object, counterclockwise as the format wants an outer ring.
    const double cosLat = std::cos(o.latitude * std::numbers::pi / 180);
    std::string ring = "[";
    for (int k = 0; k <= kRingPoints; ++k) {
      const double a = 2 * std::numbers::pi * (k % kRingPoints) / kRingPoints;
      const double dLat = o.rangeNm * std::sin(a) / kNmPerDegree;
      const double dEast = o.rangeNm * std::cos(a) / (kNmPerDegree * std::max(cosLat, 1e-6));
      if (k > 0) ring += ',';
      ring += Position(o.latitude + dLat, o.longitude - dEast);
    }
    ring += "]";
    feature("{\"type\":\"Polygon\",\"coordinates\":[" + ring + "]}",
            "\"kind\":\"range\",\"of\":" + JsonString(KindName(o.kind)) +
                Member("line", std::to_string(o.line)) + Member("range_nm", NumberText(o.rangeNm)));
  }
  put("\n]}\n");
}

std::string GeoJson(const SourceMap& map) {
  std::string out;
  WriteGeoJson(map, [&out](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace kvmap
