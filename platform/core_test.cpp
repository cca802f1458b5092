// The host models every program relies on: key buffer, mouse driver, tick clock and
// the headless script.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/run_watch.h"
#include "platform/scancodes.h"
#include "platform/sound.h"
#include "platform/video.h"

using namespace platform;

TEST(Keyboard, TypedKeysCarryScanCodesAndShift) {
  auto& h = UseHeadless();
  h.Type("aA1!").PressKey(kEnter).PressKey(0, kScanUp);
  const Key expected[] = {{'a', 30, false}, {'A', 30, true}, {'1', 2, false},
                          {'!', 2, true},   {13, 28, false}, {0, 72, false}};
  for (const Key& want : expected) {
    Key k = ReadKey();
    EXPECT_EQ(k, want) << int(want.ch);
    EXPECT_EQ(LastKeyShift(), want.shift);
  }
  Key none;
  EXPECT_FALSE(TryReadKey(none));
}

TEST(Keyboard, PeekLeavesTheKeyAndInsFlipsInsertState) {
  auto& h = UseHeadless();
  h.PressKey(0, kScanIns).PressKey(0, kScanIns, true);
  Key k;
  ASSERT_TRUE(PeekKey(k));
  EXPECT_EQ(k.scan, 82);
  EXPECT_FALSE(InsertState());
  ReadKey();
  EXPECT_TRUE(InsertState());
  ReadKey();  // Shift-Ins is a paste key, not the Insert toggle
  EXPECT_TRUE(InsertState());
}

TEST(Keyboard, ReadKeyOnAnEmptyScriptFailsInsteadOfHanging) {
  auto& h = UseHeadless();
  h.idleLimitMicros = 2'000'000;
  EXPECT_THROW(ReadKey(), HeadlessTimeout);
}

TEST(Mouse, NoDriverMeansResetGivesZeroAndRoutinesDoNothing) {
  UseHeadless();
  EXPECT_EQ(MouseDriverReset(), 0);
  int x = 7, y = 8, b = 9;
  MouseDriverState(x, y, b);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(MouseDriverPresses(0, x, y), 0);
}

TEST(Mouse, PressCountsClearWhenReadAndLimitsClamp) {
  auto& h = UseHeadless();
  h.mouseAvailable = true;
  EXPECT_EQ(MouseDriverReset(), 2);
  EXPECT_EQ(Mouse().showCount, -1);
  h.Click(5, 10).Click(6, 11);
  // Each pump brings one mouse event; drain the script.
  while (!h.script.empty()) KeyWaiting();
  int x = 0, y = 0;
  EXPECT_EQ(MouseDriverPresses(0, x, y), 2);
  EXPECT_EQ(x / 8 + 1, 11);
  EXPECT_EQ(y / 8 + 1, 6);
  EXPECT_EQ(MouseDriverPresses(0, x, y), 0);
  MouseDriverXRange(0, 80);
  MouseDriverYRange(16, 16);
  MouseDriverMoveTo(600, 0);
  int b = 0;
  MouseDriverState(x, y, b);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 16);
}

namespace {

std::pair<int, int> PointerCell() {
  int x = 0, y = 0, b = 0;
  MouseDriverState(x, y, b);
  return {y / 8 + 1, x / 8 + 1};
}

int LeftDown() {
  int x = 0, y = 0, b = 0;
  MouseDriverState(x, y, b);
  return b & 1;
}

}  // namespace

// A press keeps the cell it was reported from, wherever the limits keep the
// pointer and also outside the 80x25 screen; the pointer stays inside the limits.
TEST(Mouse, APressKeepsItsOwnCellWhereverTheLimitsKeepThePointer) {
  struct Case {
    const char* name;
    int top, left, bottom, right;  // limits, cells
    int row, col;                  // the press
    int pointerRow, pointerCol;
  };
  const Case cases[] = {
      {"inside the limits", 1, 1, 25, 80, 12, 40, 12, 40},
      {"below a pull-down", 1, 2, 11, 23, 20, 60, 11, 23},
      {"left of the bar", 1, 3, 1, 70, 22, 1, 1, 3},
      {"outside 80x25", 1, 1, 25, 80, 43, 132, 25, 80},
  };
  for (const Case& c : cases) {
    UseHeadless().mouseAvailable = true;
    MouseDriverReset();
    MouseDriverXRange((c.left - 1) * 8, (c.right - 1) * 8);
    MouseDriverYRange((c.top - 1) * 8, (c.bottom - 1) * 8);
    MouseEventButton(0, true, c.row, c.col);
    MouseEventButton(0, false, c.row, c.col);
    int x = 0, y = 0;
    EXPECT_EQ(MouseDriverPresses(0, x, y), 1) << c.name;
    EXPECT_EQ(std::pair(y / 8 + 1, x / 8 + 1), std::pair(c.row, c.col)) << c.name;
    EXPECT_EQ(PointerCell(), std::pair(c.pointerRow, c.pointerCol)) << c.name;
    EXPECT_EQ(LeftDown(), 0) << c.name;
  }
}

