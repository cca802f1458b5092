// The host "hardware" of this process: video memory, keyboard buffer, mouse driver
// and the installed back end. Internal to platform/.
#pragma once
#include <memory>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/run_watch.h"
#include "platform/video.h"

namespace platform {

struct PlatformState {
  VideoMemory video;
  // The terminal's size as the back end last saw it; the screen follows it when
  // the program asked.
  int terminalRows = kScreenRows, terminalCols = kScreenCols;
  bool followTerminal = false;
  bool screenResized = false;
  bool insertState = false;
  bool lastKeyShift = false;
  MouseDriver mouse;
  // Since the last idle wait: the tick counter was read / a key or mouse event came.
  bool clockRead = false;
  bool inputArrived = false;
  std::unique_ptr<Backend> backend;
  RunHooks runHooks;
  bool toldNoDosBox = false;  // the missing-DOSBox message is shown once
};

PlatformState& State();

// The event queue's hand on the mouse driver's model: a mouse event reaches the
// program (counted: a press adds to its button's press count).
void DriverSeesMouse(const Event& e, bool counted);
// A screen was shown: the presses counted so far were not aimed at it.
void ClearPressCounts();

}  // namespace platform
