// Starting host programs: spawn and wait, or replace this process.
#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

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
