#include <filesystem>

#include "scenery/operations.h"
#include "scenery/operations_test_support.h"
#include "toolkit/probes.h"

namespace scenery {
namespace {

using fixtures::kEnter;
using fixtures::kEsc;

class FileManagement : public fixtures::Workspace {
 protected:
  // Rename Scenery: Enter picks the first scenery, then the new name and Enter.
  void Rename(const std::string& typed) {
    h.PressKey(kEnter).Type(typed).PressKey(kEnter);
    RenameScenery(s);
  }
};

TEST_F(FileManagement, RenamingTownToCityTakesItsDynamicFileAlong) {
  Scenery("FS4/TOWN.SC1", "TOWN");
  drive.Write("FS4/TOWN.DY1", "dynamic");
  const std::string town = drive.Read("FS4/TOWN.SC1");
  Rename("  CITY ");

  EXPECT_EQ(drive.Read("FS4/CITY.SC1"), town);
  EXPECT_EQ(drive.Read("FS4/CITY.DY1"), "dynamic");
  EXPECT_FALSE(Exists("FS4/TOWN.SC1"));
  EXPECT_FALSE(Exists("FS4/TOWN.DY1"));
  EXPECT_TRUE(Shown(5, " Select a file to RENAME "));
  EXPECT_TRUE(Shown(10, "Use 8 character name. We append ext .SC1"));
  EXPECT_TRUE(Shown(12, "Save as "));
  EXPECT_TRUE(Shown(12, ".SC1       ESCape to QUIT"));
  EXPECT_TRUE(Shown(5, " Also Renaming DYNAMIC File"));
  EXPECT_EQ(Tones(), std::vector<int>{1600});  // the notice's beep, no message
  EXPECT_EQ(s.LoadState, shell::Loaded::kNothing);
}

TEST_F(FileManagement, RenameWithoutDynamicFileGivesNoNotice) {
  Scenery("FS4/TOWN.SC1");
  Rename("CITY");
  EXPECT_TRUE(Exists("FS4/CITY.SC1"));
  EXPECT_FALSE(Exists("FS4/CITY.DY1"));
  EXPECT_FALSE(Shown(5, "Also Renaming"));
  EXPECT_TRUE(Tones().empty());
}

// Names that exist, leave FsPath or are no DOS name are refused and nothing changes.
TEST_F(FileManagement, RefusedNewNamesChangeNothing) {
  const char* refused[] = {"CITY", "city", "", "   ", "..", ".", "C:X", "..\\UP", "SUB/X",
                           "X.SC1", "A*", "A?B", "A B"};
  std::filesystem::create_directory(drive.Path("FS4/SUB"));
  for (const char* name : refused) {
    SCOPED_TRACE(std::string("new name '") + name + "'");
    Scenery("FS4/TOWN.SC1", "TOWN");
    Scenery("FS4/CITY.SC1", "CITY");
    drive.Write("FS4/TOWN.DY1", "dynamic");
    const size_t before = h.shown.size();
    Rename(name);
    EXPECT_NE(drive.Read("FS4/TOWN.SC1").find("TOWN"), std::string::npos);
    EXPECT_NE(drive.Read("FS4/CITY.SC1").find("CITY"), std::string::npos);
    EXPECT_EQ(drive.Read("FS4/TOWN.DY1"), "dynamic");
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(drive.root)) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 7u);  // FS4, KAV, LIB, SUB and the three files
    bool message = false;
    for (size_t i = before; i < h.shown.size(); ++i)
      message |= test_support::Text(h.shown[i], 20).find("Rename SC1 Failed") != std::string::npos;
    EXPECT_TRUE(message);
    std::filesystem::remove(drive.Path("FS4/TOWN.SC1"));
    std::filesystem::remove(drive.Path("FS4/CITY.SC1"));
  }
}

