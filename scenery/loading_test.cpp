/*
 * Tests the file operations against a temporary drive and a recording back end. Keys are queued
 * before each operation runs; then file bytes, ShellState fields, rows ever shown and tone
 * frequencies are checked. Most tests run a table of cases under SCOPED_TRACE, resetting the state
 * each case needs inside the loop.
 */
#include <filesystem>

#include "scenery/commandfiles.h"
#include "scenery/operations.h"
#include "scenery/operations_test_support.h"

namespace scenery {
namespace {

using fixtures::kEnter;
using fixtures::kEsc;

// A command line as it sits in a source file: padded by CommandLine, then CR LF.
std::string Line(const std::string& text) { return CommandLine(text) + "\r\n"; }

class Loading : public fixtures::Workspace {};

// Tones of 1600 come from the two acknowledgements and from Esc. Each rejected comma or quote adds
// a 2000 tone before the field is asked again. Escaping at once gives a single tone and no file.
TEST_F(Loading, SetupPathsTakesCapitalsAndBackslashesAndKeepsEmptyFields) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // one entry per field reached; "ESC" presses Esc
    std::string fs, kel, lib;
    bool saved;
    std::vector<int> tones;
  } cases[] = {
      {"d:\\fs4, empty, e:\\lib", {"d:\\fs4", "", "e:\\lib"}, "D:\\FS4\\", "C:\\KAV\\",
       "E:\\LIB\\", true, {1600, 1600}},
      {"a trailing backslash is not doubled", {"c:\\sim\\", "c:\\", "x"}, "C:\\SIM\\", "C:\\",
       "X\\", true, {1600, 1600}},
      {"Esc at the second path", {"d:\\fs4", "ESC"}, "D:\\FS4\\", "C:\\KAV\\", "C:\\LIB\\",
       false, {1600, 1600}},
      {"Esc at once", {"ESC"}, "C:\\FS4\\", "C:\\KAV\\", "C:\\LIB\\", false, {1600}},
      {"blanks around a path go, blanks alone keep the old one", {"  d:\\fs4  ", "   ", "x"},
       "D:\\FS4\\", "C:\\KAV\\", "X\\", true, {1600, 1600}},
      {"a comma or a quote is asked for again", {"c:\\a,b", "\"c:\\q", "d:\\fs4", "", ""},
       "D:\\FS4\\", "C:\\KAV\\", "C:\\LIB\\", true, {2000, 2000, 1600, 1600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing KAVIRON.CFG first lets the "not saved" cases prove that no file was written.
    std::filesystem::remove(drive.Path("KAV/KAVIRON.CFG"));
    s.FsPath = "C:\\FS4\\";
    s.KelPath = "C:\\KAV\\";
    s.LibPath = "C:\\LIB\\";
    h.tones.clear();
    for (const std::string& t : c.typed) {
      if (t == "ESC") h.PressKey(kEsc);
      else h.Type(t).PressKey(kEnter);
    }
    SetupPaths(s);
    EXPECT_EQ(s.FsPath, c.fs);
    EXPECT_EQ(s.KelPath, c.kel);
    EXPECT_EQ(s.LibPath, c.lib);
    EXPECT_EQ(Tones(), c.tones);
    if (c.saved) {
      // KAVIRON.CFG holds the three paths in field order, each ending in CR LF.
      EXPECT_EQ(drive.Read("KAV/KAVIRON.CFG"), c.fs + "\r\n" + c.kel + "\r\n" + c.lib + "\r\n");
    } else {
      EXPECT_FALSE(Exists("KAV/KAVIRON.CFG"));
    }
  }
  // Shown looks at every frame recorded across all cases, so these checks do not depend on which
  // case drew them.
  EXPECT_TRUE(Shown(19, "Flight Sim PATH (.SC1) : C:\\FS4\\"));
  EXPECT_TRUE(Shown(20, "KEL & KAVIRON PATH     : C:\\KAV\\"));
  EXPECT_TRUE(Shown(21, "KEL LIBRARY PATH(.SC0) : C:\\LIB\\"));
  EXPECT_TRUE(Shown(8, "Enter PATH to Flight Simulator "));
  EXPECT_TRUE(Shown(8, "Enter PATH to KEL & KAVIRON "));
  EXPECT_TRUE(Shown(8, "Enter PATH to SC0 LIBRARY "));
  EXPECT_TRUE(Shown(20, "No comma or quote in a path"));
}

TEST_F(Loading, SetupPathsThatCannotBeSavedAreReported) {
  // A directory standing where KAVIRON.CFG should go makes the save fail. Three Enters keep all
  // three old paths.
  std::filesystem::create_directory(drive.Path("KAV/KAVIRON.CFG"));
  h.PressKey(kEnter).PressKey(kEnter).PressKey(kEnter);
  SetupPaths(s);
  EXPECT_TRUE(Shown(20, "Cannot create KAVIRON.CFG"));
}

// The single Enter takes TAXI.MAC in the picker. An Esc in the picker appends nothing, and with
// nothing loaded NeedScenery refuses before any picker.
TEST_F(Loading, LoadMacroAppendsTheMacroName) {
  Loaded("CHICAGO", Line("report"));
  drive.Write("KAV/TAXI.MAC", "~ TAXI.MAC\r\n");
  h.PressKey(kEnter);
  LoadMacro(s);
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), Line("report") + Line("macro, TAXI.MAC"));

