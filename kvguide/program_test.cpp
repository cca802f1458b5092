#include "kvguide/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "kvguide/helpsearch.h"
#include "platform/video.h"
#include "platform/keys.h"
#include "tests/support/test_support.h"

namespace kvguide {
namespace {

using test_support::EverShown;
using test_support::Text;
using test_support::Toned;

using namespace platform::keys;

const char* const kHelp =
    "!BUILDING\r\n"
    "Buildings are placed with this command.\r\n"
    "#\r\n"
    "!COLOR\r\n"
    "Colours by day, dusk and night.\r\n"
    "Second line.\r\n"
    "#\r\n";

class KvguideTest : public ::testing::Test {
 public:
  KvguideTest() {
    drive.Write("KAVIRON.CFG", test_support::ConfigText());
    std::filesystem::create_directory(drive.Path("KAV"));
    std::filesystem::create_directory(drive.Path("DATA"));
    // The installed copy: an empty directory unless a test puts one there.
    setenv("KAVIRON_DATA", drive.Path("DATA").c_str(), 1);
  }
  ~KvguideTest() override { unsetenv("KAVIRON_DATA"); }

  void Run() {
    ASSERT_NO_THROW(RunKvguide(g));
    EXPECT_TRUE(h.ScriptEmpty());
  }
  void Enter() { h.PressKey(kEnter, kScanEnter); }
  void Esc() { h.PressKey(kEsc, kScanEsc); }

  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  GuideState g;
};

TEST_F(KvguideTest, ShowsTheTopicOfTheChosenKeyword) {
  drive.Write("KAV/KAVIRON.HLP", kHelp);
  h.PressKey(0, kScanDown).PressKey(0, kScanDown);  // COLOR
  Enter();
  Esc();           // leaves the viewer
  h.PressKey('n');  // no more help
  Run();
  EXPECT_TRUE(EverShown(h, 8, 9, "Colours by day, dusk and night."));
  EXPECT_TRUE(EverShown(h, 9, 9, "Second line."));
  EXPECT_TRUE(EverShown(h, 23, 9, " Mouse L-R, Arrow Keys, PgUp, PgDn to scroll. ESCape to QUIT "));
  // The viewer's frame and arrows.
  EXPECT_TRUE(EverShown(h, 7, 7, "\xC9\xCD"));
  EXPECT_TRUE(EverShown(h, 15, 75, "\x18"));
  EXPECT_TRUE(EverShown(h, 16, 75, "\x19"));
  // The More Help box stays.
  EXPECT_EQ(Text(8, 34, 44), "More Help ?");
  EXPECT_EQ(Text(10, 35, 44), "YES    NO ");
  EXPECT_EQ(Text(11, 35, 44), "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF");
  EXPECT_EQ(g.ChosenKeyword, "COLOR");
}

TEST_F(KvguideTest, AKeywordWithoutTopicShowsNoHelpFound) {
  drive.Write("KAV/KAVIRON.HLP", kHelp);
  h.PressKey(0, 79);  // End: VOR, which this help file has no topic for
  Enter();
  h.PressKey('N');
  const auto before = h.now;
  Run();
  EXPECT_TRUE(EverShown(h, 15, 33, "No Help Found"));
  EXPECT_TRUE(EverShown(h, 14, 29, "\xDA\xC4"));  // the box of the search
  EXPECT_FALSE(EverShown(h, 23, 9, " Mouse L-R"));
  EXPECT_GE(h.now - before, 400000);  // about half a second
}

TEST_F(KvguideTest, ACancelledListBeepsAndSearchesNothing) {
  drive.Write("KAV/KAVIRON.HLP", kHelp);
  Esc();
  h.PressKey('n');
  Run();
  EXPECT_TRUE(Toned(h, 1600, 0.6));
  EXPECT_FALSE(EverShown(h, 15, 33, "No Help Found"));
  EXPECT_EQ(Text(8, 34, 44), "More Help ?");
}

TEST_F(KvguideTest, WithoutAHelpFileNothingIsShown) {
  Enter();
  h.PressKey('n');
  Run();
  // Not even the box of the search.
  EXPECT_FALSE(EverShown(h, 14, 29, "\xDA\xC4"));
  EXPECT_FALSE(EverShown(h, 15, 33, "No Help Found"));
  EXPECT_EQ(Text(8, 34, 44), "More Help ?");
}

TEST_F(KvguideTest, WithoutACopyInKelPathTheInstalledOneIsRead) {
  drive.Write("DATA/kaviron.hlp", kHelp);
  Enter();  // BUILDING
  Esc();
  h.PressKey('n');
  Run();
  EXPECT_TRUE(EverShown(h, 8, 9, "Buildings are placed with this command."));
}

TEST_F(KvguideTest, MoreHelpCycles) {
  drive.Write("KAV/KAVIRON.HLP", kHelp);
  // X at the first question ends the program.
  Enter();
  Esc();
  h.PressKey('x');
  Run();

  // After one YES, X repeats the cycle; N ends it.
  g = GuideState{};
  for (uint8_t answer : {'y', 'x', 'n'}) {
    Enter();
    Esc();
    h.PressKey(answer);
  }
  Run();
}

TEST_F(KvguideTest, AskMoreHelpRules) {
  struct Case {
    const char* name;
    int before;
    std::function<void(platform::HeadlessBackend&)> script;
    int answer;
  };
  const std::vector<Case> cases = {
      {"Y", 0, [](auto& s) { s.PressKey('Y'); }, 1},
      {"Enter", 0, [](auto& s) { s.PressKey(kEnter, kScanEnter); }, 1},
      {"N", 1, [](auto& s) { s.PressKey('n'); }, 0},
      {"Esc", 1, [](auto& s) { s.PressKey(kEsc, kScanEsc); }, 0},
      {"right button", 1, [](auto& s) { s.Click(3, 3, 1); }, 0},
      {"other key the first time", 0, [](auto& s) { s.PressKey('q'); }, 0},
      {"other key after a YES", 1, [](auto& s) { s.PressKey('q'); }, 1},
      {"click on YES", 0, [](auto& s) { s.Click(11, 36); }, 1},
      {"click on NO", 1, [](auto& s) { s.Click(12, 44); }, 0},
      {"click beside, then on YES", 0,
       [](auto& s) { s.Click(11, 40).Click(13, 36).MouseMove(10, 35).MouseDown(10, 35); }, 1},
      // A click beside the buttons is no answer: a later key that is no choice
      // still leaves the answer as it was before the question.
      {"click beside, then another key after a YES", 1,
       [](auto& s) { s.Click(11, 40).PressKey('x'); }, 1},
      {"click beside, then another key the first time", 0,
       [](auto& s) { s.Click(12, 20).PressKey('x'); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    fresh.Delay(10000);  // the question is shown
    c.script(fresh);
    bool answer = c.before;
    ASSERT_NO_THROW(AskMoreHelp(10, answer, 0x0F));
    EXPECT_EQ(answer, c.answer == 1);
  }
}

TEST_F(KvguideTest, MissingConfigurationEndsWithABeep) {
  std::filesystem::remove(drive.Path("KAVIRON.CFG"));
  Run();
  EXPECT_TRUE(Toned(h, 1600, 0.6));
  EXPECT_EQ(Text(8, 34, 44), std::string(11, ' '));
}

TEST_F(KvguideTest, ChoosingByMouse) {
  drive.Write("KAV/KAVIRON.HLP", kHelp);
  h.mouseAvailable = true;
  // Hover arms the list; a click moves to COLOR, a second click chooses it.
  constexpr int64_t kPause = 20000;  // the list polls between the mouse steps
  h.MouseMove(5, 12).Delay(kPause).Click(6, 12).Delay(kPause);
  h.MouseMove(6, 13).Delay(kPause).Click(6, 13).Delay(kPause);
  h.PressKey(kEsc, kScanEsc);  // the viewer
  h.Delay(kPause).Click(11, 42);  // NO
  Run();
  EXPECT_EQ(g.ChosenKeyword, "COLOR");
  EXPECT_TRUE(EverShown(h, 8, 9, "Colours by day, dusk and night."));
}

}  // namespace
}  // namespace kvguide
