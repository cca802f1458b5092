// Item reading of the configuration file; nothing else but the file layer, so that
// it can be fuzzed on its own.
#include "dialogs/config_items.h"

#include "platform/dosfs.h"

namespace shell {

std::vector<std::string> ReadConfigItems(const std::vector<std::string>& lines,
                                         size_t maxItems) {
  std::vector<std::string> items;
  for (const std::string& line : lines)
    if (!TakeConfigLine(line, maxItems, items)) break;
  return items;
}

int ReadConfigFile(size_t maxItems, std::vector<std::string>& items) {
  // Far longer than three paths and their separators: a longer line is not the
  // file's, and its items are not cut to fit.
  constexpr size_t kLineLimit = 4096;
  items.clear();
  bool tooLong = false;
  const int error = platform::dos::ReadTextLines(kConfigName, kLineLimit, [&](std::string& line, bool cut) {
    tooLong = cut;
    return !cut && TakeConfigLine(line, maxItems, items);
  });
  if (error == 0 && !tooLong) return 0;
  items.clear();
  return error != 0 ? error : platform::dos::kInsufficientMemory;
}

bool TakeConfigLine(const std::string& line, size_t maxItems, std::vector<std::string>& items) {
  size_t p = 0;
  while (items.size() < maxItems) {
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
  return items.size() < maxItems;
}

}  // namespace shell
