#include "platform/file_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dosfs.h"
#include "platform/events.h"

namespace platform {

namespace {

// What is watched is the path the user gave, not the directory it named at the
// start: the file's directory for the file's own events, and the nearest existing
// directory above it for the name that leads down to it, so that a directory moved
// away, replaced or made anew is followed (the watches are laid again, and the
// file counts as changed).
struct Watch {
  int fd = -1;
  std::string directory;  // the file's directory, absolute
  std::string name;       // the file's name in it
  int fileWatch = -1;     // on directory, while it exists
  int pathWatch = -1;     // on the nearest existing directory above it
  std::string pathName;   // the name in that directory on the way down
  bool changed = false;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kPathEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MOVE_SELF |
                                 IN_DELETE_SELF | IN_ONLYDIR;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Lays the watches for the path as it is now.
void Arm(Watch& w) {
  for (int* wd : {&w.fileWatch, &w.pathWatch}) {
    if (*wd >= 0) inotify_rm_watch(w.fd, *wd);
    *wd = -1;
  }
  w.fileWatch = inotify_add_watch(w.fd, w.directory.c_str(), kFileEvents | IN_ONLYDIR);
  // Up from the file's directory to the first that exists.
  std::string below = w.directory;
  while (below != "/") {
    const std::string above = Parent(below);
    if (IsDirectory(above)) {
      w.pathWatch = inotify_add_watch(w.fd, above.c_str(), kPathEvents);
      w.pathName = Leaf(below);
      break;
    }
    below = above;
  }
}

}  // namespace

bool WatchFile(const std::string& dosName) {
  StopWatching();
  std::string host;
  if (dos::ResolvePath(dosName, host) != dos::kOk) return false;
  Watch& w = TheWatch();
  if (host.empty() || host[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    host = std::string(cwd) + "/" + host;
  }
  w.directory = Parent(host);
  w.name = Leaf(host);
  w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (w.fd < 0) return false;
  Arm(w);
  if (w.fileWatch < 0) {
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
  bool moved = false;  // the way to the file changed: the watches are laid again
  bool changed = false;
  for (;;) {
    const ssize_t n = read(w.fd, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & IN_Q_OVERFLOW) {
        moved = true;  // events were lost: look again
      } else if (e->wd == w.fileWatch) {
        if (e->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED)) moved = true;
        else if (e->len > 0 && w.name == e->name) changed = true;
      } else if (e->wd == w.pathWatch) {
        if (e->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED)) moved = true;
        else if (e->len > 0 && w.pathName == e->name) moved = true;
      }
    }
  }
  if (moved) {
    Arm(w);
    changed = true;
  }
  if (!changed) return;
  w.changed = true;
  PostEvent({.kind = EventKind::kWake, .wake = WakeReason::kFileChanged});
}

}  // namespace platform
