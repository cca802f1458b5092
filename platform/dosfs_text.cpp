// Renaming, deleting, and text files read and written line by line.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/dos_internal.h"
#include "platform/dosfs.h"
#include "platform/keys.h"

namespace platform::dos {
namespace {

// Every signal that could end the process waits while it lives (all but the faults
// of the program itself), so that a write is finished or put back. The file size
// limit's signal is dropped: the write that met the limit fails and says so.
class HoldEndingSignals {
 public:
  HoldEndingSignals() {
    sigset_t ending;
    sigfillset(&ending);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before_);
  }
  ~HoldEndingSignals() {
    if (!sigismember(&before_, SIGXFSZ)) {
      sigset_t limit;
      sigemptyset(&limit);
      sigaddset(&limit, SIGXFSZ);
      const timespec now{};
      while (sigtimedwait(&limit, nullptr, &now) == SIGXFSZ) {
      }
    }
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  HoldEndingSignals(const HoldEndingSignals&) = delete;
  HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;

 private:
  sigset_t before_;
};

int WriteText(int fd, const std::string& bytes) {
  return WriteResult(WriteAll(fd, bytes.data(), bytes.size()), bytes.size());
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// Moves old to new only when new does not exist; never replaces a file.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return errno == EEXIST ? kAccessDenied : ErrorFromErrno(errno);
#endif
  // File systems without the flag: a hard link fails when the target exists.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return kOk;
  }
  if (errno == EEXIST) return kAccessDenied;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return kAccessDenied;
  // Directories and file systems without hard links.
  if (rename(from.c_str(), to.c_str()) != 0) return ErrorFromErrno(errno);
  return kOk;
}

}  // namespace

int RenameFile(const std::string& oldName, const std::string& newName) {
  DosTarget from, to;
  if (int err = Translate(oldName, from)) return err;
  if (!from.leafExists || from.leaf.empty()) return kFileNotFound;
  if (int err = Translate(newName, to)) return err;
  if (to.leaf.empty()) return kAccessDenied;
  if (to.drive != from.drive) return kNotSameDevice;
  if (to.leafExists) return kAccessDenied;
  return RenameNoReplace(from.Host(), to.Host());
}

int DeleteFile(const std::string& name) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  if (!t.leafExists || t.leaf.empty()) return kFileNotFound;
  std::string host = t.Host();
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode) || IsReadOnlyFile(host)) return kAccessDenied;
  if (unlink(host.c_str()) != 0) return ErrorFromErrno(errno);
  return kOk;
}

namespace {

// What follows the first end mark (rest, then the rest of the file): anything but
// Ctrl-Z, or how many Ctrl-Z.
void ReadAfterEnd(int handle, std::string_view rest, TextReadDetail& detail) {
  char buf[65536];
  detail.endMarks = 1;
  for (;;) {
    if (rest.find_first_not_of(static_cast<char>(kCtrlZ)) != std::string_view::npos) {
      detail.afterEnd = true;
      return;
    }
    detail.endMarks += static_cast<int64_t>(rest.size());
    int64_t n = 0;
    const int rc = ReadFile(handle, buf, sizeof buf, n);
    if ((rc != kOk && rc != kShortTransfer) || n == 0) return;
    rest = std::string_view(buf, static_cast<size_t>(n));
  }
}

}  // namespace

TextLineReader::~TextLineReader() {
  if (handle_ != 0) CloseFile(handle_);
}

int TextLineReader::Open(const std::string& name, bool withDetail) {
  int handle = 0;
  if (int err = OpenFile(name, 0, 0, handle)) {
    Adopt(0, withDetail);
    return err;
  }
  Adopt(handle, withDetail);
  return kOk;
}

void TextLineReader::Adopt(int handle, bool withDetail) {
  if (handle_ != 0) CloseFile(handle_);
  handle_ = handle;
  withDetail_ = withDetail;
  detail_ = TextReadDetail{};
  error_ = kOk;
  data_ = {};
  lastBlock_ = handle == 0;
}

bool TextLineReader::Fill() {
  constexpr size_t kBlock = 65536;
  if (lastBlock_) return false;
  block_.resize(kBlock);
  int64_t n = 0;
  const int rc = ReadFile(handle_, block_.data(), static_cast<int64_t>(kBlock), n);
  if (rc != kOk && rc != kShortTransfer) {
    error_ = rc;
    lastBlock_ = true;
    return false;
  }
  data_ = std::string_view(block_.data(), static_cast<size_t>(n));
  const size_t ctrlZ = data_.find(static_cast<char>(kCtrlZ));
  if (ctrlZ != std::string_view::npos) {
    if (withDetail_) ReadAfterEnd(handle_, data_.substr(ctrlZ + 1), detail_);
    data_ = data_.substr(0, ctrlZ);
  }
  lastBlock_ = rc == kShortTransfer || ctrlZ != std::string_view::npos;
  return true;
}

