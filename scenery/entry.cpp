#include "scenery/entry.h"

#include <cctype>

namespace scenery {

std::optional<std::string> AskField(const shell::FieldArgs& f) { return shell::EnterField(f).text; }

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace scenery
