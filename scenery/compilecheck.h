// Before a compile: what the source checker (scenery/source/check.h) finds in the
// source file, listed in a box over the main screen. Findings that lose work (lines
// after END, a position without its object) are counted and asked about: "compile
// anyway? Y/N" (N, Enter, Esc and the right button: no). The others are listed a
// moment and the compile goes on.
#pragma once
#include <cstdint>
#include <string>

namespace scenery {

struct CompileCheck {
  bool compile = true;
  size_t findings = 0;    // all of them
  size_t losing = 0;      // those that lose work
  int64_t firstLosing = 0;  // the line of the first of those (0: none)
};

// The file's findings shown and, when some lose work, the question answered.
// A file that cannot be read is not checked (the compile says why).
CompileCheck CheckBeforeCompile(const std::string& file, const std::string& fileName);

// "1 finding", "2 findings".
std::string Findings(size_t count);

}  // namespace scenery
