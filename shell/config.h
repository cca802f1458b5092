// KAVIRON.CFG: three CR LF lines, the paths FsPath, KelPath, LibPath.
#pragma once
#include <string>
#include <vector>

#include "shell/globals.h"

namespace shell {

inline constexpr const char* kConfigName = "KAVIRON.CFG";

// Reads the file (creating it with the defaults when it is missing) into the three
// paths. Items missing from the file keep their defaults; a file that cannot be
// created or read is reported in a message box and the defaults stay in memory.
void LoadConfig(ShellState& s);
// FsPath "C:\FS4\", KelPath and LibPath StartDir; then saves them.
void WriteDefaultConfig(ShellState& s);
// Creates or truncates KAVIRON.CFG with the three paths; returns 0 or a DOS error.
int SaveConfig(const ShellState& s);

// Line-oriented item reading: leading blanks skipped, an item ends at a comma or at
// the end of its line, an item starting with a double quote runs to the next double
// quote (the rest of the item up to the comma or line end is dropped). Returns at
// most maxItems items.
std::vector<std::string> ReadConfigItems(const std::vector<std::string>& lines, size_t maxItems);

}  // namespace shell
