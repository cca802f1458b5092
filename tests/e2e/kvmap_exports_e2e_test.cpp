// kvmap's maps to share, read by the programs people open them in: GeoJSON and
// KML at the antimeridian and near the pole (every position in range, rings cut)
// parsed here and read by GDAL; the web page of the demo's Meigs Field opened in
// headless Chromium; the list of a hostile file in a locale that is not UTF-8; and
// the memory of a GeoJSON of a large hostile file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/spawn_host.h"
#include "tests/e2e/workspace.h"
#include "tests/support/documents.h"
#include "tests/support/environment.h"
#include "tests/support/json.h"
#include "tests/support/xml.h"

namespace fs = std::filesystem;

namespace {

// Built with the address sanitizer, the programs take far more memory (and reserve
// terabytes of address space): their memory is not measured then.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using e2e::Slurp;
using test_support::JsonValue;

const fs::path kDemoSource = fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT";

// A VOR with a 25 NM ring across the antimeridian (52.2 N, 179.94 W), an NDB
// beside it, and an ATIS with a 20 NM ring around the north pole (89.8 N).
constexpr const char* kFarSource =
    "~ TITLE       - FAR - NORTH\r\n~ NORTH       - 63500\r\n~ EAST        - 183000\r\n"
    "north, 63500\r\neast, 183000\r\nfreq, 113.7\r\nunits, NM\r\nrange, 25\r\nvor\r\n"
    "north, 63500\r\neast, 182000\r\nfreq, 350\r\nndb\r\n"
    "north, 236500\r\neast, 69000\r\nfreq, 121.3\r\nid, \"POLE\"\r\nunits, NM\r\nrange, 20\r\natis,\r\n";

struct Ran {
  int status = -1;
  std::string output;  // standard output and error
  double peakMiB = 0;
};

// Runs a program in dir with its output in a file (and at most addressSpace bytes
// of memory when given); the peak resident memory of it.
Ran RunIn(const fs::path& dir, const std::string& program, const std::vector<std::string>& argv,
          const std::vector<std::string>& env = {}, rlim_t addressSpace = 0) {
  Ran ran;
  const fs::path out = dir / "run-output.txt";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return ran;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
        dup2(fileno(stdout), 2) < 0)
      _exit(127);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const struct rlimit limit = {.rlim_cur = addressSpace, .rlim_max = addressSpace};
    if (addressSpace > 0 && setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(program.c_str(), args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ran.output = Slurp(out);
  ran.peakMiB = usage.ru_maxrss / 1024.0;
  return ran;
}

class ExportsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kDemoSource, dir / "MEIGSFLD.DAT");
    std::ofstream(dir / "FAR.DAT", std::ios::binary) << kFarSource;
  }
  Ran Kvmap(const std::vector<std::string>& args, std::vector<std::string> env = {},
            rlim_t addressSpace = 0) {
    std::vector<std::string> argv = {"kvmap"};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("KAVIRON_DRIVES=C=" + dir.string());
    return RunIn(dir, fs::absolute(e2e::Bin("kvmap")).string(), argv, env, addressSpace);
  }
  // GDAL's reading of a file: its summary of every layer and feature; the run
  // fails the test when GDAL is missing or says anything is wrong.
  std::string Gdal(const fs::path& file) {
    const Ran r = RunIn(dir, "/usr/bin/ogrinfo", {"ogrinfo", "-ro", "-al", file.string()});
    EXPECT_NE(r.status, 127) << "ogrinfo (Debian package gdal-bin) is needed";
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning"), std::string::npos) << r.output;
    return r.output;
  }
  // A page opened in headless Chromium: its document once the scripts ran, then
  // what Chromium logged (its console among it).
  Ran Chromium(const std::string& page) {
    const Ran shown = RunIn(dir, "/usr/bin/chromium",
                            {"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                             "--disable-background-networking", "--disable-component-update",
                             "--disable-sync", "--user-data-dir=" + (dir / ("profile-" + page)).string(),
                             "--enable-logging=stderr", "--v=0", "--dump-dom",
                             "file://" + (dir / page).string()});
    EXPECT_NE(shown.status, 127) << "chromium (Debian package chromium) is needed";
    return shown;
  }
  const test_support::TempDir tree{"kaviron-exports"};
  const fs::path dir = tree.root;
};

