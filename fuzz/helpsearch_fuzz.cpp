// libFuzzer target for the topic search of the help file. The first input byte
// picks a keyword of the list (or, above 36, the next eight bytes are the keyword);
// the rest is the file's text, split into lines as the text file reader does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kvguide/helpsearch.h"
#include "kvguide/keywords.h"

using namespace kvguide;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string picked;
  if (data[0] < kKeywordCount) {
    picked = std::string(KeywordTable[data[0]]);
  } else {
    picked = text.substr(0, 8);
    text = text.substr(picked.size());
  }
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }

  const std::string keyword = ChosenKeyword(picked);
  Check(keyword.size() <= 8);
  const HelpTopic t = SearchTopic(lines, keyword);
  Check(t.lineCount >= 0 && t.lineCount <= kHelpLineLimit);
  Check(static_cast<int>(t.records.size()) == t.lineCount);
  for (const std::string& r : t.records) Check(r.size() == static_cast<size_t>(kHelpLineWidth));
  if (t.found) {
    bool header = false;
    for (const std::string& l : lines) header = header || HeaderKey(l) == keyword.substr(0, 6);
    Check(header);
  }
  return 0;
}
