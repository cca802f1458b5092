// Item reading of KAVIRON.CFG, shared with the programs that only read the file.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kConfigName = "KAVIRON.CFG";

// Line-oriented item reading: leading blanks skipped, an item ends at a comma or at
// the end of its line, an item starting with a double quote runs to the next double
// quote (the rest of the item up to the comma or line end is dropped). Returns at
// most maxItems items.
std::vector<std::string> ReadConfigItems(const std::vector<std::string>& lines, size_t maxItems);

}  // namespace shell
