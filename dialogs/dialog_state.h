// What the dialogs and the text viewer keep between calls: their colours. The shell
// keeps these inside its ShellState.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace shell {

// Text lines of the viewer: records of a fixed width, blank padded. upperBound is the
// element count the caller chose (16000, 29000, 31000 ...); the capacity in records
// is upperBound / width.
struct TextLineArray {
  int upperBound = 0;
  std::vector<std::string> records;
};

struct DialogState {
  // PickFile
  int ListAttr = platform::kWhiteOnLightBlue;
  int ListHiAttr = platform::kBlackOnLightGrey;

  // Viewer
  int BoxAttr = platform::kBlueOnWhite;
  int HintAttr = platform::kBlueOnWhite;
};

}  // namespace shell
