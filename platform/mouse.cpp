/*
 * Keeps the model of the PC mouse driver in the platform state. Back ends post motion and button
 * events into the queue, and the model changes only when DriverSeesMouse is handed an event; Pump
 * here does that before state and press-count reads. Driver calls do nothing until a reset has
 * found a device. The pointer is kept in pixels inside the limits by Clamp after every change,
 * while a press keeps its own unclamped cell centre.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

constexpr int kCellPixels = 8;

void Clamp(MouseDriver& m) {
  m.x = std::clamp(m.x, m.minX, m.maxX);
  m.y = std::clamp(m.y, m.minY, m.maxY);
}

// The mouse events that came before the next key reach the model.
void Pump() {
  Host().Present();
  Host().PumpInput(0);
  ApplyMouseEvents();
}

// The middle of a cell, as function 4 puts the pointer there.
int PixelOfCell(int cell) { return (cell - 1) * kCellPixels + 3; }

// Recording the reported cell lets a later button report from the same cell leave a MoveTo
// position standing.
void MovePointer(MouseDriver& m, int row, int col) {
  m.reportedRow = row;
  m.reportedCol = col;
  m.x = PixelOfCell(col);
  m.y = PixelOfCell(row);
  Clamp(m);
}

}  // namespace

MouseDriver& Mouse() { return State().mouse; }

int MouseDriverReset() {
  auto& m = State().mouse;
  m.available = Host().MouseAvailable();
  if (!m.available) {
    m.installed = false;
    return 0;
  }
  ApplyMouseEvents();
  // Taken after the pending events are applied, so the held buttons and last reported cell survive
  // the reset.
  const MouseDriver device = m;
  m = MouseDriver{};  // hidden, centred, full limits, no counts
  // A press still on its way came before the reset: no news to the caller.
  m.countFrom = LastEventSeq();
  m.available = true;
  m.installed = true;
  m.buttons = device.buttons;  // a button held down stays down
  m.reportedRow = device.reportedRow;
  m.reportedCol = device.reportedCol;
  return 2;
}

bool MousePresent() { return State().mouse.available && State().mouse.installed; }

void MouseDriverShow() {
  auto& m = State().mouse;
  // Show stops at 0, so extra shows do not make up for later hides; hides nest without a floor.
  if (MousePresent() && m.showCount < 0) ++m.showCount;
}

void MouseDriverHide() {
  if (MousePresent()) --State().mouse.showCount;
}

void MouseDriverState(int& x, int& y, int& buttons) {
  if (!MousePresent()) return;
  Pump();
  const auto& m = State().mouse;
  x = m.x;
  y = m.y;
  buttons = m.buttons;
}

void MouseDriverMoveTo(int x, int y) {
  if (!MousePresent()) return;
  auto& m = State().mouse;
  m.x = x;
  m.y = y;
  Clamp(m);
}

int MouseDriverPresses(int button, int& x, int& y) {
  // A button outside 0-1 returns 0 and leaves x and y untouched.
  if (!MousePresent() || button < 0 || button > 1) return 0;
  Pump();
  return MouseDriverCounted(button, x, y);
}

int MouseDriverCounted(int button, int& x, int& y) {
  if (!MousePresent() || button < 0 || button > 1) return 0;
  auto& m = State().mouse;
  const int count = m.pressCount[button];
  // Reading clears the count, so each press is reported once.
  m.pressCount[button] = 0;
  x = m.lastPressX[button];
  y = m.lastPressY[button];
  return count;
}

void MouseDriverXRange(int minX, int maxX) {
  auto& m = State().mouse;
  if (!MousePresent()) return;
  // Bounds given in either order are accepted: (600, 100) sets min 100, max 600.
  m.minX = std::min(minX, maxX);
  m.maxX = std::max(minX, maxX);
  Clamp(m);
}

void MouseDriverYRange(int minY, int maxY) {
  auto& m = State().mouse;
  if (!MousePresent()) return;
  m.minY = std::min(minY, maxY);
  m.maxY = std::max(minY, maxY);
  Clamp(m);
}

void MouseEventMove(int row, int col) {
  PostEvent({.kind = EventKind::kMotion, .row = row, .col = col});
}

void MouseEventButton(int button, bool down, int row, int col) {
  PostEvent({.kind = down ? EventKind::kPress : EventKind::kRelease, .button = button,
             .row = row,
             .col = col});
}

void DriverSeesMouse(const Event& e, bool counted) {
  auto& m = State().mouse;
  if (e.kind == EventKind::kMotion) {
    MovePointer(m, e.row, e.col);
    return;
  }
  if (e.row != m.reportedRow || e.col != m.reportedCol) MovePointer(m, e.row, e.col);
  if (e.button < 0 || e.button > 1) return;
  const int bit = 1 << e.button;
  if (e.kind == EventKind::kPress) {
    // Presses with a sequence number up to countFrom came before the last reset and change only
    // the button bits.
    if (counted && e.seq > m.countFrom) {
      ++m.pressCount[e.button];
      m.lastPressX[e.button] = PixelOfCell(e.col);
      m.lastPressY[e.button] = PixelOfCell(e.row);
    }
    m.buttons |= bit;
  } else {
    m.buttons &= ~bit;
  }
}

void ClearPressCounts() {
  auto& m = State().mouse;
  m.pressCount[0] = m.pressCount[1] = 0;
}

// No releases were seen while away, so every button is taken as up.
void MouseDeviceReturned() { State().mouse.buttons = 0; }

}  // namespace platform
