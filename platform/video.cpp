#include "platform/video.h"

#include "platform/platform_state.h"

namespace platform {

Cell* VideoMemory::cell(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return nullptr;
  return &at(row, col);
}

VideoMemory& Video() { return State().video; }

}  // namespace platform
