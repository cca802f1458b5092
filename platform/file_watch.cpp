#include "platform/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dosfs.h"

namespace platform {

namespace {

struct Watch {
  int fd = -1;
  int directory = -1;  // the watch on the file's directory
  std::string name;    // the file's name in it
  bool changed = false;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

}  // namespace

bool WatchFile(const std::string& dosName) {
  StopWatching();
  std::string host;
  if (dos::ResolvePath(dosName, host) != dos::kOk) return false;
  Watch& w = TheWatch();
  const size_t slash = host.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : host.substr(0, slash + 1);
  w.name = host.substr(slash == std::string::npos ? 0 : slash + 1);
  w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (w.fd < 0) return false;
  // The directory, so that a file replaced through a rename (as editors save) or
  // made anew is followed as well as one written in place.
  w.directory = inotify_add_watch(w.fd, directory.c_str(),
                                  IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                      IN_MOVED_FROM);
  if (w.directory < 0) {
    StopWatching();
    return false;
  }
  return true;
}

void StopWatching() {
  Watch& w = TheWatch();
  if (w.fd >= 0) close(w.fd);
  w = Watch{};
}

bool FileChanged() {
  Watch& w = TheWatch();
  const bool changed = w.changed;
  w.changed = false;
  return changed;
}

int WatchDescriptor() { return TheWatch().fd; }

void ReadWatchEvents() {
  Watch& w = TheWatch();
  if (w.fd < 0) return;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = read(w.fd, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && w.name == e->name) w.changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}

}  // namespace platform