// Each press report is a press: one whose release went to another program (the
// shell started kvpad on the press) leaves no button down that would swallow the
// next click, and the model lets go of it when the terminal comes back.
TEST(Mouse, EveryPressCountsAlsoAfterAReleaseThatWentElsewhere) {
  UseHeadless().mouseAvailable = true;
  MouseDriverReset();
  int x = 0, y = 0;
  MouseEventButton(0, true, 3, 5);
  EXPECT_EQ(MouseDriverPresses(0, x, y), 1);
  EXPECT_EQ(LeftDown(), 1);
  MouseDeviceReturned();
  EXPECT_EQ(LeftDown(), 0);
  MouseEventButton(0, true, 7, 9);  // no release came before it
  MouseEventButton(0, true, 8, 9);
  EXPECT_EQ(MouseDriverPresses(0, x, y), 2);
  EXPECT_EQ(std::pair(y / 8 + 1, x / 8 + 1), (std::pair{8, 9}));
  MouseEventButton(0, false, 8, 9);
  EXPECT_EQ(LeftDown(), 0);
  // A reset clears the counts: a press made before it is no news to the caller.
  MouseEventButton(1, true, 8, 9);
  MouseDriverReset();
  EXPECT_EQ(MouseDriverPresses(1, x, y), 0);
}

// A hand's click on a menu title: the program moves the pointer into the menu
// when the press opens it; the release from the unmoved hand leaves it there.
TEST(Mouse, AReleaseOnTheLastReportedCellKeepsTheProgramsMove) {
  UseHeadless().mouseAvailable = true;
  MouseDriverReset();
  MouseEventMove(1, 3);
  MouseEventButton(0, true, 1, 3);
  int x = 0, y = 0;
  EXPECT_EQ(MouseDriverPresses(0, x, y), 1);  // the program reads the press,
  MouseDriverMoveTo(8 + 3, 16 + 3);  // then puts the pointer on (3, 2)
  MouseEventButton(0, false, 1, 3);
  EXPECT_EQ(PointerCell(), (std::pair{3, 2}));
  EXPECT_EQ(LeftDown(), 0);
  MouseEventButton(0, false, 7, 9);  // a report from another cell moves it
  EXPECT_EQ(PointerCell(), (std::pair{7, 9}));
  MouseDriverMoveTo(3, 3);
  MouseEventMove(7, 9);  // a motion report always puts the pointer there
  EXPECT_EQ(PointerCell(), (std::pair{7, 9}));
}

TEST(Clock, TicksRunAtThePcRateAndIdleWaitMovesVirtualTime) {
  auto& h = UseHeadless();
  const uint32_t start = TickCount();
  int changes = 0;
  uint32_t last = start;
  while (changes < 18) {
    IdleWait();
    if (TickCount() != last) {
      last = TickCount();
      ++changes;
    }
  }
  // 18 ticks are 0.989 s.
  EXPECT_NEAR(h.now / 1e6, 18 / kTicksPerSecond, 0.06);
}

// Records which waits the clock layer asks for.
class WaitRecorder : public HeadlessBackend {
 public:
  void PumpInput(int64_t timeoutMicros) override {
    if (timeoutMicros > 0) waits += "T";
    HeadlessBackend::PumpInput(timeoutMicros);
  }
  void AwaitInput(int64_t timeoutMicros) override {
    waits += "U";
    HeadlessBackend::PumpInput(timeoutMicros);
  }
  std::string waits;  // T: until the next tick at the latest, U: until input
};

