// The map from the shell (F5) on the demo's Meigs Field source, by keys and the
// mouse; and kvmap's --svg and --list on the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/palette.h"
#include "platform/render.h"
#include "tests/e2e/workspace.h"
#include "platform/spawn_host.h"
#include "tests/support/documents.h"
#include "tests/support/png.h"
#include "tests/support/xml.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

const fs::path kDemoSource = fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT";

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
  // A program of the build started in the workspace's KAV folder, drive C the
  // workspace.
  e2e::Options In(const char* program, std::vector<std::string> args = {}) const {
    e2e::Options o;
    o.program = e2e::Bin(program);
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}};
    o.args = std::move(args);
    return o;
  }
  // In the shell: Files / Select Scenery, MEIGSFLD.SC1 (the fourth name; its
  // source exists), until its note has gone.
  void SelectMeigsField() {
    Menu(t, 0, 0);
    Await("CHICAGO.SC1");
    for (int i = 0; i < 3; ++i) t.Send(keys::kDown);
    t.Send(keys::kEnter);
    Await("SAVE and END are added for each compile only");
    AwaitGone("SAVE and END are added for each compile only");
  }
  // At a North prompt: F5, Tab onto the first object (the COM), Enter.
  void PickTheCom() {
    t.Send(keys::kF5);
    Await("PICK A POSITION");
    t.Send(keys::kTab);
    Await("On COM  freq 122.8");
    t.Send(keys::kEnter);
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
  e2e::Options o = In("kaviron");
  o.env.insert(o.env.end(), {{"KAVIRON_MOUSE", "on"}, {"COLORTERM", "truecolor"}});
  ASSERT_TRUE(t.Start(o));
  Await("Files");
  t.Send(keys::kF5);
  Await("Sorry, Nothing Loaded");
  AwaitGone("Sorry, Nothing Loaded");

  SelectMeigsField();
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
  EXPECT_FALSE(t.Contains("kvmap  C:")) << t.ScreenText();  // the map's title
  EXPECT_TRUE(t.Contains("kvmap ended: the map of C:\\KAV\\MEIGSFLD.DAT")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("MEIGS FIELD"));
  EXPECT_EQ(Slurp(drive / "KAV" / "MEIGSFLD.DAT"), before);
}

TEST_F(MapE2E, F5AtTheNorthPromptPicksAPositionOnTheMap) {
  ASSERT_TRUE(t.Start(In("kaviron")));
  Await("Files");
  SelectMeigsField();
  const fs::path source = drive / "KAV" / "MEIGSFLD.DAT";
  const std::string before = Slurp(source);

  // NavAids / VOR: "17" typed, F5, Esc in the map: back at the prompt as it was.
  Menu(t, 2, 2);
  Await("Enter MSFS North position");
  t.Send("17");
  t.Send(keys::kF5);
  Await("PICK A POSITION");
  t.SendEsc();
  Await("Enter MSFS North position");
  EXPECT_TRUE(t.Contains("Enter MSFS North position  17______")) << t.ScreenText();
  EXPECT_EQ(Slurp(source), before);
  // Typing goes on after what was typed.
  t.Send("3");
  EXPECT_TRUE(t.WaitForText("Enter MSFS North position  173_____")) << t.ScreenText();

  // F5 again, Tab onto the first object (the COM), Enter: the VOR's north and east
  // are the COM's, written as typing writes them, and the frequency is asked.
  t.Send(keys::kF5);
  Await("PICK A POSITION");
  t.Send(keys::kTab);
  Await("On COM  freq 122.8");
  EXPECT_TRUE(t.Contains("North 17220  East 16700"));
  t.Send(keys::kEnter);
  Await("Enter VOR frequency");
  // The map answered the North and East prompts: their box is gone.
  EXPECT_FALSE(t.Contains("Enter MSFS North position")) << t.ScreenText();
  t.Send("110.1");
  t.Send(keys::kEnter);
  auto pad = [](const std::string& line) { return (line + std::string(70, ' ')).substr(0, 70) + "\r\n"; };
  const std::string added = pad("north, 17220") + pad("east, 16700") + pad("freq, 110.1") + pad("vor");
  for (int waited = 0; waited < 5000 && Slurp(source).size() < before.size() + added.size();
       waited += 50)
    t.Pump(50);
  EXPECT_EQ(Slurp(source), before + added);
}

