/*
 * Drives the help box through the PadTest fixture on the headless back end. It covers page turns
 * in both directions with wrap-round, Ctrl-K opening the box like F1, and closing it with Escape,
 * a typed letter or a left click. The letter and the click close the box and also reach the
 * editor.
 */
#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;
using Help = PadTest;

TEST_F(Help, PagesTurnRound) {
  struct Case {
    std::vector<uint8_t> keys;
    std::string secondLine;  // screen row 4 inside the box
  } cases[] = {
      {{}, " Ctrl-Home/End   - M"},
      {{kScanDown}, " Use the Shift-Curso"},
      {{kScanDown, kScanDown}, " To mark a block wit"},
      {{kScanDown, kScanDown, kScanDown}, " bar diamonds at the"},
      {{kScanDown, kScanDown, kScanDown, kScanPgDn}, " Ctrl-R          - R"},
      {{kScanDown, kScanDown, kScanDown, kScanPgDn, kScanDown}, " For terminals that "},
      {{kScanDown, kScanDown, kScanDown, kScanPgDn, kScanDown, kScanDown}, " Ctrl-Home/End   - M"},
      {{kScanUp}, " For terminals that "},
      {{kScanPgUp, kScanPgUp}, " Ctrl-R          - R"},
      {{kScanPgDn, kScanUp}, " Ctrl-Home/End   - M"},
  };
  // Each case starts a fresh headless back end, state and window, so the keys pressed in one case
  // do not carry into the next.
  for (const auto& c : cases) {
    h = &platform::UseHeadless();
    h->idleLimitMicros = 200000;
    s = EditorState{};
    w = EditWindow{};
    Start();
    Press(kScanF1);
    for (uint8_t scan : c.keys) Press(scan);
    // The box waits for the next key; the empty script ends the run there.
    EXPECT_THROW(Run(), platform::HeadlessTimeout);
    // Three downs and a PgDn reach page 35, so row 4 shows image row 35, the Ctrl-R line; Up from
    // the start wraps to page 43.
    EXPECT_EQ(ScreenText(4, 23, 20), c.secondLine) << c.keys.size();
  }
  // These checks read the screen the last case left with the box still open: its corner, the page
  // sign, the shadow cells to the right and below, and column 23 below the box, which the shadow
  // starting at column 24 misses.
  EXPECT_EQ(Char(2, 22), 201);
  EXPECT_EQ(Attr(2, 22), 112);
  EXPECT_EQ(Char(11, 78), 188);
  EXPECT_EQ(Char(10, 78), 18);
  EXPECT_EQ(Attr(10, 78), 240);
  EXPECT_EQ(Attr(3, 79), 8);
  EXPECT_EQ(Attr(12, 24), 8);
  EXPECT_EQ(Attr(12, 23), 112);  // below the box's left edge: no shadow
  EXPECT_FALSE(platform::Video().cursorVisible);
}

TEST_F(Help, CtrlKOpensTheBoxAsF1) {
  Start();
  Ctrl('K');
  EXPECT_THROW(Run(), platform::HeadlessTimeout);
  EXPECT_EQ(Char(2, 22), 201);
  EXPECT_EQ(ScreenText(3, 23, 20), " Home/End        - M");
}

TEST_F(Help, EscClosesTheBoxAndRestoresTheScreen) {
  SetText({"some text"});
  Start();
  Step();
  const auto before = platform::Video().cells;
  Press(kScanF1);
  Press(kScanDown);
  h->PressKey(kEsc);
  Run();
  EXPECT_EQ(platform::Video().cells, before);
  EXPECT_EQ(lines[1], "some text");
  EXPECT_TRUE(platform::Video().cursorVisible);
}

TEST_F(Help, ALetterClosesTheBoxAndIsTyped) {
  SetText({"text"});
  Start();
  Put(1, 5);
  Press(kScanF1);
  h->Type("z");
  Run();
  EXPECT_EQ(lines[1], "textz");
  EXPECT_EQ(Char(2, 22), ' ');
}

TEST_F(Help, ALeftPressClosesTheBox) {
  h->mouseAvailable = true;
  PadMouseReset();
  Start();
  Press(kScanF1);
  h->Delay(100000).Click(20, 40);
  Run();
  EXPECT_EQ(Char(2, 22), ' ');
}

}  // namespace
}  // namespace kvpad