TEST_F(FileManagement, RefusedDynamicRenameGivesTheStaticFileItsNameBack) {
  Scenery("FS4/TOWN.SC1", "TOWN");
  drive.Write("FS4/TOWN.DY1", "town dynamic");
  drive.Write("FS4/CITY.DY1", "city dynamic");  // a leftover without its .SC1
  Rename("CITY");
  EXPECT_TRUE(Shown(20, "Rename DY1 Failed"));
  EXPECT_NE(drive.Read("FS4/TOWN.SC1").find("TOWN"), std::string::npos);
  EXPECT_EQ(drive.Read("FS4/TOWN.DY1"), "town dynamic");
  EXPECT_EQ(drive.Read("FS4/CITY.DY1"), "city dynamic");
  EXPECT_FALSE(Exists("FS4/CITY.SC1"));
}

TEST_F(FileManagement, EscapeInThePickerOrTheNameChangesNothing) {
  Scenery("FS4/TOWN.SC1");
  h.PressKey(kEsc);
  RenameScenery(s);
  EXPECT_FALSE(Shown(12, "Save as "));  // no name is asked
  EXPECT_TRUE(Tones().empty());

  h.PressKey(kEnter).Type("CITY").PressKey(kEsc);
  RenameScenery(s);
  EXPECT_TRUE(Shown(12, "Save as "));
  EXPECT_EQ(Tones(), std::vector<int>{1600});
  EXPECT_TRUE(Exists("FS4/TOWN.SC1"));
  EXPECT_FALSE(Exists("FS4/CITY.SC1"));
}

// Whatever becomes of a rename, the main screen keeps the loaded scenery.
TEST_F(FileManagement, RenameKeepsTheLoadedScenerysNameAndTitle) {
  struct Case {
    const char* name;
    const char* typed;
    uint8_t last;
    const char* file;
  } cases[] = {
      {"done", "SHORE", kEnter, "FS4/SHORE.SC1"},
      {"refused", "A B", kEnter, "FS4/LAKESHOR.SC1"},
      {"cancelled", "SHORE", kEsc, "FS4/LAKESHOR.SC1"},
  };
  Loaded("CHICAGO");
  s.SceneryTitle = "CHICAGO TITLE";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenery("FS4/LAKESHOR.SC1", "LAKE SHORE");
    h.PressKey(kEnter).Type(c.typed).PressKey(c.last);
    RenameScenery(s);
    EXPECT_TRUE(Exists(c.file));
    EXPECT_EQ(s.InputScenery, "CHICAGO.SC1");
    EXPECT_EQ(s.SceneryTitle, "CHICAGO TITLE");
    EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
    std::filesystem::remove(drive.Path(c.file));
  }
}