bool TextLineReader::Next(size_t lineLimit, std::string& line, bool& cut) {
  line.clear();
  size_t length = 0;  // the line's length in the file so far, a CR before the LF included
  bool endsWithCr = false;
  for (;;) {
    if (data_.empty()) {
      if (Fill()) continue;
      if (error_ != kOk) return false;
      break;
    }
    const size_t lf = data_.find('\n');
    const std::string_view part = data_.substr(0, lf);
    if (line.size() < lineLimit) line.append(part.substr(0, lineLimit - line.size()));
    length += part.size();
    if (!part.empty()) endsWithCr = part.back() == '\r';
    if (lf == std::string_view::npos) {
      data_ = {};
      continue;
    }
    data_.remove_prefix(lf + 1);
    if (endsWithCr) {
      --length;
      if (line.size() > length) line.resize(length);
    }
    detail_.lineEnd = endsWithCr ? TextLineEnd::kCrLf : TextLineEnd::kLf;
    cut = length > line.size();
    return true;
  }
  // A last line without a line end.
  detail_.lineEnd = TextLineEnd::kNone;
  cut = length > line.size();
  return length > 0;
}

int ReadTextLines(const std::string& name, size_t lineLimit, const TakeTextLine& take,
                  TextReadDetail* detail) {
  if (detail) *detail = TextReadDetail{};
  TextLineReader reader;
  if (int err = reader.Open(name, detail != nullptr)) return err;
  std::string line;
  bool cut = false;
  while (reader.Next(lineLimit, line, cut)) {
    if (detail) *detail = reader.Detail();
    if (!take(line, cut)) break;
  }
  if (detail) {
    const TextLineEnd last = detail->lineEnd;
    *detail = reader.Detail();
    detail->lineEnd = last;
  }
  return reader.Error();
}

int ReadTextLines(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  const int err = ReadTextLines(name, SIZE_MAX, [&](std::string& line, bool) {
    lines.push_back(std::move(line));
    return true;
  });
  if (err) lines.clear();
  return err;
}

int WriteTextLines(const std::string& name, const std::vector<std::string>& lines) {
  int handle = 0;
  if (int err = CreateFile(name, 0, handle)) return err;
  std::string bytes = JoinLines(lines);
  int err = kOk;
  if (!bytes.empty()) {
    int64_t n = 0;
    err = WriteFile(handle, bytes.data(), static_cast<int64_t>(bytes.size()), n);
  }
  int closed = CloseFile(handle);
  return err ? err : closed;
}

int AppendTextLine(const std::string& name, const std::string& line) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  if (!t.leafExists || t.leaf.empty()) return kFileNotFound;
  std::string host = t.Host();
  if (IsReadOnlyFile(host)) return kAccessDenied;
  UniqueFd fd(open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  // A line written in part would have the next one glued onto it, so a failed
  // append puts the size back; the caller hears the write's error either way.
  const HoldEndingSignals hold;
  if (int err = WriteText(fd.get(), line + "\r\n")) {
    [[maybe_unused]] const int cut = ftruncate(fd.get(), st.st_size);
    return err;
  }
  if (fd.close() != 0) {
    const int err = ErrorFromErrno(errno);
    [[maybe_unused]] const int cut = truncate(host.c_str(), st.st_size);
    return err;
  }
  return kOk;
}

namespace {

std::function<void()>& BetweenWritesHook() {
  static std::function<void()> hook;
  return hook;
}

int PutAt(int fd, const std::string& bytes, int64_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(at + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteResult({.count = done, .error = n < 0 ? errno : 0}, bytes.size());
    done += static_cast<size_t>(n);
  }
  return kOk;
}

int GetAt(int fd, std::string& bytes, int64_t at) {
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got,
                            static_cast<off_t>(at + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? ErrorFromErrno(errno) : kShortTransfer;
    got += static_cast<size_t>(n);
  }
  return kOk;
}

// The file named, opened for reading and writing in place: a plain file that
// may be written, of the given size when size >= 0.
int OpenInPlace(const std::string& name, int64_t size, UniqueFd& fd) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  if (!t.leafExists || t.leaf.empty()) return kFileNotFound;
  const std::string host = t.Host();
  if (IsReadOnlyFile(host)) return kAccessDenied;
  fd = UniqueFd(open(host.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode) || (size >= 0 && st.st_size != size)) return kAccessDenied;
  return kOk;
}

}  // namespace

void SetBetweenWritesHook(std::function<void()> hook) { BetweenWritesHook() = std::move(hook); }

