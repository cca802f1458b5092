#include "kvguide/keywordlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kvguide/keywords.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "tests/support/test_support.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvguide {
namespace {

using test_support::Text;

using namespace platform::keys;

// Virtual time between scripted mouse steps, so that the list polls in between.
constexpr int64_t kPause = 20000;

// Remembers, for every frame shown, when it was shown and the highlighted row.
class TimedBackend : public platform::HeadlessBackend {
 public:
  struct Frame {
    int64_t micros;
    std::string highlighted;
  };
  std::vector<Frame> frames;
  int top = 4, bottom = 20, highlight = 0;
  void Present() override {
    HeadlessBackend::Present();
    std::string item;
    for (int row = top; row <= bottom; ++row)
      if (platform::Video().at(row, 11).attr == highlight) item = Text(row, 11, 18);
    if (frames.empty() || frames.back().highlighted != item) frames.push_back({now, item});
  }
};

class KeywordListTest : public ::testing::Test {
 protected:
  KeywordListTest() {
    h = &test_support::FreshState<TimedBackend>();
    h->mouseAvailable = true;
    box = {.rows = 25,
           .top = 4,
           .left = 10,
           .bottom = 20,
           .style = 2,
           .trackAttr = toolkit::MakeAttribute(15, 57),
           .itemAttr = toolkit::MakeAttribute(15, 57),
           .highlightAttr = toolkit::MakeAttribute(57, 15),
           .title = "Function",
           .mouseEnable = 0};
    h->highlight = box.highlightAttr;
  }
  // Runs the list over the compiler's keywords with the script given so far.
  void Run() {
    const std::vector<std::string_view> items(KeywordTable.begin(),
                                              KeywordTable.begin() + kCompilerKeywordCount);
    ASSERT_NO_THROW(Choose(items));
    EXPECT_TRUE(h->ScriptEmpty());
  }
  void WithMouse() {
    toolkit::MouseReset();  // as the program does before the list
    box.mouseEnable = 2;
  }
  int ThumbRow() const {
    for (int row = box.top + 1; row < box.bottom; ++row)
      if (platform::Video().at(row, 21).attr == box.highlightAttr) return row;
    return 0;
  }

