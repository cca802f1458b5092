/*
 * Finds one topic of the help file in a stream of lines. SearchTopic pulls lines through the
 * caller's callback. A "!" header whose key matches the keyword's first six characters starts
 * collecting, and each later line becomes a 68-column record up to the "#" line. HeaderKey and
 * ChosenKeyword put both sides of the comparison into the same form.
 */
#include "kvguide/helpsearch.h"

#include <algorithm>

namespace kvguide {

namespace {

constexpr size_t kKeyLength = 6;
constexpr size_t kKeywordLength = 8;

std::string Trimmed(const std::string& text) {
  // Control characters count as blank along with the space, so tabs around a key are trimmed too.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool Starts(const std::string& line, char c) { return !line.empty() && line[0] == c; }

}  // namespace

std::string HeaderKey(const std::string& line) {
  if (!Starts(line, '!')) return "";
  return Trimmed(line.substr(1, kKeyLength));
}

std::string ChosenKeyword(const std::string& picked) {
  std::string k = Trimmed(picked).substr(0, kKeywordLength);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

HelpTopic SearchTopic(const NextHelpLine& nextLine, const std::string& keyword) {
  HelpTopic t;
  const std::string wanted = keyword.substr(0, kKeyLength);
  std::string line;
  while (nextLine(line)) {
    // Collecting comes before the header test, so the matching header is never kept but any later
    // header is kept as text. Past 352 lines nothing more is kept, yet the loop still reads on to
    // the "#" line.
    if (t.found && t.lineCount < kHelpLineLimit) {
      ++t.lineCount;
      t.records.resize(t.lineCount, std::string(kHelpLineWidth, '\0'));
      if (!Starts(line, '#')) {
        std::string record = line.substr(0, kHelpLineWidth);
        record.resize(kHelpLineWidth, ' ');
        t.records.back() = record;
      }
    }
    if (Starts(line, '#') && t.found) break;
    if (!Starts(line, '!')) continue;
    // A header with another key clears found: the lines kept so far stay, and a later matching
    // header collects after them.
    t.found = HeaderKey(line) == wanted;
  }
  return t;
}

HelpTopic SearchTopic(const std::vector<std::string>& lines, const std::string& keyword) {
  size_t next = 0;
  return SearchTopic(
      [&](std::string& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
      },
      keyword);
}

}  // namespace kvguide
