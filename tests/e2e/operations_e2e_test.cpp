// Find Objects, the radio aids, the colour chart and ProColor in the real shell,
// through its menus, by keys and with the mouse; each checks the source file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/workspace.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

// The shell in the demo's workspace with CHICAGO.SC1 selected by keys.
class Operations : public ::testing::Test {
 protected:
  virtual bool Mouse() const { return true; }
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    source = drive / "KAV" / "CHICAGO.DAT";
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()},
             {"KAVIRON_STANDIN_LOG", (fs::path(dir) / "standins.log").string()}};
    if (!Mouse()) o.env.push_back({"KAVIRON_MOUSE", "off"});
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files"));
    t.Settle();
    Menu(t, 0, 0);
    ASSERT_TRUE(t.WaitForText("CHICAGO.SC1")) << t.ScreenText();
    t.Send(keys::kEnter);
    ASSERT_TRUE(t.WaitForText("C:\\KAV\\CHICAGO.DAT")) << t.ScreenText();
    t.Settle();
    ASSERT_EQ(Slurp(source).size(), 19u * 72);
  }
  void TearDown() override {
    t.Signal(SIGTERM);
    t.WaitExit();
  }

  // Waits for the text, then for the screen to be quiet, then types.
  void Answer(const std::string& prompt, const std::string& typed) {
    ASSERT_TRUE(t.WaitForText(prompt)) << t.ScreenText();
    t.Settle();
    t.Send(typed);
    t.Send(keys::kEnter);
  }
  // Waits until the bar's highlight is back (on the menu used last), as it is once
  // the menu bar reads keys.
  void WaitForMenuBar() { ASSERT_GT(e2e::AwaitHighlightedTitle(t), 0) << t.ScreenText(); }
  // Waits for the text and a quiet screen, then clicks.
  void ClickAfter(const std::string& text, int row, int col) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
    t.Click(row, col);
  }

  // The lines after the header once the file has grown to them, blanks cut.
  std::vector<std::string> Added(size_t count) {
    const size_t size = (19 + count) * 72;
    for (int waited = 0; waited < 5000 && Slurp(source).size() < size; waited += 50) t.Pump(50);
    const std::string bytes = Slurp(source);
    std::vector<std::string> lines;
    for (size_t pos = 19 * 72; pos + 72 <= bytes.size(); pos += 72) {
      std::string line = bytes.substr(pos, 70);
      EXPECT_EQ(bytes.substr(pos + 70, 2), "\r\n");
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  const test_support::TempDir tree{"kaviron-scenery"};
  const std::string dir = tree.root;
  fs::path drive, source;
  e2e::Terminal t;
};

TEST_F(Operations, FindObjectsHeightByKeysAndMouse) {
  Menu(t, 6, 7);  // Expert / Find Objects
  ClickAfter("FILTER", 10, 25);  // HEIGHT in the Find Using list
  Answer("Set Hazard Height", "150");
  EXPECT_EQ(Added(2), (std::vector<std::string>{"find, height, 150,", "hazard"}));

  // Again, with a click beside the list first: the list stays open.
  WaitForMenuBar();
  Menu(t, 6, 7);
  ClickAfter("FILTER", 10, 40);
  t.Settle(200);
  EXPECT_TRUE(t.Contains("HEIGHT")) << t.ScreenText();
  t.Click(15, 22);  // FILTER
  Answer("FILTER color", "3");
  EXPECT_EQ(Added(3), (std::vector<std::string>{"find, height, 150,", "hazard", "filter, 3"}));
}

TEST_F(Operations, VorByKeys) {
  Menu(t, 2, 2);  // NavAids / VOR Freq/Location
  ASSERT_TRUE(t.WaitForText("Enter the coordinates for the radio transmitter.")) << t.ScreenText();
  Answer("Enter MSFS North position", "17300");
  Answer("Enter MSFS East position", "16600");
  Answer("Enter VOR frequency", "113.7");
  EXPECT_EQ(Added(4), (std::vector<std::string>{"north, 17300", "east, 16600", "freq, 113.7", "vor"}));
}

TEST_F(Operations, AtisWithMessages) {
  Menu(t, 2, 0);  // NavAids / Install an ATIS
  Answer("Enter MSFS North position", "17310");
  Answer("Enter MSFS East position", "16610");
  Answer("Enter ATIS frequency", "118.5");
  ASSERT_TRUE(t.WaitForText("International Phonetics")) << t.ScreenText();
  Answer("Enter ATIS/COM phonetic ID", "kilo");
  Answer("Enter NE Runway", "9");
  t.Send("27");
  t.Send(keys::kEnter);
  t.Send(keys::kEnter);  // SW empty: no more runways
  Answer("Radio range in Naut Miles", "");
  ASSERT_TRUE(t.WaitForText("Message 3")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("ATIS ID  : id, \"KILO\""));
  EXPECT_TRUE(t.Contains("RUNWAY   : rwyne, 9"));
  EXPECT_TRUE(t.Contains("RANGE    : range, 10"));
  t.Settle();
  t.Send("  INFORMATION KILO, WIND CALM  ");
  t.Send(keys::kEnter);
  t.Send("RUNWAY 9 IN USE");
  t.Send(keys::kEnter);
  t.Send(keys::kEnter);
  EXPECT_EQ(Added(12), (std::vector<std::string>{
                           "north, 17310", "east, 16610", "freq, 118.5", "id, \"KILO\"", "rwyne, 9",
                           "rwyse, 27", "units, NM", "range, 10",
                           "msg1, \"INFORMATION KILO, WIND CALM\"", "msg2, \"RUNWAY 9 IN USE\"",
                           "atis,"}));
}

TEST_F(Operations, ColourChartPickedWithThreeClicks) {
  Menu(t, 6, 0);  // Expert / Colors
  ClickAfter("First, select DAY color", 15, 30);        // 5 = Lite Grey
  ClickAfter("Now, select the DUSK color", 13, 30);     // 3 = Lite Blue
  ClickAfter("Finally, select the NITE color", 10, 30);  // 0 = Black
  ClickAfter("COLOR  MAP", 19, 36);
  EXPECT_EQ(Added(1), std::vector<std::string>{"color, 5,3,0"});
}

// The lists and the chart from the keyboard alone, with a mouse there or none.
class ByKeys : public Operations, public ::testing::WithParamInterface<bool> {
 protected:
  bool Mouse() const override { return GetParam(); }
  void KeysAfter(const std::string& text, const std::vector<std::string_view>& typed) {
    ASSERT_TRUE(t.WaitForText(text)) << t.ScreenText();
    t.Settle();
    for (std::string_view k : typed) t.Send(k);
  }
};

TEST_P(ByKeys, FindObjectsAndColors) {
  // Down three times to HEIGHT (Down used to leave the list), Enter.
  Menu(t, 6, 7);  // Expert / Find Objects
  KeysAfter("FILTER", {keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  Answer("Set Hazard Height", "150");
  EXPECT_EQ(Added(2), (std::vector<std::string>{"find, height, 150,", "hazard"}));

  // OBJECT by its letter; in the object list End (building); Esc in a list leaves.
  WaitForMenuBar();
  Menu(t, 6, 7);
  KeysAfter("FILTER", {"o", keys::kEnter});
  KeysAfter("building", {keys::kEnd, keys::kEnter});
  EXPECT_EQ(Added(3), (std::vector<std::string>{"find, height, 150,", "hazard",
                                                "find, object, building"}));
  WaitForMenuBar();
  Menu(t, 6, 7);
  KeysAfter("FILTER", {keys::kEsc});
  WaitForMenuBar();

  // The chart: the number typed (5); Right to the other column and Left back, then
  // Down three times (3); Enter where the pass opens (0); Enter at COLOR or MAP.
  Menu(t, 6, 0);  // Expert / Colors
  KeysAfter("First, select DAY color", {"5", keys::kEnter});
  KeysAfter("Now, select the DUSK color",
            {keys::kRight, keys::kLeft, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  KeysAfter("Finally, select the NITE color", {keys::kEnter});
  KeysAfter("COLOR  MAP", {keys::kEnter});
  EXPECT_EQ(Added(4), (std::vector<std::string>{"find, height, 150,", "hazard",
                                                "find, object, building", "color, 5,3,0"}));
}

// Each operation ends with its line under the panels until the next key: what it
// did, why not, or that it did nothing.
TEST_F(Operations, EachOperationEndsWithItsLine) {
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;  // from the bar
    const char* shown;                   // the operation's screen ("": none)
    std::vector<std::string_view> then;
    const char* line;
  };
  const Case cases[] = {
      {"View Current", {"t", keys::kEnter}, "ESCape to EXIT", {keys::kEsc}, "C:\\KAV\\CHICAGO.DAT viewed"},
      {"View Reports, none there", {"t", keys::kDown, keys::kDown, keys::kDown, keys::kEnter}, "", {},
       "No file matches C:\\KAV\\*.RPT"},
      {"the map (F5)", {keys::kF5}, "kvmap  C:\\KAV\\CHICAGO.DAT", {keys::kEsc},
       "kvmap ended: the map of C:\\KAV\\CHICAGO.DAT"},
      {"Print Current, NO", {"t", keys::kDown, keys::kEnter}, "Would you like to PRINT", {"n"}, "Nothing printed"},
      {"a VOR left at its first prompt", {"n", "v", keys::kEnter}, "Enter MSFS North position", {keys::kEsc},
       "VOR Freq/Location: nothing done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitForMenuBar();
    for (const std::string_view k : c.keys) t.Send(k);
    if (*c.shown) {
      ASSERT_TRUE(t.WaitForText(c.shown)) << t.ScreenText();
      t.Settle();
    }
    for (const std::string_view k : c.then) k == keys::kEsc ? t.SendEsc() : t.Send(k);
    ASSERT_TRUE(t.WaitForText(c.line)) << t.ScreenText();
    EXPECT_NE(t.RowText(23).find(c.line), std::string::npos) << t.ScreenText();
  }
  EXPECT_EQ(Slurp(source).size(), 19u * 72);
}

INSTANTIATE_TEST_SUITE_P(Operations, ByKeys, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WithAMouse" : "WithoutAMouse"; });

TEST_F(Operations, SelectAndProColorRunsTheCompilerOnTheScenery) {
  Menu(t, 5, 0);  // ProColor / Select & ProColor
  ASSERT_TRUE(t.WaitForText("Professionally colorize")) << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("HONOLULU.SC1")) << t.ScreenText();
  t.Settle();
  t.Send(keys::kDown);  // the second name
  t.Settle();
  t.Send(keys::kEnter);
  ASSERT_TRUE(e2e::WaitForFile(t, drive / "KAV" / "HONOLULU.RPT"))
      << t.ScreenText() << "\n" << Slurp(fs::path(dir) / "standins.log");
  t.Settle();
  EXPECT_EQ(Slurp(fs::path(dir) / "standins.log"),
            "KEL03.EXE started in C:\\KAV with: C:\\FS4\\HONOLULU.SC1\n");
  EXPECT_NE(Slurp(drive / "KAV" / "HONOLULU.RPT").find("colouring run for C:\\FS4\\HONOLULU.SC1"),
            std::string::npos);
  // Nothing is loaded any more.
  Menu(t, 5, 1);  // ProColor / ProColor Current
  ASSERT_TRUE(t.WaitForText("Sorry, Nothing Loaded")) << t.ScreenText();
  EXPECT_EQ(Slurp(source).size(), 19u * 72);
}

}  // namespace
