// The one-line fields of the scenery operations, written like their tables:
//   const auto value = AskField({.prompt = "Enter VOR frequency", .row = 10, .col = 10,
//                                .length = 6, .mode = 6});
//   if (!value) return;  // Esc: the operation ends here
#pragma once
#include <optional>
#include <string>

#include "shell/dialogs/dialogs.h"

namespace scenery {

// The value typed, or nothing when the user left with Esc. An Esc at a prompt ends
// the operation there: nothing more is asked or written.
std::optional<std::string> AskField(const shell::FieldArgs& f);

// Text in capitals.
std::string Capitals(std::string text);

}  // namespace scenery
