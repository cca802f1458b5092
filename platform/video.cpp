#include "platform/video.h"

#include "platform/platform_state.h"

namespace platform {

Cell* VideoMemory::cell(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return nullptr;
  return &at(row, col);
}

VideoMemory& Video() { return State().video; }

void SetConsoleColours(int fg, int bg) {
  State().video.consoleAttr = static_cast<uint8_t>(((bg & 7) << 4) | (fg & 15));
}

}  // namespace platform
