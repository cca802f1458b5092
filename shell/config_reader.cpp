// Item reading of the configuration file; no other dependency, so that it can be
// fuzzed on its own.
#include "shell/config_items.h"

namespace shell {

std::vector<std::string> ReadConfigItems(const std::vector<std::string>& lines,
                                         size_t maxItems) {
  std::vector<std::string> items;
  for (const std::string& line : lines) {
    size_t p = 0;
    for (;;) {
      if (items.size() >= maxItems) return items;
      while (p < line.size() && line[p] == ' ') ++p;
      size_t end;
      if (p < line.size() && line[p] == '"') {
        end = line.find('"', p + 1);
        if (end == std::string::npos) end = line.size();
        items.push_back(line.substr(p + 1, end - p - 1));
        end = line.find(',', end);  // anything after the closing quote is dropped
        if (end == std::string::npos) end = line.size();
      } else {
        end = line.find(',', p);
        if (end == std::string::npos) end = line.size();
        items.push_back(line.substr(p, end - p));
      }
      if (end >= line.size()) break;
      p = end + 1;
    }
  }
  return items;
}

}  // namespace shell
