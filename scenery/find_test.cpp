/*
 * Drives FindObjects through the headless backend: each case scripts clicks, keys, delays and
 * typed values on a fresh WithSource fixture, then runs the operation. The checks cover the
 * appended source lines, the tones, whether any scripted input was left, and ObjectKindIndex. Some
 * tests let the script run out on purpose, so that FindObjects throws HeadlessTimeout while a list
 * or the DATA box is still waiting, and then inspect the screen as it stands. The FindRow values
 * and KindRow give the screen rows of the two lists, which the clicks aim at.
 */
#include "scenery/find.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "scenery/operations.h"
#include "scenery/operations_test_support.h"

namespace scenery {
namespace {

using fixtures::WithSource;
using Script = std::function<void(WithSource&)>;

// Rows of the "Find Using" items and of the object kinds in the "Select" list.
enum FindRow { kAll = 7, kNumber, kRange, kHeight, kColor, kObject, kExact, kPatch, kFilter };
// The Select list's first kind (index 1) is on row 8, so kind i is on row 7 + i; for example
// KindRow(5) is row 12, runway.
int KindRow(int index) { return 7 + index; }

TEST(FindObjects, EachSearchKindWritesItsLines) {
  struct Case {
    const char* name;
    Script script;
    std::vector<std::string> lines;
    std::vector<int> tones;
    // Each case starts with ObjectKindIndex set to 3 (see below), so this is the expected index
    // afterwards when the case never changes it.
    int kindIndex = 3;  // as it was before
    bool mouse = true;
    // The number of times FindObjects runs on the one script, with the state kept between runs.
    int uses = 1;
  };
  using namespace platform::keys;
  const auto key = [](uint8_t ch, uint8_t scan = 0) {
    // Each key is followed by a short delay, so that consecutive keys arrive as separate events.
    return [ch, scan](WithSource& t) { t.h.PressKey(ch, scan).Delay(10'000); };
  };
  const auto down = key(0, kScanDown), enter = key(kEnter, kScanEnter), end = key(0, kScanEnd);
  const Case cases[] = {
      {"HEIGHT 150", Script([](WithSource& t) { t.Click(kHeight, 22); t.Enter("150"); }),
       {"find, height, 150,", "hazard"}, {}},
      {"HEIGHT by a press with no motion, the hand still where it clicked before",
       Script([](WithSource& t) {
         // The pointer is put on HEIGHT first, so the press arrives with no motion and still
         // chooses the item under it.
         platform::MouseEventMove(kHeight, 22);
         t.Press(kHeight, 22);
         t.Enter("150");
       }),
       {"find, height, 150,", "hazard"}, {}},
      {"COLOR 5 criterion 2",
       Script([](WithSource& t) { t.Click(kColor, 30); t.Enter("5"); t.Enter("2"); }),
       {"find, color, 5, 2"}, {}},
      {"PATCH 3 and 12",
       Script([](WithSource& t) { t.Click(kPatch, 25); t.Enter("3"); t.Enter("12"); }),
       {"patch, 3, 12"}, {}},
      {"EXACT runway 1",
       Script([](WithSource& t) { t.Click(kExact, 25).Click(KindRow(5), 25); t.Enter("1"); }),
       {"find, exact, runway, 1"}, {}, 5},
      {"RANGE 2000 kind 8",
       Script([](WithSource& t) { t.Click(kRange, 25); t.Enter("2000"); t.Click(KindRow(8), 30); }),
       {"find, range, 2000", "building"}, {}, 8},
      {"ALL with Esc in the list",
       Script([](WithSource& t) { t.Click(kAll, 25); t.Esc(); }), {"find, all"}, {}, 0},
      {"ALL with a right click in the list",
       Script([](WithSource& t) { t.Click(kAll, 25).Click(3, 3, 1); }), {"find, all"}, {}, 0},
      {"ALL with river", Script([](WithSource& t) { t.Click(kAll, 25).Click(KindRow(2), 22); }),
       {"find, all", "river"}, {}, 2},
      {"OBJECT gate", Script([](WithSource& t) { t.Click(kObject, 25).Click(KindRow(7), 25); }),
       {"find, object, gate"}, {}, 7},
      {"OBJECT with Esc in the list: nothing written",
       Script([](WithSource& t) { t.Click(kObject, 25); t.Esc(); }), {}, {}, 0},
      {"NUMBER 17 with Esc in the list: no kind line",
       Script([](WithSource& t) { t.Click(kNumber, 25); t.Enter("17"); t.Esc(); }),
       {"find, number, 17"}, {}, 0},
      {"FILTER 9, the value trimmed",
       Script([](WithSource& t) { t.Click(kFilter, 25); t.Enter(" 9 "); }), {"filter, 9"}, {}},
      {"values are not checked", Script([](WithSource& t) { t.Click(kFilter, 25); t.Enter("a,b\"c"); }),
       {"filter, a,b\"c"}, {}},
      {"HEIGHT with Esc: two error beeps",
       Script([](WithSource& t) { t.Click(kHeight, 25); t.Esc(); }), {}, {1600, 1600}},
      {"COLOR with Esc at the criterion",
       Script([](WithSource& t) { t.Click(kColor, 25); t.Enter("5"); t.Esc(); }), {}, {1600, 1600}},
      {"PATCH with Esc at the second colour",
       Script([](WithSource& t) { t.Click(kPatch, 25); t.Enter("3"); t.Esc(); }), {}, {1600, 1600}},
      {"EXACT with Esc at the criterion",
       Script([](WithSource& t) { t.Click(kExact, 25).Click(KindRow(1), 25); t.Esc(); }), {},
       {1600, 1600}, 1},
      {"RANGE with Esc at the value: no list",
       Script([](WithSource& t) { t.Click(kRange, 25); t.Esc(); }), {}, {1600, 1600}, 3},
      {"Esc in the Find Using list", Script([](WithSource& t) { t.Esc(); }), {}, {}},
      {"right click in the Find Using list", Script([](WithSource& t) { t.Click(20, 70, 1); }), {}, {}},
      {"a click outside the list: 1800 Hz and the list stays open",
       Script([](WithSource& t) {
         // Row 6 is above the items, columns 21 and 31 are beside them, and row 16 is below them:
         // these four clicks give four 1800 Hz tones. The click at column 30 then chooses HEIGHT.
         t.Click(6, 25).Click(kHeight, 21).Click(kHeight, 31).Click(16, 25);
         t.Click(kHeight, 30);
         t.Enter("20");
       }),
       {"find, height, 20,", "hazard"}, {1800, 1800, 1800, 1800}},
      {"keys: Down three times to HEIGHT (Down never leaves the list)",
       Script([=](WithSource& t) { down(t); down(t); down(t); enter(t); t.Enter("150"); }),
       {"find, height, 150,", "hazard"}, {}},
      {"keys without a mouse",
       Script([=](WithSource& t) { down(t); down(t); down(t); enter(t); t.Enter("150"); }),
       {"find, height, 150,", "hazard"}, {}, 3, false},
      {"letters without a mouse: OBJECT, building",
       Script([=](WithSource& t) { key('o')(t); enter(t); key('b')(t); enter(t); }),
       {"find, object, building"}, {}, 8, false},
      {"the object list opens on the kind picked last; End",
       Script([=](WithSource& t) { key('e')(t); enter(t); enter(t); t.Enter("1"); key('e')(t);
                                   // On the second use the Find Using list already opens on EXACT,
                                   // and the object list opens on road, picked by the first use.
                                   // End moves to the last kind, building, so ObjectKindIndex ends
                                   // at 8.
                                   enter(t); end(t); enter(t); t.Enter("2"); }),
       {"find, exact, road, 1", "find, exact, building, 2"}, {}, 8, false, 2},
      {"Esc in the Select list without a mouse", Script([=](WithSource& t) { key('a')(t); enter(t); t.Esc(); }),
       {"find, all"}, {}, 0, false},
      {"a letter no item starts with beeps", Script([=](WithSource& t) { key('z')(t); t.Esc(); }), {},
       {1800}, 3, false},
      {"a click outside the Select list: 1800 Hz",
       Script([](WithSource& t) { t.Click(kObject, 25).Click(16, 25).Click(KindRow(3), 25); }),
       {"find, object, road"}, {1800}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture, so no screen, file or input carries over from the previous
    // case.
    WithSource w(c.mouse);
    w.s.ObjectKindIndex = 3;
    c.script(w);
    for (int use = 0; use < c.uses; ++use) EXPECT_NO_THROW(FindObjects(w.s));
    EXPECT_EQ(w.Appended(), WithSource::Lines(c.lines));
    EXPECT_EQ(w.Tones(), c.tones);
    // Any input left over would mean a list or box consumed fewer events than the script gave.
    EXPECT_FALSE(w.InputLeft());
    EXPECT_EQ(w.s.ObjectKindIndex, c.kindIndex);
  }
}

// The kind and the object kind stay from one use to the next, and each list opens
// on the one picked last; Esc gives "EXT" / 0.
TEST(FindObjects, KindsAreKeptBetweenUses) {
  WithSource w(true);
  const auto use = [&w](const Script& script) {
    script(w);
    EXPECT_NO_THROW(FindObjects(w.s));
    EXPECT_FALSE(w.InputLeft());
  };
  // The object list's mountain is where EXACT was: a click there within a double
  // click's time would be the second click of the first one.
  use([](WithSource& t) { t.Click(kExact, 25).h.Delay(500'000); t.Click(KindRow(6), 25); t.Enter("4"); });
  EXPECT_EQ(w.s.FindKind, "EXACT");
  EXPECT_EQ(w.s.ObjectKindIndex, 6);
  // Enter in both lists: EXACT with mountain again.
  use([](WithSource& t) { t.Enter(""); t.Enter(""); t.Enter("5"); });
  use([](WithSource& t) { t.Esc(); });
  EXPECT_EQ(w.s.FindKind, "EXT");
  // After Esc the list opens on ALL; the object list still on mountain.
  use([](WithSource& t) { t.Enter(""); t.Enter(""); });
  EXPECT_EQ(w.s.FindKind, "ALL");
  use([](WithSource& t) { t.Click(kObject, 25); t.Esc(); });
  // An Esc in the object list resets the index to 0, and OBJECT then writes nothing.
  EXPECT_EQ(w.s.ObjectKindIndex, 0);
  EXPECT_EQ(w.Appended(), WithSource::Lines({"find, exact, mountain, 4", "find, exact, mountain, 5",
                                             "find, all", "mountain"}));
}

// ALL, RANGE and NUMBER write their first line before the object list opens: it is
// in the file while the list waits.
TEST(FindObjects, FirstLineIsWrittenBeforeTheObjectList) {
  struct Case { const char* name; Script script; const char* line; } cases[] = {
      {"ALL", Script([](WithSource& t) { t.Click(kAll, 25); }), "find, all"},
      {"RANGE", Script([](WithSource& t) { t.Click(kRange, 25); t.Enter("300"); }), "find, range, 300"},
      {"NUMBER", Script([](WithSource& t) { t.Click(kNumber, 25); t.Enter("2"); }), "find, number, 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithSource w(true);
    c.script(w);
    // The script ends while the list waits for a click.
    EXPECT_THROW(FindObjects(w.s), platform::HeadlessTimeout);
    // polys on row 8 shows that the Select list really is open.
    EXPECT_TRUE(w.Shown(8, 22, "polys   "));
    EXPECT_EQ(w.Appended(), WithSource::Lines({c.line}));
  }
}

TEST(FindObjects, ListsAndDataBoxLookAsTheyShould) {
  WithSource w(true);
  w.Click(kHeight, 25);
  w.h.Type("77");  // the script ends in the DATA box
  EXPECT_THROW(FindObjects(w.s), platform::HeadlessTimeout);
  const int list = toolkit::MakeAttribute(0, 46);
  const char* items[] = {"ALL     ", "NUMBER  ", "RANGE   ", "HEIGHT  ", "COLOR   ",
                         "OBJECT  ", "EXACT   ", "PATCH   ", "FILTER  "};
  // The list opens on ALL, highlighted; the pointer over HEIGHT walks the highlight
  // toward it (the click came before it was there).
  EXPECT_TRUE(w.ShownIn(7, 22, "ALL      ", toolkit::MakeAttribute(15, 0)));
  EXPECT_TRUE(w.ShownIn(8, 22, "NUMBER   ", toolkit::MakeAttribute(15, 0)));
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(w.ShownIn(7 + i, 22, items[i], list)) << items[i];
  EXPECT_TRUE(w.Shown(5, 19, "\xC9"));  // double frame around rows 6-16, columns 20-32
  EXPECT_TRUE(w.Shown(17, 33, "\xBC"));
  EXPECT_TRUE(w.Shown(5, 20, "[Find Using]"));
  // The DATA box: prompt at column 12, the field two columns after it.
  const auto& v = platform::Video();
  // The title is read from row 9, the row above the field.
  EXPECT_EQ(test_support::Text(v, 9, 10, 17), "[ DATA ]");
  EXPECT_EQ(test_support::Text(v, 10, 12, 37), "Set Hazard Height   77____");
  EXPECT_EQ(v.at(10, 12).attr, toolkit::MakeAttribute(0, 15));

  // A second fixture for the Select list. Its ObjectKindIndex is never set, and the highlight is
  // on the first kind, polys.
  WithSource k(true);
  k.Click(kObject, 25);
  EXPECT_THROW(FindObjects(k.s), platform::HeadlessTimeout);
  const char* kinds[] = {"polys   ", "river   ", "road    ", "line    ",
                         "runway  ", "mountain", "gate    ", "building"};
  EXPECT_TRUE(k.ShownIn(8, 22, "polys    ", toolkit::MakeAttribute(0, 7)));
  for (int i = 1; i < 8; ++i)
    EXPECT_TRUE(k.ShownIn(8 + i, 22, kinds[i], toolkit::MakeAttribute(15, 57))) << kinds[i];
  EXPECT_TRUE(k.Shown(7, 20, "[Select]"));
}

TEST(FindObjects, NothingLoaded) {
  WithSource w(true);
  w.s.LoadState = shell::Loaded::kNothing;
  EXPECT_NO_THROW(FindObjects(w.s));
  // Only the message appears; the Find Using list is never drawn.
  EXPECT_TRUE(w.Shown(20, 29, "Sorry, Nothing Loaded"));
  EXPECT_FALSE(w.Shown(7, 22, "ALL"));
}

}  // namespace
}  // namespace scenery
