/*
 * Wraps the shell's field entry for the scenery operations, so a field is checked against its
 * limits and asked again until the user takes the value, mends it, leaves it empty or presses Esc.
 */
#include "scenery/entry.h"

#include <cctype>

namespace scenery {

std::optional<std::string> AskField(const shell::FieldArgs& f) { return shell::EnterField(f).text; }

namespace {

// Under the entry box of rows 9-11.
constexpr int kQuestionRow = 13;

}  // namespace

shell::YesNo WriteAnyway(const std::optional<std::string>& outside) {
  if (!outside) return shell::YesNo::kYes;
  return shell::AskWriteAnyway(kQuestionRow, *outside);
}

std::optional<std::string> AskCheckedField(shell::FieldArgs f, const Check& check) {
  for (;;) {
    auto value = AskField(f);
    // Esc and an empty field come back at once, unchecked.
    if (!value || value->empty()) return value;
    switch (WriteAnyway(check(*value))) {
      case shell::YesNo::kYes: return value;
      case shell::YesNo::kNo: break;
      case shell::YesNo::kEsc: return std::nullopt;
    }
    // After a No, the field opens again holding the typed value.
    f.startText = *value;
  }
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace scenery
