/*
 * Runs kvmap's modes without the terminal: listing the objects, an SVG picture, and GeoJSON, KML
 * or HTML written while the file is read. Each mode reads the DOS source file, reports read errors
 * and source problems on err with a "kvmap: " prefix, and refuses to write over the source file.
 * Outputs go through ReplaceHostFile or its streamed form, so the host file is replaced whole or
 * not at all; streamed formats can instead go to out when the name is "-". Running out of memory
 * becomes a message and status 1.
 */
#include "kvmap/commandline.h"

#include "kvmap/geography.h"
#include "kvmap/geohtml.h"
#include "kvmap/geojson.h"
#include "kvmap/html.h"
#include "kvmap/kml.h"
#include "kvmap/report.h"
#include "kvmap/source.h"
#include "kvmap/svg.h"
#include "platform/dosfs.h"
#include "scenery/source/position.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <new>

namespace kvmap {

namespace {

// Every message gets the "kvmap: " prefix and a newline.
void Say(std::FILE* to, const std::string& text) {
  std::fputs(("kvmap: " + text + "\n").c_str(), to);
}

void SayCannotRead(const std::string& dosName, int error, std::FILE* err) {
  Say(err, "cannot read " + PrintableName(dosName, OutputCharset()) + ": " +
               platform::dos::ErrorText(error));
}

// Problems are only reported: the callers go on after them, and they do not change the exit
// status.
void SayProblems(const std::string& dosName, const SourceMap& map, std::FILE* err) {
  const Charset charset = OutputCharset();
  const std::string name = PrintableName(dosName, charset);
  for (const std::string& problem : Problems(map)) Say(err, name + ": " + Printable(problem, charset));
}

// The source file read, or its error said on err.
bool Read(const std::string& dosName, SourceMap& map, std::FILE* err) {
  if (const int error = ReadSourceFile(dosName, map); error != 0) {
    SayCannotRead(dosName, error, err);
    return false;
  }
  SayProblems(dosName, map, err);
  return true;
}

void SayOutOfMemory(std::FILE* err) { Say(err, "out of memory: nothing written"); }

}  // namespace

bool RefuseOutputOverInput(const std::string& dosName, const std::string& hostOut,
                           std::FILE* err) {
  // Nothing is printed when SameFile finds the two names different, and the caller then writes.
  if (!platform::dos::SameFile(dosName, hostOut)) return false;
  const Charset charset = OutputCharset();
  Say(err, "will not write " + PrintableName(hostOut, charset) + ": it is the source file " +
               PrintableName(dosName, charset));
  return true;
}

int ListObjects(const std::string& dosName, std::FILE* out, std::FILE* err, Charset charset) {
  // Each object printed as it is read, after the header once the file reads.
  bool header = false;
  // The header is printed once. It comes before the first object, or after a successful read of a
  // file with no objects. A file that cannot be read at all gets none.
  auto head = [&] {
    if (!header) std::fputs(ListHeader().c_str(), out);
    header = true;
  };
  SourceMap map;
  if (const int error = StreamSourceFile(
          dosName,
          [&](const SourceMap& read, const MapObject& o) {
            head();
            std::fputs(ListLine(read, o, charset).c_str(), out);
            // The callback's result reports whether out is still free of errors.
            return !std::ferror(out);
          },
          map);
      error != 0) {
    SayCannotRead(dosName, error, err);
    return 1;
  }
  head();
  SayProblems(dosName, map, err);
  std::fflush(out);
  // A write error on out anywhere during the listing makes the status 1, even though the file was
  // read.
  return std::ferror(out) ? 1 : 0;
}

namespace {

// The bytes into hostOut, whole or not at all; 0 or 1 as the run's status.
int Replace(const std::string& hostOut, const std::string& bytes, std::FILE* err) {
  if (const int error = platform::dos::ReplaceHostFile(hostOut, bytes); error != 0) {
    Say(err, "cannot write " + PrintableName(hostOut, OutputCharset()) + ": " +
                 platform::dos::ErrorText(error));
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

// The picture's extent from --around and --radius; false (and a message) when
// they name nothing.
bool ChooseExtent(const SourceMap& map, const std::string& around, const std::string& radius,
                  PictureExtent& extent, std::FILE* err) {
  // With neither option given, extent.chosen stays false and the picture takes the whole map.
  if (around.empty() && radius.empty()) return true;
  extent.chosen = true;
  // The radius must be a number above 0 and at most 10000 NM; a bad radius fails before --around
  // is looked at.
  if (!radius.empty() && (!ReadNumber(radius, extent.radiusNm) || extent.radiusNm <= 0 ||
                          extent.radiusNm > 10000)) {
    Say(err, "--radius " + PrintableName(radius, OutputCharset()) + ": give the nautical miles, such as 0.5");
    return false;
  }
  if (around.empty()) return true;  // about the centre
  const size_t colon = around.find(':'), comma = around.find(',');
  double n = 0, north = 0, east = 0;
  // KIND:N needs a whole N of at least 1. For "atis:2", the first ATIS makes seen 1, which is
  // below 2, so the loop goes on; the second makes seen 2 and is chosen. seen counts only objects
  // of the named kind, because the kind check comes first.
  if (colon != std::string::npos && ReadNumber(around.substr(colon + 1), n) && n >= 1 &&
      n == std::floor(n)) {
    std::string kind = around.substr(0, colon);
    // The kind is lowercased before it is compared with KindName.
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // PlacePoints is indexed in step with map.objects, so points[i] is the place of object i.
    const std::vector<Point> points = PlacePoints(map);
    double seen = 0;
    for (size_t i = 0; i < map.objects.size(); ++i) {
      if (KindName(map.objects[i].kind) != kind || ++seen < n) continue;
      extent.middle = points[i];
      return true;
    }
    Say(err, "--around " + PrintableName(around, OutputCharset()) + ": the file has no such object");
    return false;
  }
  // NORTH,EAST is tried only when the text is not a valid KIND:N. Both numbers must be within
  // kMaxPosition, as in "17175,16639".
  if (comma != std::string::npos && ReadNumber(around.substr(0, comma), north) &&
      ReadNumber(around.substr(comma + 1), east) && std::fabs(north) <= kMaxPosition &&
      std::fabs(east) <= kMaxPosition) {
    float latitude = 0, longitude = 0;
    // The source's north and east become latitude and longitude, then a point on the map's plane.
    scenery::CentreToLatLong(static_cast<float>(north), static_cast<float>(east), latitude, longitude);
    extent.middle = PlanePoint(map, latitude, longitude);
    return true;
  }
  Say(err, "--around " + PrintableName(around, OutputCharset()) +
               ": give KIND:N (such as atis:1, the first ATIS) or NORTH,EAST (such as 17175,16639)");
  return false;
}

}  // namespace

int WriteSvg(const std::string& dosName, const std::string& hostOut, std::FILE* err,
             const std::string& around, const std::string& radius) {
  // The refusal comes before anything is read, so nothing is written.
  if (RefuseOutputOverInput(dosName, hostOut, err)) return 1;
  try {
    SourceMap map;
    if (!Read(dosName, map, err)) return 1;
    PictureExtent extent;
    if (!ChooseExtent(map, around, radius, extent, err)) return 1;
    // The geography comes from the environment with background switched off, and the picture gets
    // it to draw.
    GeographySettings settings = GeographyFromEnvironment();
    settings.background = false;
    Geography geography(settings);
    // The whole picture is built in memory first; Replace then writes it whole or not at all.
    return Replace(hostOut, SvgPicture(map, dosName, extent, &geography), err);
  } catch (const std::bad_alloc&) {
    SayOutOfMemory(err);
    return 1;
  }
}

namespace {

// One format's writer as the file is read.
struct Writer {
  // Called for each object as it is read; the result says whether the writer took it.
  std::function<bool(const SourceMap&, const MapObject&)> object;
  // Called once after the file is read, with the full map.
  std::function<bool(const SourceMap&)> finish;
};

Writer WriterOf(Format format, const platform::dos::PutBytes& put, const std::string& dosName,
                const Leaflet& leaflet) {
  switch (format) {
    case Format::kKml: {
      // The writer is held by shared_ptr so that both lambdas, and every copy of the
      // std::function, use the same writer after WriterOf returns.
      auto kml = std::make_shared<KmlWriter>(put);
      return {.object = [kml](const SourceMap& m, const MapObject& o) { return kml->Object(m, o); },
              .finish = [kml, dosName](const SourceMap& m) { return kml->Finish(m, dosName); }};
    }
    case Format::kHtml: {
      auto html = std::make_shared<HtmlWriter>(put, leaflet);
      return {.object = [html](const SourceMap& m, const MapObject& o) { return html->Object(m, o); },
              .finish = [html, dosName](const SourceMap& m) {
                // The earth under the objects, read at once.
                GeographySettings settings = GeographyFromEnvironment();
                settings.background = false;
                Geography geography(settings);
                const std::vector<VectorLayer> layers = GeographyLayers(geography, html->Extent());
                return html->Finish(m, dosName, Problems(m), layers, geography.Note());
              }};
    }
    case Format::kGeoJson:
    // Any other Format value is written as GeoJSON.
    default: {
      auto json = std::make_shared<GeoJsonWriter>(put);
      return {.object = [json](const SourceMap& m, const MapObject& o) { return json->Object(m, o); },
              .finish = [json](const SourceMap&) { return json->Finish(); }};
    }
  }
}

}  // namespace

int WriteStreamed(Format format, const std::string& dosName, const std::string& hostOut,
                  std::FILE* out, std::FILE* err) {
  // "-" means out; no file is checked against the source or replaced then.
  const bool toOut = hostOut == "-";
  if (!toOut && RefuseOutputOverInput(dosName, hostOut, err)) return 1;
  Leaflet leaflet;
  // Leaflet is loaded before anything is read, so a missing file stops the run with no output at
  // all.
  if (format == Format::kHtml) {
    std::string missing;
    if (!LoadLeaflet(leaflet, missing)) {
      Say(err, "the page needs Leaflet (Debian package " + std::string(kLeafletPackage) + "): cannot read " +
                   PrintableName(missing, OutputCharset()));
      return 1;
    }
  }
  int readError = 0;
  bool outOfMemory = false;
  // The document as the file is read; false when it is not whole.
  const auto produce = [&](const platform::dos::PutBytes& put) {
    try {
      const Writer writer = WriterOf(format, put, dosName, leaflet);
      bool good = true;
      SourceMap map;
      readError = StreamSourceFile(
          dosName, [&](const SourceMap& m, const MapObject& o) { return good = writer.object(m, o); }, map);
      // After a read error finish is not called and problems are not reported; the error itself is
      // said below.
      if (readError != 0) return false;
      SayProblems(dosName, map, err);
      // finish runs only when good is still true.
      return good && writer.finish(map);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      return false;
    }
  };
  int error = 0;
  if (toOut) {
    const bool whole = produce([out](std::string_view piece) {
      return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    });
    std::fflush(out);
    // The document fell short with no read error, no memory error and no stream error to explain
    // it, so kGivenUp gives the write message a cause.
    if (!whole && !readError && !outOfMemory && !std::ferror(out)) error = platform::dos::kGivenUp;
    // A stream error on out ends the run with status 1 and no message.
    if (std::ferror(out)) return 1;
  } else {
    error = platform::dos::ReplaceHostFileStreamed(hostOut, produce);
  }
  // The read error is checked first, then memory, then writing, so only one of them is reported.
  if (readError != 0) {
    SayCannotRead(dosName, readError, err);
    return 1;
  }
  if (outOfMemory) {
    SayOutOfMemory(err);
    return 1;
  }
  if (error != 0) {
    Say(err, "cannot write " + PrintableName(hostOut, OutputCharset()) + ": " +
                 platform::dos::ErrorText(error));
    return 1;
  }
  return 0;
}

}  // namespace kvmap