int InsertFileBytes(const std::string& name, int64_t at, int64_t size, const std::string& bytes) {
  if (at < 0 || at > size) return kInvalidAccess;
  if (size - at > kMostMoved) return kInsufficientMemory;
  UniqueFd fd;
  if (int err = OpenInPlace(name, size, fd)) return err;
  std::string rest(static_cast<size_t>(size - at), '\0');
  if (int err = GetAt(fd.get(), rest, at)) return err;
  if (bytes.empty()) return kOk;
  const HoldEndingSignals hold;
  // Blanks after the file's last line are no text a reader takes.
  if (int err = PutAt(fd.get(), std::string(bytes.size(), ' '), size)) {
    [[maybe_unused]] const int cut = ftruncate(fd.get(), static_cast<off_t>(size));
    return err;
  }
  if (BetweenWritesHook()) BetweenWritesHook()();
  if (int err = PutAt(fd.get(), bytes + rest, at)) {
    PutAt(fd.get(), rest, at);
    [[maybe_unused]] const int cut = ftruncate(fd.get(), static_cast<off_t>(size));
    return err;
  }
  if (fd.close() != 0) return ErrorFromErrno(errno);
  return kOk;
}

int CutFileEnd(const std::string& name, int64_t size, const std::string& ending) {
  const int64_t length = size + static_cast<int64_t>(ending.size());
  UniqueFd fd;
  if (int err = OpenInPlace(name, -1, fd)) return err;
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (st.st_size != length) return kInvalidAccess;
  std::string end(ending.size(), '\0');
  if (int err = GetAt(fd.get(), end, size)) return err;
  if (end != ending) return kInvalidAccess;
  if (ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return ErrorFromErrno(errno);
  return kOk;
}

FileStamp StampOf(const std::string& name) {
  DosTarget t;
  if (Translate(name, t) != 0 || !t.leafExists || t.leaf.empty()) return {};
  struct stat st;
  if (stat(t.Host().c_str(), &st) != 0) return {};
#ifdef __APPLE__
  const timespec written = st.st_mtimespec;
#else
  const timespec written = st.st_mtim;
#endif
  return {.exists = true,
          .size = static_cast<int64_t>(st.st_size),
          .modified = static_cast<int64_t>(written.tv_sec) * 1'000'000'000 + written.tv_nsec,
          .device = static_cast<uint64_t>(st.st_dev),
          .inode = static_cast<uint64_t>(st.st_ino)};
}

int ReplaceTextLines(const std::string& name, const std::vector<std::string>& lines) {
  return ReplaceFileBytes(name, JoinLines(lines));
}

namespace {

// A file the user may write in a directory they may not (no temporary file can go
// beside it): rewritten in place, its old bytes kept and put back when the write
// fails. The caller holds the ending signals.
int RewriteInPlace(const std::string& target, const std::string& bytes) {
  constexpr off_t kMostKept = 16 << 20;  // what may be held in memory to put back
  UniqueFd fd(open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode) || st.st_size > kMostKept) return kAccessDenied;
  std::string old(static_cast<size_t>(st.st_size), '\0');
  for (size_t got = 0; got < old.size();) {
    const ssize_t n = pread(fd.get(), old.data() + got, old.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? ErrorFromErrno(errno) : kShortTransfer;
    got += static_cast<size_t>(n);
  }
  const auto put = [&fd](const std::string& text) {
    if (lseek(fd.get(), 0, SEEK_SET) != 0) return ErrorFromErrno(errno);
    int err = WriteText(fd.get(), text);
    if (!err && ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0) err = ErrorFromErrno(errno);
    if (!err && fsync(fd.get()) != 0) err = ErrorFromErrno(errno);
    return err;
  };
  const int err = put(bytes);
  if (err) put(old);
  return err;
}

// Writes the new contents into fd; 0 or the DOS error.
using Filler = std::function<int(int fd)>;
// The new contents as one string, for a file rewritten in place; false when they
// could not be had (more than RewriteInPlace may hold).
using Collector = std::function<bool(std::string& bytes)>;

// Replaces target (which exists or not) with what fill writes through a temporary
// file beside it and a rename. The ending signals wait meanwhile, so no temporary
// file stays; where the file system allows, the temporary file has a name only for
// the rename.
int ReplaceTarget(std::string target, bool exists, const Filler& write, const Collector& collect) {
  mode_t mode = 0666;
  struct stat st;
  if (exists) {
    // A link is written through: the file it names is the one replaced.
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
    if (stat(target.c_str(), &st) != 0) return ErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode) || IsReadOnlyFile(target)) return kAccessDenied;
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::string dir = target.substr(0, target.find_last_of('/') + 1);
  std::string base = target.substr(dir.size());
  const HoldEndingSignals hold;
  // The bytes, the mode, the owner; on disk before the file gets its name.
  const auto fill = [&](int fd) {
    int err = write(fd);
    if (!err && fchmod(fd, mode) != 0) err = ErrorFromErrno(errno);
    if (!err && exists && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not the owner: the file becomes ours, which is all an unprivileged user can do.
    }
    if (!err && fsync(fd) != 0) err = ErrorFromErrno(errno);
    return err;
  };
  // Where the file system can, the new file has no name while it is written: it is
  // named only for the rename, so not even a kill can leave it behind meanwhile.
  std::string temp;
  int err = kOk;
  bool written = false;
  if (UniqueFd unnamed(open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
      unnamed.get() >= 0) {
    if ((err = fill(unnamed.get()))) return err;
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
    for (int attempt = 0; attempt < 100 && !written; ++attempt) {
      temp = dir + "." + base + ".kvtmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
      written = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
      if (!written && errno != EEXIST) break;
    }
  }
  if (!written) {  // a named temporary file throughout
    temp = dir + "." + base + ".kvtmp-XXXXXX";
    UniqueFd fd(mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0 && errno == EACCES && exists) {
      std::string bytes;
      if (!collect(bytes)) return kAccessDenied;
      return RewriteInPlace(target, bytes);
    }
    if (fd.get() < 0) return errno == ENOENT ? kPathNotFound : ErrorFromErrno(errno);
    err = fill(fd.get());
    if (!err && fd.close() != 0) err = ErrorFromErrno(errno);
  }
  if (!err && rename(temp.c_str(), target.c_str()) != 0) err = ErrorFromErrno(errno);
  if (err) {
    unlink(temp.c_str());
    return err;
  }
  UniqueFd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) fsync(dirFd.get());
  return kOk;
}

int ReplaceTarget(const std::string& target, bool exists, const std::string& bytes) {
  return ReplaceTarget(
      target, exists, [&bytes](int fd) { return WriteText(fd, bytes); },
      [&bytes](std::string& all) {
        all = bytes;
        return true;
      });
}

// What produce puts, through a block of kBlock bytes into fd: 0, kGivenUp when
// produce gave up, or the DOS error of the write that failed.
int Stream(int fd, const std::function<bool(const PutBytes&)>& produce) {
  constexpr size_t kBlock = 1 << 16;
  std::string block;
  int err = kOk;
  const auto flush = [&] {
    if (!err && !block.empty()) err = WriteText(fd, block);
    block.clear();
    return err == kOk;
  };
  const PutBytes put = [&](std::string_view piece) {
    if (block.size() + piece.size() > kBlock && !flush()) return false;
    if (piece.size() < kBlock) {
      block.append(piece);
      return err == kOk;
    }
    err = WriteResult(WriteAll(fd, piece.data(), piece.size()), piece.size());
    return err == kOk;
  };
  const bool whole = produce(put);
  flush();
  if (err) return err;
  return whole ? kOk : kGivenUp;
}

}  // namespace

