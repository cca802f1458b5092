// Esc at any prompt of an operation ends the operation there: nothing more is asked
// and nothing more is written; the lines written before the Esc stay.
#include <gtest/gtest.h>

#include "scenery/operations.h"
#include "scenery/operations_test_support.h"
#include "workbench/menutable.h"

namespace scenery {
namespace {

using fixtures::Script;
using fixtures::WithSource;

// The answers typed up to the prompt (with the mouse for the lists of Find
// Objects), then Esc at it.
struct Case {
  const char* name;
  shell::Operation operation;
  Script before;
  std::vector<std::string> lines;  // written before the Esc
};

void Position(WithSource& t) {
  t.Enter("170");
  t.Enter("210");
}
const std::vector<std::string> kPosition = {"north, 170", "east, 210"};

// The rows of the Find Using list and the Select list of object kinds.
enum FindRow { kAll = 7, kNumber, kRange, kHeight, kColor, kObject, kExact, kPatch, kFilter };
constexpr int kRoad = 10;

TEST(EscAtAPrompt, EndsTheOperationThere) {
  const Case cases[] = {
      // Placement.
      {"heading", AskHeading, [](WithSource&) {}, {}},
      {"heading asked again after 400", AskHeading, [](WithSource& t) { t.Enter("400"); }, {}},
      {"north", AskCoordinates, [](WithSource&) {}, {}},
      {"east", AskCoordinates, [](WithSource& t) { t.Enter("170"); }, {"north, 170"}},
      {"deviation", AskDeviation, [](WithSource&) {}, {}},
      {"dot spacing", SetDotSpacing, [](WithSource&) {}, {}},
      {"ranging", SetRanging, [](WithSource&) {}, {}},
      // The Library menu: the picker, then the placement dialogs.
      {"library: the picker", SelectLibrary, [](WithSource&) {}, {}},
      {"library: north", SelectLibrary, [](WithSource& t) { t.Enter(""); }, {}},
      {"library: east", SelectLibrary, [](WithSource& t) { t.Enter(""); t.Enter("170"); },
       {"north, 170"}},
      {"library: heading", SelectLibrary, [](WithSource& t) { t.Enter(""); Position(t); },
       kPosition},
      // Radio aids.
      {"VOR: north", InstallVor, [](WithSource&) {}, {}},
      {"VOR: east", InstallVor, [](WithSource& t) { t.Enter("170"); }, {"north, 170"}},
      {"VOR: frequency", InstallVor, Position, kPosition},
      {"NDB: north", InstallNdb, [](WithSource&) {}, {}},
      {"NDB: frequency", InstallNdb, Position, kPosition},
      {"COM: north", RadioCom, [](WithSource&) {}, {}},
      {"COM: frequency", RadioCom, Position, kPosition},
      {"COM: range", RadioCom, [](WithSource& t) { Position(t); t.Enter("122.8"); }, kPosition},
      {"COM: message 1", RadioCom,
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter("5"); }, kPosition},
      {"COM: message 3", RadioCom,
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter("5"); t.Enter("A"); t.Enter("B"); },
       kPosition},
      {"ATIS: north", InstallAtis, [](WithSource&) {}, {}},
      {"ATIS: frequency", InstallAtis, Position, kPosition},
      {"ATIS: identifier", InstallAtis, [](WithSource& t) { Position(t); t.Enter("127.5"); },
       kPosition},
      {"ATIS: NE runway", InstallAtis,
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("KILO"); }, kPosition},
      {"ATIS: SE runway", InstallAtis,
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("KILO"); t.Enter("9"); }, kPosition},
      {"ATIS: a runway asked again after 40", InstallAtis,
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("KILO"); t.Enter("40"); }, kPosition},
      {"ATIS: range", InstallAtis,
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("KILO"); t.Enter(""); }, kPosition},
      {"ATIS: message 2", InstallAtis,
       [](WithSource& t) {
         Position(t); t.Enter("127.5"); t.Enter("KILO"); t.Enter(""); t.Enter(""); t.Enter("A");
       },
       kPosition},
      // Find Objects: the lists and the DATA boxes.
      {"find: the Find Using list", FindObjects, [](WithSource&) {}, {}},
      {"find ALL: the object list", FindObjects, [](WithSource& t) { t.Click(kAll, 25); },
       {"find, all"}},
      {"find RANGE: the value", FindObjects, [](WithSource& t) { t.Click(kRange, 25); }, {}},
      {"find RANGE: the object list", FindObjects,
       [](WithSource& t) { t.Click(kRange, 25); t.Enter("2000"); }, {"find, range, 2000"}},
      {"find HEIGHT: the value", FindObjects, [](WithSource& t) { t.Click(kHeight, 25); }, {}},
      {"find COLOR: the criterion", FindObjects,
       [](WithSource& t) { t.Click(kColor, 25); t.Enter("5"); }, {}},
      {"find OBJECT: the object list", FindObjects, [](WithSource& t) { t.Click(kObject, 25); }, {}},
      {"find EXACT: the object list", FindObjects, [](WithSource& t) { t.Click(kExact, 25); }, {}},
      {"find EXACT: the criterion", FindObjects,
       [](WithSource& t) { t.Click(kExact, 25).Click(kRoad, 25); }, {}},
      {"find NUMBER: the object list", FindObjects,
       [](WithSource& t) { t.Click(kNumber, 25); t.Enter("17"); }, {"find, number, 17"}},
      {"find PATCH: the second colour", FindObjects,
       [](WithSource& t) { t.Click(kPatch, 25); t.Enter("3"); }, {}},
      {"find FILTER: the colour", FindObjects, [](WithSource& t) { t.Click(kFilter, 25); }, {}},
      // Files.
      {"setup: the first path", SetupPaths, [](WithSource&) {}, {}},
      {"setup: the third path", SetupPaths,
       [](WithSource& t) { t.Enter("D:\\FS4"); t.Enter(""); }, {}},
      {"rename: the picker", RenameScenery, [](WithSource&) {}, {}},
      {"rename: the new name", RenameScenery, [](WithSource& t) { t.Enter(""); }, {}},
      // The question takes nothing that came before it could be answered.
      {"delete: the question", DeleteScenery,
       [](WithSource& t) { t.Enter(""); t.h.Delay(1'000'000); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithSource w(true);
    w.Scenery("FS4/TOWN.SC1");
    w.drive.Write("LIB/HANGAR.SC0", "library");
    const auto before = w.Files();
    c.before(w);
    w.Esc();
    // What a further prompt would take: digits for a number field, Enter for a
    // picker's choice or YES.
    w.Enter("999");
    EXPECT_NO_THROW(c.operation(w.s));
    EXPECT_EQ(w.Appended(), WithSource::Lines(c.lines));
    EXPECT_EQ(w.UnreadKeys(), "999\r") << "asked for more after the Esc";
    // Nothing else was written, renamed or deleted either.
    auto after = w.Files();
    auto unchanged = before;
    unchanged.erase("KAV/TEST.DAT");
    after.erase("KAV/TEST.DAT");
    EXPECT_EQ(after, unchanged);
  }
}

}  // namespace
}  // namespace scenery
