// libFuzzer target for the configuration file's item reader. The input is the file,
// read into lines by the text file reader as the programs read KAVIRON.CFG.
#include <algorithm>

#include "drive_fuzz.h"
#include "dialogs/config_items.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz_drive::TextLines(data, size);
  size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  for (size_t maxItems : {size_t{0}, size_t{1}, size_t{3}}) {
    const std::vector<std::string> items = shell::ReadConfigItems(lines, maxItems);
    Check(items.size() <= maxItems);
    // Every item is a piece of one line.
    for (const auto& item : items) {
      Check(item.size() <= longest);
      Check(item.find('\n') == std::string::npos);
    }
  }
  return 0;
}
