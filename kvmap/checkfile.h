// kvmap --check: the findings of the source checker (scenery/source/check.h) for
// one file, printed one a line.
#pragma once
#include <cstdio>
#include <string>

namespace kvmap {

// Prints the findings of the file to out, one a line; problems reading it to err.
// Returns 0 when there is none, 1 when there are, 2 when the file cannot be read.
int CheckFile(const std::string& dosName, std::FILE* out, std::FILE* err);

}  // namespace kvmap
