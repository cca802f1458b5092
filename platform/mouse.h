// Model of the PC mouse driver (interrupt 33h): 2 buttons, show count, pointer
// position in the 640x200 pixel plane, limits, press counts that clear when read.
#pragma once
#include <deque>

namespace platform {

// A report from the device: a button (0 left, 1 right) went down or up at a cell,
// or (button -1) the pointer moved to it.
struct MouseReport {
  int button = -1;
  bool down = false;
  int row = 0, col = 0;
};

struct MouseDriver {
  bool available = false;   // a pointing device exists on this host (back end decides)
  bool installed = false;   // driver reset at least once and available
  int showCount = -1;       // pointer visible while >= 0
  int x = 320, y = 96;      // pixels
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int buttons = 0;          // bit 0 left, bit 1 right: current state
  int pressCount[2] = {0, 0};
  int lastPressX[2] = {0, 0};
  int lastPressY[2] = {0, 0};
  int releaseCount[2] = {0, 0};
  // Cell of the last report from the device (0: none yet). A release on that cell
  // means the hand did not move the mouse, so a MouseDriverMoveTo made since then
  // stands.
  int reportedRow = 0, reportedCol = 0;
  // A report of the current read from the device moved the pointer: the program
  // has not seen that move yet.
  bool movedThisRead = false;
  // A press from a cell other than the pointer's, or one that came in the same read
  // as the motion that brought the pointer there, waits here with the reports after
  // it; meanwhile the program sees the pointer on the press's cell with the buttons
  // up. A program that answers by moving the pointer (a menu's highlight one step
  // on) sees it back on that cell at its next idle wait, as the hand is still there,
  // at most kMaxHeldMoves times; once the program leaves it there, the press counts.
  std::deque<MouseReport> held;
  int heldX = 0, heldY = 0;  // where the pointer was put for the held press
  int heldMoves = 0;
};

// More steps than any list or menu on the 25-row screen needs to reach a cell.
inline constexpr int kMaxHeldMoves = 25;

MouseDriver& Mouse();

// Driver function 0: returns the button count (2) or 0 when there is no mouse.
// Hides the pointer, centres it, resets limits and counts.
int MouseDriverReset();
bool MousePresent();               // available && installed
void MouseDriverShow();            // function 1
void MouseDriverHide();            // function 2
void MouseDriverState(int& x, int& y, int& buttons);  // function 3 (pumps input first)
void MouseDriverMoveTo(int x, int y);                  // function 4 (clamped to limits)
// Function 5: press count of button (0 left, 1 right) since the last call, and the
// position of the last press; the count is cleared.
int MouseDriverPresses(int button, int& x, int& y);
void MouseDriverXRange(int minX, int maxX);            // function 7
void MouseDriverYRange(int minY, int maxY);            // function 8

// Used by back ends: a read from the device begins; pointer moved to a cell / button
// went down or up (cells 1-based). A press from a cell other than the pointer's, or
// in the same read as the move there, is first a move there: the press is held
// until MouseReleaseHeld. A release moves the pointer only when its cell differs
// from the last report.
void MouseReadStart();
void MouseEventMove(int row, int col);
void MouseEventButton(int button, bool down, int row, int col);
// Called by the idle wait: puts the pointer back on a held press's cell when the
// program has moved it, else counts the press where the pointer is and passes on
// the reports that came after it. Returns whether a press was held.
bool MouseReleaseHeld();

}  // namespace platform
