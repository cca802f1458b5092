#include "dialogs/dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/mouse.h"
#include "tests/support/test_support.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace shell {
namespace {

using namespace platform::keys;

using test_support::Attr;
using test_support::Text;

class DialogsTest : public ::testing::Test {
 protected:
  // Files written through it are what the picker tests list under C:\.
  test_support::TempDrives drive;
  // Whatever is scripted on it before a dialog is called is the input that dialog reads.
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
};

TEST_F(DialogsTest, ShowMessageBeepsAndShowsTheTextInItsBox) {
  const auto start = h.now;
  ShowMessage("Sorry, Nothing Loaded");
  ASSERT_FALSE(h.tones.empty());
  EXPECT_EQ(h.tones.front().frequency, 2000);
  EXPECT_DOUBLE_EQ(h.tones.front().ticks, 0.6);
  // The corners place the box on rows 19-21 and columns 24-56, and the 21-character text sits on
  // row 20 in columns 29-49.
  EXPECT_EQ(Text(19, 24, 24), "\xDA");
  EXPECT_EQ(Text(21, 56, 56), "\xD9");
  EXPECT_EQ(Text(20, 29, 49), "Sorry, Nothing Loaded");
  EXPECT_EQ(Attr(20, 29), 0xFC);
  EXPECT_GE(h.now - start, 950000);  // stays about a second
}

// One scripted input and the answer AskYesNo must return for it.
struct YesNoCase {
  const char* name;
  std::function<void(platform::HeadlessBackend&)> script;
  YesNo answer;
};

TEST_F(DialogsTest, AskYesNoAnswersByKeysAndClickAreas) {
  // The words go on this row and the button frames on the two rows below it, so rows 18-20 in the
  // button columns take a click, while row 21 is outside.
  const int row = 18;
  const std::vector<YesNoCase> cases = {
      {"click on YES", [](auto& s) { s.Click(18, 36); }, YesNo::kYes},
      {"press on YES with no motion, the hand still where it clicked before",
       [](auto& s) {
         // The pointer is placed on YES first, so the press that follows comes with no motion of
         // its own.
         platform::MouseEventMove(18, 36);
         s.MouseDown(18, 36).MouseUp(18, 36);
       },
       YesNo::kYes},
      {"press on NO with no motion at once, within the question's first half second",
       [](auto& s) { s.MouseDown(19, 42).MouseUp(19, 42); }, YesNo::kNo},
      {"click in the YES frame", [](auto& s) { s.Click(20, 38); }, YesNo::kYes},
      {"click on NO frame", [](auto& s) { s.Click(19, 41); }, YesNo::kNo},
      {"click between the buttons is ignored",
       [](auto& s) { s.Click(19, 40).Click(19, 39).PressKey('n'); }, YesNo::kNo},
      {"click outside the rows is ignored", [](auto& s) { s.Click(21, 36).PressKey('Y'); },
       YesNo::kYes},
      {"n", [](auto& s) { s.PressKey('n'); }, YesNo::kNo},
      {"Y", [](auto& s) { s.PressKey('Y'); }, YesNo::kYes},
      {"Enter", [](auto& s) { s.PressKey(kEnter); }, YesNo::kYes},
      {"Esc", [](auto& s) { s.PressKey(kEsc); }, YesNo::kEsc},
      {"right click", [](auto& s) { s.Click(5, 5, 1); }, YesNo::kEsc},
      {"stray keys leave the question open",
       [](auto& s) { s.PressKey('x').PressKey(' ').PressKey(0, kScanUp).PressKey(kEsc); },
       YesNo::kEsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an empty script and a blank screen.
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    // The pause puts the scripted input after the question is drawn; a click made before that
    // would be dropped, as the next test shows.
    fresh.Delay(10000);  // the question is shown
    c.script(fresh);
    EXPECT_EQ(AskYesNo(row, 0x0F, "YES    NO "), c.answer);
    // Every scripted event was read, so in the stray-keys case each stray key was taken and
    // ignored, and none was left unread.
    EXPECT_TRUE(fresh.ScriptEmpty());
  }
}

// A question whose answer destroys takes nothing that came before it could be
// answered (its drawing and its half-second pause): not a key typed ahead, not a
// click; what it dropped beeps once. A plain question keeps keys typed ahead but
// never a press made before it was shown.
TEST_F(DialogsTest, AQuestionTakesOnlyWhatCameAfterItWasShown) {
  struct Case {
    const char* name;
    Stakes stakes;
    std::function<void(platform::HeadlessBackend&)> script;
    YesNo answer;
    // Counted as 896 Hz tones.
    int beeps;  // of what was dropped
  };
  const Case cases[] = {
      {"a delete: Enter typed ahead is dropped", Stakes::kDestroys,
       [](auto& s) { s.PressKey(kEnter).Delay(1000000).PressKey('n'); }, YesNo::kNo, 1},
      {"a delete: a key during its pause is dropped", Stakes::kDestroys,
       [](auto& s) { s.Delay(100000).PressKey('y').Delay(1000000).PressKey(kEsc); }, YesNo::kEsc, 1},
      {"a delete: a click before it could be answered", Stakes::kDestroys,
       [](auto& s) { s.Delay(100000).Click(18, 36).Delay(1000000).PressKey('n'); }, YesNo::kNo, 1},
      {"a delete answered after its pause", Stakes::kDestroys,
       [](auto& s) { s.Delay(1000000).PressKey('y'); }, YesNo::kYes, 0},
      {"a plain question keeps a key typed ahead", Stakes::kPlain,
       [](auto& s) { s.PressKey('y'); }, YesNo::kYes, 0},
      {"a plain question drops a click made before it was shown", Stakes::kPlain,
       [](auto& s) { s.Click(18, 36).Delay(1000000).PressKey('n'); }, YesNo::kNo, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    // No pause comes first here, so input scripted at time zero arrives before the question is
    // shown; the one-second pauses reach past its half-second pause.
    c.script(fresh);
    EXPECT_EQ(AskYesNo(18, 0x0F, "YES    NO ", c.stakes), c.answer);
    EXPECT_EQ(std::ranges::count_if(fresh.tones, [](auto& t) { return t.frequency == 896; }),
              c.beeps);
  }
}

TEST_F(DialogsTest, AskYesNoDrawsTwoButtonsUnderTheWords) {
  h.PressKey(kEsc);
  AskYesNo(18, 0x0F, "YES    NO ");
  // Columns 35-44 hold "YES" and then "NO", and each word gets a four-column frame beneath it with
  // two blank columns between the frames; clicks on columns 39-40 therefore fall between the
  // buttons.
  EXPECT_EQ(Text(18, 35, 44), "YES    NO ");
  EXPECT_EQ(Text(19, 35, 44), "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF");
  EXPECT_EQ(Text(20, 35, 44), "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9");
}

TEST_F(DialogsTest, EnterFieldReturnsTheTypedTextOrCancels) {
  const FieldArgs heading{.prompt = "Heading:", .row = 10, .col = 12, .length = 3, .mode = 6,
                          .attr = 0xF0};
  h.Type("12").PressKey(kEnter);
  // The prompt fills columns 12-19, and the three-place field starts at column 22; its unfilled
  // third place shows as '_'.
  EXPECT_EQ(EnterField(heading).text, "12");
  EXPECT_EQ(Text(10, 12, 19), "Heading:");
  EXPECT_EQ(Text(10, 22, 24), "12_");  // field two columns after the prompt

  h.Type("7").PressKey(kEsc);
  // Esc gives no text even when some was typed.
  EXPECT_EQ(EnterField(heading).text, std::nullopt);
}

TEST(GrownSize, IsSinglePrecisionRoundedHalfToEven) {
  // Each expected value is a tenth larger than the size, and an exact half goes to the even
  // neighbour: 5 becomes 5.5 and then 6, 15 becomes 16.5 and then 16, 25 gives 28 and 35 gives 38.
  const std::pair<float, long> cases[] = {
      {1000, 1100}, {0, 0}, {5, 6}, {15, 16}, {25, 28}, {35, 38}, {123456, 135802}};
  for (auto [size, grown] : cases) EXPECT_EQ(GrownSize(size), grown) << size;
}

// A scenery file with its title at byte offset 42.
std::string Scenery(size_t size, const std::string& title) {
  std::string bytes(size, '\0');
  // The size must be at least 42, or replace throws. A title running past the size lengthens the
  // string.
  bytes.replace(42, title.size(), title);
  return bytes;
}

class PickFileTest : public DialogsTest {
 protected:
  std::string Pick(const std::string& pattern) {
    // The whole result is kept in picked, so tests can check its details as well as the name.
    picked = PickFile({.pattern = pattern, .directory = "C:\\"});
    return picked.name;
  }
  // The names shown on the 13 list rows.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    // Columns 51-62 are twelve characters, the width of an 8.3 name padded with blanks.
    for (int r = 6; r <= 18; ++r) names.push_back(Text(r, 51, 62));
    return names;
  }
  void MakeTwenty() {
    // The files are written from S20 down to S01, so the list's sorted order comes from the picker
    // and not from the order of creation.
    for (int i = 20; i >= 1; --i) {
      char name[16];
      std::snprintf(name, sizeof name, "S%02d.SC1", i);
      drive.Write(name, Scenery(100, "TITLE"));
    }
  }
  // The result of the last Pick.
  PickResult picked;
};

std::string Padded(int i) {
  char name[16];
  // "S01.SC1" has seven characters, and five blanks make the twelve columns of a list row; the
  // 16-byte buffer holds those twelve and the NUL.
  std::snprintf(name, sizeof name, "S%02d.SC1     ", i);
  return name;
}

TEST_F(PickFileTest, ShowsThirteenSortedNamesAndScrollsWithDown) {
  MakeTwenty();
  std::filesystem::create_directory(drive.Path("SUBDIR.SC1"));
  // From S01 on row 6, twelve Downs reach S13 on row 18, and the thirteenth scrolls the list by
  // one, so rows 6-18 then show S02-S14 with S14 highlighted.
  for (int i = 0; i < 13; ++i) h.PressKey(0, kScanDown);
  h.PressKey(kEnter);
  EXPECT_EQ(Pick("*.SC1"), "S14.SC1");
  std::vector<std::string> shown = Shown();
  for (int i = 0; i < 13; ++i) EXPECT_EQ(shown[i], Padded(i + 2));
  EXPECT_EQ(Attr(18, 51), 0x70);  // highlight on the last row
  EXPECT_EQ(Attr(17, 51), 0x9F);
  EXPECT_EQ(Text(5, 49, 49), "\xC9");  // double frame, 14 columns inside
  EXPECT_EQ(Text(5, 64, 64), "\xBB");
}

// More names than rows: a scroll bar in the right frame, its thumb following the
// highlight; fewer: the frame alone.
TEST_F(PickFileTest, ALongListHasAScrollBarInItsRightFrame) {
  drive.Write("A.SC1", "");
  h.PressKey(kEsc);
  Pick("*.SC1");
  // One name, fewer than the 13 rows, so column 64 is plain double frame.
  for (int row = 6; row <= 18; ++row) EXPECT_EQ(Text(row, 64, 64), "\xBA") << row;

  MakeTwenty();
  // End puts the highlight on the last name and Esc closes the picker, leaving the bar drawn for
  // that position.
  h.PressKey(0, kScanEnd).PressKey(kEsc);
  Pick("*.SC1");
  EXPECT_EQ(Text(6, 64, 64), "\x18");
  EXPECT_EQ(Text(18, 64, 64), "\x19");
  for (int row = 7; row <= 17; ++row) {
    EXPECT_EQ(Text(row, 64, 64), "\xB0") << row;
    // With the highlight on the last of twenty names, the thumb sits on row 17, the bottom of the
    // track in rows 7-17.
    EXPECT_EQ(Attr(row, 64), row == 17 ? 0x70 : 0x9F) << row;
  }
}

TEST_F(PickFileTest, PageDownEndAndHomeKeys) {
  MakeTwenty();
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    // The number of the name on row 6; with twenty names and 13 rows it never exceeds 20-13+1=8,
    // so a PgDn from S02 shows S08-S20.
    int firstShown;
    int highlightRow;
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {"PgDn: the next page, the highlight on its first name", {{0, kScanDown}, {0, kScanPgDn}},
       8, 6, "S08.SC1"},
      {"Ctrl-C is PgDn", {{kCtrlC}}, 8, 6, "S08.SC1"},
      {"PgDn on the last page: the last name", {{0, kScanPgDn}, {0, kScanPgDn}}, 8, 18, "S20.SC1"},
      {"End shows the last page with the last name", {{0, kScanDown}, {0, kScanEnd}}, 8, 18,
       "S20.SC1"},
      {"Ctrl-P Ctrl-D is End", {{kCtrlP}, {kCtrlD}}, 8, 18, "S20.SC1"},
      {"Ctrl-P Ctrl-Q is Home", {{0, kScanEnd}, {0, kScanDown}, {kCtrlP}, {kCtrlQ}}, 1, 6,
       "S01.SC1"},
      {"Ctrl-P then another key does nothing", {{kCtrlP}, {0, kScanEnd}}, 1, 6, "S01.SC1"},
      {"PgUp: the page before, the highlight kept", {{0, kScanPgDn}, {0, kScanPgUp}}, 1, 13,
       "S08.SC1"},
      {"PgUp on the first page: the first name", {{0, kScanPgDn}, {0, kScanPgUp}, {kCtrlR}}, 1, 6,
       "S01.SC1"},
      {"a letter: the next name that starts with it", {{'s'}, {'S'}}, 1, 8, "S03.SC1"},
      {"Up at the top does nothing", {{0, kScanUp}, {kCtrlE}}, 1, 6, "S01.SC1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::FreshState<test_support::RecordingBackend>();
    // The fresh backend is reached through the platform host to script its keys.
    auto& s = static_cast<platform::HeadlessBackend&>(platform::Host());
    for (const platform::Key& k : c.keys) s.PressKey(k.ch, k.scan);
    s.PressKey(kEnter);
    EXPECT_EQ(Pick("*.SC1"), c.chosen);
    EXPECT_EQ(Shown().front(), Padded(c.firstShown));
    EXPECT_EQ(Attr(c.highlightRow, 51), 0x70);
  }
}

// However many names match, every one can be reached: End and Down to the last.
TEST_F(PickFileTest, HoldsEveryName) {
  for (int count : {3000, 10000}) {
    SCOPED_TRACE(count);
    test_support::TempDrives many;
    for (int i = count; i >= 1; --i) {
      char name[16];
      std::snprintf(name, sizeof name, "S%05d.SC1", i);
      // An empty file is enough for a name to be listed.
      std::ofstream(many.Path(name));
    }
    test_support::FreshState<test_support::RecordingBackend>();
    auto& s = static_cast<platform::HeadlessBackend&>(platform::Host());
    s.PressKey(0, kScanEnd);
    for (int i = 0; i < 12; ++i) s.PressKey(0, kScanDown);
    // After End the highlight is already on the last name, so the Downs that follow move nothing.
    s.PressKey(0, kScanDown).PressKey(kEnter);  // past the last name: nothing
    char last[16];
    std::snprintf(last, sizeof last, "S%05d.SC1", count);
    EXPECT_EQ(Pick("*.SC1"), last);
    // The name fills ten columns, 51-60.
    EXPECT_EQ(Text(18, 51, 60), last);
    EXPECT_EQ(Attr(18, 51), 0x70);
  }
}

TEST_F(PickFileTest, SceneryDetailsWithoutDynamicFile) {
  drive.Write("DEMO.SC1", Scenery(1000, "DEMO AIRFIELD"));
  h.PressKey(kEsc);
  // Esc leaves the picker with no name, but the details of the highlighted scenery stay on the
  // screen and in picked.
  EXPECT_EQ(Pick("*.SC1"), "");
  EXPECT_EQ(Text(11, 11, 23), "DEMO AIRFIELD");
  EXPECT_EQ(Attr(11, 11), 0x9B);
  EXPECT_EQ(Text(12, 11, 38), "STATIC SIZE  = 1000   1100  ");
  EXPECT_EQ(Attr(12, 11), 0x9F);
  EXPECT_EQ(Text(13, 11, 39), "DYNAMIC SIZE = No File       ");
  EXPECT_EQ(Attr(13, 11), 0x91);
  EXPECT_EQ(picked.staticBytes, 1000.0f);
  EXPECT_EQ(picked.staticText, "1000");
  // The title field is thirty bytes read from offset 42: the thirteen title characters and then
  // the zero bytes Scenery left after them.
  EXPECT_EQ(picked.titleText, "DEMO AIRFIELD" + std::string(17, '\0'));
  EXPECT_EQ(picked.dynamicBytes, 0.0f);
}

TEST_F(PickFileTest, SceneryDetailsWithDynamicFile) {
  drive.Write("DEMO.SC1", Scenery(1000, "DEMO"));
  // The lower-case name still counts as DEMO.SC1's dynamic file.
  drive.Write("demo.dy1", std::string(25, 'x'));
  h.PressKey(kEnter);
  EXPECT_EQ(Pick("*.SC1"), "DEMO.SC1");
  // 25 grows to 27.5, which rounds to the even 28.
  EXPECT_EQ(Text(13, 11, 36), "DYNAMIC SIZE = 25   28    ");  // 27.5 rounds to 28
  EXPECT_EQ(Attr(13, 11), 0x9F);
  EXPECT_EQ(picked.dynamicBytes, 25.0f);
}

TEST_F(PickFileTest, NothingMatchingReturnsAtOnce) {
  // With no match the picker returns without reading any input, so nothing is scripted for it.
  EXPECT_EQ(Pick("*.RPT"), "");
  EXPECT_EQ(Text(6, 51, 62), std::string(12, ' '));
  EXPECT_EQ(picked.count, 0);
  drive.Write("A.RPT", "");
  // One match opens the list, which needs Esc to close.
  h.PressKey(kEsc);
  Pick("*.RPT");
  EXPECT_EQ(picked.count, 1);
}

// Each field of the details is cleared before it is written: nothing of the name
// shown before stays, and a scenery that cannot be read shows no details.
TEST_F(PickFileTest, DetailsKeepNothingOfTheNameShownBefore) {
  drive.Write("A.SC1", Scenery(48000, "CHICAGO O'HARE AREA"));
  drive.Write("A.DY1", std::string(1234567, 'x'));
  drive.Write("B.SC1", Scenery(100, "B" + std::string(29, ' ')));
  drive.Write("C.SC1", "");
  chmod(drive.Path("C.SC1").c_str(), 0);
  // Mode 0 does not stop root from reading, so the key script below adapts to whether C.SC1 can be
  // read.
  const bool unreadable = ::access(drive.Path("C.SC1").c_str(), R_OK) != 0;  // not as root
  h.PressKey(0, kScanDown);
  // The first Down highlights B; a second Down reaches C only when C cannot be read.
  if (unreadable) h.PressKey(0, kScanDown);
  h.PressKey(kEsc);
  Pick("*.SC1");
  const std::string blanks(34, ' ');
  if (unreadable) {
    // On the unreadable C, the title, static and dynamic rows are blank across all 34 columns.
    for (int row = 11; row <= 13; ++row) EXPECT_EQ(Text(row, 11, 44), blanks) << row;
  }
  bool bShown = false;
  // Every frame showing B's static line (100 grown to 110) must also show B's short title and "No
  // File", with nothing of A's longer title or its dynamic size left over.
  for (const platform::VideoMemory& v : h.shown) {
    if (Text(v, 12, 11, 44) != ("STATIC SIZE  = 100   110  " + blanks).substr(0, 34)) continue;
    bShown = true;
    EXPECT_EQ(Text(v, 11, 11, 44), ("B" + blanks).substr(0, 34));
    EXPECT_EQ(Text(v, 13, 11, 44), ("DYNAMIC SIZE = No File" + blanks).substr(0, 34));
  }
  EXPECT_TRUE(bShown);
}

// The list of twenty names on rows 6-18, columns 50-63 (names in 51-62), its
// scroll bar in column 64. A press on a name chooses it; a press beside the names
// beeps. What was clicked
// before the list was there (the click that chose the operation, the later clicks
// of a double or triple click begun then) chooses nothing.
TEST_F(PickFileTest, APressOnANameChoosesItButNothingClickedBeforeTheListWasThere) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> script;
    const char* picked;
    // Counted as 1800 Hz tones.
    int beeps;
  };
  // The list is shown when the script's first pause begins.
  const Case cases[] = {
      {"a click on a name chooses it", [](auto& s) { s.Delay(10000).Click(8, 55); }, "S03.SC1", 0},
      {"a click before the list was there chooses nothing",
       [](auto& s) { s.Click(8, 55).Delay(100000).Click(10, 55); }, "S05.SC1", 0},
      {"nor do the later clicks of a triple click begun before it",
       [](auto& s) {
         s.Click(8, 55).Delay(150000).Click(8, 55).Delay(150000).Click(8, 55);
         // Only the click half a second later, on row 10, chooses.
         s.Delay(500000).Click(10, 55);
       },
       "S05.SC1", 0},
      {"a double click on a name in the list chooses it",
       [](auto& s) { s.Delay(10000).Click(9, 51).Click(9, 51); }, "S04.SC1", 0},
      {"clicks beside the list beep and choose nothing",
       [](auto& s) {
         // The clicks go left of the list, below it, right of the scroll bar and far off the list,
         // which makes four beeps; Esc then leaves with no name.
         s.Delay(10000).Click(9, 40).Delay(100000).Click(20, 55).Delay(100000);
         s.Click(6, 66).Delay(100000).Click(40, 120).Delay(100000).PressKey(kEsc);
       },
       "", 4},
      {"a press with no release on a name",
       [](auto& s) { s.Delay(10000).MouseDown(7, 55); }, "S02.SC1", 0},
      {"right button", [](auto& s) { s.Delay(10000).Click(10, 55, 1); }, "", 0},
      {"the down arrow of the scroll bar in the right frame scrolls one",
       [](auto& s) { s.Delay(10000).Click(18, 64).Delay(100000).PressKey(kEnter); }, "S02.SC1",
       0},
      {"the track below the thumb pages down",
       [](auto& s) { s.Delay(10000).Click(15, 64).Delay(100000).PressKey(kEnter); }, "S08.SC1",
       0},
  };
  MakeTwenty();
  for (const Case& c : cases) {
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    // The mouse driver's state is reset for each case.
    platform::MouseDriverReset();
    c.script(fresh);
    // mouseFlag turns on the mouse handling these cases rely on.
    EXPECT_EQ(PickFile({.pattern = "*.SC1", .directory = "C:\\", .mouseFlag = true}).name,
              c.picked)
        << c.name;
    EXPECT_EQ(std::ranges::count_if(fresh.tones, [](auto& t) { return t.frequency == 1800; }),
              c.beeps)
        << c.name;
  }
}

