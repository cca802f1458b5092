/*
 * One function-local static ToolkitState backs Toolkit(); ResetToolkit assigns it a
 * default-constructed value.
 */
#include "toolkit/state.h"

namespace toolkit {

namespace {
ToolkitState& Instance() {
  static ToolkitState state;
  return state;
}
}  // namespace

ToolkitState& Toolkit() { return Instance(); }

void ResetToolkit() { Instance() = ToolkitState{}; }

}  // namespace toolkit
