// libFuzzer target for the configuration file's item reader. The input is taken as
// the file's text, split into lines as the text file reader does (CR LF or LF, a
// Ctrl-Z ends the text).
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/config_fuzz.cpp shell/config_reader.cpp -o build/config_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace shell {
std::vector<std::string> ReadConfigItems(const std::vector<std::string>& lines, size_t maxItems);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  for (size_t maxItems : {size_t{0}, size_t{1}, size_t{3}}) {
    const std::vector<std::string> items = shell::ReadConfigItems(lines, maxItems);
    if (items.size() > maxItems) std::abort();
    // Every item is a piece of one line.
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    for (const auto& item : items) {
      if (item.size() > longest) std::abort();
      if (item.find('\n') != std::string::npos) std::abort();
    }
  }
  return 0;
}
