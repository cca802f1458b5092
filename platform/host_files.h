// Host files that are no user's document: data files a package installed (read
// only) and a program's cache, which lives only under the user's cache directory
// ($XDG_CACHE_HOME/kaviron, or ~/.cache/kaviron when that is not set), is made
// on demand and may fail to be written without that being anybody's error.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A file's size and time of change, to tell whether it is still the one read.
struct FileStamp {
  int64_t size = -1;  // -1: no such file
  int64_t modified = 0;  // nanoseconds since the epoch
  bool Exists() const { return size >= 0; }
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& hostPath);

// The whole file, at most `most` bytes of it; false when it cannot be read or is
// longer.
bool ReadHostFileBytes(const std::string& hostPath, size_t most, std::string& bytes);

// The cache directory's path ("" when neither XDG_CACHE_HOME nor HOME names an
// absolute directory).
std::string CacheDirectory();
// A file of the cache by its name (no slashes), written whole through a
// temporary file and a rename, the directory made as needed (mode 0700); false
// when that fails, which callers take as no cache.
bool WriteCacheFile(const std::string& name, const std::string& bytes);
bool ReadCacheFile(const std::string& name, size_t most, std::string& bytes);

}  // namespace platform
