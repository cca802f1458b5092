/*
 * Reads a source file's header fields one line at a time into a SourceHeader, and writes a field's
 * line in the same shape it is read back in. ReadHeaderLine trims the line and tests it against
 * each "~ " key and the input and output keywords by a case-blind prefix. It takes the text
 * between the first and second delimiter, which is '-' for "~ " keys and ',' for commands. An
 * input name is kept only when SceneryFileName accepts it, and that check uses DosBaseName for the
 * part before the dot.
 */
#include "scenery/source/header.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "scenery/source/keywords.h"

namespace scenery {

namespace {

// Field 2 of text split at delimiter: between its first and second occurrence.
std::string SecondField(const std::string& text, char delimiter) {
  // With no delimiter the result is empty, and the caller still sets the field, so "~ EAST" gives
  // an empty but present east.
  const size_t start = text.find(delimiter);
  if (start == std::string::npos) return "";
  // No second delimiter means the rest of the line: "~ TITLE - LAKE - SHORE" gives " LAKE ", and
  // "~ NORTH - 17300" gives " 17300".
  const size_t end = text.find(delimiter, start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// text starts with key, letters in any case.
bool StartsWith(std::string_view text, std::string_view key) {
  // A line shorter than the key, such as "~" alone, can never match.
  if (text.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) !=
        std::toupper(static_cast<unsigned char>(key[i])))
      return false;
  return true;
}

// Only the first `read` characters of the written key are compared, so kStaticSizeKey (read 8)
// matches any line starting "~ STATIC" in any case.
bool StartsWith(std::string_view text, const HeaderKey& key) {
  return StartsWith(text, key.written.substr(0, key.read));
}

}  // namespace

std::string TrimmedLine(std::string_view text) {
  // Tabs, carriage returns and other control codes count as blanks, not only spaces.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string HeaderFieldLine(const HeaderKey& key, std::string_view value) {
  std::string line(key.written);
  // Keys are padded to 14 characters, so "~ TITLE" (7) gets 7 blanks and "~ STATIC SIZE" (13) gets
  // one; a key longer than 14 is kept whole, not cut.
  line.resize(std::max(line.size(), kHeaderKeyWidth), ' ');
  line += "- ";
  line += value;
  return line;
}

void ReadHeaderLine(const std::string& line, SourceHeader& h) {
  // Trimming first lets an indented "  ~ NORTH" still match its key.
  const std::string t = TrimmedLine(line);
  // Each test on its own, in this order, as the shell always read them.
  if (StartsWith(t, kTitleKey)) h.title = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(t, kStaticSizeKey)) h.staticSize = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(t, keywords::kOutput)) h.output = TrimmedLine(SecondField(t, ','));
  if (StartsWith(t, keywords::kInput)) {
    std::string name = TrimmedLine(SecondField(t, ','));
    // A rejected name leaves any earlier accepted input in place rather than clearing it.
    if (SceneryFileName(name)) h.input = std::move(name);
  }
  if (StartsWith(t, kNorthKey)) h.north = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(t, kEastKey)) h.east = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(t, kLatitudeKey)) h.latitude = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(t, kLongitudeKey)) h.longitude = TrimmedLine(SecondField(t, '-'));
}

bool DosBaseName(const std::string& base) {
  if (base.empty() || base.size() > 8) return false;
  for (unsigned char c : base)
    if (c <= ' ' || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr) return false;
  return true;
}

bool SceneryFileName(const std::string& name) {
  const size_t dot = name.find('.');
  // The split is at the first dot: "TOWN.SC1.BAK" gives the extension ".SC1.BAK" and fails.
  // "C:\FS4\TOWN.SC1" fails on the colon and backslashes in its base, and ".SC1" fails on its
  // empty base.
  if (dot == std::string::npos || !DosBaseName(name.substr(0, dot))) return false;
  std::string extension = name.substr(dot);
  // Only the extension is upper-cased for the test; the base keeps its case, so "town.sc1" passes.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".SC1";
}

}  // namespace scenery
