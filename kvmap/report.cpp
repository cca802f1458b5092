#include "kvmap/report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kvmap {

std::vector<std::string> Problems(const SourceMap& map) {
  struct Numbered {
    int line;
    std::string text;
  };
  std::vector<Numbered> found;
  for (const BadNumber& b : map.badNumbers) {
    double v = 0;
    const char* what = ReadNumber(b.value, v) ? "\" is out of range" : "\" is not a number";
    found.push_back({b.line, "Line " + std::to_string(b.line) + ": " + b.keyword + " \"" +
                                 b.value + what});
  }
  for (const Unplaced& u : map.unplaced) {
    std::string text = "Line " + std::to_string(u.line) + ": " + std::string(KindName(u.kind)) +
                       " not drawn, ";
    text += u.badLine ? "its position (line " + std::to_string(u.badLine) + ") does not read"
                      : "no north and east before it";
    found.push_back({u.line, text});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.line < b.line; });
  std::vector<std::string> problems;
  for (Numbered& n : found) problems.push_back(std::move(n.text));
  if (map.overLimit > 0)
    problems.push_back(std::to_string(map.overLimit) + " objects past the first " +
                       std::to_string(kMaxObjects) + " not drawn");
  return problems;
}

std::string NumberText(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::string LineRuns(const std::vector<int>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(lines[i]);
    if (j > i) text += "-" + std::to_string(lines[j]);
    i = j + 1;
  }
  return text;
}

std::string ListText(const SourceMap& map) {
  std::string text = "kind\tnorth\teast\tlatitude\tlongitude\tline\n";
  char degrees[64];
  for (const MapObject& o : map.objects) {
    std::snprintf(degrees, sizeof degrees, "%.6f\t%.6f", o.latitude, o.longitude);
    text += std::string(KindName(o.kind)) + "\t" + NumberText(o.north) + "\t" +
            NumberText(o.east) + "\t" + degrees + "\t" + std::to_string(o.line) + "\n";
  }
  return text;
}

}  // namespace kvmap
