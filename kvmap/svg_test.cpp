#include "kvmap/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "kvmap/commandline.h"
#include "tests/support/documents.h"
#include "tests/support/environment.h"
#include "tests/support/platform_support.h"
#include "tests/support/xml.h"

namespace kvmap {
namespace {

using test_support::ParseXml;
using test_support::XmlDocument;

const std::vector<std::string> kAllKinds = {
    "~ TITLE       - Fish & Chips <Harbour>",
    "~ NORTH       - 17300",
    "~ EAST        - 16600",
    "north, 17310", "east, 16610", "freq, 113.7", "vor",
    "freq, 350", "ndb",
    "north, 17290", "freq, 122.8", "units, NM", "range, 10", "msg1, \"HI\"", "com, ",
    "freq, 118.5", "id, \"K'O\"", "rwyne, 9", "units, NM", "range, 5", "atis, ",
    "macro, TAXI.MAC",
    "east, 16590", "library, \x8E\x99.SC0",  // CP437 letters in a name
};

// The object groups of the picture, each with the markers directly inside it.
struct Group {
  std::string kind, line;
  int markers = 0;
};
std::vector<Group> Groups(const XmlDocument& doc) {
  std::vector<Group> groups;
  std::vector<int> groupOf(doc.elements.size(), -1);
  for (size_t i = 0; i < doc.elements.size(); ++i) {
    const auto& e = doc.elements[i];
    auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    if (e.name == "g" && cls->second == "object") {
      groupOf[i] = static_cast<int>(groups.size());
      groups.push_back({e.attributes.at("data-kind"), e.attributes.at("data-line")});
    }
    if (cls->second == "marker") {
      EXPECT_GE(e.parent, 0);
      if (e.parent >= 0 && groupOf[e.parent] >= 0) ++groups[groupOf[e.parent]].markers;
      else ADD_FAILURE() << "a marker outside an object group";
    }
  }
  return groups;
}

TEST(Svg, IsWellFormedWithOneMarkerPerObject) {
  const SourceMap map = ReadSourceLines(kAllKinds);
  ASSERT_EQ(map.objects.size(), 6u);
  const XmlDocument doc = ParseXml(SvgPicture(map, "C:\\KAV\\HARBOUR.DAT"));
  ASSERT_EQ(doc.problem, "");
  EXPECT_EQ(doc.elements[0].name, "svg");
  const std::vector<Group> groups = Groups(doc);
  ASSERT_EQ(groups.size(), 6u);
  const char* const kinds[] = {"vor", "ndb", "com", "atis", "macro", "library"};
  const char* const lines[] = {"7", "9", "15", "21", "22", "24"};
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].kind, kinds[i]);
    EXPECT_EQ(groups[i].line, lines[i]);
    EXPECT_EQ(groups[i].markers, 1) << kinds[i];
  }
  // Texts of the file come out as UTF-8, escaped where XML needs it.
  std::string title, labels;
  int rings = 0, runways = 0;
  for (const auto& e : doc.elements) {
    if (e.name == "title") title = e.text;
    auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    if (cls->second == "label") labels += e.text + "|";
    rings += cls->second == "range";
    runways += cls->second == "runway";
  }
  EXPECT_EQ(title, "Fish & Chips <Harbour>");
  EXPECT_EQ(labels, "VOR 113.7|NDB 350|COM 122.8|ATIS 118.5 K'O|TAXI.MAC|\xC3\x84\xC3\x96.SC0|");
  EXPECT_EQ(rings, 2);
  EXPECT_EQ(runways, 1);
}

