// KAVIRON.CFG: three CR LF lines, the paths FsPath, KelPath, LibPath.
#pragma once
#include <string>
#include <vector>

#include "dialogs/config_items.h"
#include "workbench/globals.h"

namespace shell {

// Reads the file (creating it with the defaults when it is missing) into the three
// paths. Items missing from the file keep their defaults; a file that cannot be
// created or read is reported in a message box and the defaults stay in memory.
void LoadConfig(ShellState& s);
// FsPath "C:\FS4\", KelPath and LibPath StartDir; then saves them.
void WriteDefaultConfig(ShellState& s);
// Writes KAVIRON.CFG with the three paths through a temporary file and a rename, so
// that it holds the old paths or the new ones; returns 0 or a DOS error.
int SaveConfig(const ShellState& s);

}  // namespace shell
