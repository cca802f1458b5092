// The one-line fields of the scenery operations, written like their tables:
//   const auto value = AskField({.prompt = "Enter VOR frequency", .row = 10, .col = 10,
//                                .length = 6, .mode = 6});
//   if (!value) return;  // Esc: the operation ends here
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "dialogs/dialogs.h"

namespace scenery {

// The value typed, or nothing when the user left with Esc. An Esc at a prompt ends
// the operation there: nothing more is asked or written.
std::optional<std::string> AskField(const shell::FieldArgs& f);

// Whether a value is written: at once when it lies inside its limits (outside is
// empty), else as the user answers "write anyway? Y/N" under the entry box.
shell::YesNo WriteAnyway(const std::optional<std::string>& outside);

// The limits a value lies outside of ("VOR 108.00-117.95 MHz"), or nothing.
using Check = std::function<std::optional<std::string>(const std::string&)>;

// A field whose value is checked before it is written: a value outside its limits
// is taken when the user says so, else the field comes back with it to be mended;
// nothing after Esc (at the field or the question). An empty value is no value.
std::optional<std::string> AskCheckedField(shell::FieldArgs f, const Check& check);

// Text in capitals.
std::string Capitals(std::string text);

}  // namespace scenery