  h.PressKey(kEsc);
  LoadMacro(s);
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), Line("report") + Line("macro, TAXI.MAC"));

  s.LoadState = shell::Loaded::kNothing;
  LoadMacro(s);
  EXPECT_TRUE(Shown(20, "Sorry, Nothing Loaded"));
}

// Only OTHER.DAT matches "*.DAT", and it has no "~ " lines, so it loads as foreign. TAXI.MAC's "~
// TITLE" header then sets the title. The compiler refuses the macro, yet commands are still
// appended to it.
TEST_F(Loading, LoadSourceMakesTheChosenFileCurrent) {
  drive.Write("KAV/OTHER.DAT", Line("vor") + Line("ndb"));
  drive.Write("KAV/TAXI.MAC", Line("~ TITLE - TAXIWAY") + Line("dots, 20"));
  s.SceneryTitle = "KEPT";
  s.SceneryNorth = "17000";

  // DAT (Y): a file without "~ " lines is foreign and leaves the header globals.
  h.PressKey('y').PressKey(kEnter);
  LoadSource(s);
  EXPECT_TRUE(Shown(17, "Load DAT or MACRO file to edit "));
  EXPECT_TRUE(Shown(18, " DAT    MAC "));
  EXPECT_EQ(s.EditFile, "C:\\KAV\\OTHER.DAT");
  EXPECT_EQ(s.EditFileName, "OTHER.DAT");
  EXPECT_EQ(s.LoadState, shell::Loaded::kForeignSource);
  EXPECT_EQ(s.SceneryTitle, "KEPT");
  EXPECT_EQ(s.SceneryNorth, "17000");
  EXPECT_TRUE(Shown(4, "SAVE and END are added for each compile only."));

  // MAC (N): current like a source file, but the compiler refuses it.
  h.PressKey('n').PressKey(kEnter);
  LoadSource(s);
  EXPECT_EQ(s.EditFile, "C:\\KAV\\TAXI.MAC");
  EXPECT_EQ(s.SceneryTitle, "TAXIWAY");
  SaveAndCreate(s);
  EXPECT_TRUE(Shown(20, "Not a DAT file"));
  AppendCommand(s, "vor");
  EXPECT_EQ(drive.Read("KAV/TAXI.MAC"), Line("~ TITLE - TAXIWAY") + Line("dots, 20") + Line("vor"));
}

// Covers both ways out: Esc at the DAT/MAC question, and 'y' followed by Esc in the picker. No
// scripted key may be left unread.
TEST_F(Loading, LoadSourceLeftWithoutAChoiceChangesNothing) {
  drive.Write("KAV/OTHER.DAT", Line("vor"));
  Loaded("CHICAGO");
  for (bool pickerEsc : {false, true}) {
    if (pickerEsc) h.PressKey('y').PressKey(kEsc);
    else h.PressKey(kEsc);
    LoadSource(s);
    EXPECT_EQ(s.EditFile, "C:\\KAV\\CHICAGO.DAT");
    EXPECT_EQ(s.EditFileName, "CHICAGO.DAT");
    EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
    EXPECT_FALSE(Shown(4, "SAVE and END are added for each compile only."));
    EXPECT_FALSE(InputLeft());
  }
}

