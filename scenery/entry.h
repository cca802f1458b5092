// The one-line fields of the scenery operations, written like their tables:
//   Field(s, {.prompt = "Enter VOR frequency", .row = 10, .col = 10, .length = 6, .mode = 6});
#pragma once
#include <string>

#include "platform/palette.h"
#include "shell/globals.h"

namespace scenery {

struct FieldArgs {
  std::string prompt;
  int row = 1, col = 1;
  int length = 1;
  int mode = -1;
  int attr = platform::kBlackOnWhite;  // prompt colour
};

// Sets FieldPrompt, FieldRow, FieldCol, FieldLength, FieldMode and TextAttr, then
// EnterField: the value comes back in FieldText, Esc sets Cancelled.
void Field(shell::ShellState& s, const FieldArgs& f);

// Text in capitals.
std::string Capitals(std::string text);

}  // namespace scenery