// A library placed from the map: the North and East prompts answered by the pick
// leave no empty box under the heading's prompt.
TEST_F(MapE2E, APickLeavesNoPromptBoxBehind) {
  std::ofstream(drive / "LIB" / "HANGAR.SC0") << "library scenery";
  ASSERT_TRUE(t.Start(In("kaviron")));
  Await("Files");
  SelectMeigsField();
  for (int i = 0; i < 3; ++i) t.Send(keys::kRight);  // Library
  t.Send(keys::kEnter);
  Await("HANGAR.SC0");
  t.Send(keys::kEnter);
  Await("Enter MSFS North position");
  PickTheCom();
  Await("Enter HEADING 0-360");
  EXPECT_FALSE(t.Contains("Enter MSFS North position")) << t.ScreenText();
  EXPECT_FALSE(t.Contains("Enter MSFS East position")) << t.ScreenText();
}

// The shell hands its own programs the source file as one argument: under a folder
// with two blanks in its name, F5 maps it, a pick at the North prompt answers from
// it, and the Text Editor opens it.
TEST_F(MapE2E, ASourceFileUnderAFolderWithBlanksReachesTheMapAndTheEditorWhole) {
  const fs::path folder = drive / "MY  DIR", source = folder / "MEIGSFLD.DAT";
  fs::create_directory(folder);
  std::string text = Slurp(kDemoSource);
  const std::string named = "Name:  C:\\KAV\\MEIGSFLD.DAT";
  ASSERT_NE(text.find(named), std::string::npos);
  text.replace(text.find(named), named.size(), "Name:  C:\\MY  DIR\\MEIGSFLD.DAT");
  std::ofstream(source, std::ios::binary) << text;
  std::ofstream(drive / "KAV" / "KAVIRON.CFG", std::ios::binary)
      << test_support::ConfigText("C:\\FS4\\", "C:\\MY  DIR\\", "C:\\LIB\\");
  ASSERT_TRUE(t.Start(In("kaviron")));
  Await("Files");
  SelectMeigsField();

  t.Send(keys::kF5);
  Await("kvmap  C:\\MY  DIR\\MEIGSFLD.DAT  -  MEIGS FIELD");
  EXPECT_TRUE(t.Contains("7 objects")) << t.ScreenText();
  t.SendEsc();
  Await("[ Editing ]");

  Menu(t, 2, 2);  // NavAids / VOR: F5 at the North prompt, the COM picked
  Await("Enter MSFS North position");
  PickTheCom();
  Await("Enter VOR frequency");
  t.SendEsc();
  Await("[ Editing ]");
  auto pad = [](const std::string& line) { return (line + std::string(70, ' ')).substr(0, 70) + "\r\n"; };
  EXPECT_EQ(Slurp(source), text + pad("north, 17220") + pad("east, 16700"));

  Menu(t, 1, 2);  // Text / Text Editor
  Await("Name:  C:\\MY  DIR\\MEIGSFLD.DAT");
  t.SendEsc();
  Await("[ Editing ]");
}

