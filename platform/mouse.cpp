#include "platform/mouse.h"

#include <algorithm>

#include "platform/platform_state.h"

namespace platform {
namespace {

constexpr int kCellPixels = 8;

void Clamp(MouseDriver& m) {
  m.x = std::clamp(m.x, m.minX, m.maxX);
  m.y = std::clamp(m.y, m.minY, m.maxY);
}

void Pump() {
  Host().Present();
  Host().PumpInput(0);
}

// The middle of a cell, as function 4 puts the pointer there.
int PixelOfCell(int cell) { return (cell - 1) * kCellPixels + 3; }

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
  const MouseDriver device = m;
  m = MouseDriver{};  // hidden, centred, full limits, no counts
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
  if (!MousePresent() || button < 0 || button > 1) return 0;
  Pump();
  auto& m = State().mouse;
  const int count = m.pressCount[button];
  m.pressCount[button] = 0;
  x = m.lastPressX[button];
  y = m.lastPressY[button];
  return count;
}

void MouseDriverXRange(int minX, int maxX) {
  auto& m = State().mouse;
  if (!MousePresent()) return;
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
  State().inputArrived = true;
  MovePointer(State().mouse, row, col);
}

void MouseEventButton(int button, bool down, int row, int col) {
  State().inputArrived = true;
  auto& m = State().mouse;
  if (row != m.reportedRow || col != m.reportedCol) MovePointer(m, row, col);
  if (button < 0 || button > 1) return;
  const int bit = 1 << button;
  if (down) {
    ++m.pressCount[button];
    m.lastPressX[button] = PixelOfCell(col);
    m.lastPressY[button] = PixelOfCell(row);
    m.buttons |= bit;
  } else {
    if (m.buttons & bit) ++m.releaseCount[button];
    m.buttons &= ~bit;
  }
}

void MouseDeviceReturned() { State().mouse.buttons = 0; }

}  // namespace platform