// Every kind and every other symbol has its legend entry; a label ends inside the
// frame's width and clear of the next entry's symbol on its row.
TEST(Svg, LegendEntriesKeepApartAndInsideTheFrame) {
  const XmlDocument doc = ParseXml(SvgPicture(ReadSourceLines(kAllKinds), "HARBOUR.DAT"));
  ASSERT_EQ(doc.problem, "");
  struct Entry {
    double x, y;
    std::string label;
  };
  std::vector<Entry> entries;
  int symbols = 0;
  double frameRight = 0;
  for (const auto& e : doc.elements) {
    auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    if (cls->second == "frame")
      frameRight = std::stod(e.attributes.at("x")) + std::stod(e.attributes.at("width"));
    if (cls->second == "legend-text")
      entries.push_back({std::stod(e.attributes.at("x")), std::stod(e.attributes.at("y")), e.text});
    else if (cls->second.starts_with("legend-")) ++symbols;
  }
  std::vector<std::string> labels;
  for (const Entry& e : entries) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"VOR", "NDB", "COM", "ATIS", "Macro", "Library",
                                              "Centre", "Range", "Runway", "Moved from here"}));
  EXPECT_EQ(symbols, static_cast<int>(entries.size()));
  ASSERT_GT(frameRight, 0);
  const double symbolWidth = 2 * kMarkerHalf;
  for (size_t i = 0; i < entries.size(); ++i) {
    const double end = entries[i].x + static_cast<double>(entries[i].label.size()) * kCharWidth;
    EXPECT_LE(end, frameRight) << entries[i].label;
    if (i + 1 < entries.size() && entries[i + 1].y == entries[i].y) {
      EXPECT_LE(end + symbolWidth, entries[i + 1].x) << entries[i].label;
    }
  }
}

TEST(Svg, AMapWithoutObjectsIsAPictureToo) {
  const XmlDocument doc = ParseXml(SvgPicture(ReadSourceLines({"find, all"}), "E<1>.DAT"));
  ASSERT_EQ(doc.problem, "");
  EXPECT_TRUE(Groups(doc).empty());
}

// A crowded map: a hundred objects on one spot, a hundred within a few hundred
// feet of another with two ATIS and their runways, two hundred spread around.
std::vector<std::string> CrowdedSource() {
  std::vector<std::string> lines = {"~ TITLE - CROWDED", "~ NORTH - 17300", "~ EAST - 16600"};
  uint32_t seed = 7;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  const char* const kinds[] = {"vor", "ndb", "com,", "macro, M.MAC", "library, L.SC0"};
  for (int i = 0; i < 400; ++i) {
    int north = 17300, east = 16600;
    if (i >= 100 && i < 200) north = 17250 + next(3), east = 16650 + next(3);
    if (i >= 200) north = 17200 + next(200), east = 16500 + next(200);
    lines.push_back("north, " + std::to_string(north));
    lines.push_back("east, " + std::to_string(east));
    lines.push_back("freq, 11" + std::to_string(i % 10) + ".1");
    if (i == 120 || i == 121) {
      lines.insert(lines.end(), {"rwyne, 9", "rwyse, 36", "units, NM", "range, 1", "atis,"});
      continue;
    }
    lines.push_back(kinds[i % 5]);
  }
  return lines;
}

class SvgFile : public test_support::DriveTest {};

