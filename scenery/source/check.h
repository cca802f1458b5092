// A source file read as the compiler's front end would read it, for what would go
// wrong or be lost: lines after END, a north without its east or a position that
// places nothing (what an Esc at a prompt leaves), values outside their limits,
// keywords the compiler does not know, two objects of one kind at one place. One
// line per finding: "LINE: what, why". kvmap --check prints them, the map's status
// box shows them, the shell asks about those that lose work before a compile.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace scenery {

struct Finding {
  int64_t line = 0;
  std::string what, why;
  // Work that a compile would lose: lines after END, a position without its object.
  // Values in the texts are CP437 with control characters escaped ("\x1b").
  bool losesWork = false;
  std::string Text() const { return std::to_string(line) + ": " + what + ", " + why; }
};

// Reads lines one at a time (numbered from 1) and gathers the findings.
class SourceChecker {
 public:
  void Line(const std::string& text);
  // The findings, in line order.
  std::vector<Finding> Finish();

 private:
  void Add(int64_t line, std::string what, std::string why, bool losesWork = false);
  void Place(int64_t line, const std::string& kind);
  void PositionUnused();

  std::vector<Finding> findings_;
  int64_t number_ = 0;
  int64_t endLine_ = 0;
  int64_t northLine_ = 0, eastLine_ = 0;  // of the position not yet taken by an object
  std::string north_, east_;               // the position in force
  std::string freq_;
  int64_t freqLine_ = 0;
  // Each object's kind and place ("vor 17190/16650") and its line.
  std::unordered_map<std::string, int64_t> placed_;
};

std::vector<Finding> CheckLines(const std::vector<std::string>& lines);

// How many of the findings lose work.
size_t LosingWork(const std::vector<Finding>& findings);

// At most this many findings are kept, and this many places of objects remembered
// for the second object at one place.
inline constexpr size_t kMostFindings = 10000;
inline constexpr size_t kMostPlaces = 100000;

}  // namespace scenery
