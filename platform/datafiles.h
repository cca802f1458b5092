// The data files delivered with the programs (the help file, the manual), installed
// beside them: read when the user's own directory holds no copy.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Host directory of the installed copies: KAVIRON_DATA when set, else
// <directory of the running executable>/../share/kaviron.
std::string InstalledDataDir();

// Reads the installed copy of a data file by its DOS file name (no path) with the
// rules of a text file. 0, or a DOS error number (2 when there is no copy).
int ReadInstalledTextLines(const std::string& name, std::vector<std::string>& lines);
// Opens the installed copy for reading as a DOS file handle. 0, or a DOS error number.
int OpenInstalledFile(const std::string& name, int& handle);

}  // namespace platform
