// The toolkit's state: one per program.
#pragma once
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"

namespace toolkit {

struct ToolkitState {
  KeyboardState keyboard;
  FileServicesState files;
};

ToolkitState& Toolkit();
// Starts the toolkit afresh (tests).
void ResetToolkit();

}  // namespace toolkit
