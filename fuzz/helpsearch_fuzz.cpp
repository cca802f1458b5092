// libFuzzer target for the topic search of the help file. The first input byte
// picks a keyword of the list (or, past the list, the next eight bytes are the keyword);
// the rest is the help file, read into lines by the text file reader.
#include "drive_fuzz.h"
#include "kvguide/helpsearch.h"
#include "kvguide/keywords.h"

using namespace kvguide;
using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string picked;
  size_t skip = 1;
  if (data[0] < kKeywordCount) {
    picked = std::string(KeywordTable[data[0]]);
  } else {
    picked.assign(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(8, size - 1));
    skip += picked.size();
  }
  const std::vector<std::string> lines = fuzz_drive::TextLines(data + skip, size - skip);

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
