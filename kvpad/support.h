// The editor's own low-level routines: screen cells, keyboard, mouse, clock,
// the string-array helpers and the guarded file opens. They sit on platform/
// directly; the editor links nothing of the toolkit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "platform/video.h"

namespace kvpad {

constexpr int MaxLines = 500;

// The text: elements 0..MaxLines, element 0 unused, line n is element n.
using LineArray = std::vector<std::string>;

// ---- Screen ----

using CellBuffer = std::vector<platform::Cell>;
// Rectangles as the toolkit gives them: {top, left, bottom, right}, both corners inclusive.
using platform::Rect;

// Attribute 255 passed to a writing routine keeps the attributes on the screen.
constexpr int KeepAttr = 255;

// Attribute bit 7 gives bright backgrounds instead of blinking.
void SelectBrightBackgrounds();
void PrintAtRC(const std::string& text, int row, int col, int attr);
// From the text cursor down: rows consecutive lines starting at element first,
// characters firstCol..firstCol+width-1 of each, blank-padded.
void ShowLines(const LineArray& lines, int first, int rows, int firstCol, int width, int attr);
void PaintAttr(const Rect& r, int attr);
void SaveCells(CellBuffer& buffer, const Rect& r);
void RestoreCells(const CellBuffer& buffer, const Rect& r);
// Copies into the rectangle the cells of a saved image whose rows are
// sourceRowLength cells long, starting at cell startCell (0-based) of the image.
void RestoreStrip(const CellBuffer& image, const Rect& r, int sourceRowLength, int startCell);
void ScrollRectUp(const Rect& r, int n);
void ScrollRectDown(const Rect& r, int n);
void ScrollRectLeft(const Rect& r, int n);
void ScrollRectRight(const Rect& r, int n);
int RectCells(const Rect& r);
// fg = attr AND 15, plus 16 when bit 7 is set; bg = bits 4-6.
void SplitAttr(int& fg, int& bg, int attr);

// ---- Keyboard and time ----

// An extended key as the editor hands keys around: character 0, then the scan code
// (platform/keys.h names them: ExtendedKeyText(kScanPgUp)).
inline std::string ExtendedKeyText(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// 0 when no key waits; else its character code, or minus its scan code.
int KeyPeek();
// Shift was held for the key read last.
bool ShiftDown();
void PadWaitTicks(int n);
// Seconds since midnight on the tick clock.
double SecondsNow();
// Character 7 to the console.
void Beep();

// ---- Mouse (all do nothing and return zeros without a driver) ----

// The driver's pixels in a text cell.
constexpr int PixelsPerColumn = 8;
constexpr int PixelsPerRow = 8;

// Buttons as platform numbers them; the state's bit for button b is 1 << b.
constexpr int LeftButton = 0;
constexpr int ButtonBit(int button) { return 1 << button; }

bool PadMouseReset();  // a mouse answers
void MouseShow();
void MouseHide();
void MouseState(int& x, int& y, int& buttons);
void MousePresses(int button, int& status, int& count, int& x, int& y);
void MouseLimit(const Rect& r);
bool MouseIsPresent();

// ---- Strings and arrays ----

int LeadingBlanks(const std::string& text);
bool IsBlank(const std::string& text);
int FindBack(int start, const std::string& text, const std::string& pattern);
int LastNonEmpty(const LineArray& lines, int n);
void RotateUp(LineArray& lines, int n, int count);
void RotateDown(LineArray& lines, int n, std::string& text, int count);
int TotalLen(const LineArray& lines, int n, int count);
void LinesToFar(const LineArray& lines, int n, std::string& far, int count);
// Line k (1-based) of a CR LF buffer, without its CR LF.
std::string FarLine(const std::string& far, int k);
void CopyRectToFar(const LineArray& lines, int n, int rows, int firstCol, int width,
                   std::string& far);
// Record k (1-based) of length recordLength.
std::string FarRecord(int k, int recordLength, const std::string& far);
void CopyHelpImage(std::string& far);

// Text helpers of the algorithms (1-based positions).
std::string Left(const std::string& t, int n);
std::string From(const std::string& t, int p);
std::string Blanks(int n);
std::string TrimRight(const std::string& t);

// ---- Files ----

// Opens the named file for reading and writing; the handle, or -1 (also for an
// empty name or one longer than 79 characters, error 3). error gets the DOS error code.
int OpenForCheck(const std::string& name, int& error);
int CloseHandle(int handle, int& error);

}  // namespace kvpad
