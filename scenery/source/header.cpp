#include "scenery/source/header.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace scenery {

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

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

void ReadHeaderLine(const std::string& line, SourceHeader& h) {
  const std::string t = Trimmed(line);
  std::string u = t;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Each test on its own, in this order, as the shell always read them.
  if (StartsWith(u, "~ TITLE")) h.title = Trimmed(SecondField(t, '-'));
  if (StartsWith(u, "~ STATIC")) h.staticSize = Trimmed(SecondField(t, '-'));
  if (StartsWith(u, "OUTPUT")) h.output = Trimmed(SecondField(t, ','));
  if (StartsWith(u, "INPUT")) {
    std::string name = Trimmed(SecondField(t, ','));
    if (SceneryFileName(name)) h.input = std::move(name);
  }
  if (StartsWith(u, "~ NORTH")) h.north = Trimmed(SecondField(t, '-'));
  if (StartsWith(u, "~ EAST")) h.east = Trimmed(SecondField(t, '-'));
  if (StartsWith(u, "~ LATIT")) h.latitude = Trimmed(SecondField(t, '-'));
  if (StartsWith(u, "~ LONGI")) h.longitude = Trimmed(SecondField(t, '-'));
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
