/*
 * Reads host files whole, stamps them, and keeps a program's cache under CacheDirectory.
 * WriteCacheFile makes the missing directory chain, writes a hidden mkstemp file beside the target
 * and renames it into place, so ReadCacheFile sees either the old file or the new one whole. Both
 * cache functions refuse names that are empty, contain a slash, or are "." or "..", so no cache
 * file lies outside the directory.
 */
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_env.h"
#include "platform/host_io.h"

namespace platform {

FileStamp StampOf(const std::string& hostPath) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // A missing or non-regular file gives the default stamp, size -1. Example: mtime 2 s plus 5 ns
  // gives modified 2000000005.
  return {.size = static_cast<int64_t>(st.st_size),
          .modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool ReadHostFileBytes(const std::string& hostPath, size_t most, std::string& bytes) {
  bytes.clear();
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size is checked against most before reading, so a longer file is refused unread; a file
  // that shrinks while it is read gives a short count and false.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= most;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ok = got == bytes.size();
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

std::string CacheDirectory() {
  const std::string xdg = EnvValue("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/kaviron";
  const std::string home = EnvValue("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.cache/kaviron";
  return "";
}

namespace {

// The directory and those above it, as far as they are missing.
bool MakeDirectories(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  // For "/a/b/c" the parents "/a" and then "/a/b" are made first; slash > 0 stops the recursion at
  // the root.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  // EEXIST counts as success, for a directory made meanwhile by another process.
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

bool WriteCacheFile(const std::string& name, const std::string& bytes) {
  const std::string directory = CacheDirectory();
  if (directory.empty() || !PlainName(name) || !MakeDirectories(directory)) return false;
  std::string temporary = directory + "/." + name + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes.data(), bytes.size()).Complete(bytes.size());
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), (directory + "/" + name).c_str()) == 0) return true;
  // On any failure the temporary file is removed, so no partial file stays in the cache.
  unlink(temporary.c_str());
  return false;
}

bool ReadCacheFile(const std::string& name, size_t most, std::string& bytes) {
  const std::string directory = CacheDirectory();
  bytes.clear();
  return !directory.empty() && PlainName(name) && ReadHostFileBytes(directory + "/" + name, most, bytes);
}

}  // namespace platform
