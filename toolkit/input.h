// Keyboard, mouse, timing and printer services, and small text and record
// utilities.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rect.h"

namespace toolkit {

// Set up on the first PollInput / WaitInput of a program; the mouse found then
// (by the MouseReset a program makes at start-up) stays the answer for the run.
struct KeyboardState {
  bool initialised = false;
  bool mousePresent = false;
};

// One reading of the keyboard and the mouse buttons: the next key or press of the
// shown screen, in the order they came (platform/events.h).
struct InputEvent {
  int ch = 0;     // character code, 0 for extended keys
  int scan = 0;   // scan code
  int left = 0;   // left button presses since the last count
  int right = 0;  // right button presses since the last count
  int leftRow = 0, leftCol = 0;  // the last left press's own cell, when left > 0
  bool wheel = false;            // the key is an Up or Down of the mouse wheel
};

void FlushKeyboard();
// Clears the press counts of both buttons (nothing without a mouse).
void FlushMousePresses();
// Never waits. Gives the next key, or with mouseEnable non-zero and a mouse present
// the next press (a count of 1 with its cell); the motion and releases before it
// reach the mouse driver, a paste before it is refused with one beep.
InputEvent PollInput(int mouseEnable);
// Waits for a key or, with the mouse enabled and present, a button press.
InputEvent WaitInput(int mouseEnable);

// Mouse driver in cell units. Without a mouse every routine does nothing and
// leaves its outputs unchanged.
void MouseShow();
void MouseHide();
void MouseWhere(int& row, int& col);
void MouseMoveTo(int row, int col);
void MouseLimits(const platform::Rect& r);
// -1 when the button is down, 0 when up.
void MouseButtons(int& leftDown, int& rightDown);

// Waits count display scan lines; 0 returns at once.
void WaitRetrace(uint32_t count);

// -1 when printer port 1-3 is ready, else 0.
int PrinterReady(int port);

// Field n (1-based, low 8 bits) of text, fields separated by the first character
// of delimiter. Empty delimiter: length -1, start untouched. A missing field gives
// start len + 1, length 0.
void FindField(const std::string& text, const std::string& delimiter, int n, int& start,
               int& length);
// The parts of a file name around its first "." (CHICAGO and SC1 of CHICAGO.SC1;
// "" for a part that is missing).
std::string BaseName(const std::string& name);
std::string Extension(const std::string& name);
// mode bit 0 strips the left end, bit 1 the right end (codes <= 32 are blanks).
// Moves the kept characters to the front of text and returns their number; the
// caller cuts text to it.
int TrimBlanks(std::string& text, int mode);
// Logical right shift by n bits in place.
void ShiftLongRight(uint32_t& value, int n);

// Fixed-length records in a block: record r (1-based) is len(buffer) bytes at
// (r - 1) x len(buffer). Bytes outside the block are not touched.
void GetFarRecord(const std::string& block, int r, std::string& buffer);
void PutFarRecord(std::string& block, int r, const std::string& buffer);
// Sorts count records of recordLength bytes in place by key columns keyFirst to
// keyLast (1-based, inclusive), keys compared as signed bytes (128-255 before 0-127).
void SortRecords(std::string& block, int recordLength, int keyFirst, int keyLast, int count);

}  // namespace toolkit
