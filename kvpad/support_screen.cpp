/*
 * Direct reads and writes of the text-mode cell array held by platform::Video(), addressed by
 * 1-based row and column. Wherever At gives a null cell, the routines skip it rather than fail.
 * The rectangle routines walk rows top to bottom and columns left to right in the same order, so a
 * buffer filled by SaveCells lines up cell for cell with RestoreCells over the same rectangle.
 * PaintAttr, SaveCells, RestoreCells and RestoreStrip hide the mouse pointer while they run
 * through PointerHidden; the scroll routines and the text writers do not.
 */
#include <algorithm>

#include "kvpad/support.h"
#include "platform/mouse.h"

namespace kvpad {
namespace {

using platform::Cell;
using platform::kScreenCols;

Cell* At(int row, int col) { return platform::Video().cell(row, col); }

// Writes a cell; a position off the screen is skipped.
void Put(int row, int col, unsigned char ch, int attr) {
  if (Cell* c = At(row, col)) {
    c->ch = ch;
    // Because 255 means "keep", attribute 255 itself can never be written through Put or
    // WriteLinear.
    if (attr != KeepAttr) c->attr = static_cast<uint8_t>(attr);
  }
}

// Linear write from (row, col) as video memory is laid out, clipped to the screen.
void WriteLinear(const std::string& text, int row, int col, int attr) {
  // Offsets run through the screen as one strip, so text wraps onto the next row; with 80 columns,
  // row 2 col 79 gives offset 158, and a third character lands on row 3 col 1.
  int offset = (row - 1) * kScreenCols + (col - 1);
  for (unsigned char ch : text) {
    // Characters before the first cell or past the last are dropped but still advance the offset.
    if (offset >= 0 && offset < platform::kScreenCells) {
      Cell& c = platform::Video().cells[offset];
      c.ch = ch;
      if (attr != KeepAttr) c.attr = static_cast<uint8_t>(attr);
    }
    ++offset;
  }
}

// Hides the driver's pointer while the object lives and shows it again when it leaves scope, on
// every exit path.
struct PointerHidden {
  PointerHidden() { platform::MouseDriverHide(); }
  ~PointerHidden() { platform::MouseDriverShow(); }
};

// Writes characters firstCol..firstCol+width-1 of text at (row, col).
void ShowSlice(const std::string& text, int row, int col, int firstCol, int width, int attr) {
  for (int i = 0; i < width; ++i) {
    // Past the end of text the slice is padded with blanks, so a short line clears the rest of its
    // width.
    const size_t p = static_cast<size_t>(firstCol - 1 + i);
    const unsigned char ch = p < text.size() ? static_cast<unsigned char>(text[p]) : ' ';
    Put(row, col + i, ch, attr);
  }
}

}  // namespace

void SelectBrightBackgrounds() { platform::Video().blinkMode = false; }

void PrintAtRC(const std::string& text, int row, int col, int attr) {
  WriteLinear(text, row, col, attr);
}

void ShowLines(const LineArray& lines, int first, int rows, int firstCol, int width, int attr) {
  const auto& v = platform::Video();
  // Output starts at the current text cursor; line first + i goes to cursor row + i.
  const int row = v.cursorRow;
  const int col = v.cursorCol;
  static const std::string kEmpty;
  for (int i = 0; i < rows; ++i) {
    const int n = first + i;
    // Indices outside the array show as blank rows, so first + rows may run past the text.
    const std::string& text = (n >= 0 && n < static_cast<int>(lines.size())) ? lines[n] : kEmpty;
    ShowSlice(text, row + i, col, firstCol, width, attr);
  }
}

void PaintAttr(const Rect& rect, int attr) {
  const auto [top, left, bottom, right] = rect;
  PointerHidden hidden;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (Cell* cell = At(r, c)) cell->attr = static_cast<uint8_t>(attr);
}

void SaveCells(CellBuffer& buffer, const Rect& rect) {
  const auto [top, left, bottom, right] = rect;
  PointerHidden hidden;
  buffer.clear();
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const Cell* cell = At(r, c);
      // Off-screen cells are stored as default Cells so the buffer holds one entry per rectangle
      // cell in row-major order.
      buffer.push_back(cell ? *cell : Cell{});
    }
}

void RestoreCells(const CellBuffer& buffer, const Rect& rect) {
  const auto [top, left, bottom, right] = rect;
  PointerHidden hidden;
  // i advances for every cell, off-screen ones included, keeping buffer and rectangle in step; a
  // short buffer leaves the remaining cells untouched.
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, ++i)
      if (Cell* cell = At(r, c); cell && i < buffer.size()) *cell = buffer[i];
}

void RestoreStrip(const CellBuffer& image, const Rect& rect, int sourceRowLength, int startCell) {
  const auto [top, left, bottom, right] = rect;
  PointerHidden hidden;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      // Example: startCell 10, sourceRowLength 80, cell two rows and three columns into the
      // rectangle reads image cell 10 + 160 + 3 = 173.
      const long i = startCell + static_cast<long>(r - top) * sourceRowLength + (c - left);
      Cell* cell = At(r, c);
      if (cell && i >= 0 && i < static_cast<long>(image.size())) *cell = image[i];
    }
}

// Vacated cells get blanks and keep their attributes.
void ScrollRectUp(const Rect& rect, int n) {
  const auto [top, left, bottom, right] = rect;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      Cell* dst = At(r, c);
      if (!dst) continue;
      // The last n rows have no source and get a blank with their old attribute.
      const Cell* src = r + n <= bottom ? At(r + n, c) : nullptr;
      if (src) *dst = *src; else dst->ch = ' ';
    }
}

void ScrollRectDown(const Rect& rect, int n) {
  const auto [top, left, bottom, right] = rect;
  // Walks bottom to top so each source row is read before it is overwritten.
  for (int r = bottom; r >= top; --r)
    for (int c = left; c <= right; ++c) {
      Cell* dst = At(r, c);
      if (!dst) continue;
      const Cell* src = r - n >= top ? At(r - n, c) : nullptr;
      if (src) *dst = *src; else dst->ch = ' ';
    }
}

void ScrollRectLeft(const Rect& rect, int n) {
  const auto [top, left, bottom, right] = rect;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      Cell* dst = At(r, c);
      if (!dst) continue;
      const Cell* src = c + n <= right ? At(r, c + n) : nullptr;
      if (src) *dst = *src; else dst->ch = ' ';
    }
}

void ScrollRectRight(const Rect& rect, int n) {
  const auto [top, left, bottom, right] = rect;
  // Walks right to left so each source column is read before it is overwritten.
  for (int r = top; r <= bottom; ++r)
    for (int c = right; c >= left; --c) {
      Cell* dst = At(r, c);
      if (!dst) continue;
      const Cell* src = c - n >= left ? At(r, c - n) : nullptr;
      if (src) *dst = *src; else dst->ch = ' ';
    }
}

int RectCells(const Rect& r) {
  // Each side is taken modulo 256 before multiplying; a 25-row by 80-column rectangle gives 2000.
  return ((r.bottom - r.top + 1) & 0xFF) * ((r.right - r.left + 1) & 0xFF);
}

void SplitAttr(int& fg, int& bg, int attr) {
  // Example: attr 158 gives 158 & 15 = 14 plus 16 for bit 7, so fg 30, and bg (158 / 16) & 7 = 1.
  fg = (attr & 15) + ((attr & 128) ? 16 : 0);
  bg = (attr / 16) & 7;
}

}  // namespace kvpad
