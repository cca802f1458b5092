#include "scenery/entry.h"

#include <cctype>

#include "shell/dialogs/dialogs.h"

namespace scenery {

std::optional<std::string> AskField(shell::ShellState& s, const FieldArgs& f) {
  s.FieldPrompt = f.prompt;
  s.FieldRow = f.row;
  s.FieldCol = f.col;
  s.FieldLength = f.length;
  s.FieldMode = f.mode;
  s.TextAttr = f.attr;
  s.Cancelled = 0;
  s.FieldTakesF5 = f.takesF5;
  shell::EnterField(s);
  s.FieldTakesF5 = false;
  if (s.Cancelled) return std::nullopt;
  return s.FieldText;
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace scenery