TEST(Clock, IdleWaitSleepsUntilInputUnlessTheLoopHasSomethingToLookAt) {
  auto backend = std::make_unique<WaitRecorder>();
  WaitRecorder& host = *backend;
  InstallBackend(std::move(backend));
  ResetState();
  Key key;
  struct Step {
    std::function<void()> before;
    const char* wait;  // what the IdleWait after it asks for
    const char* why;
  } steps[] = {
      {[] {}, "U", "nothing read, nothing came"},
      {[] { TickCount(); }, "T", "a loop that watches the clock"},
      {[] {}, "U", "the read counts for one wait only"},
      {[] { TickCount(), TickCount(); }, "T", "two reads"},
      {[&] { TryReadKey(key); }, "U", "polling input is not reading the clock"},
      {[&] { host.Type("ab"); }, "U", "keys scripted: they come during this wait"},
      {[&] { TryReadKey(key); }, "T", "one key handled, one still waiting"},
      {[] {}, "T", "a key is still waiting"},
      {[&] { TryReadKey(key); }, "U", "both handled"},
      {[&] { host.MouseMove(3, 3); }, "U", "a mouse report comes during this wait"},
      {[] {}, "T", "the loop has not looked at the mouse yet"},
      {[] {}, "T", "the report still waits in the queue"},
      {[&] { TryReadKey(key); }, "U", "a read took it off the queue"},
      {[] { TickCount(), ResetState(); }, "U", "a fresh start forgets the read"},
  };
  for (const auto& step : steps) {
    host.waits.clear();
    step.before();
    IdleWait();
    EXPECT_EQ(host.waits, step.wait) << step.why;
  }
  EXPECT_EQ(key.ch, 'b');
  UseHeadless();
}

// A run's seconds are the back end's: a headless run shows virtual time.
TEST(RunWatch, CountsSecondsOnTheBackEndsClockUntilEsc) {
  auto& h = UseHeadless();
  h.now = 5'000'000;
  std::vector<int> shown;
  int ended = 0;
  SetRunHooks({.progress = [&](RunKind, const std::string&, int seconds) { shown.push_back(seconds); },
               .ended = [&](RunKind) { ++ended; }});
  {
    EscWatch watch(RunKind::kDosProgram, "KEL03.EXE");
    // Each check may move virtual time on by a little (it looks for input).
    struct Step {
      int64_t micros;  // virtual time that passes before the check
      std::vector<int> shown;
    } steps[] = {
        {0, {0}}, {900'000, {0}}, {200'000, {0, 1}}, {2'000'000, {0, 1, 3}}, {500'000, {0, 1, 3}},
    };
    for (const Step& step : steps) {
      h.now += step.micros;
      EXPECT_FALSE(watch());
      EXPECT_EQ(shown, step.shown) << "at " << h.now;
    }
    h.Type("x");
    EXPECT_FALSE(watch());  // another key is dropped
    h.PressKey(keys::kEsc);
    EXPECT_TRUE(watch());
    EXPECT_EQ(watch.Seconds(), 3);
    EXPECT_EQ(ended, 0);
  }
  EXPECT_EQ(ended, 1);
  SetRunHooks({});
}

TEST(SoundAndPrinter, AreRecorded) {
  auto& h = UseHeadless();
  Tone(1600, 0.6);
  ASSERT_EQ(h.tones.size(), 1u);
  EXPECT_EQ(h.tones[0].frequency, 1600);
  EXPECT_TRUE(PrinterPortReady(1));
  EXPECT_FALSE(PrinterPortReady(2));
  EXPECT_TRUE(PrinterSendJob(1, "page\f"));
  h.printerReady = false;
  EXPECT_FALSE(PrinterPortReady(1));
  EXPECT_FALSE(PrinterSendJob(1, "x"));
  EXPECT_EQ(h.printed, "page\f");
}

TEST(ScanCodes, Table) {
  struct Case { uint8_t c, scan; bool shifted; } cases[] = {
      {'q', 16, false}, {'P', 25, true}, {'z', 44, false}, {'?', 53, true}, {' ', 57, false},
      {'0', 11, false}, {1, 30, false},  {27, 1, false},   {'\\', 43, false}};
  for (auto c : cases) {
    bool shifted = true;
    EXPECT_EQ(ScanCodeOf(c.c, shifted), c.scan) << c.c;
    EXPECT_EQ(shifted, c.shifted) << c.c;
  }
}
