// Video memory of the 80x25 text screen, the hardware cursor and the adapter mode.
// Every screen routine of every program reads and writes this; a back end shows it.
// A program of our own (the map) may have the screen follow the terminal's size.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenCells = kScreenCols * kScreenRows;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  // A character beyond CP437 (a code point of Unicode's basic plane) that a screen
  // showing Unicode shows instead of ch; 0 for none. Only the map draws them; any
  // text written into the cell clears it.
  char16_t wide = 0;
  bool operator==(const Cell&) const = default;
};

struct VideoMemory {
  // 80x25 as on the PC, unless the screen follows the terminal's size.
  int rows = kScreenRows, cols = kScreenCols;
  std::vector<Cell> cells = std::vector<Cell>(kScreenCells);
  int cursorRow = 1;        // 1-based
  int cursorCol = 1;        // 1-based
  bool cursorVisible = true;
  int cursorStart = 6;      // scan lines of the cursor shape (0..7 colour, 0..13 mono);
  int cursorEnd = 7;        // start <= 3 shows a full block, otherwise a half/underline cursor
  bool blinkMode = true;    // attribute bit 7: blink (true) or bright background (false)
  bool monochrome = false;  // monochrome adapter behaviour (NO_COLOR / KAVIRON_COLOR=mono)
  uint8_t consoleAttr = kLightGreyOnBlack;  // colours of plain console output (what a started program sees)
  bool unicode = false;     // the screen shows a cell's wide character (a UTF-8 terminal)

  Cell& at(int row, int col) { return cells[(row - 1) * cols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * cols + (col - 1)]; }
  // Index-safe accessor for code that may be handed positions outside the screen.
  Cell* cell(int row, int col);
};

// The one video memory of this process.
VideoMemory& Video();

// From now on the screen has the terminal's size (never less than 80x24), blank,
// and takes each new size the terminal gets; ScreenResized says when it did.
void FollowTerminalSize();
// True once after the screen's size changed: the program draws it all again.
bool ScreenResized();
// Used by back ends: the terminal's size now.
void TerminalSizeIs(int rows, int cols);

// Colours of console output from now on (PC colour numbers, fg 0-15, bg 0-7): the
// terminal is left in them when another program is started.
void SetConsoleColours(int fg, int bg);

}  // namespace platform
