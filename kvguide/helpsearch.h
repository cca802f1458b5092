// The topic search in the help file: a line starting with "!" heads a topic whose
// key is its characters 2-7 trimmed; the topic runs to the next line starting with
// "#". Lines are kept 68 characters wide, at most 352 of them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kvguide {

inline constexpr int kHelpLineWidth = 68;
inline constexpr int kHelpLineLimit = 352;

struct HelpTopic {
  // Record n is line n: blank padded, or zero bytes for the "#" line that ends it.
  std::vector<std::string> records;
  int lineCount = 0;
  bool found = false;
};

// The key of a header line (empty for other lines).
std::string HeaderKey(const std::string& line);
// The keyword as searched: trimmed at both ends, cut to eight characters, upper case.
std::string ChosenKeyword(const std::string& picked);
// Reads the help file's lines for the first topic whose key equals the first six
// characters of the keyword. nextLine gives the file's next line (at least its first
// kHelpLineWidth characters) until it returns false; the search asks for no more
// lines once the topic has ended.
using NextHelpLine = std::function<bool(std::string& line)>;
HelpTopic SearchTopic(const NextHelpLine& nextLine, const std::string& keyword);
// The same over lines already read.
HelpTopic SearchTopic(const std::vector<std::string>& lines, const std::string& keyword);

}  // namespace kvguide
