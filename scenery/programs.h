// Starting the other programs through the command interpreter: one routine per
// kind of start (run and wait, change drive and directory, replace the shell).
// The operations that use them are declared in scenery/operations.h.
#pragma once
#include <string>
#include <vector>

namespace scenery {

// True when the command interpreter finds a file of that bare name (runnable or
// not): in the current directory; the system's own programs also beside the shell.
bool ProgramExists(const std::string& name);

// Runs the program (argv[0]) with its arguments, each whole, and waits for it;
// bright backgrounds again afterwards. A program that cannot be started is
// reported in a message box with the reason ("Q.EXE Not Executable"); false then.
// What the program does once started is its own affair.
bool RunProgram(const std::vector<std::string>& argv);

// The command lines that make the path's drive and directory current, given the
// current drive letter: "D:" when the drive differs, then "CD\FS4" ("CD" alone for
// a root). Only ever the interpreter's own commands: a path without a drive letter
// gives no drive change, a directory without a leading "\" is "CD " + directory.
std::vector<std::string> ChangeToDirCommands(const std::string& path, char currentDrive);
// Runs them.
void ChangeToDir(const std::string& path);

// Ends the shell in favour of the program. Returns only when it could not be
// started, after reporting why.
void ReplaceShell(const std::string& program);

}  // namespace scenery