// The highlight walks to the name under the still pointer, one row a tick, then
// the picker sleeps; the pointer beside the names or below them moves nothing.
TEST_F(PickFileTest, TheHighlightFollowsThePointerOnlyOverTheNames) {
  MakeTwenty();
  h.mouseAvailable = true;
  platform::MouseDriverReset();
  // The two-second pause gives the highlight time to walk from row 6 to the name under the pointer
  // on row 15, which is S10.
  h.Delay(10000).MouseMove(15, 55).Delay(2000000);
  // The pointer moves below the names and then beside them; the highlight stays on S10 throughout.
  h.MouseMove(19, 55).Delay(200000).MouseMove(20, 55).Delay(200000);
  h.MouseMove(15, 70).Delay(200000).MouseMove(6, 20).Delay(200000).PressKey(kEnter);
  EXPECT_EQ(PickFile({.pattern = "*.SC1", .directory = "C:\\", .mouseFlag = true}).name,
            "S10.SC1");
  // S02 on row 6 would mean the list had scrolled.
  EXPECT_FALSE(test_support::EverShown(h, 6, 51, "S02.SC1"));  // it never scrolled
  // Each step is a frame of its own: from row 6 to row 15 the highlight was on
  // every row between.
  for (int row = 7; row <= 14; ++row) {
    bool seen = false;
    // Some frame must show the highlight on each row between the start and the pointer.
    for (const auto& v : h.shown) seen = seen || test_support::Attr(v, row, 51) == 0x70;
    EXPECT_TRUE(seen) << row;
  }
}

}  // namespace
}  // namespace shell