int ReplaceHostFileStreamed(const std::string& hostPath,
                            const std::function<bool(const PutBytes&)>& produce) {
  if (hostPath.empty() || hostPath.back() == '/') return kAccessDenied;
  struct stat st;
  const bool exists = lstat(hostPath.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode) && stat(hostPath.c_str(), &st) != 0) return kAccessDenied;
  return ReplaceTarget(
      hostPath, exists, [&produce](int fd) { return Stream(fd, produce); },
      [&produce](std::string& bytes) {
        // In place only what may be held to put back.
        constexpr size_t kMost = 16 << 20;
        bool fits = true;
        const bool whole = produce([&](std::string_view piece) {
          fits = fits && bytes.size() + piece.size() <= kMost;
          if (fits) bytes.append(piece);
          return fits;
        });
        return whole && fits;
      });
}

namespace {

}  // namespace

int ReplaceFileBytes(const std::string& name, const std::string& bytes) {
  DosTarget t;
  if (int err = Translate(name, t)) return err;
  if (t.leaf.empty()) return kAccessDenied;
  return ReplaceTarget(t.Host(), t.leafExists, bytes);
}

int ReplaceHostFile(const std::string& hostPath, const std::string& bytes) {
  if (hostPath.empty() || hostPath.back() == '/') return kAccessDenied;
  struct stat st;
  const bool exists = lstat(hostPath.c_str(), &st) == 0;
  // A link to nothing is not replaced by a file of its own.
  if (exists && S_ISLNK(st.st_mode) && stat(hostPath.c_str(), &st) != 0) return kAccessDenied;
  return ReplaceTarget(hostPath, exists, bytes);
}

int ReadHostFile(const std::string& hostPath, std::string& bytes, size_t most) {
  UniqueFd fd(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return errno == ENOENT ? kFileNotFound : ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > most) return kAccessDenied;
  bytes.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorFromErrno(errno);
    if (n == 0) return kOk;
    if (bytes.size() + static_cast<size_t>(n) > most) return kAccessDenied;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace platform::dos
