/*
 * Formats an operation's report: its own text when set or when firstLine is 0; otherwise the first
 * text or the keywords, the line or line range, and the file name.
 */
#include "workbench/result.h"

namespace shell {

std::string LinesText(int64_t first, int64_t last) {
  if (first == last) return "line " + std::to_string(first);
  return "lines " + std::to_string(first) + "-" + std::to_string(last);
}

std::string ResultText(const OperationResult& r, const std::string& fileName) {
  if (!r.text.empty() || r.firstLine == 0) return r.text;
  const std::string what = r.firstLine == r.lastLine ? r.firstText : r.keywords;
  return what + ": " + LinesText(r.firstLine, r.lastLine) + " of " + fileName;
}

}  // namespace shell
