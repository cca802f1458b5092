// What an operation did, said on one line of the main screen after it until the
// next key: its own words, or else the source lines it wrote.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

struct OperationResult {
  std::string text;      // the operation's own words (empty: what it wrote is said)
  bool refused = false;  // a refusal, said in the message colours
  int64_t firstLine = 0, lastLine = 0;  // source lines written (0: none)
  std::string keywords;   // their keywords, "north, east"
  std::string firstText;  // the first line written, trimmed
  bool stopped = false;  // a line was not written: the operation writes no more
};

// "line 24", "lines 24-27".
std::string LinesText(int64_t first, int64_t last);

// The line shown: the operation's words, else what it wrote to the named file
// ("heading, 90: line 30 of CHICAGO.DAT", "north, east: lines 24-25 of
// CHICAGO.DAT"); empty when neither.
std::string ResultText(const OperationResult& r, const std::string& fileName);

}  // namespace shell
