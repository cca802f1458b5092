// The line each operation leaves on the main screen: what it wrote and where, what
// it did to files, or why nothing was done (a refusal).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "scenery/operations.h"
#include "scenery/operations_test_support.h"
#include "workbench/menutable.h"

namespace scenery {
namespace {

using fixtures::WithSource;

// One operation's run: said is the result text expected on the main screen, and refused marks
// results that report something not done.
struct ResultCase {
  const char* name;
  std::function<void(WithSource&)> script;  // files and keys
  shell::Operation operation;
  std::string said;
  bool refused = false;
};

void Position(WithSource& t) {
  t.Enter("17000");
  t.Enter("21000");
}

TEST(Results, EachOperationSaysWhatItDid) {
  const ResultCase cases[] = {
      {"a VOR", [](WithSource& t) { t.Enter("17300"); t.Enter("16600"); t.Enter("113.7"); },
       InstallVor, "VOR 113.7 at 17300/16600: lines 2-5"},
      {"an NDB", [](WithSource& t) { Position(t); t.Enter("350"); }, InstallNdb,
       "NDB 350 at 17000/21000: lines 2-5"},
      {"a COM", [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter(""); t.Enter("HI"); t.Enter(""); t.Enter(""); },
       RadioCom, "COM 122.8 at 17000/21000: lines 2-8"},
      {"an ATIS", [](WithSource& t) {
         // "kilo" is capitalised in the result, as in the id line.
         Position(t); t.Enter("118.5"); t.Enter("kilo"); t.Enter(""); t.Enter(""); t.Enter("HI"); t.Enter(""); t.Enter(""); },
       InstallAtis, "ATIS KILO 118.5 at 17000/21000: lines 2-9"},
      {"a VOR without a position", [](WithSource& t) { t.Enter(""); t.Enter("113.7"); }, InstallVor,
       "VOR 113.7: lines 2-3"},
      {"a VOR left at its frequency: what stays", [](WithSource& t) { Position(t); t.Esc(); }, InstallVor,
       "north, east: lines 2-3 of TEST.DAT"},
      {"N&E Coordinates", Position, AskCoordinates, "Position 17000/21000: lines 2-3"},
      {"a heading", [](WithSource& t) { t.Enter("90"); }, AskHeading, "heading, 90: line 2 of TEST.DAT"},
      {"a library", [](WithSource& t) {
         // One library file puts one name in the picker, and the empty entry takes it.
         t.drive.Write("LIB/HANGAR.SC0", "");
         t.Enter("");  // the picker's first name
         Position(t); t.Enter("45"); },
       SelectLibrary, "Library HANGAR.SC0 at 17000/21000: lines 2-5"},
      {"a read-only source file", [](WithSource& t) {
         // Making the source read-only turns the heading into a refusal, with nothing written.
         chmod(t.drive.Path("KAV/TEST.DAT").c_str(), 0444); t.Enter("90"); },
       AskHeading, "Not written to TEST.DAT: the file is read-only", true},
      {"an empty picker", [](WithSource&) {}, SelectScenery, "No file matches C:\\FS4\\*.SC1", true},
      {"Select Scenery, a new source file", [](WithSource& t) {
         t.Scenery("FS4/CHICAGO.SC1"); t.Enter(""); },
       SelectScenery, "CHICAGO.SC1 selected; C:\\KAV\\CHICAGO.DAT made: its header, lines 1-19"},
      {"Select Scenery, an existing one", [](WithSource& t) {
         t.Scenery("FS4/TEST.SC1"); t.Enter(""); },
       SelectScenery, "TEST.SC1 selected; C:\\KAV\\TEST.DAT has 1 line"},
      {"Load DAT/MACRO", [](WithSource& t) { t.h.PressKey('y'); t.Enter(""); }, LoadSource,
       "C:\\KAV\\TEST.DAT loaded (not made by KAVIRON): 1 line"},
      {"Rename", [](WithSource& t) { t.Scenery("FS4/TOWN.SC1"); t.drive.Write("FS4/TOWN.DY1", ""); t.Enter(""); t.Enter("CITY"); },
       RenameScenery, "TOWN.SC1 renamed CITY.SC1, TOWN.DY1 renamed CITY.DY1"},
      {"Rename onto a name that exists", [](WithSource& t) {
         // The down key moves the picker off CITY.SC1 to TOWN.SC1, whose rename onto CITY is then
         // refused.
         t.Scenery("FS4/CITY.SC1"); t.Scenery("FS4/TOWN.SC1"); t.h.PressKey(0, platform::keys::kScanDown);
         t.Enter(""); t.Enter("CITY"); },
       RenameScenery, "TOWN.SC1 not renamed: CITY.SC1 exists", true},
      {"Rename to no name", [](WithSource& t) { t.Scenery("FS4/TOWN.SC1"); t.Enter(""); t.Enter("A.B"); },
       RenameScenery, "TOWN.SC1 not renamed: \"A.B\" is no name of 1-8 characters without dot, blank or path",
       true},
      {"Rename left", [](WithSource& t) { t.Scenery("FS4/TOWN.SC1"); t.Enter(""); t.Esc(); },
       RenameScenery, "Nothing renamed"},
      // The delete question takes its answer once it can be answered (after its pause).
      {"Delete Scenery", [](WithSource& t) { t.Scenery("FS4/TOWN.SC1"); t.drive.Write("FS4/TOWN.DY1", ""); t.Enter(""); t.h.Delay(1'000'000).PressKey('y'); },
       DeleteScenery, "C:\\FS4\\TOWN.SC1 deleted; TOWN.DY1 stays"},
      {"Delete Reports, NO", [](WithSource& t) { t.drive.Write("KAV/TEST.RPT", ""); t.Enter(""); t.h.Delay(1'000'000).PressKey('n'); },
       DeleteReport, "Nothing deleted"},
      {"Print Current", [](WithSource& t) { t.h.PressKey('y'); }, PrintCurrent,
       "C:\\KAV\\TEST.DAT printed: 1 line"},
      {"Print Current, no printer", [](WithSource& t) { t.h.printerReady = false; t.h.PressKey('y'); },
       PrintCurrent, "C:\\KAV\\TEST.DAT not printed: the printer is not ready", true},
      {"Setup KAVIRON", [](WithSource& t) { t.s.StartDir = "C:\\KAV\\"; t.Enter(""); t.Enter(""); t.Enter(""); },
       SetupPaths, "Paths saved in C:\\KAV\\KAVIRON.CFG"},
      {"Setup KAVIRON left", [](WithSource& t) { t.Esc(); }, SetupPaths, "Setup left: paths unchanged"},
      {"Edit Scenery Title", [](WithSource& t) { t.Scenery("FS4/TEST.SC1"); t.Enter("NEW TITLE"); },
       EditTitle, "Title written to TEST.SC1"},
      {"Q-Edit, nothing changed", [](WithSource& t) { t.Program("KAV/Q.EXE"); }, RunQEdit,
       "C:\\KAV\\TEST.DAT unchanged: 1 line"},
      {"Q-Edit, END typed before other lines", [](WithSource& t) {
         t.Program("KAV/Q.EXE");
         // The editor run is simulated by writing a file with a line after END; the result reports
         // that line and counts as refused.
         t.h.onSpawn = [&t](const platform::StartedProgram&) {
           t.drive.Write("KAV/TEST.DAT", "report\r\nend\r\nvor\r\n");
           return 0;
         }; },
       RunQEdit, "C:\\KAV\\TEST.DAT saved: 3 lines; line 3 follows END on line 2: no line is added",
       true},
      {"View Current", [](WithSource& t) { t.Esc(); }, ViewCurrent, "C:\\KAV\\TEST.DAT viewed"},
      {"View Reports", [](WithSource& t) { t.drive.Write("KAV/TEST.RPT", "0 errors\r\n"); t.Enter(""); t.Esc(); },
       ViewReports, "C:\\KAV\\TEST.RPT viewed"},
      {"View Reports, none there", [](WithSource&) {}, ViewReports, "No file matches C:\\KAV\\*.RPT", true},
      {"Help / General", [](WithSource& t) { t.drive.Write("KAV/KAVIRON.DOC", "manual\r\n"); t.Esc(); },
       ViewGuide, "C:\\KAV\\KAVIRON.DOC viewed"},
      {"kvmem missing", [](WithSource&) {}, RunMemoryManager,
       "KVMEM.EXE not found beside KAVIRON: nothing run", true},
      {"the map, kvmap missing", [](WithSource&) {}, RunMap,
       "KVMAP.EXE not found beside KAVIRON: nothing run", true},
      {"Shell to SHIFTSC", [](WithSource& t) { t.Scenery("FS4/TOWN.SC1"); t.Program("FS4/SHIFTSC.EXE"); t.Enter(""); },
       RunShiftsc, "SHIFTSC.EXE ran on C:\\FS4\\TOWN.SC1"},
      {"Run Flight Simulator without FS4.EXE", [](WithSource&) {}, RunSimulator,
       "FS4.EXE is not in C:\\FS4\\: check Files / Setup KAVIRON", true},
      {"nothing loaded", [](WithSource& t) { t.s.LoadState = shell::Loaded::kNothing; }, InstallVor,
       "Nothing loaded: Files / Select Scenery loads a scenery", true},
      {"F3 before any compile", [](WithSource&) {}, ViewLastReport,
       "No compiler report yet: Execute / Save & Create NEW writes one"},
      {"Save & Create NEW without the compiler", [](WithSource&) {}, SaveAndCreate,
       "Not compiled: KEL03.EXE is not in C:\\KAV\\", true},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case keeps files, keys and state from leaking between cases.
    WithSource w;
    c.script(w);
    c.operation(w.s);
    EXPECT_EQ(shell::ResultText(w.s.Result, w.s.EditFileName), c.said);
    EXPECT_EQ(w.s.Result.refused, c.refused);
    // Every scripted key must be used. A leftover key would show the operation stopped before the
    // script expected.
    EXPECT_FALSE(w.InputLeft());
  }
}

// A full disk part way through a VOR: the line that did not fit is taken back, the
// operation writes no more, and the line says what stays.
TEST(Results, AFullDiskStopsTheOperation) {
  WithSource w;
  const uintmax_t size = std::filesystem::file_size(w.drive.Path("KAV/TEST.DAT"));
  // The limit lets the two position lines fit and stops the write at the frequency line, as the
  // expectations below show.
  const test_support::FileSizeLimit limit(size + 72 * 2 + 10);
  Position(w);
  w.Enter("113.7");
  InstallVor(w.s);
  // The line that did not fit is taken back, so the file ends with the position.
  EXPECT_EQ(w.Appended(), WithSource::Lines({"north, 17000", "east, 21000"}));
  EXPECT_EQ(w.s.Result.text, "Not written to TEST.DAT: the disk is full; lines 2-3 stay");
  EXPECT_TRUE(w.s.Result.refused);
}

}  // namespace
}  // namespace scenery