// Every [lon, lat] below a GeoJSON value.
void Positions(const JsonValue& v, const std::function<void(double, double)>& each) {
  if (v.type != JsonValue::kArray) return;
  if (v.items.size() == 2 && v.items[0].type == JsonValue::kNumber) {
    each(v.items[0].number, v.items[1].number);
    return;
  }
  for (const JsonValue& item : v.items) Positions(item, each);
}

TEST_F(ExportsE2E, GeoJsonAndKmlAtTheAntimeridianAndThePoleKeepEveryPositionInRange) {
  const Ran json = Kvmap({"--geojson", "far.geojson", "FAR.DAT"});
  ASSERT_EQ(json.status, 0) << json.output;
  const test_support::JsonDocument doc = test_support::ParseJson(Slurp(dir / "far.geojson"));
  ASSERT_EQ(doc.problem, "");
  const std::vector<JsonValue>& features = doc.root["features"].items;
  ASSERT_EQ(features.size(), 5u);  // three points, two rings
  int positions = 0;
  for (const JsonValue& f : features) {
    Positions(f["geometry"]["coordinates"], [&](double lon, double lat) {
      ++positions;
      EXPECT_TRUE(lon >= -180 && lon <= 180 && lat >= -90 && lat <= 90) << lon << "," << lat;
    });
  }
  EXPECT_GT(positions, 100);
  // The VOR's ring cut in two at the antimeridian, the ATIS's around the pole.
  const JsonValue& vorRing = features[1];
  EXPECT_EQ(vorRing["properties"]["of"].text, "vor");
  EXPECT_EQ(vorRing["geometry"]["type"].text, "MultiPolygon");
  ASSERT_EQ(vorRing["geometry"]["coordinates"].items.size(), 2u);
  const JsonValue& atisRing = features[4];
  EXPECT_EQ(atisRing["properties"]["of"].text, "atis");
  EXPECT_EQ(atisRing["geometry"]["type"].text, "Polygon");
  int atPole = 0;
  Positions(atisRing["geometry"]["coordinates"], [&](double, double lat) { atPole += lat == 90; });
  EXPECT_EQ(atPole, 2);  // the corners of the edge along the pole's latitude
  EXPECT_NEAR(features[0]["geometry"]["coordinates"][0].number, -179.94, 0.01);
  EXPECT_EQ(features[0]["properties"]["freq"].number, 113.7);
  const std::string gdal = Gdal(dir / "far.geojson");
  EXPECT_NE(gdal.find("Feature Count: 5"), std::string::npos) << gdal;
  EXPECT_NE(gdal.find("MULTIPOLYGON"), std::string::npos) << gdal;

  const Ran kml = Kvmap({"--kml", "far.kml", "FAR.DAT"});
  ASSERT_EQ(kml.status, 0) << kml.output;
  const test_support::XmlDocument xml = test_support::ParseXml(Slurp(dir / "far.kml"));
  ASSERT_EQ(xml.problem, "");
  int coordinates = 0, multi = 0, folders = 0;
  for (const auto& e : xml.elements) {
    folders += e.name == "Folder";
    multi += e.name == "MultiGeometry";
    if (e.name != "coordinates") continue;
    std::istringstream points(e.text);
    for (std::string p; points >> p; ++coordinates) {
      double lon = 0, lat = 0;
      ASSERT_EQ(std::sscanf(p.c_str(), "%lf,%lf", &lon, &lat), 2) << p;
      EXPECT_TRUE(lon >= -180 && lon <= 180 && lat >= -90 && lat <= 90) << p;
    }
  }
  EXPECT_EQ(folders, 3);  // VOR, NDB, ATIS
  EXPECT_EQ(multi, 1);    // the VOR's ring in two
  EXPECT_GT(coordinates, 100);
  const std::string kmlGdal = Gdal(dir / "far.kml");
  for (const char* layer : {"Layer name: VOR", "Layer name: NDB", "Layer name: ATIS"})
    EXPECT_NE(kmlGdal.find(layer), std::string::npos) << kmlGdal;
}

