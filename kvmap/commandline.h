// kvmap's runs without the terminal: --list FILE prints the objects for scripts.
#pragma once
#include <cstdio>
#include <string>

namespace kvmap {

// Prints the object list of the source file to out and its problems to err.
// Returns the exit status: 0, or 1 when the file cannot be read (or out fails).
int ListObjects(const std::string& dosName, std::FILE* out, std::FILE* err);

}  // namespace kvmap
