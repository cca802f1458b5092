/*
 * Writes a web page that draws the map's objects with Leaflet: LoadLeaflet reads the library's
 * script and style from a folder, and HtmlWriter streams the page through a byte sink. Calls run
 * as Object for each object, then Finish once, each beginning with Start, which writes the head
 * once. Start embeds both stylesheets and the library and opens the kvmapData variable, Object
 * appends each object's GeoJSON through data_, and Finish adds kvmapAbout, kvmapLayers and the
 * drawing script. good_ holds false once a write made by Start or data_ fails.
 */
#include "kvmap/html.h"

#include <cstdio>

#include "kvmap/look.h"
#include "kvmap/report.h"
#include "platform/calendar.h"
#include "platform/host_env.h"
#include "platform/render.h"

namespace kvmap {

namespace {

// Text put into a <script> or <style> element: nothing in it may end the element.
std::string Inlined(std::string text) {
  // Each "</" becomes "<\/", which the HTML parser does not read as an end tag; at moves past the
  // inserted backslash so the same pair is not found again. Example: "a</b" gives "a<\/b".
  for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.insert(at + 1, "\\");
  return text;
}

std::string Colour(platform::Colour colour) {
  char buf[8];
  // Six upper-case hex digits after '#'; eight bytes hold them with the terminator.
  std::snprintf(buf, sizeof buf, "#%06X", platform::VgaRgb(colour));
  return buf;
}

// The page's own look and the script that draws the map from kvmapData (the
// objects' GeoJSON), kvmapAbout and kvmapLayers.
constexpr const char* kStyle = R"css(
html, body { height: 100%; margin: 0; }
#map { height: 100%; background: #0000AA; }
.kvmap-box { background: rgba(255, 255, 255, 0.92); padding: 6px 9px; border-radius: 4px;
  font: 12px/1.4 "DejaVu Sans Mono", "Liberation Mono", monospace; color: #000; }
.kvmap-box h1 { font-size: 15px; margin: 0 0 2px; }
.kvmap-swatch { display: inline-block; width: 11px; height: 11px; border-radius: 50%;
  border: 1px solid #000; margin-right: 6px; vertical-align: -1px; }
.kvmap-ring { border-radius: 50%; background: none; border: 1.5px dashed #000; }
.kvmap-popup td { padding: 0 6px 0 0; vertical-align: top; }
.kvmap-nm { border: 2px solid #000; border-top: none; height: 6px; margin-top: 2px; }
)css";

// Runs after kvmapData, kvmapAbout and kvmapLayers are defined. near() moves a longitude into the
// 360 degrees centred on kvmapAbout.centre[1]: with 179 as the reference, -179.5 becomes 180.5, so
// features on both sides of the antimeridian meet. A line or ring shifts as a whole, by the amount
// the midpoint of its longitude range moves; one spanning 359 degrees or more stays as it is. The
// view fits the markers and rings narrower than 180 degrees, padded by 15 percent; with neither,
// it centres at zoom 10.
constexpr const char* kScript = R"js(
(function () {
  "use strict";
  var map = L.map("map", { zoomSnap: 0.25 });
  var offline = L.layerGroup().addTo(map);
  var base = { "No tiles (offline)": offline,
    "OpenStreetMap tiles (online)": L.tileLayer("https://tile.openstreetmap.org/{z}/{x}/{y}.png",
      { maxZoom: 19, attribution: "&copy; OpenStreetMap contributors" }) };
  var control = L.control.layers(base, {}, { collapsed: false }).addTo(map);
  map.createPane("kvmapVectors").style.zIndex = 350;
  var bounds = L.latLngBounds([]);

  // Longitudes near the map's centre, so that a map across the antimeridian is
  // drawn in one piece: each point, and each ring or line as a whole (a ring
  // around a pole, which runs round the earth, stays as it is).
  var ref = kvmapAbout.centre[1];
  function near(lon) { return ref + ((((lon - ref) % 360) + 540) % 360 - 180); }
  function nearLine(line) {
    var lons = line.map(function (p) { return p[0]; });
    var lo = Math.min.apply(null, lons), hi = Math.max.apply(null, lons);
    return hi - lo >= 359 ? 0 : near((lo + hi) / 2) - (lo + hi) / 2;
  }
  function shift(line, by) { line.forEach(function (p) { p[0] += by; }); }
  function nearShape(g) {
    if (!g) return;
    if (g.type === "LineString") shift(g.coordinates, nearLine(g.coordinates));
    if (g.type === "MultiLineString") g.coordinates.forEach(function (l) { shift(l, nearLine(l)); });
    var polygons = g.type === "Polygon" ? [g.coordinates] : g.type === "MultiPolygon" ? g.coordinates : [];
    polygons.forEach(function (rings) {
      var by = nearLine(rings[0]);
      rings.forEach(function (r) { shift(r, by); });
    });
  }

  function text(tag, content, cls) {
    var e = document.createElement(tag);
    if (content !== undefined) e.textContent = content;
    if (cls) e.className = cls;
    return e;
  }
  function styleOf(p, dashed) {
    return { color: p.stroke || "#FFFFFF", weight: p["stroke-width"] || 1.5,
      opacity: p["stroke-opacity"] === undefined ? 1 : p["stroke-opacity"],
      fillColor: p.fill || p.stroke || "#FFFFFF",
      fillOpacity: p["fill-opacity"] === undefined ? 0.2 : p["fill-opacity"],
      fillRule: "evenodd", dashArray: dashed ? "4 6" : null };
  }
  // A vector layer of its own (the geography, say): GeoJSON drawn with its
  // simplestyle properties below the rings, in the layer list.
  function addLayer(name, data, shown) {
    (data.features || [data]).forEach(function (f) { nearShape(f.geometry); });
    var layer = L.geoJSON(data, { pane: "kvmapVectors",
      style: function (f) { var s = styleOf(f.properties || {}, false); s.className = "kvmap-layer"; return s; } });
    if (shown) layer.addTo(map);
    control.addOverlay(layer, name);
    return layer;
  }
  window.kvmapAddLayer = addLayer;
  (window.kvmapLayers || []).forEach(function (l) { addLayer(l.name, l.data, l.shown); });

  function popup(p) {
    var box = text("div", undefined, "kvmap-popup");
    box.appendChild(text("b", p.title));
    var table = text("table");
    function row(name, value) {
      if (value === undefined || value === null || value === "") return;
      var tr = text("tr");
      tr.appendChild(text("td", name));
      tr.appendChild(text("td", String(value)));
      table.appendChild(tr);
    }
    row("Kind", kvmapAbout.labels[p.kind]);
    row("Frequency", p.freq !== undefined ? p.freq + (p.freq_unit ? " " + p.freq_unit : "") : p.freq_text);
    row("Identifier", p.ident);
    row("Name", p.name);
    row("Heading", p.heading !== undefined ? p.heading : p.heading_text);
    row("Deviation", p.deviation);
    row("Range", p.range_nm !== undefined ? p.range_nm + " NM" : p.range);
    (p.runways || []).forEach(function (r) { row("Runway " + r.end, r.runway); });
    (p.messages || []).forEach(function (m, i) { row("Message " + (i + 1), m); });
    row("North, east", p.north + ", " + p.east);
    row(/[-,]/.test(p.lines) ? "Source lines" : "Source line", p.lines);
    box.appendChild(table);
    return box;
  }

  var kinds = {}, rings = L.layerGroup(), markers = 0;
  kvmapAbout.kinds.forEach(function (k) { kinds[k.kind] = L.layerGroup().addTo(map); });
  rings.addTo(map);
  kvmapData.features.forEach(function (f) {
    if (!f.geometry) return;
    var p = f.properties;
    if (f.geometry.type === "Point") {
      var at = L.latLng(f.geometry.coordinates[1], near(f.geometry.coordinates[0]));
      var m = L.circleMarker(at, { radius: 7, color: "#000000", weight: 1, fillColor: p["marker-color"],
        fillOpacity: 1, className: "kvmap-marker kvmap-" + p.kind });
      m.bindPopup(function () { return popup(p); });
      m.bindTooltip(p.title, { direction: "right", offset: [8, 0] });
      kinds[p.kind].addLayer(m);
      bounds.extend(at);
      markers += 1;
    } else {
      nearShape(f.geometry);
      var ring = L.geoJSON(f, { style: styleOf(p, true), className: "kvmap-range" });
      ring.bindTooltip(p.title, { sticky: true });
      rings.addLayer(ring);
      var b = ring.getBounds();
      if (b.isValid() && b.getEast() - b.getWest() < 180) bounds.extend(b);
    }
  });
  kvmapAbout.kinds.forEach(function (k) { control.addOverlay(kinds[k.kind], k.label); });
  if (rings.getLayers().length) control.addOverlay(rings, "Range rings");

  // The title, the legend, what was left out.
  function box(position, fill) {
    var c = L.control({ position: position });
    c.onAdd = function () {
      var div = text("div", undefined, "kvmap-box");
      fill(div);
      L.DomEvent.disableClickPropagation(div);
      return div;
    };
    return c.addTo(map);
  }
  box("topright", function (div) {
    div.appendChild(text("h1", kvmapAbout.title));
    div.appendChild(text("div", markers + (markers === 1 ? " object" : " objects") + ", source " +
      kvmapAbout.file + ", " + kvmapAbout.date + ", drawn by kvmap"));
    if (kvmapAbout.layersNote) div.appendChild(text("div", kvmapAbout.layersNote));
  });
  control.getContainer().parentNode.appendChild(control.getContainer());
  box("bottomright", function (div) {
    kvmapAbout.kinds.forEach(function (k) {
      var row = text("div");
      var s = text("span", undefined, "kvmap-swatch");
      s.style.background = k.colour;
      row.appendChild(s);
      row.appendChild(text("span", k.label));
      div.appendChild(row);
    });
    if (rings.getLayers().length) {
      var row = text("div");
      row.appendChild(text("span", undefined, "kvmap-swatch kvmap-ring"));
      row.appendChild(text("span", "Range"));
      div.appendChild(row);
    }
  });
  if (kvmapAbout.problems.length) {
    box("bottomleft", function (div) {
      kvmapAbout.problems.forEach(function (p) { div.appendChild(text("div", p)); });
    });
  }
  // The scale: nautical miles, then kilometres.
  var nm = text("div"), nmBar = text("div", undefined, "kvmap-nm");
  box("bottomleft", function (div) { div.appendChild(nm); div.appendChild(nmBar); });
  L.control.scale({ imperial: false, position: "bottomleft" }).addTo(map);
  function nice(most) {
    var p = Math.pow(10, Math.floor(Math.log10(most)));
    return most >= 5 * p ? 5 * p : most >= 2 * p ? 2 * p : p;
  }
  function scale() {
    var y = map.getSize().y / 2;
    var metres = map.distance(map.containerPointToLatLng([0, y]), map.containerPointToLatLng([100, y]));
    if (!(metres > 0)) return;
    var miles = nice(metres / 1852);
    nm.textContent = (miles < 1 ? miles.toFixed(-Math.floor(Math.log10(miles))) : miles) + " NM";
    nmBar.style.width = Math.round(miles * 1852 / metres * 100) + "px";
  }
  map.on("zoomend moveend resize", scale);

  if (bounds.isValid()) map.fitBounds(bounds.pad(0.15), { maxZoom: 14 });
  else map.setView(kvmapAbout.centre, 10);
  scale();
  document.body.setAttribute("data-kvmap-markers", String(markers));
})();
)js";

}  // namespace

// Returns false with missing set to the first file that could not be read; the folder comes from
// KAVIRON_LEAFLET when that is set and not empty, else from kLeafletFolder.
bool LoadLeaflet(Leaflet& leaflet, std::string& missing) {
  std::string folder = platform::EnvValue("KAVIRON_LEAFLET");
  if (folder.empty()) folder = kLeafletFolder;
  // Each file may be at most 8 MiB.
  constexpr size_t kMost = 8 << 20;
  for (auto [name, text] : {std::pair{"/leaflet.js", &leaflet.script}, std::pair{"/leaflet.css", &leaflet.style}}) {
    // A non-zero result from ReadHostFile is taken as failure.
    if (platform::dos::ReadHostFile(folder + name, *text, kMost) != 0) {
      missing = folder + name;
      return false;
    }
  }
  // The pictures of the style are left out (markers are drawn, the layer list is open).
  std::string& style = leaflet.style;
  constexpr std::string_view kPicture = "url(images/";
  // Each url(images/...) up to its closing parenthesis becomes none; the search resumes at the
  // same place, where the replacement cannot match again. A reference with no closing parenthesis
  // ends the loop and is left as it is.
  for (size_t at = 0; (at = style.find(kPicture, at)) != std::string::npos;) {
    const size_t close = style.find(')', at + kPicture.size());
    if (close == std::string::npos) break;
    style.replace(at, close + 1 - at, "none");
  }
  return true;
}

// data_ writes its pieces through put_ only while good_ holds: once a write fails, good_ stays
// false and later pieces are not written.
HtmlWriter::HtmlWriter(platform::dos::PutBytes put, const Leaflet& leaflet)
    : put_(std::move(put)), leaflet_(leaflet), data_([this](std::string_view piece) {
        return good_ = good_ && put_(piece);
      }) {}

bool HtmlWriter::Start() {
  // The first call writes the head; later calls only return good_.
  if (started_) return good_;
  started_ = true;
  // Leaflet's style comes before kStyle, so the page's rules follow it in the sheet and win where
  // both match an element equally. The head ends inside an open script with "var kvmapData = ", so
  // the GeoJSON that data_ writes next becomes that variable's value.
  good_ = put_("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<meta name=\"generator\" content=\"kvmap\">\n<title>kvmap</title>\n<style>\n") &&
          put_(Inlined(leaflet_.style)) && put_(kStyle) && put_("</style>\n<script>\n") &&
          put_(Inlined(leaflet_.script)) &&
          put_("\n</script>\n</head>\n<body>\n<div id=\"map\"></div>\n<script>\nvar kvmapData = ");
  return good_;
}

bool HtmlWriter::Object(const SourceMap& map, const MapObject& o) {
  if (!Start()) return false;
  // kinds_ collects every kind seen, so Finish lists in the legend only the kinds present.
  kinds_.insert(o.kind);
  // The map's longitudes are west-positive; EastLonLat turns them round and wraps them before the
  // extent takes the place and its range.
  extent_.Take(EastLonLat(o.latitude, o.longitude), o.rangeNm);
  // True only when this object's write and every earlier one succeeded.
  return data_.Object(map, o) && good_;
}

bool HtmlWriter::Finish(const SourceMap& map, const std::string& fileName,
                        const std::vector<std::string>& problems, const std::vector<VectorLayer>& layers,
                        const std::string& layersNote) {
  // Start runs first, so a page with no objects still gets its head; data_ is finished before
  // kvmapAbout, whose text begins with the ';' that ends the kvmapData statement.
  if (!Start() || !data_.Finish()) return false;
  // A map with no title is titled by its file name.
  std::string about = ";\nvar kvmapAbout = {\"title\":" + JsonString(map.title.empty() ? fileName : map.title) +
                      ",\"file\":" + JsonString(fileName);
  // Today's date, written as YYYY-MM-DD.
  const platform::Date date = platform::CurrentDate();
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
  // The centre is written as [latitude, longitude], the order Leaflet takes, with the longitude
  // negated from the map's west-positive value: a centre at 87.6 west is written as -87.6.
  about += ",\"date\":\"" + std::string(day) + "\",\"centre\":[" + JsonNumber(map.centreLatitude) + "," +
           JsonNumber(-map.centreLongitude) + "],\"problems\":[";
  for (size_t i = 0; i < problems.size(); ++i) about += (i ? "," : "") + JsonString(problems[i]);
  about += "],\"layersNote\":" + JsonString(layersNote) + ",\"kinds\":[";
  std::string labels;
  // Every kind gets an entry in labels, which the popup's Kind row reads, but only kinds seen by
  // Object enter the kinds list; the first of them follows the '[' and gets no leading comma.
  for (int k = 0; k < kKindCount; ++k) {
    const KindLook& look = kLooks[k];
    const std::string name(KindName(static_cast<Kind>(k)));
    labels += std::string(k ? "," : "") + "\"" + name + "\":" + JsonString(look.label);
    if (!kinds_.count(static_cast<Kind>(k))) continue;
    about += std::string(about.back() == '[' ? "" : ",") + "{\"kind\":\"" + name + "\",\"label\":" +
             JsonString(look.label) + ",\"colour\":\"" + Colour(look.colour) + "\"}";
  }
  about += "],\"labels\":{" + labels + "}};\nvar kvmapLayers = [";
  // The remaining writes go straight to put_, and Finish returns false at the first that fails.
  if (!put_(about)) return false;
  // Each layer becomes an object with name, shown and data, its data written by the layer's own
  // geojson callback into the same sink; a comma goes before every layer but the first.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!put_(std::string(i ? "," : "") + "\n{\"name\":" + JsonString(layers[i].name) +
              ",\"shown\":" + (layers[i].shown ? "true" : "false") + ",\"data\":") ||
        !layers[i].geojson(put_) || !put_("}"))
      return false;
  }
  // The drawing script comes last, after the three variables it reads have been defined.
  return put_("];\n</script>\n<script>\n") && put_(kScript) && put_("</script>\n</body>\n</html>\n");
}

}  // namespace kvmap
