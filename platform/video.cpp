/*
 * Keeps the process's single video memory in the shared state and lets its size follow the
 * terminal's. Back ends report each size through TerminalSizeIs, which posts a resize event on any
 * change. Once FollowTerminalSize has been called, each size is clamped and the cells are
 * reallocated blank, and ScreenResized hands that news to the program once.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/platform_state.h"

namespace platform {

Cell* VideoMemory::cell(int row, int col) {
  if (row < 1 || row > rows || col < 1 || col > cols) return nullptr;
  return &at(row, col);
}

VideoMemory& Video() { return State().video; }

namespace {

// The most a screen holds, whatever the terminal says; the fewest rows are those of
// the usual 80x24 terminal.
constexpr int kMostRows = 500, kMostCols = 1000;
constexpr int kFewestRows = kScreenRows - 1;

void TakeTerminalSize() {
  auto& s = State();
  // A 30x60 terminal gives a 30x80 screen: columns never drop below 80 and rows never below 24, so
  // an 80x24 terminal keeps every row.
  const int rows = std::clamp(s.terminalRows, kFewestRows, kMostRows);
  const int cols = std::clamp(s.terminalCols, kScreenCols, kMostCols);
  VideoMemory& v = s.video;
  if (rows == v.rows && cols == v.cols) return;
  v.rows = rows;
  v.cols = cols;
  v.cells.assign(static_cast<size_t>(rows) * cols, Cell{});
  s.screenResized = true;
}

}  // namespace

void FollowTerminalSize() {
  State().followTerminal = true;
  TakeTerminalSize();
}

bool ScreenResized() {
  const bool resized = State().screenResized;
  State().screenResized = false;
  return resized;
}

void TerminalSizeIs(int rows, int cols) {
  auto& s = State();
  if (rows != s.terminalRows || cols != s.terminalCols) PostEvent({.kind = EventKind::kResize});
  s.terminalRows = rows;
  s.terminalCols = cols;
  if (s.followTerminal) TakeTerminalSize();
}

void SetConsoleColours(int fg, int bg) {
  State().video.consoleAttr = static_cast<uint8_t>(((bg & 7) << 4) | (fg & 15));
}

}  // namespace platform
