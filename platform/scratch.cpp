/*
 * Keeps appended bytes in a memory block of at most 64 KiB and writes it to an unnamed temporary
 * file only when the next append would overflow it. CopyTo first flushes what is left, then reads
 * the file back from offset zero in blocks of that size.
 */
#include "platform/scratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host_env.h"
#include "platform/host_io.h"

namespace platform {

namespace {

constexpr size_t kBlock = 1 << 16;

}  // namespace

ScratchFile::ScratchFile() {
  std::string dir = EnvValue("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  // O_TMPFILE makes a file without a name; where it fails, a named file is made and its name
  // removed at once.
  fd_ = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::string name = dir + "/kaviron-scratch-XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) unlink(name.c_str());
  }
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) close(fd_);
}

bool ScratchFile::Flush() {
  if (!Good()) return false;
  if (block_.empty()) return true;
  const Written w = WriteAll(fd_, block_.data(), block_.size());
  failed_ = !w.Complete(block_.size());
  size_ += static_cast<long long>(w.count);
  block_.clear();
  return !failed_;
}

bool ScratchFile::Append(std::string_view bytes) {
  if (!Good()) return false;
  // Example: 60000 buffered bytes plus 10000 new exceed 65536, so the 60000 go to disk first.
  if (block_.size() + bytes.size() > kBlock && !Flush()) return false;
  block_.append(bytes);
  return true;
}

bool ScratchFile::CopyTo(const dos::PutBytes& put) {
  if (!Flush()) return false;
  std::string buf(kBlock, '\0');
  for (long long at = 0; at < size_;) {
    const ssize_t n = pread(fd_, buf.data(), buf.size(), static_cast<off_t>(at));
    // An interrupted read retries the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (!put(std::string_view(buf.data(), static_cast<size_t>(n)))) return false;
    at += n;
  }
  return true;
}

}  // namespace platform
