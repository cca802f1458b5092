// The one-line fields of the scenery operations, written like their tables:
//   const auto value = AskField(s, {.prompt = "Enter VOR frequency", .row = 10, .col = 10,
//                                   .length = 6, .mode = 6});
//   if (!value) return;  // Esc: the operation ends here
#pragma once
#include <optional>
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
  bool takesF5 = false;  // F5 ends it too (s.FieldExitKey says so)
};

// Sets FieldPrompt, FieldRow, FieldCol, FieldLength, FieldMode and TextAttr, then
// EnterField: the value typed, or nothing when the user left with Esc. An Esc at a
// prompt ends the operation there: nothing more is asked or written.
std::optional<std::string> AskField(shell::ShellState& s, const FieldArgs& f);

// Text in capitals.
std::string Capitals(std::string text);

}  // namespace scenery