TEST_F(SvgFile, NoMarkerHidesAnotherAndNoLabelCoversAnythingOnTheDemoAndACrowdedMap) {
  Write("MEIGSFLD.DAT",
        test_support::ReadHostFile(test_support::SourceDir() + "/standins/demo/MEIGSFLD.DAT"));
  SourceMap demo;
  ASSERT_EQ(ReadSourceFile("MEIGSFLD.DAT", demo), 0);
  ASSERT_EQ(demo.objects.size(), 7u);
  struct Case {
    const char* what;
    SourceMap map;
    PictureExtent extent;
  } cases[] = {
      {"the demo", demo, {}},
      {"the demo's field at half a mile", demo, {.chosen = true, .middle = {}, .radiusNm = 0.5}},
      {"a crowded map", ReadSourceLines(CrowdedSource()), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureLayout layout = LayOutPicture(c.map, c.extent);
    const Placement& p = layout.placement;
    ASSERT_FALSE(p.markers.empty());
    size_t labels = 0, moved = 0;
    for (size_t i = 0; i < p.markers.size(); ++i) {
      const Placed& a = p.markers[i];
      const Box box = p.MarkerBox(a);
      // Never farther than the fan reaches from its true place; on the whole map,
      // where crowded markers gather into clusters, a short leader at most.
      const Point at = layout.at[a.object];
      EXPECT_LE(std::hypot(a.x - at.x, a.y - at.y), (c.extent.chosen ? kFanReach : kLeaderMost) + 0.01);
      for (const Cluster& cluster : p.clusters) {
        const Box disc{cluster.x - kClusterHalf, cluster.y - kClusterHalf, cluster.x + kClusterHalf,
                       cluster.y + kClusterHalf};
        EXPECT_FALSE(a.labelled && a.label.Meets(disc)) << i;
      }
      EXPECT_EQ(a.moved, a.x != at.x || a.y != at.y);
      moved += a.moved;
      for (const Box& s : p.strokes) EXPECT_FALSE(a.labelled && a.label.Meets(s)) << i;
      for (size_t j = 0; j < p.markers.size(); ++j) {
        const Placed& b = p.markers[j];
        EXPECT_FALSE(j > i && box.Meets(p.MarkerBox(b))) << i << " " << j;
        EXPECT_FALSE(a.labelled && a.label.Meets(p.MarkerBox(b))) << i << " " << j;
        EXPECT_FALSE(j > i && a.labelled && b.labelled && a.label.Meets(b.label)) << i << " " << j;
      }
      labels += a.labelled;
    }
    // The demo's labels all find room; most of the crowded map's do not.
    if (std::string(c.what) == "a crowded map") EXPECT_GT(labels, 20u);
    else EXPECT_EQ(labels, p.markers.size());
    // Every object in the frame is drawn, in a cluster or counted as crowded: the
    // clusters' counts and the markers add up to the objects.
    size_t inFrame = 0, clustered = 0;
    for (const Point& at : layout.at)
      inFrame += at.x >= 84 && at.x <= 940 && at.y >= 48 && at.y <= 612;
    for (const Cluster& cluster : p.clusters) clustered += cluster.objects.size();
    EXPECT_EQ(p.markers.size() + clustered + p.crowded, inFrame);
    if (std::string(c.what) == "a crowded map") {
      EXPECT_GT(moved, 100u);
      EXPECT_GE(p.clusters.size(), 2u);  // the hundred on one spot, the hundred near the ATIS
      EXPECT_EQ(p.crowded, 0);
      // The picture draws them so: its object groups and its clusters' counts.
      const XmlDocument doc = ParseXml(SvgPicture(c.map, "CROWDED.DAT", c.extent));
      ASSERT_EQ(doc.problem, "");
      size_t drawn = Groups(doc).size();
      for (const auto& e : doc.elements)
        if (e.attributes.count("class") && e.attributes.at("class") == "cluster")
          drawn += std::stoul(e.attributes.at("data-count"));
      EXPECT_EQ(drawn, inFrame);
    } else {
      EXPECT_TRUE(p.clusters.empty());
    }
  }
}


TEST_F(SvgFile, WritesTheChosenFileWholeAndNothingWhenTheSourceIsUnreadable) {
  const std::string source = "north, 1\r\neast, 2\r\nvor\r\n";
  Write("KAV/TOWN.DAT", source);
  const std::string out = Path("out/town.svg");
  Write("out/KEEP", "");
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(WriteSvg("C:\\KAV\\TOWN.DAT", out, err), 0);
  EXPECT_EQ(ParseXml(Read("out/town.svg")).problem, "");
  EXPECT_EQ(Read("KAV/TOWN.DAT"), source);

  // An unreadable source leaves an earlier picture as it was; so does a refused one.
  Write("out/town.svg", "old");
  EXPECT_EQ(WriteSvg("C:\\KAV\\NONE.DAT", out, err), 1);
  EXPECT_EQ(Read("out/town.svg"), "old");
  ASSERT_EQ(chmod(out.c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(WriteSvg("C:\\KAV\\TOWN.DAT", out, err), 1);
    EXPECT_EQ(Read("out/town.svg"), "old");
  }
  EXPECT_EQ(WriteSvg("C:\\KAV\\TOWN.DAT", Path("missing/x.svg"), err), 1);
  EXPECT_EQ(WriteSvg("C:\\KAV\\TOWN.DAT", Path("out"), err), 1);
  std::rewind(err);
  char text[512] = {};
  EXPECT_GT(std::fread(text, 1, sizeof text - 1, err), 0u);
  std::fclose(err);
  EXPECT_NE(std::string(text).find("cannot read C:\\KAV\\NONE.DAT: file not found"),
            std::string::npos);
  EXPECT_NE(std::string(text).find("missing/x.svg: path not found"), std::string::npos) << text;
  // Nothing else was left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("out")),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(SvgFile, NeverWritesOverTheSourceFileUnderAnyOfItsNames) {
  const std::string source = "north, 1\r\neast, 2\r\nvor\r\n";
  Write("KAV/TOWN.DAT", source);
  Write("out/KEEP", "");
  ASSERT_EQ(symlink(Path("KAV/TOWN.DAT").c_str(), Path("out/soft.svg").c_str()), 0);
  ASSERT_EQ(link(Path("KAV/TOWN.DAT").c_str(), Path("out/hard.svg").c_str()), 0);
  struct Case {
    const char* dosName;
    std::string out;
  } cases[] = {
      {"C:\\KAV\\TOWN.DAT", Path("KAV/TOWN.DAT")},  // the file itself
      {"C:\\kav\\town.dat", Path("KAV/TOWN.DAT")},  // in another spelling
      {"KAV\\TOWN.DAT", Path("out/soft.svg")},         // a link to it
      {"KAV\\TOWN.DAT", Path("out/hard.svg")},         // another name of it
      {"KAV\\TOWN.DAT", Path("out/../KAV/TOWN.DAT")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(WriteSvg(c.dosName, c.out, err), 1);
    std::rewind(err);
    char text[512] = {};
    EXPECT_GT(std::fread(text, 1, sizeof text - 1, err), 0u);
    std::fclose(err);
    EXPECT_EQ(std::string(text),
              "kvmap: will not write " + c.out + ": it is the source file " + c.dosName + "\n");
    EXPECT_EQ(Read("KAV/TOWN.DAT"), source);
  }
  // Beside it, a picture is written.
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(WriteSvg("KAV\\TOWN.DAT", Path("KAV/TOWN.SVG"), err), 0);
  std::fclose(err);
  EXPECT_EQ(ParseXml(Read("KAV/TOWN.SVG")).problem, "");
}

TEST_F(SvgFile, AroundAndRadiusDrawAChosenPart) {
  Write("MEIGSFLD.DAT",
        test_support::ReadHostFile(test_support::SourceDir() + "/standins/demo/MEIGSFLD.DAT"));
  struct Case {
    const char* around;
    const char* radius;
    int status;
    std::string kinds;  // of the objects drawn, in file order; or the message said
  } cases[] = {
      {"", "", 0, "vor ndb atis com library library macro "},
      {"atis:1", "0.5", 0, "atis library library macro "},      // the field cluster
      {"ATIS:1", "", 0, "atis library library macro "},         // 1 NM
      {"17140,16600", "0.5", 0, "ndb "},                        // a position: the NDB's
      {"", "0.3", 0, "atis "},                                  // about the centre (the ATIS):
                                                                 // the rest lie 0.4 NM away
      {"", "0.1", 0, "atis "},
      {"vor:2", "", 1, "kvmap: --around vor:2: the file has no such object\n"},
      {"vor", "", 1, "kvmap: --around vor: give KIND:N (such as atis:1, the first ATIS) or "
                     "NORTH,EAST (such as 17175,16639)\n"},
      {"vor:1", "-1", 1, "kvmap: --radius -1: give the nautical miles, such as 0.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.around) + " " + c.radius);
    std::remove(Path("part.svg").c_str());
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(WriteSvg("MEIGSFLD.DAT", Path("part.svg"), err, c.around, c.radius), c.status);
    std::rewind(err);
    char said[512] = {};
    const size_t n = std::fread(said, 1, sizeof said - 1, err);
    std::fclose(err);
    if (c.status != 0) {
      EXPECT_EQ(std::string(said, n), c.kinds);
      EXPECT_FALSE(std::filesystem::exists(Path("part.svg")));
      continue;
    }
    std::string kinds;
    for (const Group& g : Groups(ParseXml(Read("part.svg")))) kinds += g.kind + " ";
    EXPECT_EQ(kinds, c.kinds);
  }
}

// The chosen square is drawn at its own scale however small, and the tick values
// across the antimeridian read east and west.
TEST(Svg, TheChosenRadiusSetsTheScaleDownToATenthOfAMile) {
  const SourceMap map = ReadSourceLines(kAllKinds);
  double last = 0;
  for (const double radius : {0.1, 0.5, 1.0, 1.4}) {
    const PictureLayout layout = LayOutPicture(map, {.chosen = true, .middle = {}, .radiusNm = radius});
    // The square's side fills the frame's height but for a little room.
    EXPECT_NEAR(2 * radius / layout.view.nmPerCol, 556, 1) << radius;
    EXPECT_GT(layout.view.nmPerCol, last);
    last = layout.view.nmPerCol;
  }
}

TEST(Svg, TicksNearThePoleStopAtIt) {
  // An ATIS with a 20 NM ring at 89.8 N.
  const XmlDocument doc = ParseXml(SvgPicture(
      ReadSourceLines({"north, 236500", "east, 69000", "units, NM", "range, 20", "atis,"}), "POLE.DAT"));
  ASSERT_EQ(doc.problem, "");
  int latitudes = 0;
  for (const auto& e : doc.elements) {
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end() || cls->second != "tick-text" || e.text.back() != 'N') continue;
    // Degrees, then minutes after the degree sign.
    const double degrees = std::stod(e.text) + std::stod(e.text.substr(e.text.find("\xC2\xB0") + 2)) / 60;
    EXPECT_LE(degrees, 90) << e.text;
    ++latitudes;
  }
  EXPECT_GT(latitudes, 0);
}

TEST(Svg, TicksAcrossTheAntimeridianReadEastAndWest) {
  // About 52 N, 180 W: the frame spans the antimeridian.
  const XmlDocument doc = ParseXml(SvgPicture(
      ReadSourceLines({"north, 63500", "east, 183000", "units, NM", "range, 60", "vor"}), "FAR.DAT"));
  ASSERT_EQ(doc.problem, "");
  std::vector<std::string> ticks;
  for (const auto& e : doc.elements) {
    const auto cls = e.attributes.find("class");
    if (cls != e.attributes.end() && cls->second == "tick-text" && e.text.back() != 'N') ticks.push_back(e.text);
  }
  ASSERT_GE(ticks.size(), 3u);
  bool east = false, west = false;
  for (const std::string& t : ticks) {
    // Degrees at most 180, and the hemisphere of the side of the antimeridian.
    const int degrees = std::stoi(t);
    EXPECT_LE(degrees, 180) << t;
    EXPECT_GE(degrees, 170) << t;
    east = east || t.back() == 'E';
    west = west || t.back() == 'W';
  }
  EXPECT_TRUE(east);
  EXPECT_TRUE(west);
}

// A ring of a range far beyond the earth: its radius written whole, in fixed
// notation, never cut.
TEST(Svg, NumbersAreWrittenWhole) {
  const XmlDocument doc = ParseXml(SvgPicture(
      ReadSourceLines({"~ NORTH - 17300", "~ EAST - 16600", "north, 17300", "east, 16600", "units, NM",
                       "range, 1000000000000000000000000000000000000000", "com,",
                       "north, 17310", "freq, 113.7", "vor"}),
      "HUGE.DAT", {.chosen = true, .middle = {}, .radiusNm = 1}));
  ASSERT_EQ(doc.problem, "");
  int rings = 0;
  for (const auto& e : doc.elements) {
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end() || cls->second != "range") continue;
    const std::string r = e.attributes.at("r");
    EXPECT_EQ(r.find_first_not_of("0123456789."), std::string::npos) << r;
    EXPECT_GT(r.size(), 40u) << r;
    EXPECT_NEAR(std::stod(r), 1e39 / (2.0 / 556), 1e39 * 1e-9) << r;
    ++rings;
  }
  EXPECT_EQ(rings, 1);
}

// The legend names only what the map shows; the centre is drawn over the rings.
TEST(Svg, TheLegendListsOnlyWhatIsOnTheMap) {
  const XmlDocument doc = ParseXml(SvgPicture(
      ReadSourceLines({"~ NORTH - 17300", "~ EAST - 16600", "north, 17300", "east, 16600", "freq, 113.7", "vor",
                       "north, 17400", "freq, 350", "ndb"}),
      "TWO.DAT"));
  ASSERT_EQ(doc.problem, "");
  std::vector<std::string> labels;
  int centre = -1, firstMarker = -1, rings = -1;
  for (size_t i = 0; i < doc.elements.size(); ++i) {
    const auto& e = doc.elements[i];
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    if (cls->second == "legend-text") labels.push_back(e.text);
    if (cls->second == "centre") centre = static_cast<int>(i);
    if (cls->second == "marker" && firstMarker < 0) firstMarker = static_cast<int>(i);
    if (cls->second == "rings") rings = static_cast<int>(i);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"VOR", "NDB", "Centre"}));
  EXPECT_GT(centre, rings);
  EXPECT_LT(centre, firstMarker);
}

}  // namespace
}  // namespace kvmap
