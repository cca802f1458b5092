// Starting host programs: spawn and wait, or replace this process.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct StartRequest {
  std::string program;            // host path
  std::vector<std::string> argv;  // empty: the program's path alone
  std::string cwd;                // "" = this process's directory
  int stdinFd = -1;               // >= 0: becomes the program's standard input
  bool discardOutput = false;     // standard output and error go to /dev/null
};

// Starts a program with every signal at its default and none blocked. Returns 0 and
// its pid, or the errno of the failure.
int StartProgram(const StartRequest& request, pid_t& pid);
// Waits for a started program: its exit status, 128 + the signal that ended it, or
// 255 when it cannot be waited for.
int WaitProgram(pid_t pid);

// Runs prog (a host path) with argv in directory cwd ("" = this process's) and waits
// for it. The child starts with default signal handling; this process ignores
// Ctrl-C and Ctrl-\ while it waits, as a command interpreter does.
SpawnResult HostSpawn(const std::string& prog, const std::vector<std::string>& argv,
                      const std::string& cwd);

// Replaces this process with prog; returns only when that fails (this process is
// then as it was, in its own directory).
SpawnResult HostExec(const std::string& prog, const std::vector<std::string>& argv,
                     const std::string& cwd);

}  // namespace platform
