#include "tests/support/documents.h"

#include <cctype>

namespace test_support {

namespace {

std::string Trimmed(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
  return s.substr(first, last - first);
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsChapterHeading(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  return i > 0 && StartsWith(line.substr(i), ". ") && i + 2 < line.size() &&
         std::isupper(static_cast<unsigned char>(line[i + 2]));
}

}  // namespace

std::vector<std::string> Lines(const std::string& text) {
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
  return lines;
}

std::vector<std::string> ManSection(const std::string& page, const std::string& name) {
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : Lines(page)) {
    if (StartsWith(line, ".SH ")) {
      if (in) break;
      std::string title = Trimmed(line.substr(4));
      if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
        title = title.substr(1, title.size() - 2);
      in = title == name;
      continue;
    }
    if (in) section.push_back(line);
  }
  return section;
}

std::vector<std::string> ManTags(const std::vector<std::string>& section) {
  std::vector<std::string> tags;
  for (size_t i = 0; i + 1 < section.size(); ++i)
    if (section[i] == ".TP") tags.push_back(section[i + 1]);
  return tags;
}

std::vector<std::string> HelpSection(const std::string& help, const std::string& heading) {
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : Lines(help)) {
    if (!in) {
      if (line == heading + ":") in = true;
      else if (StartsWith(line, heading + ": ")) {
        in = true;
        section.push_back(line.substr(heading.size() + 2));
      }
      continue;
    }
    if (line.empty()) break;
    section.push_back(line);
  }
  return section;
}

std::vector<std::string> ManualChapter(const std::string& manual, const std::string& word) {
  std::vector<std::string> chapter;
  bool in = false;
  for (const std::string& line : Lines(manual)) {
    if (IsChapterHeading(line)) {
      if (in) break;
      in = line.find(word) != std::string::npos;
    }
    if (in) chapter.push_back(line);
  }
  return chapter;
}

std::vector<std::vector<std::vector<std::string>>> MarkdownTables(const std::string& text,
                                                                  const std::string& heading) {
  std::vector<std::vector<std::vector<std::string>>> tables;
  bool in = false, inTable = false;
  for (const std::string& line : Lines(text)) {
    if (StartsWith(line, "## ")) {
      if (in) break;
      in = line == "## " + heading;
      continue;
    }
    if (!in) continue;
    if (!StartsWith(line, "|")) {
      inTable = false;
      continue;
    }
    if (!inTable) {  // the header row starts a table; its rule row follows
      inTable = true;
      tables.emplace_back();
      continue;
    }
    if (StartsWith(line, "|---") || StartsWith(line, "| ---")) continue;
    // Cells split at the bars that are not inside `code` (a pipe may be quoted there).
    std::vector<std::string> cells;
    std::string cell;
    bool code = false;
    for (size_t i = 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '`') code = !code;
      if (c == '|' && !code) {
        cells.push_back(Trimmed(cell));
        cell.clear();
      } else {
        cell += c;
      }
    }
    tables.back().push_back(cells);
  }
  return tables;
}

}  // namespace test_support
