#include "platform/mouse.h"

#include <algorithm>

#include "platform/platform_state.h"

namespace platform {
namespace {

void Clamp(MouseDriver& m) {
  m.x = std::clamp(m.x, m.minX, m.maxX);
  m.y = std::clamp(m.y, m.minY, m.maxY);
}

void Pump() {
  Host().Present();
  Host().PumpInput(0);
}

int PointerRow(const MouseDriver& m) { return m.y / 8 + 1; }
int PointerCol(const MouseDriver& m) { return m.x / 8 + 1; }

void MovePointer(MouseDriver& m, int row, int col) {
  m.reportedRow = row;
  m.reportedCol = col;
  m.x = (col - 1) * 8 + 3;
  m.y = (row - 1) * 8 + 3;
  Clamp(m);
}

// The pointer goes to the held press's cell (again).
void MoveToHeld(MouseDriver& m) {
  MovePointer(m, m.held.front().row, m.held.front().col);
  m.heldX = m.x;
  m.heldY = m.y;
  ++m.heldMoves;
}

void CountButton(MouseDriver& m, int button, bool down) {
  if (button < 0 || button > 1) return;
  const int bit = 1 << button;
  if (down) {
    if (!(m.buttons & bit)) {
      ++m.pressCount[button];
      m.lastPressX[button] = m.x;
      m.lastPressY[button] = m.y;
    }
    m.buttons |= bit;
  } else {
    if (m.buttons & bit) ++m.releaseCount[button];
    m.buttons &= ~bit;
  }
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
  m = MouseDriver{};
  m.available = true;
  m.installed = true;
  m.buttons = device.buttons;  // a button held down stays down
  m.reportedRow = device.reportedRow;
  m.reportedCol = device.reportedCol;
  m.held = device.held;
  m.heldMoves = device.heldMoves;
  m.x = 320;
  m.y = 100;
  // A held press is still news to the program: first the move to its cell.
  if (!m.held.empty()) MoveToHeld(m);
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

void MouseReadStart() { State().mouse.movedThisRead = false; }

void MouseEventMove(int row, int col) {
  State().inputArrived = true;
  auto& m = State().mouse;
  if (!m.held.empty()) {
    m.held.push_back({.row = row, .col = col});
    return;
  }
  MovePointer(m, row, col);
  m.movedThisRead = true;
}

void MouseEventButton(int button, bool down, int row, int col) {
  State().inputArrived = true;
  auto& m = State().mouse;
  const MouseReport report{.button = button, .down = down, .row = row, .col = col};
  if (!m.held.empty()) {
    m.held.push_back(report);
    return;
  }
  if (down && button >= 0 && button <= 1 &&
      (row != PointerRow(m) || col != PointerCol(m) || m.movedThisRead)) {
    m.held.push_back(report);
    m.heldMoves = 0;
    MoveToHeld(m);
    return;
  }
  if (row != m.reportedRow || col != m.reportedCol) {
    MovePointer(m, row, col);
    m.movedThisRead = true;
  }
  CountButton(m, button, down);
}

bool MouseReleaseHeld() {
  auto& m = State().mouse;
  if (m.held.empty()) return false;
  State().inputArrived = true;
  if ((m.x != m.heldX || m.y != m.heldY) && m.heldMoves < kMaxHeldMoves) {
    MoveToHeld(m);
    return true;
  }
  std::deque<MouseReport> after;
  after.swap(m.held);
  const MouseReport press = after.front();
  after.pop_front();
  CountButton(m, press.button, true);
  m.movedThisRead = false;  // the program has looked since
  for (const MouseReport& r : after) {
    if (r.button < 0) MouseEventMove(r.row, r.col);
    else MouseEventButton(r.button, r.down, r.row, r.col);
  }
  return true;
}

}  // namespace platform
