// Screen output: coloured cells written straight into video memory or into a
// ScreenImage held in memory. Rows and columns are 1-based; the caller keeps them
// on the screen (cells that would fall outside video memory are not written).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/rect.h"
#include "platform/video.h"

namespace toolkit {

// An 80x25 picture laid out like video memory page 0.
using ScreenImage = std::array<platform::Cell, platform::kScreenCells>;
// The cells of one rectangle, row after row.
using CellBuffer = std::vector<platform::Cell>;
// Rectangles are given by their top-left and bottom-right cells: {top, left, bottom, right}.
using platform::Rect;

// attr = ((fg AND 16) x 8) OR ((bg AND 15) x 16) OR (fg AND 15).
using platform::colours::MakeAttribute;
using platform::colours::SplitAttribute;
// Non-zero: attribute bit 7 blinks; zero: bright backgrounds.
void SetBlinkMode(int on);
int ScreenRows();
// Cells of a rectangle; -1 when bottom < top or right < left.
int CellCount(const Rect& r);

// The host has one page of video memory and no retrace to wait for: every write
// goes to that page at once.
void PrintAt(const std::string& text, int row, int col, int attr);
// Resizes buffer when it is smaller than the rectangle.
void SaveRect(CellBuffer& buffer, const Rect& r);
void RestoreRect(const CellBuffer& buffer, const Rect& r);
// Sets the attribute of every cell of the rectangle; the characters stay.
void PaintRect(const Rect& r, int attr);

void ClearImage(ScreenImage& image, int attr);
void PrintInImage(ScreenImage& image, const std::string& text, int row, int col, int attr);
void PaintImageRect(ScreenImage& image, const Rect& r, int attr);
// Copies a rectangle of the image into buffer (for RestoreRect).
void CopyImageRect(const ScreenImage& image, const Rect& r, CellBuffer& buffer);

// Writes text on row from column (80 - length) / 2 (at least column 1).
void CenterText(int row, const std::string& text, int attr);

}  // namespace toolkit
