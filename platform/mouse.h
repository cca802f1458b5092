// Model of the PC mouse driver (interrupt 33h): 2 buttons, show count, pointer
// position in the 640x200 pixel plane, limits, press counts that clear when read.
//
// A terminal's pointer goes anywhere, so a press keeps its own cell: the position
// of the last press is where the hand was, also outside the limits or the 80x25
// screen. Only the pointer (what MouseDriverState reports and what is drawn) stays
// inside the limits.
#pragma once
#include <cstdint>

namespace platform {

// The pixel plane's centre, where a reset puts the pointer.
constexpr int kPlaneCentreX = 320, kPlaneCentreY = 100;

struct MouseDriver {
  bool available = false;   // a pointing device exists on this host (back end decides)
  bool installed = false;   // driver reset at least once and available
  int showCount = -1;       // pointer visible while >= 0
  int x = kPlaneCentreX, y = kPlaneCentreY;  // pixels, inside the limits
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int buttons = 0;          // bit 0 left, bit 1 right: current state
  int pressCount[2] = {0, 0};
  int lastPressX[2] = {0, 0};  // the press's own cell, never clamped
  int lastPressY[2] = {0, 0};
  // Cell of the last report from the device (0: none yet). A button report from
  // that cell means the hand did not move, so a MouseDriverMoveTo made since then
  // stands.
  int reportedRow = 0, reportedCol = 0;
  // Presses that arrived up to this event (arrival order) came before the last
  // reset and are not counted.
  uint64_t countFrom = 0;
};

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
// position of the last press (its own cell's middle, which may lie outside the
// limits and the plane); the count is cleared.
int MouseDriverPresses(int button, int& x, int& y);
// The same for the presses the model has counted so far, without reading the
// events still in the queue (presses a reader passed over earlier in this screen).
int MouseDriverCounted(int button, int& x, int& y);
void MouseDriverXRange(int minX, int maxX);            // function 7
void MouseDriverYRange(int minY, int maxY);            // function 8

// Used by back ends and tests: the pointer moved to a cell / a button went down or
// up there (cells 1-based, any size); the event goes into the queue, and the model
// follows it when a reader comes to it. Every press report counts as a press, also
// when the model thought the button down (its release went elsewhere). A button
// report moves the pointer only when its cell differs from the last report.
void MouseEventMove(int row, int col);
void MouseEventButton(int button, bool down, int row, int col);
// The terminal was another program's for a while: the releases went there.
void MouseDeviceReturned();

}  // namespace platform
