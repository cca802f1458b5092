// The map from the shell (F5) on the demo's Meigs Field source, by keys and the
// mouse; and kvmap's --svg and --list on the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/palette.h"
#include "platform/render.h"
#include "tests/e2e/workspace.h"
#include "tests/support/xml.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

const fs::path kDemoSource = fs::path(KAVIRON_SOURCE_DIR) / "standins" / "demo" / "MEIGSFLD.DAT";

class MapE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    fs::copy_file(kDemoSource, drive / "KAV" / "MEIGSFLD.DAT");
  }
  void TearDown() override {
    if (t.Pid() > 0 && !t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }
  // Waits for text, then for a quiet screen.
  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
  }
  // Waits until text has gone from the screen (a message box's second).
  void AwaitGone(const std::string& text) {
    for (int waited = 0; waited < 5000 && t.Contains(text); waited += 50) t.Pump(50);
    ASSERT_FALSE(t.Contains(text)) << t.ScreenText();
    t.Settle();
  }
  // The first cell of the map (inside its frame), row by row, showing the character.
  bool Find(char32_t ch, int& row, int& col) const {
    for (row = 3; row <= 18; ++row)
      for (col = 2; col <= 79; ++col)
        if (t.CellAt(row, col).ch == ch) return true;
    return false;
  }

  const test_support::TempDir tree{"kaviron-map"};
  const std::string dir = tree.root;
  fs::path drive;
  e2e::Terminal t;
};

TEST_F(MapE2E, F5ShowsTheLoadedSourcesMapAndTheShellComesBack) {
  e2e::Options o;
  o.program = e2e::Bin("kaviron");
  o.cwd = (drive / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_MOUSE", "on"},
           {"COLORTERM", "truecolor"}};
  ASSERT_TRUE(t.Start(o));
  Await("Files");
  t.Send(keys::kF5);
  Await("Sorry, Nothing Loaded");
  AwaitGone("Sorry, Nothing Loaded");

  // Files / Select Scenery: MEIGSFLD.SC1, the fourth name; its source exists.
  Menu(t, 0, 0);
  Await("CHICAGO.SC1");
  for (int i = 0; i < 3; ++i) t.Send(keys::kDown);
  t.Send(keys::kEnter);
  Await("Remember to remove SAVE and END");
  AwaitGone("Remember to remove SAVE and END");
  const std::string before = Slurp(drive / "KAV" / "MEIGSFLD.DAT");

  t.Send(keys::kF5);
  Await("kvmap  C:\\KAV\\MEIGSFLD.DAT  -  MEIGS FIELD");
  EXPECT_TRUE(t.Contains("7 objects")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("Centre  North 17175  East 16639"));

  t.Send(keys::kTab);
  Await("1 of 7");
  // A click on the NDB's marker highlights it.
  int row = 0, col = 0;
  ASSERT_TRUE(Find(U'N', row, col)) << t.ScreenText();
  t.Click(row, col);
  Await("NDB  freq 350");
  t.MouseMove(25, 1);  // the pointer off the marker, which it would show inverted
  t.Settle();
  EXPECT_TRUE(t.Contains("Lines 24-27"));
  const uint32_t highlight = t.CellAt(row, col).bg;
  EXPECT_EQ(highlight, platform::VgaRgb(platform::kLightMagenta));  // reversed: the NDB's colour behind it

  // + zooms about the highlighted NDB: it keeps its cell, the scale bar shrinks.
  const std::string bar = t.RowText(19);
  t.Send("+");
  t.Settle();
  EXPECT_EQ(t.CellAt(row, col).ch, U'N');
  EXPECT_EQ(t.CellAt(row, col).bg, highlight);
  EXPECT_NE(t.RowText(19), bar);
  // The wheel zooms out again about the pointer; Home shows everything.
  t.Wheel(10, 40, false);
  t.Settle();
  t.Send(keys::kHome);
  t.Settle();
  EXPECT_EQ(t.RowText(19), bar);

  t.SendEsc();
  Await("[ Editing ]");
  EXPECT_FALSE(t.Contains("kvmap"));
  EXPECT_TRUE(t.Contains("MEIGS FIELD"));
  EXPECT_EQ(Slurp(drive / "KAV" / "MEIGSFLD.DAT"), before);
}

TEST_F(MapE2E, SvgAndListOfTheDemoSource) {
  // --svg: one object group with one marker each; --list: a line per object.
  const fs::path out = fs::path(dir) / "meigs.svg";
  e2e::Options o;
  o.program = e2e::Bin("kvmap");
  o.cwd = (drive / "KAV").string();
  o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}};
  o.args = {"--svg", out.string(), "MEIGSFLD.DAT"};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.RawOutput(), "");  // no terminal touched, nothing said
  const test_support::XmlDocument svg = test_support::ParseXml(Slurp(out));
  ASSERT_EQ(svg.problem, "");
  int objects = 0, markers = 0;
  for (const auto& e : svg.elements) {
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    objects += e.name == "g" && cls->second == "object";
    markers += cls->second == "marker" && svg.elements[e.parent].attributes.count("data-kind");
  }
  EXPECT_EQ(objects, 7);
  EXPECT_EQ(markers, 7);

  e2e::Terminal list;
  o.args = {"--list", "C:\\KAV\\meigsfld.dat"};
  ASSERT_TRUE(list.Start(o));
  ASSERT_TRUE(list.WaitExit());
  EXPECT_EQ(list.ExitCode(), 0);
  const std::string text = list.RawOutput();
  EXPECT_EQ(text.rfind("kind\tnorth\teast\tlatitude\tlongitude_west\tline\tfreq\tid\tname\theading\t"
                       "range\tunits\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("ndb\t17140\t16600\t41.780766\t87.732628\t27\t350\t\t\t\t\t\r\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("atis\t17175\t16639\t41.860882\t87.609863\t38\t121.3\tMEIGS\t\t\t10\tNM\r\n"),
            std::string::npos) << text;

  e2e::Terminal missing;
  o.args = {"--list", "NONE.DAT"};
  ASSERT_TRUE(missing.Start(o));
  ASSERT_TRUE(missing.WaitExit());
  EXPECT_EQ(missing.ExitCode(), 1);
  EXPECT_NE(missing.RawOutput().find("cannot read NONE.DAT: file not found"), std::string::npos);
}

TEST_F(MapE2E, EscQuitsAndLeavesTheTerminalAsItWas) {
  struct Case {
    const char* file;
    const char* shows;
    int status;
    const char* before = "";  // sent before the Esc
  } cases[] = {{"MEIGSFLD.DAT", "7 objects", 0},
               {"NONE.DAT", "Cannot read NONE.DAT: file not found", 1},
               // A press whose release never comes.
               {"MEIGSFLD.DAT", "7 objects", 0, "\x1b[<0;10;5M"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    e2e::Terminal run;
    e2e::Options o;
    o.program = e2e::Bin("kvmap");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}};
    o.args = {c.file};
    ASSERT_TRUE(run.Start(o));
    ASSERT_TRUE(run.WaitForText(c.shows)) << run.ScreenText();
    EXPECT_TRUE(run.AltScreen());
    run.Settle();
    run.Send(c.before);
    run.Settle();
    run.SendEsc();
    ASSERT_TRUE(run.WaitExit());
    EXPECT_EQ(run.ExitCode(), c.status);
    EXPECT_TRUE(run.CookedAfterExit());
    EXPECT_FALSE(run.AltScreen());
    EXPECT_EQ(run.MouseMode(), 0);
  }
}

}  // namespace
