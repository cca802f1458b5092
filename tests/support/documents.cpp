/*
 * Pulls pieces out of test documents: roff man pages, a help text, a numbered manual and Markdown.
 * Lines splits the text; ManSection, HelpSection, ManualChapter and MarkdownTables each keep the
 * lines under one heading and stop at the next heading of their kind. ManEntries and HelpEntries
 * then turn such lines into KeyEntry pairs of tag and text, and RoffText strips roff escapes and
 * macro names. Nothing is kept between calls.
 */
#include "tests/support/documents.h"

#include <cctype>
#include <string>
#include <utility>

namespace test_support {

namespace {

// An all-blank or empty string gives "".
std::string Trimmed(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
  return s.substr(first, last - first);
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Digits, then ". ", then a capital: "12. Keys" counts, "12.Keys" and "3. keys" do not.
bool IsChapterHeading(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  return i > 0 && StartsWith(line.substr(i), ". ") && i + 2 < line.size() &&
         std::isupper(static_cast<unsigned char>(line[i + 2]));
}

}  // namespace

// A final newline adds no empty line; "a\r\n\nb" gives "a", "", "b"; empty text gives no lines.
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

// The title is trimmed and one pair of surrounding quotes taken off before it is compared. A line
// ".SH" with no space is not a heading. No matching title gives an empty section.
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

// A ".TP" on the last line has no tag after it and adds nothing.
std::vector<std::string> ManTags(const std::vector<std::string>& section) {
  std::vector<std::string> tags;
  for (size_t i = 0; i + 1 < section.size(); ++i)
    if (section[i] == ".TP") tags.push_back(section[i + 1]);
  return tags;
}

std::string RoffText(const std::string& line) {
  std::string in = line;
  // A macro with no arguments, such as ".PP", becomes "".
  if (StartsWith(in, ".")) {  // a macro: its arguments, quotes taken off
    const size_t blank = in.find(' ');
    in = blank == std::string::npos ? "" : in.substr(blank + 1);
    std::string unquoted;
    for (char c : in)
      if (c != '"') unquoted += c;
    in = unquoted;
  }
  // These are tried before the general \[u form, so \[ua] gives its arrow instead of being read as
  // hex.
  static const std::pair<std::string, std::string> kNamed[] = {
      {"\\-", "-"}, {"\\e", "\\"}, {"\\(en", "-"},
      {"\\[ua]", "\xE2\x86\x91"}, {"\\(rs", "\\"}, {"\\&", ""}};
  std::string out;
  for (size_t i = 0; i < in.size();) {
    if (in[i] != '\\') {
      out += in[i++];
      continue;
    }
    bool done = false;
    for (const auto& [escape, text] : kNamed) {
      if (in.compare(i, escape.size(), escape) == 0) {
        out += text;
        i += escape.size();
        done = true;
        break;
      }
    }
    if (done) continue;
    // Writes the code point as UTF-8, two bytes below 0x800 and three from there. For example,
    // \[u2192] gives 0xE2 0x86 0x92. Without a closing ']', the backslash is kept as text.
    if (in.compare(i, 3, "\\[u") == 0) {  // \[uXXXX]
      const size_t close = in.find(']', i);
      if (close != std::string::npos) {
        const unsigned long code = std::stoul(in.substr(i + 3, close - i - 3), nullptr, 16);
        if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
        i = close + 1;
        continue;
      }
    }
    // Needs a font letter after \f; a bare \f at the end of the line is kept as text.
    if (in.compare(i, 2, "\\f") == 0 && i + 2 < in.size()) {  // \fB \fR \fI \fP
      i += 3;
      continue;
    }
    // Any other backslash and the character after it pass through unchanged.
    out += in[i++];
  }
  return out;
}

// Between .TS and .TE, the format lines are skipped up to the one ending in '.'. Each later row
// with a tab splits at its first tab into tag and text. Outside tables, the line after .TP is the
// tag, and the lines after that join its text until .SH, .PP, .SS, .TP or .TS.
std::vector<KeyEntry> ManEntries(const std::vector<std::string>& section) {
  std::vector<KeyEntry> entries;
  bool table = false, format = false, tag = false, text = false;
  for (const std::string& line : section) {
    if (line == ".TS") {
      table = format = true;
      text = false;
      continue;
    }
    if (line == ".TE") {
      table = false;
      continue;
    }
    if (table) {
      if (format) {  // the format lines, the last ending in '.'
        format = line.empty() || line.back() != '.';
        continue;
      }
      const size_t tab = line.find('\t');
      if (tab != std::string::npos)
        entries.push_back({RoffText(line.substr(0, tab)), RoffText(line.substr(tab + 1))});
      continue;
    }
    if (line == ".TP") {
      tag = true;
      text = false;
      continue;
    }
    if (tag) {
      entries.push_back({Trimmed(RoffText(line)), ""});
      tag = false;
      text = true;
      continue;
    }
    if (StartsWith(line, ".SH") || StartsWith(line, ".PP") || StartsWith(line, ".SS")) {
      text = false;
      continue;
    }
    // text is set only after an entry has been pushed, so entries.back() exists here. Lines
    // starting with ' are skipped.
    if (text && !StartsWith(line, "'")) {
      const std::string words = Trimmed(RoffText(line));
      std::string& t = entries.back().text;
      // No space is put before ':', ',' or '.', so "Quit" and ", ends" make "Quit, ends".
      if (!words.empty()) t += (t.empty() || words.front() == ':' || words.front() == ',' ||
                                 words.front() == '.' ? "" : " ") + words;
    }
  }
  return entries;
}

// A tag line starts with exactly two spaces. If characters 23 and 24 are blank and the line goes
// past them, the tag is what comes before them and the text is what follows. Other lines join the
// last entry's text, and lines before the first tag are dropped.
std::vector<KeyEntry> HelpEntries(const std::vector<std::string>& section) {
  constexpr size_t kTextColumn = 24;
  std::vector<KeyEntry> entries;
  for (const std::string& line : section) {
    if (line.size() > 2 && StartsWith(line, "  ") && line[2] != ' ') {
      const bool textHere = line.size() > kTextColumn && line[kTextColumn - 1] == ' ' &&
                            line[kTextColumn - 2] == ' ';
      entries.push_back({Trimmed(textHere ? line.substr(2, kTextColumn - 2) : line.substr(2)),
                         textHere ? Trimmed(line.substr(kTextColumn)) : ""});
    } else if (!entries.empty()) {
      std::string& t = entries.back().text;
      t += (t.empty() ? "" : " ") + Trimmed(line);
    }
  }
  return entries;
}

// The section starts at "heading:" alone, or at "heading: words", where the words are its first
// line. It ends at the first empty line.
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

// The chapter starts at the first heading containing word and includes that heading. It ends
// before the next heading.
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

// Each table under "## heading" is a list of rows of cells. Its header row is dropped and its rule
// rows are skipped. A line that does not start with '|' ends the table.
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
    // Starting at 1 skips the opening bar. Text after the last unquoted bar is never pushed, so
    // the closing bar ends the last cell.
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
