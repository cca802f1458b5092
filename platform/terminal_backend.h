// The real back end: the user's terminal through /dev/tty.
#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// nullptr when /dev/tty cannot be opened.
std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace platform
