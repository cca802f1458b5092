/*
 * Checks source lines against the command language, one call to SourceChecker::Line per line in
 * file order, then Finish once. The checker holds a pending north, east and freq between lines;
 * placing keywords consume them, and a new north, END or Finish reports a position that placed
 * nothing. Placements are remembered by kind and position to catch a repeat. Findings are capped
 * by count, sorted by line in Finish, and counted by LosingWork when flagged as losing work.
 */
#include "scenery/source/check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "scenery/source/header.h"
#include "scenery/source/keywords.h"
#include "scenery/source/limits.h"

namespace scenery {

namespace {

// The compiler's command language: the keywords of its help file (KAVIRON.HLP).
constexpr std::array<std::string_view, 56> kKnown = {
    "building", "center", "color", "custom", "dots", "delete", "east", "end", "export", "find",
    "freq", "fsnorth", "gate", "guils", "hazard", "heading", "id", "import", "library", "line",
    "lights", "lightcol", "locate", "map", "north", "patch", "poly", "range", "relative",
    "report", "river", "runits", "road", "setrange", "taxi", "x-plode", "atis", "com", "dayoff",
    "filter", "indir", "input", "libdir", "macro", "mountain", "msg1", "msg2", "msg3", "ndb",
    "outdir", "output", "runway", "rwyne", "rwyse", "rwysw", "rwynw"};
// These keywords are also accepted, besides those of kKnown.
constexpr std::array<std::string_view, 4> kAlsoKnown = {"save", "units", "vor", "colour"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char keeps bytes above 127 valid for tolower.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A value of the file for a finding: its control characters (and DEL) as "\x1b".
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Each control byte becomes two hex digits: byte 27 gives 27 >> 4 = 1 and 27 & 15 = 11, which
    // is "\x1b".
    if (c < 32 || c == 127) out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    else out += ch;
  }
  return out;
}

bool Known(const std::string& keyword) {
  return std::find(kKnown.begin(), kKnown.end(), keyword) != kKnown.end() ||
         std::find(kAlsoKnown.begin(), kAlsoKnown.end(), keyword) != kAlsoKnown.end();
}

// Lines of the header written for people: the name line, rules of dashes, the
// heading, the "~ " fields.
bool HeaderLine(const std::string& line) {
  if (line.empty() || line[0] == '~') return true;
  // A line made only of dashes counts as a rule. An empty line was already taken above.
  if (line.find_first_not_of('-') == std::string::npos) return true;
  const std::string lower = Lower(line);
  // rfind(..., 0) == 0 is a prefix test, made on lowered text so any case matches.
  return lower.rfind(Lower(kNameLabel), 0) == 0 ||
         lower == Lower(kHeaderHeading);
}

}  // namespace

void SourceChecker::Add(int64_t line, std::string what, std::string why, bool losesWork) {
  // Findings beyond kMostFindings are dropped without notice.
  if (findings_.size() < kMostFindings)
    findings_.push_back({.line = line, .what = std::move(what), .why = std::move(why), .losesWork = losesWork});
}

void SourceChecker::PositionUnused() {
  // With only an east pending, the second branch reports it at the east line.
  if (northLine_ == 0 && eastLine_ == 0) return;
  if (northLine_ != 0 && eastLine_ == 0)
    Add(northLine_, "north " + north_ + " without its east", "no object can be placed at it", true);
  else
    Add(northLine_ != 0 ? northLine_ : eastLine_, "position " + north_ + "/" + east_ + " places nothing",
        "no vor, ndb, com, atis, macro or library follows it", true);
  northLine_ = eastLine_ = 0;
}

