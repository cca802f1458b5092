// The command interpreter, without a host shell: "X:" changes the drive, "CD path"
// (also "CD\path") the directory, "CD" alone does nothing; anything else is a
// program found by bare name and started with its arguments as given.
#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

// Splits at blanks.
std::vector<std::string> SplitCommandLine(const std::string& line);

// Looks a program up: in the current directory the name as written
// (case-insensitive), then its lower-case base name without .EXE/.COM; then the
// same in the directory of the running executable. A file starting with "MZ" is a
// DOS program and is not found.
bool FindProgram(const std::string& name, std::string& hostPath);
// The same lookup with the reason when nothing runnable was found: 0 found,
// kFileNotFound nothing of that name, kAccessDenied only files that cannot be
// executed, kInvalidFormat only DOS programs.
int LocateProgram(const std::string& name, std::string& hostPath);

// Runs one command line and waits for it. The terminal is handed over to the
// program and taken back (full redraw) afterwards. A program that cannot be
// started gives the error of LocateProgram.
SpawnResult RunCommandLine(const std::string& line);

// Ends this program in favour of the command line's program (returns on failure).
SpawnResult ReplaceWithCommandLine(const std::string& line);

// Directory of the running executable (host path).
std::string ExecutableDir();

}  // namespace platform
