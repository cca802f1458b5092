/*
 * Writes a buffer fully to a descriptor, looping over short and interrupted writes, and puts errno
 * back as it was before the call.
 */
#include "platform/host_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

Written WriteAll(int fd, const void* data, size_t length) {
  const int saved = errno;
  const char* bytes = static_cast<const char*>(data);
  Written w;
  if (fd < 0) {
    w.error = EBADF;
    return w;
  }
  while (w.count < length) {
    ssize_t n = write(fd, bytes + w.count, length - w.count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      w.error = errno;
      break;
    }
    // A write that takes nothing ends the loop with error 0, so only Complete tells it from
    // success.
    if (n == 0) break;
    w.count += static_cast<size_t>(n);
  }
  errno = saved;
  return w;
}

}  // namespace platform
