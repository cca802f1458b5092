#include "platform/file_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/dosfs.h"
#include "platform/events.h"

namespace platform {

namespace {

// What is watched is the path the user gave, and only what lies on it, so that the
// other files of a busy directory never wake the program: the file itself (its
// writes, and its own rename or removal), and each directory on the way down to it
// for its own rename or removal. Where the path is broken (the file removed, a
// directory on the way moved away) the last directory that exists is watched for
// the next name appearing in it, until the path leads to a file again. Whenever
// the path may lead elsewhere the watches are laid again and the file counts as
// changed.
struct Watch {
  int fd = -1;
  std::string path;                // the file, absolute
  int fileWatch = -1;              // on the file, while it exists
  dev_t device = 0;
  ino_t inode = 0;                 // of the file watched
  std::vector<int> wayWatches;     // on the directories down to it
  int gapWatch = -1;               // on the last directory that exists, while the path is broken
  std::string gapName;             // the name awaited in it
  bool changed = false;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

constexpr uint32_t kSelfEvents = IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | kSelfEvents;
constexpr uint32_t kGapEvents = IN_CREATE | IN_MOVED_TO;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directories from the root down to the file's, and the file.
std::vector<std::string> Steps(const std::string& path) {
  std::vector<std::string> steps = {"/"};
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    steps.push_back(path.substr(0, slash));
  steps.push_back(path);
  return steps;
}

std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void Unwatch(Watch& w, int& wd) {
  if (wd >= 0) inotify_rm_watch(w.fd, wd);
  wd = -1;
}

// Lays the watches for the path as it is now.
void Arm(Watch& w) {
  Unwatch(w, w.fileWatch);
  Unwatch(w, w.gapWatch);
  for (int& wd : w.wayWatches) Unwatch(w, wd);
  w.wayWatches.clear();
  w.gapName.clear();
  const std::vector<std::string> steps = Steps(w.path);
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const std::string& below = steps[i + 1];
    const bool last = i + 2 == steps.size();
    const bool there = last ? access(below.c_str(), F_OK) == 0 : IsDirectory(below);
    // One watch a directory (the kernel gives one per inode): its own events, and
    // where the path breaks below it, the next name's arrival.
    uint32_t mask = kSelfEvents | IN_ONLYDIR;
    if (!there) mask |= kGapEvents;
    const int wd = inotify_add_watch(w.fd, steps[i].c_str(), mask);
    if (!there) {
      w.gapWatch = wd;
      w.gapName = Leaf(below);
      return;
    }
    if (wd >= 0) w.wayWatches.push_back(wd);
  }
  w.fileWatch = inotify_add_watch(w.fd, w.path.c_str(), kFileEvents);
  struct stat st;
  if (w.fileWatch >= 0 && stat(w.path.c_str(), &st) == 0) {
    w.device = st.st_dev;
    w.inode = st.st_ino;
  }
}

bool IsWayWatch(const Watch& w, int wd) {
  for (const int way : w.wayWatches)
    if (way == wd) return true;
  return false;
}

// The path no longer leads to the inode watched (a link of it removed, or it
// replaced while another program holds the old one open).
bool FileReplaced(const Watch& w) {
  struct stat st;
  return stat(w.path.c_str(), &st) != 0 || st.st_dev != w.device || st.st_ino != w.inode;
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
  w.path = host;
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
  bool changed = false;
  // Laying the watches again queues the old ones' IN_IGNORED: read on, so that they
  // wake nothing later; a path that keeps changing is looked at again next time.
  for (int round = 0; round < 4; ++round) {
    bool moved = false;  // the path may lead elsewhere: the watches are laid again
    for (;;) {
      const ssize_t n = read(w.fd, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        // Events of watches laid before the last Arm match none now.
        if (e->mask & IN_Q_OVERFLOW) {
          moved = true;  // events were lost: look again
        } else if (e->wd < 0) {
        } else if (e->wd == w.fileWatch) {
          if (e->mask & (kSelfEvents | IN_IGNORED)) moved = true;
          else if (e->mask & IN_ATTRIB) moved = moved || FileReplaced(w);
          else changed = true;
        } else if (e->wd == w.gapWatch) {
          if (e->mask & (kSelfEvents | IN_IGNORED)) moved = true;
          else if (e->len > 0 && w.gapName == e->name) moved = true;
        } else if (IsWayWatch(w, e->wd)) {
          moved = true;
        }
      }
    }
    if (!moved) break;
    Arm(w);
    changed = true;
  }
  if (!changed) return;
  w.changed = true;
  PostEvent({.kind = EventKind::kWake, .wake = WakeReason::kFileChanged});
}

}  // namespace platform