TEST_F(MapE2E, SvgAndListOfTheDemoSource) {
  // --svg: one object group with one marker each; --list: a line per object.
  const fs::path out = fs::path(dir) / "meigs.svg";
  e2e::Options o = In("kvmap", {"--svg", out.string(), "MEIGSFLD.DAT"});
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

// The middle of a marker element: a circle's centre, a rectangle's middle, the
// middle of a polygon's corners.
bool MarkerMiddle(const test_support::XmlElement& e, double& x, double& y) {
  const auto& a = e.attributes;
  if (e.name == "circle") {
    x = std::stod(a.at("cx")), y = std::stod(a.at("cy"));
  } else if (e.name == "rect") {
    x = std::stod(a.at("x")) + std::stod(a.at("width")) / 2;
    y = std::stod(a.at("y")) + std::stod(a.at("height")) / 2;
  } else if (e.name == "polygon") {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    std::istringstream points(a.at("points"));
    std::string pair;
    while (points >> pair) {
      const double px = std::stod(pair.substr(0, pair.find(','))),
                   py = std::stod(pair.substr(pair.find(',') + 1));
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    x = (minX + maxX) / 2, y = (minY + maxY) / 2;
  } else {
    return false;
  }
  return true;
}

// The demo's Meigs Field source drawn by kvmap --svg and rendered by librsvg;
// geography is the KAVIRON_GEOGRAPHY it runs with.
void Render(const std::string& dir, const fs::path& drive, const std::string& geography,
            test_support::Image& image, test_support::XmlDocument& doc) {
  const fs::path svg = fs::path(dir) / "meigs.svg", png = fs::path(dir) / "meigs.png";
  test_support::SavedEnvironment saved;
  setenv("KAVIRON_DRIVES", ("C=" + drive.string()).c_str(), 1);
  setenv("KAVIRON_GEOGRAPHY", geography.c_str(), 1);
  setenv("XDG_CACHE_HOME", (fs::path(dir) / "cache").c_str(), 1);
  const platform::SpawnResult drawn = platform::HostRun(
      {.program = fs::absolute(e2e::Bin("kvmap")).string(),
       .argv = {"kvmap", "--svg", svg.string(), "MEIGSFLD.DAT"},
       .cwd = (drive / "KAV").string()});
  ASSERT_EQ(drawn.error, 0);
  ASSERT_EQ(drawn.exitCode, 0);
  std::FILE* said = std::fopen((fs::path(dir) / "rsvg.txt").c_str(), "w");
  ASSERT_NE(said, nullptr);
  const platform::SpawnResult rendered = platform::HostRun(
      {.program = "/usr/bin/rsvg-convert", .argv = {"rsvg-convert", "-o", png.string(), svg.string()},
       .cwd = dir, .input = "", .outputFd = fileno(said)});
  std::fclose(said);
  ASSERT_EQ(rendered.error, 0) << "rsvg-convert (Debian package librsvg2-bin) is needed";
  ASSERT_EQ(rendered.exitCode, 0) << Slurp(fs::path(dir) / "rsvg.txt");
  ASSERT_TRUE(test_support::ReadPng(png.string(), image));
  doc = test_support::ParseXml(Slurp(svg));
}

// The middle of the first marker of a kind.
bool MarkerOf(const test_support::XmlDocument& doc, const std::string& kind, double& x, double& y) {
  for (const auto& e : doc.elements) {
    const auto cls = e.attributes.find("class");
    if (cls != e.attributes.end() && cls->second == "marker" &&
        doc.elements[e.parent].attributes.at("data-kind") == kind)
      return MarkerMiddle(e, x, y);
  }
  return false;
}

TEST_F(MapE2E, TheSvgRendersInLibrsvgWithEveryMarkerWhereItSays) {
  test_support::Image image;
  test_support::XmlDocument doc;
  Render(dir, drive, "off", image, doc);
  ASSERT_EQ(image.width, 960);
  ASSERT_EQ(image.height, 720);
  EXPECT_EQ(image.At(4, 4), platform::VgaRgb(platform::kBlack));  // outside the map
  // Each marker's middle has its kind's colour: nothing hides it.
  ASSERT_EQ(doc.problem, "");
  int markers = 0;
  for (const auto& e : doc.elements) {
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end() || cls->second != "marker") continue;
    double x = 0, y = 0;
    ASSERT_TRUE(MarkerMiddle(e, x, y)) << e.name;
    const uint32_t fill = std::stoul(e.attributes.at("fill").substr(1), nullptr, 16);
    EXPECT_EQ(image.At(static_cast<int>(x), static_cast<int>(y)), fill)
        << doc.elements[e.parent].attributes.at("data-kind") << " at " << x << "," << y;
    ++markers;
  }
  EXPECT_EQ(markers, 7);
  // The map's own colour in its frame, away from everything (its top left corner).
  EXPECT_EQ(image.At(90, 52), platform::VgaRgb(platform::kBlue));
}

// With the shoreline data (Debian's gmt-gshhg-low), Lake Michigan is water east of
// the shore, where the VOR stands a mile and a half out, and the city west of it is
// land, around the NDB.
TEST_F(MapE2E, TheSvgHasTheLakeEastOfTheShoreAndTheCityWestOfIt) {
  test_support::Image image;
  test_support::XmlDocument doc;
  Render(dir, drive, "/usr/share/gmt-gshhg", image, doc);
  ASSERT_EQ(doc.problem, "");
  double vorX = 0, vorY = 0, ndbX = 0, ndbY = 0;
  ASSERT_TRUE(MarkerOf(doc, "vor", vorX, vorY));
  ASSERT_TRUE(MarkerOf(doc, "ndb", ndbX, ndbY));
  auto count = [&](double x, double y, uint32_t colour) {
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        n += image.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == colour;
    return n;
  };
  const uint32_t water = platform::VgaRgb(platform::kBlue), land = platform::VgaRgb(platform::kBlack);
  // Beside the markers, clear of their labels.
  EXPECT_GE(count(vorX + 20, vorY - 20, water), 40) << "no lake east of the shore";
  EXPECT_GE(count(ndbX - 10, ndbY + 20, land), 40) << "no land west of it";
  EXPECT_EQ(count(ndbX - 10, ndbY + 20, water), 0);
  bool shore = false;
  for (const auto& e : doc.elements)
    shore = shore || (e.attributes.count("class") && e.attributes.at("class") == "shore");
  EXPECT_TRUE(shore);
}

TEST_F(MapE2E, TheMapFollowsTheFileAsTheShellAppendsToItAndAnEditorReplacesIt) {
  const fs::path source = drive / "KAV" / "MEIGSFLD.DAT";
  const std::string before = Slurp(source);
  ASSERT_TRUE(t.Start(In("kvmap", {"MEIGSFLD.DAT"})));
  Await("7 objects");
  t.Send(keys::kTab);  // the COM, top right: highlighted
  Await("COM  freq 122.8");
  // A VOR appended in place, as the shell writes its lines: drawn with the COM
  // still highlighted and the view as it was.
  const std::string bar = t.RowText(19);
  {
    std::ofstream append(source, std::ios::binary | std::ios::app);
    append << "north, 17160\r\neast, 16620\r\nfreq, 110.1\r\nvor\r\n";
  }
  Await("8 objects");
  EXPECT_TRUE(t.Contains("COM  freq 122.8")) << t.ScreenText();
  EXPECT_EQ(t.RowText(19), bar);
  // The file replaced through a rename, as an editor saves it: the VOR is gone again.
  {
    std::ofstream replacement(drive / "KAV" / "MEIGSFLD.NEW", std::ios::binary);
    replacement << before;
  }
  fs::rename(drive / "KAV" / "MEIGSFLD.NEW", source);
  Await("7 objects");
  EXPECT_TRUE(t.Contains("COM  freq 122.8")) << t.ScreenText();
  t.SendEsc();
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
}

TEST_F(MapE2E, UsesTheWholeTerminalAndFollowsItsSize) {
  e2e::Options o = In("kvmap", {"MEIGSFLD.DAT"});
  o.env.push_back({"KAVIRON_MOUSE", "on"});
  o.rows = 43;
  o.cols = 132;
  ASSERT_TRUE(t.Start(o));
  Await("7 objects");
  EXPECT_NE(t.RowText(43).find("F1 Help  Esc Quit"), std::string::npos) << t.ScreenText();
  EXPECT_EQ(t.CellAt(1, 132).ch, U' ');
  // A click on a marker far right of column 80 highlights it: the COM.
  int row = 0, col = 0;
  for (row = 3; row <= 36 && col == 0; ++row)
    for (int c = 81; c <= 131; ++c)
      if (t.CellAt(row, c).ch == U'C') col = c;
  --row;
  ASSERT_GT(col, 80) << t.ScreenText();
  t.Click(row, col);
  Await("COM  freq 122.8");
  // Smaller: the screen follows, the legend on its new last row.
  t.Resize(30, 100);
  ASSERT_TRUE(t.WaitForText("F1 Help  Esc Quit")) << t.ScreenText();
  t.Settle();
  EXPECT_NE(t.RowText(30).find("F1 Help  Esc Quit"), std::string::npos) << t.ScreenText();
  EXPECT_TRUE(t.Contains("COM  freq 122.8"));
  t.SendEsc();
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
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
    ASSERT_TRUE(run.Start(In("kvmap", {c.file})));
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
