#include "platform/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless.h"
#include "platform/keys.h"

namespace platform {
namespace {

using Script = std::function<void(HeadlessBackend&)>;

enum class Screen { kMenu, kField, kQuestion };

// What a screen of a kind takes, written out: keys as themselves, presses as
// P(row,col), releases as R, pastes in brackets.
std::string Taken(Screen kind) {
  const Takes takes = kind == Screen::kField ? Takes{.pastes = true} : Takes{.presses = true};
  std::string taken;
  Event e;
  for (;;) {
    while (TakeEvent(e, takes)) {
      switch (e.kind) {
        case EventKind::kKey:
          taken += static_cast<char>(e.key.ch);
          if (kind == Screen::kField && e.key.ch == keys::kEnter) DropRestOfBurst();
          break;
        case EventKind::kPress:
          taken += "P" + std::to_string(e.row) + "," + std::to_string(e.col) + " ";
          break;
        case EventKind::kRelease: taken += "R "; break;
        case EventKind::kPaste: taken += "[" + e.text + "]"; break;
        default: break;
      }
    }
    auto& h = static_cast<HeadlessBackend&>(Host());
    if (h.script.empty()) return taken;
    h.PumpInput(100'000);
  }
}

int Beeps(const HeadlessBackend& h) {
  int n = 0;
  for (const RecordedTone& t : h.tones) n += t.frequency == 896;
  return n;
}

// Event sequences against the kinds of screens: what came before a screen was
// shown (the script before the pause) and what came after it.
TEST(EventQueue, EachScreenTakesOnlyWhatWasAimedAtItAfterItWasShown) {
  struct Case {
    const char* name;
    Screen screen;
    Script before, after;
    std::string taken;
    int beeps = 0;
    bool marks = true;  // the terminal marks pastes
  } cases[] = {
      {"keys typed ahead act in a menu", Screen::kMenu, [](auto& h) { h.Type("17300\r"); },
       [](auto& h) { h.Type("1"); }, "17300\r1"},
      {"keys typed ahead act in a field", Screen::kField, [](auto& h) { h.Type("17300\r16600\r"); },
       [](auto&) {}, "17300\r16600\r"},
      {"a press before the screen is dropped", Screen::kMenu, [](auto& h) { h.Click(5, 5); },
       [](auto& h) { h.Click(6, 6); }, "P6,6 R "},
      {"the later clicks of a multiple click begun before", Screen::kMenu,
       [](auto& h) { h.Click(5, 5); },
       [](auto& h) {
         h.Click(5, 5).Delay(150'000).Click(5, 5).Delay(150'000).Click(5, 6).Delay(600'000);
         h.Click(5, 6);
       },
       "P5,6 R P5,6 R "},
      {"a double click after the screen was shown", Screen::kMenu, [](auto&) {},
       [](auto& h) { h.Click(5, 5).Delay(150'000).Click(5, 5); }, "P5,5 R P5,5 R "},
      {"a release lost to another program, then a click", Screen::kMenu,
       [](auto& h) { h.MouseDown(5, 5); },
       [](auto& h) { h.MouseUp(9, 9).Delay(600'000).Click(7, 7); }, "P7,7 R "},
      {"a marked paste in a menu: refused with a beep", Screen::kMenu, [](auto&) {},
       [](auto& h) { h.Paste("17300\n16600\n").Type("x"); }, "x", 1},
      {"a marked paste in a field", Screen::kField, [](auto&) {},
       [](auto& h) { h.Paste("17300\n16600\n").Type("x"); }, "[17300\n16600\n]x"},
      {"an unmarked paste: the rest of the burst the field ended in is dropped", Screen::kField,
       [](auto&) {}, [](auto& h) { h.Type("17300\r16600\r113.7\r").Delay(100'000).Type("x"); },
       "17300\rx", 0, false},
      {"the same keys where pastes are marked: typed ahead", Screen::kField, [](auto&) {},
       [](auto& h) { h.Type("17300\r16600\r113.7\r").Delay(100'000).Type("x"); },
       "17300\r16600\r113.7\rx"},
      {"a question that deletes drops what came before it, beeping once", Screen::kQuestion,
       [](auto& h) { h.Type("\ry").Delay(50'000).Click(19, 36).Paste("y"); },
       [](auto& h) { h.Type("n"); }, "n", 1},
      {"a question that deletes, asked with nothing before it", Screen::kQuestion, [](auto&) {},
       [](auto& h) { h.Type("y"); }, "y", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& h = UseHeadless();
    h.mouseAvailable = true;
    h.marksPastes = c.marks;
    c.before(h);
    // The screen is shown while the pause before the rest goes on; a question can
    // be answered once its own pause is over.
    h.Delay(300'000);
    c.after(h);
    ShownScreen screen;
    if (c.screen == Screen::kQuestion) {
      while (h.script.size() > 0 && h.script.front().kind != ScriptEvent::kDelay) h.PumpInput(0);
      h.PumpInput(100'000);  // its pause, shorter than the one before the rest
      screen.Answerable();
    }
    EXPECT_EQ(Taken(c.screen), c.taken);
    EXPECT_EQ(Beeps(h), c.beeps);
  }
}

// The queue holds a bounded number of events: motion merges, and past the bound
// the back ends read nothing more (the terminal holds it).
TEST(EventQueue, IsBoundedAndMotionMerges) {
  UseHeadless();
  for (int i = 1; i <= 100; ++i) PostEvent({.kind = EventKind::kMotion, .row = i, .col = i});
  EXPECT_EQ(EventRoom(), kEventQueueSize - 1);
  for (size_t i = 1; i < kEventQueueSize; ++i) PostEvent({.kind = EventKind::kKey, .key = {'x', 45}});
  EXPECT_EQ(EventRoom(), 0u);
  Event e;
  ASSERT_TRUE(TakeEvent(e, {.all = true}));
  EXPECT_EQ(e.kind, EventKind::kMotion);
  EXPECT_EQ(e.row, 100);
}

}  // namespace
}  // namespace platform
