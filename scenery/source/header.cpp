#include "scenery/source/header.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace scenery {

namespace {

// Field 2 of text split at delimiter: between its first and second occurrence.
std::string SecondField(const std::string& text, char delimiter) {
  const size_t start = text.find(delimiter);
  if (start == std::string::npos) return "";
  const size_t end = text.find(delimiter, start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

bool StartsWith(const std::string& upper, const char* key) {
  return upper.compare(0, std::char_traits<char>::length(key), key) == 0;
}

}  // namespace

std::string TrimmedLine(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

void ReadHeaderLine(const std::string& line, SourceHeader& h) {
  const std::string t = TrimmedLine(line);
  std::string u = t;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Each test on its own, in this order, as the shell always read them.
  if (StartsWith(u, "~ TITLE")) h.title = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(u, "~ STATIC")) h.staticSize = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(u, "OUTPUT")) h.output = TrimmedLine(SecondField(t, ','));
  if (StartsWith(u, "INPUT")) {
    std::string name = TrimmedLine(SecondField(t, ','));
    if (SceneryFileName(name)) h.input = std::move(name);
  }
  if (StartsWith(u, "~ NORTH")) h.north = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(u, "~ EAST")) h.east = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(u, "~ LATIT")) h.latitude = TrimmedLine(SecondField(t, '-'));
  if (StartsWith(u, "~ LONGI")) h.longitude = TrimmedLine(SecondField(t, '-'));
}

bool DosBaseName(const std::string& base) {
  if (base.empty() || base.size() > 8) return false;
  for (unsigned char c : base)
    if (c <= ' ' || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr) return false;
  return true;
}

bool SceneryFileName(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || !DosBaseName(name.substr(0, dot))) return false;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".SC1";
}

}  // namespace scenery