// An empty value leaves its lines out; an Esc ends the operation there, without
// the library line.
TEST_F(Loading, LibraryWritesPositionHeadingAndName) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // north, east, heading; "ESC" presses Esc
    std::vector<std::string> lines;
  } cases[] = {
      {"north 170, east 210, heading 90", {"170", "210", "90"},
       {"north, 170", "east, 210", "heading, 90", "library, HANGAR.SC0"}},
      {"empty east", {"170", "", "90"}, {"north, 170", "heading, 90", "library, HANGAR.SC0"}},
      {"empty north and heading", {"", ""}, {"library, HANGAR.SC0"}},
      {"Esc at east", {"170", "ESC"}, {"north, 170"}},
      {"Esc at the heading", {"170", "210", "ESC"}, {"north, 170", "east, 210"}},
      {"Esc at north", {"ESC"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::WithSource w;
    w.drive.Write("LIB/HANGAR.SC0", "library");
    // This first Enter picks HANGAR.SC0 from the library list before the position prompts.
    w.h.PressKey(kEnter);
    for (const std::string& t : c.typed) {
      if (t == "ESC") w.Esc();
      else w.Enter(t);
    }
    SelectLibrary(w.s);
    EXPECT_EQ(w.Appended(), fixtures::WithSource::Lines(c.lines));
    EXPECT_FALSE(w.InputLeft());
  }
}

TEST_F(Loading, LibraryNeedsALoadedSceneryAndAChoice) {
  drive.Write("LIB/HANGAR.SC0", "library");
  SelectLibrary(s);
  EXPECT_TRUE(Shown(20, "Sorry, Nothing Loaded"));

  Loaded("CHICAGO", Line("report"));
  h.PressKey(kEsc);
  SelectLibrary(s);
  // An Esc in the picker returns before the North prompt is drawn, and the source file keeps its
  // one line.
  EXPECT_FALSE(Shown(10, "Enter MSFS North position"));  // no position is asked
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), Line("report"));
}

// Every Title test starts from MEIGS.SC1 with "OLD TITLE" in a 500-byte image. Its bytes are kept
// in original for comparison.
class Title : public fixtures::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    Loaded("MEIGS");
    Scenery("FS4/MEIGS.SC1", "OLD TITLE", 500);
    original = drive.Read("FS4/MEIGS.SC1");
  }
  std::string original;
};

// The cases run in turn on the same file. Each one rewrites all 30 bytes, so the expectation is
// built from original every time.
TEST_F(Title, TheTrimmedTitleIsStoredAsThirtyBytesAtOffset42) {
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"  Meigs Field ", "Meigs Field" + std::string(19, ' ')},
      {"", std::string(30, ' ')},
      {std::string(30, 'M'), std::string(30, 'M')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    h.Type(c.typed).PressKey(kEnter);
    EditTitle(s);
    std::string expected = original;
    expected.replace(42, 30, c.stored);
    EXPECT_EQ(drive.Read("FS4/MEIGS.SC1"), expected);
    EXPECT_EQ(s.SceneryTitle, c.stored);
  }
  EXPECT_TRUE(Tones().empty());
}

// The box's frame, on row 10, shows the title read from disk rather than SceneryTitle. Esc sounds
// one tone and leaves both unchanged.
TEST_F(Title, TheBoxShowsTheCurrentTitleAndEscChangesNothing) {
  s.SceneryTitle = "SHOWN";
  h.Type("NEW").PressKey(kEsc);
  EditTitle(s);
  EXPECT_TRUE(Shown(10, "OLD TITLE"));
  EXPECT_EQ(drive.Read("FS4/MEIGS.SC1"), original);
  EXPECT_EQ(s.SceneryTitle, "SHOWN");
  EXPECT_EQ(Tones(), std::vector<int>{1600});
}

// A 71-byte file is one byte short of offset 42 plus 30. With no keys scripted, any prompt would
// find no input, so only the single tone is expected.
TEST_F(Title, MissingShortOrReadOnlySceneryOnlyBeeps) {
  struct Case {
    const char* name;
    std::string bytes;  // "" = no file
    bool readOnly;
  } cases[] = {{"missing", "", false}, {"71 bytes", std::string(71, 'x'), false},
               {"read-only", original, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(drive.Path("FS4/MEIGS.SC1"));
    if (!c.bytes.empty()) drive.Write("FS4/MEIGS.SC1", c.bytes);
    if (c.readOnly) {
      // Read-only permission makes the open for writing fail before anything is read.
      std::filesystem::permissions(drive.Path("FS4/MEIGS.SC1"), std::filesystem::perms::owner_read);
    }
    h.tones.clear();
    s.SceneryTitle = "SHOWN";
    EditTitle(s);  // no keys: it must not ask
    EXPECT_EQ(Tones(), std::vector<int>{1600});
    EXPECT_EQ(s.SceneryTitle, "SHOWN");
    if (!c.bytes.empty()) {
      EXPECT_EQ(drive.Read("FS4/MEIGS.SC1"), c.bytes);
    }
  }
  s.LoadState = shell::Loaded::kNothing;
  EditTitle(s);
  EXPECT_TRUE(Shown(20, "Sorry, Nothing Loaded"));
}

}  // namespace
}  // namespace scenery
