// Parameters and results of the dialogs and the text viewer. The shell keeps these
// inside its ShellState; kvmem and kvguide hold a DialogState of their own.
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
  // EnterField
  int TextAttr = platform::kLightGreyOnBlack;
  std::string FieldPrompt;
  int FieldRow = 1;
  int FieldCol = 1;
  int FieldLength = 1;
  int FieldMode = -1;
  std::string FieldText;
  int Cancelled = 0;
  // A field that F5 ends as well (the prompts that open the map), and how it ended:
  // 13, 27, or minus F5's scan code.
  bool FieldTakesF5 = false;
  int FieldExitKey = 0;
  std::string FieldStartText;  // what the field shows when it starts (taken once)

  // PickFile
  std::string PickName;
  int ListAttr = platform::kWhiteOnLightBlue;
  int ListHiAttr = platform::kBlackOnLightGrey;
  float StaticSizeBytes = 0;
  float DynamicSizeBytes = 0;

  // Viewer
  int BoxAttr = platform::kBlueOnWhite;
  int HintAttr = platform::kBlueOnWhite;
};

}  // namespace shell
