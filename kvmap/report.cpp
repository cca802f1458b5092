/*
 * Builds the texts kvmap gives about a source map: problem lines, the tab-separated object list,
 * object titles and frequency units, number and degree formats, and line-number runs. Bytes from
 * the file are CP437; Printable, EscapeControls and PrintableName decide byte by byte whether to
 * copy it, convert it to UTF-8, or write it as a \xNN escape, with OutputCharset choosing between
 * UTF-8 and ASCII output. Problems merges two per-line fault lists into line order and then
 * appends the counts of faults that were not kept one by one.
 */
#include "kvmap/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "kvmap/look.h"
#include "platform/cp437.h"
#include "platform/host_env.h"
#include "platform/render.h"

namespace kvmap {

namespace {

// C0 controls and DEL only; bytes 0x80 to 0x9F are judged by the callers per charset.
bool Control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Four characters and the terminator, so eight bytes always suffice; hex digits are lower case.
std::string Escaped(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  return buf;
}

}  // namespace

std::string ObjectTitle(const MapObject& o, const ObjectTexts& t) {
  std::string text(LookOf(o.kind).label);
  // A macro or library with an empty name falls back to its kind's label.
  if (o.kind == Kind::kMacro || o.kind == Kind::kLibrary)
    return t[kName].empty() ? text : std::string(t[kName]);
  if (!t[kFreq].empty()) text += " " + std::string(t[kFreq]);
  if (!t[kId].empty()) text += " " + std::string(t[kId]);
  return text;
}

std::string_view FrequencyUnit(Kind kind) {
  switch (kind) {
    case Kind::kNdb: return "kHz";
    case Kind::kVor:
    case Kind::kCom:
    case Kind::kAtis: return "MHz";
    default: return "";
  }
}

Charset OutputCharset() {
  return platform::GlyphModeFrom(platform::LocaleCharset()) == platform::GlyphMode::kUtf8
             ? Charset::kUtf8
             : Charset::kAscii;
}

std::string Printable(std::string_view cp437, Charset charset) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    // The control test comes first, so a control byte is escaped in either charset; in UTF-8 a
    // byte at or above 0x80 is taken as a CP437 glyph.
    if (Control(c) || (c >= 0x80 && charset == Charset::kAscii)) out += Escaped(c);
    else if (c < 0x80) out += ch;
    else out += platform::Cp437ToUtf8(c);
  }
  return out;
}

std::string EscapeControls(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (Control(c)) out += Escaped(c);
    else out += ch;
  }
  return out;
}

std::string PrintableName(std::string_view name, Charset charset) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Zero at the end of the name, so a trailing 0xC2 has no C1 partner and is copied as given in
    // UTF-8.
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (Control(c) || (c >= 0x80 && charset == Charset::kAscii)) {
      out += Escaped(c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // U+0080-U+009F: the C1 controls in UTF-8.
      out += Escaped(c) + Escaped(next);
      // Skips the continuation byte, already escaped with its lead byte.
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::vector<std::string> Problems(const SourceMap& map) {
  struct Numbered {
    int64_t line;
    std::string text;
  };
  std::vector<Numbered> found;
  for (const BadNumber& b : map.badNumbers) {
    double v = 0;
    // Reading the value again tells text that parses but was rejected as out of range apart from
    // text that is no number.
    const char* what = ReadNumber(b.value, v) ? "\" is out of range" : "\" is not a number";
    found.push_back({b.line, "Line " + std::to_string(b.line) + ": " + b.keyword + " \"" +
                                 EscapeControls(b.value) + what});
  }
  for (const Unplaced& u : map.unplaced) {
    std::string text = "Line " + std::to_string(u.line) + ": " + std::string(KindName(u.kind)) +
                       " not drawn, ";
    text += u.badLine ? "its position (line " + std::to_string(u.badLine) + ") does not read"
                      : "no north and east before it";
    found.push_back({u.line, text});
  }
  // Stable, so on the same line a bad number stays ahead of an unplaced object, as they were
  // pushed.
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.line < b.line; });
  std::vector<std::string> problems;
  for (Numbered& n : found) problems.push_back(std::move(n.text));
  if (map.badNumbersMore > 0)
    problems.push_back("and " + std::to_string(map.badNumbersMore) +
                       " more positions that do not read");
  if (map.unplacedMore > 0)
    problems.push_back("and " + std::to_string(map.unplacedMore) + " more objects not drawn");
  if (map.overLimit > 0)
    problems.push_back(std::to_string(map.overLimit) + " objects past the first " +
                       std::to_string(kMaxObjects) + " not drawn");
  return problems;
}

std::string NumberText(double value) {
  if (!std::isfinite(value)) return "0";  // the file's numbers are finite: no text for others
  // The largest double has 309 digits before the point.
  char buf[400];
  // Without a precision, to_chars gives the shortest fixed text that reads back exactly: 1e5 gives
  // "100000".
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, result.ptr);
}

std::string DegreesMinutes(double degrees) {
  if (!std::isfinite(degrees)) return "?";
  // Whole minutes, a hair over the true value so that 41.9 (a little under in
  // binary) is 41:54 as its decimal reads.
  const auto minutes = static_cast<long long>(std::fabs(degrees) * 60 + 1e-7);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld:%02lld", degrees < 0 ? "-" : "", minutes / 60,
                minutes % 60);
  return buf;
}

std::string LineRuns(const std::vector<int64_t>& lines) {
  std::vector<LineRun> runs;
  for (const int64_t line : lines) {
    // Only a line one above the run's last extends it: {12, 13, 14, 20} gives runs 12-14 and 20,
    // and a repeated or earlier line starts a new run.
    if (!runs.empty() && runs.back().last + 1 == line) runs.back().last = line;
    else runs.push_back({.first = line, .last = line});
  }
  return LineRuns(runs);
}

std::string LineRuns(const std::vector<LineRun>& runs) {
  std::string text;
  for (const LineRun& r : runs) {
    if (!text.empty()) text += ", ";
    text += std::to_string(r.first);
    // A run of one line is written without a dash.
    if (r.last > r.first) text += "-" + std::to_string(r.last);
  }
  return text;
}

std::string ListHeader() {
  return "kind\tnorth\teast\tlatitude\tlongitude_west\tline\tfreq\tid\tname\theading\trange\tunits\n";
}

std::string ListLine(const SourceMap& map, const MapObject& o, Charset charset) {
  char degrees[64];
  // Six decimals; the two values fill the latitude and longitude_west columns together.
  std::snprintf(degrees, sizeof degrees, "%.6f\t%.6f", o.latitude, o.longitude);
  const ObjectTexts t = map.TextsOf(o);
  std::string line = std::string(KindName(o.kind)) + "\t" + NumberText(o.north) + "\t" +
                     NumberText(o.east) + "\t" + degrees + "\t" + std::to_string(o.line);
  // Empty texts still give their field, so every line has the header's twelve columns.
  for (const std::string_view text : {t[kFreq], t[kId], t[kName], t.heading, t[kRange], t[kUnits]})
    line += "\t" + Printable(text, charset);
  return line + "\n";
}

}  // namespace kvmap