  TimedBackend* h = nullptr;
  ListBox box;
  // Runs the list over items: what it gives back, in cancelled and keyword.
  void Choose(const std::vector<std::string_view>& items) {
    const std::optional<std::string> chosen = KeywordList(items, box);
    cancelled = !chosen;
    keyword = chosen.value_or("");
  }
  bool cancelled = false;
  std::string keyword;
};

TEST_F(KeywordListTest, DrawsTheListWithItsScrollBar) {
  h->PressKey(kEnter, kScanEnter);
  Run();
  EXPECT_EQ(Text(3, 9, 21), "\xC9[Function]\xCD\xBB");
  EXPECT_EQ(Text(4, 10, 21), " BUILDING  \x18");
  EXPECT_EQ(Text(20, 10, 21), " ID        \x19");
  EXPECT_EQ(Text(21, 9, 21), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  for (int row = 5; row <= 19; ++row) EXPECT_EQ(Text(row, 21, 21), "\xB0") << row;
  EXPECT_EQ(ThumbRow(), 5);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(keyword, "BUILDING");
}

TEST_F(KeywordListTest, KeyMoves) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> keys;
    const char* chosen;
    const char* firstShown;
    int thumbRow;
  };
  const std::vector<Case> cases = {
      {"End", [](auto& s) { s.PressKey(0, kScanEnd); }, "X-PLODE ", "LIGHTS  ", 19},
      {"End then Home", [](auto& s) { s.PressKey(0, kScanEnd).PressKey(0, kScanHome); },
       "BUILDING", "BUILDING", 5},
      {"keypad 1 and 7 as End and Home",
       [](auto& s) { s.PressKey('1', kScanEnd).PressKey('7', kScanHome).PressKey(0, kScanDown); },
       "CENTER  ", "BUILDING", 5},
      {"PgDn", [](auto& s) { s.PressKey(0, kScanPgDn); }, "IMPORT  ", "IMPORT  ", 11},
      {"PgDn twice", [](auto& s) { s.PressKey(0, kScanPgDn).PressKey(0, kScanPgDn); },
       "LIGHTS  ", "LIGHTS  ", 12},
      {"PgDn twice, PgUp",
       [](auto& s) { s.PressKey(0, kScanPgDn).PressKey(0, kScanPgDn).PressKey(0, kScanPgUp); },
       "LINE    ", "CUSTOM  ", 12},
      {"Ctrl-C twice, Ctrl-R", [](auto& s) { s.PressKey(3).PressKey(3).PressKey(18); },
       "LINE    ", "CUSTOM  ", 12},
      {"Down three times", [](auto& s) { s.PressKey(0, kScanDown, false).PressKey(24).PressKey(0, kScanDown); },
       "CUSTOM  ", "BUILDING", 6},
      {"Down, Up and Ctrl-E", [](auto& s) { s.PressKey(0, kScanDown).PressKey(0, kScanDown).PressKey(0, kScanUp).PressKey(5); },
       "BUILDING", "BUILDING", 5},
      {"Up at the first item", [](auto& s) { s.PressKey(0, kScanUp).PressKey(5); }, "BUILDING",
       "BUILDING", 5},
      {"Down at the last item",
       [](auto& s) { s.PressKey(0, kScanEnd).PressKey(0, kScanDown).PressKey(24); }, "X-PLODE ",
       "LIGHTS  ", 19},
      {"Down past the last row shown scrolls",
       [](auto& s) { for (int i = 0; i < 17; ++i) s.PressKey(0, kScanDown); }, "IMPORT  ",
       "CENTER  ", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h->script.clear();
    c.keys(*h);
    h->PressKey(kEnter, kScanEnter);
    Run();
    EXPECT_EQ(keyword, c.chosen);
    EXPECT_EQ(Text(4, 11, 18), c.firstShown);
    EXPECT_EQ(ThumbRow(), c.thumbRow);
  }
}

TEST_F(KeywordListTest, EscapeAndTheRightButtonCancel) {
  WithMouse();
  h->PressKey(0, kScanDown).PressKey(kEsc, kScanEsc);
  Run();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(keyword, "");

  h->PressKey(0, kScanDown).Delay(10000).Click(12, 40, 1);
  Run();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(keyword, "");
}

TEST_F(KeywordListTest, ClicksOnItemsMoveThenChoose) {
  WithMouse();
  // The pointer over the list arms it: a click on the highlighted item chooses.
  h->MouseMove(4, 12).Delay(kPause).Click(4, 12);
  Run();
  EXPECT_EQ(keyword, "BUILDING");
  EXPECT_FALSE(cancelled);

  // A click on another item moves the highlight; a second click chooses it.
  h->MouseMove(8, 15).Delay(kPause).Click(6, 15).Delay(kPause);
  h->MouseMove(6, 16).Delay(kPause).Click(6, 16);
  Run();
  EXPECT_EQ(keyword, "COLOR   ");
}

// A terminal may report a press at a cell the pointer was never seen at (no
// motion reports, or motion, press and release in one read). Just before the
// press the button was up there, as a pointer followed all along would show.
TEST_F(KeywordListTest, APressWhereThePointerWasNotSeenBeforeChoosesTheHighlightedItem) {
  WithMouse();
  h->Delay(kPause).MouseDown(4, 12).MouseUp(4, 12);
  const std::vector<std::string_view> items(KeywordTable.begin(),
                                            KeywordTable.begin() + kCompilerKeywordCount);
  ASSERT_NO_THROW(Choose(items));
  EXPECT_EQ(keyword, "BUILDING");
}

TEST_F(KeywordListTest, APressWhereThePointerWasNotSeenBeforeOnTheTrackPages) {
  WithMouse();
  // A click on an item, then one on the track below the thumb.
  h->Delay(kPause).MouseDown(6, 12).MouseUp(6, 12).Delay(kPause);
  h->MouseDown(15, 21).MouseUp(15, 21).Delay(kPause);
  h->MouseMove(23, 40).Delay(kPause).PressKey(kEnter, kScanEnter);
  Run();
  EXPECT_EQ(keyword, "IMPORT  ");
  EXPECT_EQ(Text(4, 11, 18), "IMPORT  ");
}

TEST_F(KeywordListTest, ScrollBarTrackAndArrows) {
  WithMouse();
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> script;
    const char* chosen;
    const char* firstShown;
  };
  const std::vector<Case> cases = {
      {"track below the thumb pages down", [](auto& s) { s.Click(15, 21); }, "IMPORT  ",
       "IMPORT  "},
      {"the thumb itself does nothing", [](auto& s) { s.Click(5, 21); }, "BUILDING", "BUILDING"},
      {"track above the thumb pages up",
       [](auto& s) { s.PressKey(0, kScanEnd).Delay(kPause).Click(6, 21); }, "LINE    ", "CUSTOM  "},
      {"the down arrow scrolls one", [](auto& s) { s.Click(20, 21); }, "CENTER  ", "CENTER  "},
      {"the up arrow at the top does nothing", [](auto& s) { s.Click(4, 21); }, "BUILDING",
       "BUILDING"},
      {"the up arrow scrolls one",
       [](auto& s) { s.PressKey(0, kScanEnd).Delay(kPause).Click(4, 21); }, "TAXI    ", "LINE    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is shown, a double click's time after the last one's clicks.
    h->Delay(500000);
    c.script(*h);
    h->Delay(kPause).MouseMove(23, 40).Delay(kPause).PressKey(kEnter, kScanEnter);
    Run();
    EXPECT_EQ(keyword, c.chosen);
    EXPECT_EQ(Text(4, 11, 18), c.firstShown);
  }
}

// One click on an arrow or the track moves one line or one page whatever its
// length under the repeat delay (about a third of a second); held longer, it repeats.
TEST_F(KeywordListTest, AClickOnTheScrollBarActsOnceUnlessHeldPastTheRepeatDelay) {
  WithMouse();
  struct Case {
    const char* name;
    int row;
    int64_t held;
    const char* firstShown;
  };
  const Case cases[] = {
      {"the down arrow, a quick click", 20, 20000, "CENTER  "},
      {"the down arrow, a click of 150 ms", 20, 150000, "CENTER  "},
      {"the down arrow, a click of 300 ms", 20, 300000, "CENTER  "},
      {"the down arrow held for a second", 20, 1000000, nullptr},
      {"the track, a click of 300 ms", 15, 300000, "IMPORT  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A double click's time after the last list's clicks.
    h->Delay(500000).MouseMove(c.row, 21).Delay(kPause).MouseDown(c.row, 21).Delay(c.held).MouseUp(c.row, 21);
    h->Delay(kPause).MouseMove(23, 40).Delay(kPause).PressKey(kEnter, kScanEnter);
    Run();
    if (c.firstShown) {
      EXPECT_EQ(Text(4, 11, 18), c.firstShown);
    } else {
      EXPECT_NE(Text(4, 11, 18), "BUILDING");
      EXPECT_NE(Text(4, 11, 18), "CENTER  ");
    }
  }
}

TEST_F(KeywordListTest, DraggingAboveTheListScrollsFasterFartherAway) {
  box.top = 8;
  h->top = 8;
  WithMouse();
  std::vector<long> reached;  // index of the item chosen at the end
  for (int above : {2, 5}) {
    SCOPED_TRACE(above);
    h->frames.clear();
    // End shows items 25-37; pressed on item 31, then held above the list.
    h->PressKey(0, kScanEnd)
        .Delay(kPause)
        .MouseMove(14, 12)
        .Delay(kPause)
        .MouseDown(14, 12)
        .MouseMove(8 - above, 12)
        .Delay(2000000)
        .MouseUp(8 - above, 12)
        .Delay(kPause)
        .MouseMove(23, 40)
        .Delay(kPause)
        .PressKey(kEnter, kScanEnter);
    Run();
    // Item by item up to the first row shown, then the list scrolls.
    ASSERT_GE(h->frames.size(), 8u);
    const double expected = above < 3 ? 2.0 : 1.0;
    for (size_t i = 4; i < h->frames.size(); ++i) {
      const double ticks =
          (h->frames[i].micros - h->frames[i - 1].micros) * platform::kTicksPerSecond / 1e6;
      EXPECT_NEAR(ticks, expected, 0.5) << h->frames[i].highlighted;
    }
    EXPECT_NE(Text(8, 11, 18), "MAP     ");
    reached.push_back(std::find(KeywordTable.begin(), KeywordTable.end(), keyword) -
                      KeywordTable.begin());
  }
  // In the same time the highlight climbed farther with the pointer five rows away.
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_LT(reached[1], reached[0]);
}

}  // namespace
}  // namespace kvguide
