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
// The same for one more line: its items go after those in items, up to maxItems.
// False once items holds maxItems.
bool TakeConfigLine(const std::string& line, size_t maxItems, std::vector<std::string>& items);

// Reads the first maxItems items of KAVIRON.CFG in the current directory, no more
// of the file than they need: 0, or the DOS error of the read
// (kInsufficientMemory for a line too long to be the file's).
int ReadConfigFile(size_t maxItems, std::vector<std::string>& items);

}  // namespace shell