TEST_F(FileManagement, DeletesOnlyOnYes) {
  struct Case {
    const char* name;
    void (*operation)(shell::ShellState&);
    const char* file;
    uint8_t answer;
    bool deleted;
  } cases[] = {
      {"scenery, Y", DeleteScenery, "FS4/TOWN.SC1", 'Y', true},
      {"scenery, Enter", DeleteScenery, "FS4/TOWN.SC1", kEnter, true},
      {"scenery, N", DeleteScenery, "FS4/TOWN.SC1", 'n', false},
      {"scenery, Esc", DeleteScenery, "FS4/TOWN.SC1", kEsc, false},
      {"source, y", DeleteSource, "KAV/TOWN.DAT", 'y', true},
      {"source, N", DeleteSource, "KAV/TOWN.DAT", 'N', false},
      {"report, Y", DeleteReport, "KAV/TOWN.RPT", 'Y', true},
      {"report, Esc", DeleteReport, "KAV/TOWN.RPT", kEsc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drive.Write(c.file, "contents");
    drive.Write("FS4/TOWN.DY1", "dynamic");
    // The answer once the question can be answered, a stray key first: it must
    // never count as an answer.
    h.PressKey(kEnter).Delay(1'000'000).PressKey('x').PressKey(c.answer);
    c.operation(s);
    EXPECT_EQ(Exists(c.file), !c.deleted);
    EXPECT_TRUE(Exists("FS4/TOWN.DY1"));  // a scenery's delete leaves its .DY1
    EXPECT_TRUE(Shown(17, "Delete TOWN."));
    EXPECT_TRUE(Shown(18, "YES    NO "));
    EXPECT_TRUE(h.ScriptEmpty());
    std::filesystem::remove(drive.Path(c.file));
  }
}

TEST_F(FileManagement, RefusedDeleteIsReported) {
  drive.Write("KAV/KEEP.RPT", "report");
  std::filesystem::permissions(drive.Path("KAV/KEEP.RPT"), std::filesystem::perms::owner_read);
  h.PressKey(kEnter).Delay(1'000'000).PressKey('Y');
  DeleteReport(s);
  EXPECT_TRUE(Shown(20, "Delete Failed: Access Denied"));
  EXPECT_EQ(drive.Read("KAV/KEEP.RPT"), "report");
}

// KelPath + CHICAGO.RPT is 83 characters: refused, never cut to KelPath + CHICAGO.
TEST_F(FileManagement, DeleteOfAnOverlongNameIsRefusedNotCut) {
  const std::string dir(68, 'K');
  s.KelPath = "C:\\" + dir + "\\";  // 72 characters
  drive.Write(dir + "/CHICAGO.RPT", "report");
  drive.Write(dir + "/CHICAGO", "other file");
  h.PressKey(kEnter).Delay(1'000'000).PressKey('Y');
  DeleteReport(s);
  EXPECT_TRUE(Shown(17, "Delete CHICAGO.RPT"));
  EXPECT_TRUE(Shown(20, "Delete Failed: No Such Path"));
  EXPECT_EQ(drive.Read(dir + "/CHICAGO"), "other file");
  EXPECT_EQ(drive.Read(dir + "/CHICAGO.RPT"), "report");
}

TEST_F(FileManagement, NoChoiceCancelsAndNamesOutside83AreNotOffered) {
  drive.Write("KAV/longreportname.rpt", "long");
  drive.Write("KAV/TWO.DOTS.RPT", "dots");
  h.PressKey(kEnter);  // would pick a name if one were offered
  DeleteReport(s);
  EXPECT_FALSE(Shown(17, "Delete "));  // no question
  EXPECT_TRUE(Exists("KAV/longreportname.rpt"));
  EXPECT_TRUE(Exists("KAV/TWO.DOTS.RPT"));
  EXPECT_FALSE(Shown(17, "Delete"));
}

TEST_F(FileManagement, DeleteByMouse) {
  h.mouseAvailable = true;
  s.MouseButtonCount = toolkit::MouseReset();
  drive.Write("KAV/A.DAT", "a");
  drive.Write("KAV/B.DAT", "b");
  // A click on the first name once the picker is there, then one on YES (columns
  // 35-38) once the question can be answered.
  h.Delay(10000).Click(6, 55).Delay(1'000'000).Click(19, 36);
  DeleteSource(s);
  EXPECT_FALSE(Exists("KAV/A.DAT"));
  EXPECT_TRUE(Exists("KAV/B.DAT"));
}

// What was aimed at the picker never answers the question after it: a double tap
// of Enter, a double click on a name, a click on YES before the question could be
// answered. The file stays; what the question dropped beeps once.
TEST_F(FileManagement, NothingBeforeTheDeleteQuestionAnswersIt) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> script;
  } cases[] = {
      {"Enter twice", [](auto& script) { script.PressKey(kEnter).Delay(60'000).PressKey(kEnter); }},
      {"a double click on a name",
       [](auto& script) { script.Delay(10000).Click(6, 55).Delay(150'000).Click(6, 55); }},
      {"YES clicked during the question's pause",
       [](auto& script) { script.Delay(10000).Click(6, 55).Delay(200'000).Click(19, 36); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive.Write("KAV/TOWN.RPT", "report");
    h.mouseAvailable = true;
    s.MouseButtonCount = toolkit::MouseReset();
    c.script(h);
    h.Delay(1'000'000).PressKey(kEsc);
    DeleteReport(s);
    EXPECT_TRUE(Exists("KAV/TOWN.RPT"));
    EXPECT_TRUE(Shown(17, "Delete TOWN.RPT"));
    EXPECT_TRUE(h.ScriptEmpty());
  }
}

}  // namespace
}  // namespace scenery
