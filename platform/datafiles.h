// The data files delivered with the programs (the help file, the manual), installed
// beside them: read when the user's own directory holds no copy.
#pragma once
#include <string>

namespace platform {

// Host directory of the installed copies: KAVIRON_DATA when set, else
// <directory of the running executable>/../share/kaviron.
std::string InstalledDataDir();

// Opens the installed copy of a data file, by its DOS file name (no path), for
// reading as a DOS file handle. 0, or a DOS error number (2 when there is no copy).
int OpenInstalledFile(const std::string& name, int& handle);

}  // namespace platform