void SourceChecker::Place(int64_t line, const std::string& kind) {
  // A north without its east is reported, yet the object is still placed at the earlier east_,
  // which is left unchanged.
  if (northLine_ != 0 && eastLine_ == 0)
    Add(northLine_, "north " + north_ + " without its east",
        kind + " on line " + std::to_string(line) + " is placed at the east before", true);
  northLine_ = eastLine_ = 0;
  if (kind == keywords::kVor || kind == keywords::kNdb || kind == keywords::kCom || kind == keywords::kAtis) {
    if (freqLine_ != 0) {
      const limits::Band& band = kind == keywords::kVor ? limits::kVorBand
                                 : kind == keywords::kNdb ? limits::kNdbBand
                                                          : limits::kComBand;
      std::string label = kind;
      // The kind is uppercased so the band message reads like the dialog's, such as " COM
      // 118.00-136.975 ...".
      for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (auto outside = limits::CheckFrequency(freq_, band, label); outside)
        Add(freqLine_, "freq " + Escaped(freq_) + " for the " + kind + " on line " + std::to_string(line),
            "outside its band (" + *outside + ")");
    }
  }
  // Any placement, macro and library included, uses up the pending freq.
  freqLine_ = 0;
  // The key joins kind and position, such as "vor 17000/21000", so different kinds at one position
  // do not clash.
  const std::string place = kind + " " + north_ + "/" + east_;
  if (const auto before = placed_.find(place); before != placed_.end())
    Add(line, kind + " at " + north_ + "/" + east_ + " again",
        "line " + std::to_string(before->second) + " placed one there already");
  else if (placed_.size() < kMostPlaces)
    placed_.emplace(place, line);
}

void SourceChecker::Line(const std::string& raw) {
  ++number_;
  const std::string line = TrimmedLine(raw);
  if (endLine_ != 0) {
    // After END every non-empty line is a finding that loses work, and nothing else is checked.
    if (!line.empty())
      Add(number_, "line after END", "the compiler stops at END on line " + std::to_string(endLine_) +
                                         " and never reads it", true);
    return;
  }
  if (HeaderLine(line)) return;
  const size_t comma = line.find(',');
  const size_t blank = line.find_first_of(" \t");
  // The keyword ends at the first comma or blank: "freq, 113.7" gives "freq" and the value
  // "113.7". With no comma the value is empty.
  const std::string keyword = Lower(TrimmedLine(line.substr(0, std::min(comma, blank))));
  const std::string value =
      comma == std::string::npos ? "" : TrimmedLine(line.substr(comma + 1));
  if (!Known(keyword)) {
    Add(number_, "unknown keyword \"" + Escaped(keyword.substr(0, 40)) + "\"",
        "the compiler does not know it");
    return;
  }
  if (keyword == keywords::kEnd) {
    PositionUnused();
    endLine_ = number_;
  } else if (keyword == keywords::kNorth) {
    PositionUnused();
    north_ = value;
    northLine_ = number_;
    if (auto outside = limits::CheckNorth(value); outside)
      Add(number_, "north " + Escaped(value), "outside the world (" + *outside + ")");
  } else if (keyword == keywords::kEast) {
    // An east following another east with no north between reports the earlier one as unused.
    if (northLine_ == 0 && eastLine_ != 0) PositionUnused();
    east_ = value;
    eastLine_ = number_;
    // The east is checked against the latest north_, which may belong to an earlier position.
    if (auto outside = limits::CheckEast(value, north_); outside)
      Add(number_, "east " + Escaped(value), "outside the world (" + *outside + ")");
  } else if (keyword == keywords::kFreq) {
    freq_ = value;
    freqLine_ = number_;
  } else if (keyword == keywords::kRange) {
    if (auto outside = limits::CheckRange(value); outside)
      Add(number_, "range " + Escaped(value), "outside its limits (" + *outside + ")");
  } else if (keyword == keywords::kVor || keyword == keywords::kNdb || keyword == keywords::kCom ||
             keyword == keywords::kAtis || keyword == keywords::kMacro || keyword == keywords::kLibrary) {
    Place(number_, keyword);
  }
}

std::vector<Finding> SourceChecker::Finish() {
  // After END the pending position was already reported, so it is not reported twice.
  if (endLine_ == 0) PositionUnused();
  // A stable sort keeps findings on the same line in the order added. Positions are reported later
  // than their own lines, so sorting is needed.
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return std::move(findings_);
}

std::vector<Finding> CheckLines(const std::vector<std::string>& lines) {
  SourceChecker checker;
  for (const std::string& line : lines) checker.Line(line);
  return checker.Finish();
}

size_t LosingWork(const std::vector<Finding>& findings) {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(),
                                           [](const Finding& f) { return f.losesWork; }));
}

}  // namespace scenery