TEST_F(ExportsE2E, TheDemoOpensAsKmlInGdalAndAsAPageInChromium) {
  const Ran kml = Kvmap({"--kml", "-", "MEIGSFLD.DAT"});
  ASSERT_EQ(kml.status, 0);
  std::ofstream(dir / "meigs.kml", std::ios::binary) << kml.output;
  const std::string gdal = Gdal(dir / "meigs.kml");
  // A folder per kind, a placemark per object named as the map labels it.
  for (const char* text : {"Layer name: VOR", "Layer name: NDB", "Layer name: COM", "Layer name: ATIS",
                           "Layer name: Macro", "Layer name: Library", "Name (String) = VOR 113.7",
                           "Name (String) = ATIS 121.3 MEIGS"})
    EXPECT_NE(gdal.find(text), std::string::npos) << text << "\n" << gdal;

  const Ran page = Kvmap({"--html", "meigs.html", "MEIGSFLD.DAT"});
  ASSERT_EQ(page.status, 0) << page.output;
  const std::string html = Slurp(dir / "meigs.html");
  // Self-contained: nothing to fetch.
  EXPECT_EQ(html.find("<script src"), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("url(images/"), std::string::npos);
  const Ran shown = Chromium("meigs.html");
  ASSERT_EQ(shown.status, 0) << shown.output;
  // The page drew a marker per object, each in its kind's class, and said nothing
  // on the console.
  EXPECT_NE(shown.output.find("data-kvmap-markers=\"7\""), std::string::npos) << shown.output;
  int markers = 0;
  for (size_t at = 0; (at = shown.output.find("class=\"kvmap-marker kvmap-", at)) != std::string::npos; ++at) ++markers;
  EXPECT_EQ(markers, 7);
  for (const char* kind : {"kvmap-vor ", "kvmap-ndb ", "kvmap-com ", "kvmap-atis ", "kvmap-macro ", "kvmap-library "})
    EXPECT_NE(shown.output.find(kind), std::string::npos) << kind;
  EXPECT_EQ(shown.output.find("CONSOLE"), std::string::npos) << shown.output;
  EXPECT_EQ(shown.output.find("Uncaught"), std::string::npos) << shown.output;
  // The earth under the objects (the shoreline data is installed for the tests):
  // its layers drawn below them, and none when it is turned off.
  EXPECT_NE(shown.output.find("class=\"kvmap-layer"), std::string::npos);
  EXPECT_NE(html.find("\"name\":\"Coast\""), std::string::npos);
  ASSERT_EQ(Kvmap({"--html", "bare.html", "MEIGSFLD.DAT"}, {"KAVIRON_GEOGRAPHY=off"}).status, 0);
  EXPECT_EQ(Slurp(dir / "bare.html").find("\"name\":\"Coast\""), std::string::npos);
  // No map tiles fetched: they come only when turned on.
  EXPECT_EQ(shown.output.find("class=\"leaflet-tile"), std::string::npos);

  // A map across the antimeridian is drawn in one piece: the VOR just east of it
  // and the NDB just west of it side by side.
  ASSERT_EQ(Kvmap({"--html", "far.html", "FAR.DAT"}).status, 0);
  const Ran far = Chromium("far.html");
  ASSERT_EQ(far.status, 0) << far.output;
  EXPECT_EQ(far.output.find("CONSOLE"), std::string::npos) << far.output;
  auto markerX = [&](const std::string& kind) {
    const size_t at = far.output.find("class=\"kvmap-marker kvmap-" + kind);
    const size_t d = far.output.find(" d=\"M", at);
    return at == std::string::npos || d == std::string::npos ? -1e9 : std::stod(far.output.substr(d + 5));
  };
  EXPECT_LT(std::fabs(markerX("vor") - markerX("ndb")), 50) << far.output;

  // Without Leaflet: the package named, nothing written.
  const Ran without = Kvmap({"--html", "none.html", "MEIGSFLD.DAT"}, {"KAVIRON_LEAFLET=" + (dir / "nowhere").string()});
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.output.find("libjs-leaflet"), std::string::npos) << without.output;
  EXPECT_FALSE(fs::exists(dir / "none.html"));
}

