// A scratch file: bytes kept on disk for a while instead of in memory, read back
// from its start, gone when it is closed (it never has a name where the file
// system allows, else only for a moment). In $TMPDIR, or /tmp.
#pragma once
#include <string>
#include <string_view>

#include "platform/dosfs.h"

namespace platform {

class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // False when no file could be made or a write failed (then and from then on).
  bool Good() const { return fd_ >= 0 && !failed_; }
  bool Empty() const { return size_ == 0 && block_.empty(); }
  // Appends; false once a write failed.
  bool Append(std::string_view bytes);
  // Hands every byte appended so far to put, a block at a time; false when a read
  // failed or put stopped.
  bool CopyTo(const dos::PutBytes& put);

 private:
  bool Flush();
  int fd_ = -1;
  bool failed_ = false;
  long long size_ = 0;  // bytes on disk
  std::string block_;   // not yet written
};

}  // namespace platform
