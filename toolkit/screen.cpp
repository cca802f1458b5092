/*
 * Writes characters and attributes into rows of cells, either the live video cells or a
 * ScreenImage held in memory, through shared templates. These turn 1-based (row, col) into a
 * linear index and skip any index outside the cell array. Text keeps increasing the index, so it
 * runs on from a row's end into the next row. SaveRect and CopyImageRect copy a rectangle row
 * after row into a CellBuffer. RestoreRect writes such a buffer back in the same order onto the
 * live screen, at any rectangle with the same shape.
 */
#include "toolkit/screen.h"

#include <algorithm>

namespace toolkit {

namespace {

using platform::Cell;
using platform::kScreenCols;

// Linear cell index of (row, col) on a screen cols wide, as the adapter addresses it.
int CellIndex(int row, int col, int cols) { return (row - 1) * cols + (col - 1); }

// Guards every write: indexes before the first cell (row or column 0) or past the last are
// skipped, never wrapped; row 0, column 1 gives -80.
template <typename Cells>
bool OnScreen(const Cells& cells, int index) {
  return index >= 0 && static_cast<size_t>(index) < cells.size();
}

// The width of what the cells are: the screen's own, or an 80-column image.
int WidthOf(const std::vector<Cell>&) { return platform::Video().cols; }
// An image is always 80 columns wide, whatever Video().cols says.
int WidthOf(const ScreenImage&) { return kScreenCols; }

template <typename Cells>
void PrintInto(Cells& cells, const std::string& text, int row, int col, int attr) {
  // Row 1, column 79 on 80 columns gives index 78; "ABCD" fills 78 to 81, so C and D land in
  // columns 1 and 2 of row 2.
  int index = CellIndex(row, col, WidthOf(cells));
  // Only the low 8 bits of attr are kept.
  const auto a = static_cast<uint8_t>(attr);
  for (const char c : text) {
    if (OnScreen(cells, index)) cells[index] = Cell{static_cast<uint8_t>(c), a};
    ++index;
  }
}

template <typename Cells>
void PaintInto(Cells& cells, const Rect& r, int attr) {
  const auto a = static_cast<uint8_t>(attr);
  const int width = WidthOf(cells);
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      const int index = CellIndex(row, col, width);
      // Only the attribute changes; the character stays.
      if (OnScreen(cells, index)) cells[index].attr = a;
    }
  }
}

template <typename Cells>
void CopyOut(const Cells& cells, const Rect& r, CellBuffer& buffer) {
  const int count = CellCount(r);
  // An inverted rectangle (count -1) copies nothing and leaves buffer as it was.
  if (count <= 0) return;
  // buffer is grown, never shrunk; a larger buffer keeps its cells past count, and positions off
  // the cell array keep what buffer already held.
  if (buffer.size() < static_cast<size_t>(count)) buffer.resize(count);
  const int width = WidthOf(cells);
  size_t k = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col, ++k) {
      const int index = CellIndex(row, col, width);
      if (OnScreen(cells, index)) buffer[k] = cells[index];
    }
  }
}

}  // namespace

// Any non-zero value turns blinking on.
void SetBlinkMode(int on) { platform::Video().blinkMode = on != 0; }

int ScreenRows() { return platform::kScreenRows; }

int CellCount(const Rect& r) {
  if (r.bottom < r.top || r.right < r.left) return -1;
  // Both edges are inclusive: {1, 1, 25, 80} gives 25 x 80 = 2000, and {3, 3, 3, 3} gives 1.
  return (r.bottom - r.top + 1) * (r.right - r.left + 1);
}

void PrintAt(const std::string& text, int row, int col, int attr) {
  PrintInto(platform::Video().cells, text, row, col, attr);
}

void SaveRect(CellBuffer& buffer, const Rect& r) {
  CopyOut(platform::Video().cells, r, buffer);
}

void RestoreRect(const CellBuffer& buffer, const Rect& r) {
  auto& cells = platform::Video().cells;
  const int width = platform::Video().cols;
  size_t k = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col, ++k) {
      // A buffer shorter than the rectangle restores only its leading cells, then stops.
      if (k >= buffer.size()) return;
      const int index = CellIndex(row, col, width);
      if (OnScreen(cells, index)) cells[index] = buffer[k];
    }
  }
}

void PaintRect(const Rect& r, int attr) {
  PaintInto(platform::Video().cells, r, attr);
}

void ClearImage(ScreenImage& image, int attr) {
  // Every cell of the image becomes a space in attr.
  image.fill(Cell{' ', static_cast<uint8_t>(attr)});
}

void PrintInImage(ScreenImage& image, const std::string& text, int row, int col, int attr) {
  PrintInto(image, text, row, col, attr);
}

void PaintImageRect(ScreenImage& image, const Rect& r, int attr) {
  PaintInto(image, r, attr);
}

void CopyImageRect(const ScreenImage& image, const Rect& r, CellBuffer& buffer) {
  CopyOut(image, r, buffer);
}

void CenterText(int row, const std::string& text, int attr) {
  // Texts of 79 or 80 characters would start on column 0: keep them on the row.
  const int col = std::max(1, (kScreenCols - static_cast<int>(text.size())) / 2);
  PrintAt(text, row, col, attr);
}

}  // namespace toolkit
