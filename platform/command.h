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

struct ProgramFile {
  std::string host;  // host path
  bool dos = false;  // a DOS program: it runs in DOSBox
};

// Looks a program up. A host program: in the current directory (or the one named)
// the name as written (case-insensitive), then its lower-case base name without
// .EXE/.COM; the system's own programs (kvpad, kvmem, kvguide, kvmap) the same way
// but only in the directory of the running executable, never in the current one. A
// DOS program: a .COM or .EXE file (8.3 name, as written) that starts with "MZ" or is
// no host executable (no ELF, "#!" or Mach-O start), in the current directory or the
// one named. A host program anywhere in the lookup comes before a DOS program.
// 0 found; else why nothing runnable was: kFileNotFound nothing of that name,
// kAccessDenied only files that cannot be executed, kInvalidFormat only a DOS
// program DOSBox cannot be given (no 8.3 .COM/.EXE name, beside this executable).
int LocateProgram(const std::string& name, ProgramFile& found);

// Runs one command line and waits for it. A host program gets the terminal, taken
// back (full redraw) afterwards; a DOS program runs in DOSBox (platform/dosbox.h).
// A program that cannot be started gives the error of LocateProgram, or of the
// DOSBox run.
SpawnResult RunCommandLine(const std::string& line);

// Ends this program in favour of the command line's program (returns on failure).
SpawnResult ReplaceWithCommandLine(const std::string& line);

// The same for a program and its arguments, each of which reaches it whole (blanks,
// a leading dash and all): argv[0] is looked up as above; a DOS program gets the
// arguments as its command tail, joined by blanks. No built-in commands.
SpawnResult RunArgv(const std::vector<std::string>& argv);
SpawnResult ReplaceWithArgv(const std::vector<std::string>& argv);

// Directory of the running executable (host path).
std::string ExecutableDir();

}  // namespace platform
