// Starting programs on the host: every start, of a host program, of DOSBox or of a
// print command, is a StartRequest (platform/host.h) and goes through here.
#pragma once
#include "platform/host.h"

namespace platform {

// Starts the program and waits for it. The program finds every signal at its
// default and none blocked. While a program with the terminal runs, this process
// ignores Ctrl-C and Ctrl-\ as a command interpreter does; otherwise the wait feeds
// the program its input and asks the request's cancel check about every 50 ms.
SpawnResult HostRun(const StartRequest& request);

// Replaces this process with the program; returns only when that fails (this
// process is then as it was, in its own directory).
SpawnResult HostExec(const StartRequest& request);

}  // namespace platform
