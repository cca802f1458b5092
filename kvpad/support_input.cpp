/*
 * Thin wrappers that turn the platform keyboard, tick clock, speaker and mouse driver into the
 * values the editor's header promises. MouseState, MousePresses and MouseLimit first check
 * MouseIsPresent, and the first two zero their outputs beforehand, so callers get zeros without a
 * driver; MouseShow and MouseHide call the driver directly.
 */
#include "kvpad/support.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"

namespace kvpad {
namespace {

constexpr int kBeepHz = 800;
constexpr double kBeepTicks = 3;

}  // namespace

int KeyPeek() {
  platform::Key key;
  if (!platform::PeekKey(key)) return 0;
  // A key with character 0 returns its negated scan code, so any result below zero marks an
  // extended key.
  return key.ch != 0 ? key.ch : -static_cast<int>(key.scan);
}

bool ShiftDown() { return platform::LastKeyShift(); }

void PadWaitTicks(int n) {
  // Each pass waits for the tick counter to change, so the first wait can be shorter than a full
  // tick.
  for (int i = 0; i < n; ++i) {
    const uint32_t start = platform::TickCount();
    while (platform::TickCount() == start) platform::IdleWait();
  }
}

double SecondsNow() { return platform::TickCount() / platform::kTicksPerSecond; }

void Beep() { platform::Tone(kBeepHz, kBeepTicks); }

bool PadMouseReset() { return platform::MouseDriverReset() != 0; }

bool MouseIsPresent() { return platform::MousePresent(); }

void MouseShow() { platform::MouseDriverShow(); }
void MouseHide() { platform::MouseDriverHide(); }

void MouseState(int& x, int& y, int& buttons) {
  x = y = buttons = 0;
  if (!MouseIsPresent()) return;
  platform::MouseDriverState(x, y, buttons);
  // Keeps the low three bits, one per button as ButtonBit numbers them.
  buttons &= 7;
}

void MousePresses(int button, int& status, int& count, int& x, int& y) {
  status = count = x = y = 0;
  if (!MouseIsPresent()) return;
  count = platform::MouseDriverPresses(button, x, y);
  // status is read from the platform's current mouse state, not from the press query.
  status = platform::Mouse().buttons & 7;
}

void MouseLimit(const Rect& r) {
  if (!MouseIsPresent()) return;
  // Converts 1-based text columns to driver pixels: columns 1..80 give an x range of 0..632.
  platform::MouseDriverXRange((r.left - 1) * PixelsPerColumn, (r.right - 1) * PixelsPerColumn);
  platform::MouseDriverYRange((r.top - 1) * PixelsPerRow, (r.bottom - 1) * PixelsPerRow);
}

}  // namespace kvpad
