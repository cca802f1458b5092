// The real back end: the user's terminal through /dev/tty.
#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// nullptr when /dev/tty cannot be opened.
std::unique_ptr<Backend> MakeTerminalBackend();
// The same on a terminal already open (a pseudo-terminal in tests); takes fd.
std::unique_ptr<Backend> MakeTerminalBackendOn(int fd);

}  // namespace platform
