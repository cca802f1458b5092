// File handles: create, open, read, write, seek, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_internal.h"
#include "platform/dosfs.h"

namespace platform::dos {
namespace {

// Scans from kFirstHandle up to kLastHandle inclusive and returns the lowest number not in the
// table, so a just-closed handle's number is the next one given out; -1 when every number is
// taken.
int FreeHandle() {
  auto& h = Dos().handles;
  for (int i = kFirstHandle; i <= kLastHandle; ++i)
    if (!h.count(i)) return i;
  return -1;
}

// The pointer aims into the table's entry and stays usable only until that entry is erased; an
// unknown handle gives nullptr.
OpenHandle* Find(int handle) {
  auto it = Dos().handles.find(handle);
  return it == Dos().handles.end() ? nullptr : &it->second;
}

}  // namespace

// `handle` is written only on success; when the table is full the descriptor is not stored and
// kTooManyOpenFiles is returned.
int Register(UniqueFd fd, int access, int& handle) {
  int h = FreeHandle();
  if (h < 0) return kTooManyOpenFiles;
  Dos().handles[h] = OpenHandle{std::move(fd), access};
  handle = h;
  return kOk;
}

int CreateFile(const std::string& name, int attribute, int& handle) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  // Checked before open, so an existing read-only file is never emptied.
  if (t.leafExists && IsReadOnlyFile(t.Host())) return kAccessDenied;
  // Checked before open as well, so no file is made or emptied when no handle could be given for
  // it.
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  // The mode only matters when open creates the file; the new descriptor is still read-write, so
  // the creating handle may write a read-only file.
  mode_t mode = (attribute & kAttrReadOnly) ? 0444 : 0666;
  // Never through a link in the file's own name (its folders may be links), and
  // only a plain file: checked before it is emptied.
  const std::string host = t.Host();
  // O_NOFOLLOW makes open fail with ELOOP on a link in the last component; O_NONBLOCK keeps a FIFO
  // from hanging the open.
  UniqueFd fd(open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, mode));
  if (fd.get() < 0) {
    struct stat link;
    const int err = errno;
    // ELOOP can also come from a link loop in the folders, so only a link in the leaf itself
    // becomes kAccessDenied; other errors go through errno.
    if (err == ELOOP && lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return kAccessDenied;
    return ErrorFromErrno(err);
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  // Emptied only after the type check, so a FIFO, device or folder is never truncated.
  if (ftruncate(fd.get(), 0) != 0) return ErrorFromErrno(errno);
  int flags = fcntl(fd.get(), F_GETFL);
  // Blocking is restored for later reads and writes; if F_GETFL fails the flag stays set.
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  // Access 2 means read and write, the same value OpenFile stores for O_RDWR.
  return Register(std::move(fd), 2, handle);
}

int OpenFile(const std::string& name, int access, int /*sharing*/, int& handle) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  if (!t.leafExists) return kFileNotFound;
  // Only the low two bits count, so sharing bits in higher positions are dropped: 0x42 becomes 2.
  access &= 3;
  static const int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  // Value 3 has no entry in kFlags, so it is refused before the table is indexed.
  if (access == 3) return kInvalidAccess;
  if (access != 0 && IsReadOnlyFile(t.Host())) return kAccessDenied;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  // Non-blocking so that a FIFO cannot hang the open; only plain files are handed out.
  UniqueFd fd(open(t.Host().c_str(), kFlags[access] | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return Register(std::move(fd), access, handle);
}

// An empty transfer moves nothing and counts as short, like a short read at the end.
int ReadFile(int handle, char* data, int64_t size, int64_t& count) {
  // Reset first, so every early return reports zero bytes moved.
  count = 0;
  OpenHandle* h = Find(handle);
  if (!h) return kInvalidHandle;
  // Access 1 is write-only.
  if (h->access == 1) return kAccessDenied;
  if (size <= 0) return kShortTransfer;
  while (count < size) {
    // read may return fewer bytes than asked, so the loop continues until the request is met or
    // end of file; EINTR is retried.
    ssize_t n = read(h->fd.get(), data + count, static_cast<size_t>(size - count));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Once some bytes have arrived, an error is reported as a short transfer that keeps `count`.
      // For example, at 36 in a 46-byte file, a request for 30 returns 10 bytes and
      // kShortTransfer.
      return count > 0 ? kShortTransfer : ErrorFromErrno(errno);
    }
    if (n == 0) break;
    count += n;
  }
  return count == size ? kOk : kShortTransfer;
}

int WriteFile(int handle, const char* data, int64_t size, int64_t& count) {
  count = 0;
  OpenHandle* h = Find(handle);
  if (!h) return kInvalidHandle;
  // Access 0 is read-only.
  if (h->access == 0) return kAccessDenied;
  if (size <= 0) return kShortTransfer;
  const Written w = WriteAll(h->fd.get(), data, static_cast<size_t>(size));
  count = static_cast<int64_t>(w.count);
  return WriteResult(w, static_cast<size_t>(size));
}

int WriteResult(const Written& w, size_t length) {
  if (w.Complete(length)) return kOk;
  // Partial writes, and a failure with nothing written because of a full disk, file size limit or
  // quota, all report a short transfer.
  if (w.count > 0 || w.error == 0 || w.error == ENOSPC || w.error == EFBIG || w.error == EDQUOT)
    return kShortTransfer;
  return ErrorFromErrno(w.error);
}

int SeekFile(int handle, int64_t offset, int whence, int64_t& position) {
  OpenHandle* h = Find(handle);
  if (!h) return kInvalidHandle;
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // whence is range-checked before it indexes kWhence; `position` is only written on success.
  if (whence < 0 || whence > 2) return kInvalidAccess;
  off_t at = lseek(h->fd.get(), static_cast<off_t>(offset), kWhence[whence]);
  if (at < 0) return ErrorFromErrno(errno);
  position = at;
  return kOk;
}

int TruncateFile(int handle) {
  OpenHandle* h = Find(handle);
  if (!h) return kInvalidHandle;
  if (h->access == 0) return kAccessDenied;
  // The file is cut at the current position: at 4 in "0123456789" it keeps "0123".
  const off_t at = lseek(h->fd.get(), 0, SEEK_CUR);
  if (at < 0) return ErrorFromErrno(errno);
  if (ftruncate(h->fd.get(), at) != 0) return ErrorFromErrno(errno);
  return kOk;
}

int CommitFile(int handle) {
  OpenHandle* h = Find(handle);
  if (!h) return kInvalidHandle;
  if (fsync(h->fd.get()) != 0) return ErrorFromErrno(errno);
  return kOk;
}

int CloseFile(int handle) {
  auto& handles = Dos().handles;
  auto it = handles.find(handle);
  if (it == handles.end()) return kInvalidHandle;
  int rc = it->second.fd.close();
  // EINTR from close counts as success, and the entry is erased either way, so the number is freed
  // even when an error is returned.
  int err = rc != 0 && errno != EINTR ? ErrorFromErrno(errno) : kOk;
  handles.erase(it);
  return err;
}

}  // namespace platform::dos