TEST_F(ExportsE2E, OutsideUtf8TheListAndTheMessagesCarryNoC1Byte) {
  // CP437 letters whose UTF-8 holds bytes 0x80-0x9F, a raw CSI and OSC (0x9B, 0x9D)
  // and an escape, in a name, an identifier and a position that does not read.
  std::ofstream(dir / "HOSTILE.DAT", std::ios::binary)
      << "north, 17300\r\neast, 16600\r\nid, \"\x80\x9b" "2J\x9d" "0;owned\x9c\x1b[H\"\r\nvor\r\n"
         "macro, \x81\x85\x87\x90\x9b.MAC\r\nnorth, \x9b" "31m\r\n";
  const std::vector<std::string> utf8 = {"LC_ALL=C.UTF-8"};
  const Ran inUtf8 = Kvmap({"--list", "HOSTILE.DAT"}, utf8);
  ASSERT_EQ(inUtf8.status, 0);
  bool c1Bytes = false;  // the fixture is hostile: in UTF-8 its letters hold such bytes
  for (const char c : inUtf8.output) c1Bytes = c1Bytes || (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F);
  EXPECT_TRUE(c1Bytes);
  for (const char* locale : {"LC_ALL=C", "LC_ALL=POSIX"}) {
    const Ran ran = Kvmap({"--list", "HOSTILE.DAT"}, {locale});
    ASSERT_EQ(ran.status, 0) << locale;
    for (const char c : ran.output) {
      const auto b = static_cast<unsigned char>(c);
      ASSERT_TRUE(b < 0x80 && (b >= 0x20 || b == '\t' || b == '\n')) << locale << ": byte " << int(b) << " in\n" << ran.output;
    }
    EXPECT_NE(ran.output.find("\\x80\\x9b2J\\x9d0;owned\\x9c\\x1b[H"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("Line 6: north \"\\x9b31m\" is not a number"), std::string::npos) << ran.output;
  }
  // GeoJSON and KML are ASCII in any locale.
  for (const char* format : {"--geojson", "--kml"}) {
    const Ran ran = Kvmap({format, "out", "HOSTILE.DAT"}, utf8);
    ASSERT_EQ(ran.status, 0) << format;
    for (const char c : Slurp(dir / "out")) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << format;
  }
}

TEST_F(ExportsE2E, GeoJsonOfALargeHostileFileStaysWithinItsMemory) {
  // 20,000 ATIS, each with three distinct messages of 1,000 characters and a ring:
  // 60 MB of source, much more of GeoJSON.
  {
    std::ofstream big(dir / "BIG.DAT", std::ios::binary);
    const std::string filler(990, 'M');
    for (int i = 0; i < 20000; ++i) {
      big << "north, " << 17000 + i % 500 << "\r\neast, " << 16500 + i / 500 << "\r\nunits, NM\r\nrange, 5\r\n";
      for (int m = 1; m <= 3; ++m) big << "msg" << m << ", \"" << i << filler << "\"\r\n";
      big << "atis,\r\n";
    }
    ASSERT_TRUE(big);
  }
  const Ran ran = Kvmap({"--geojson", "big.geojson", "BIG.DAT"});
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_GT(fs::file_size(dir / "big.geojson"), fs::file_size(dir / "BIG.DAT"));
  // Nothing but the document beside the source.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(files, 0);
  if (kSanitized) GTEST_SKIP() << "memory not measured under the address sanitizer";
  EXPECT_LT(ran.peakMiB, 32) << "peak resident memory";
  // Within 64 MiB of address space the document is written as well; the picture,
  // which holds the file's objects, runs out of memory: it says so, ends with
  // status 1 and writes nothing.
  constexpr rlim_t kSpace = 64 << 20;
  const Ran bounded = Kvmap({"--geojson", "bounded.geojson", "BIG.DAT"}, {}, kSpace);
  EXPECT_EQ(bounded.status, 0) << bounded.output;
  EXPECT_EQ(fs::file_size(dir / "bounded.geojson"), fs::file_size(dir / "big.geojson"));
  const Ran picture = Kvmap({"--svg", "big.svg", "BIG.DAT"}, {}, kSpace);
  EXPECT_EQ(picture.status, 1);
  EXPECT_EQ(picture.output, "kvmap: out of memory: nothing written\n");
  EXPECT_FALSE(fs::exists(dir / "big.svg"));
}

}  // namespace
