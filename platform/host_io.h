// Small host I/O helpers shared by the platform units.
#pragma once
#include <cstddef>

namespace platform {

struct Written {
  size_t count = 0;  // bytes written
  int error = 0;     // errno of the write that failed; 0 when all went or fd took nothing
  bool Complete(size_t length) const { return count == length; }
};

// Writes every byte, retrying after signals and short writes; stops at the first
// failure or at a write that takes nothing. Async-signal-safe; errno is kept.
Written WriteAll(int fd, const void* data, size_t length);

}  // namespace platform
