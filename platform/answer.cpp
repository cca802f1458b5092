#include "platform/answer.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

constexpr size_t kMostRead = 4096;

}  // namespace

AnswerChannel::AnswerChannel() {
  // Inherited by the programs started while it lives (no close-on-exec): it lives
  // only for the one run.
  fd_ = memfd_create("kaviron-answer", 0);
}

AnswerChannel::~AnswerChannel() {
  if (fd_ >= 0) close(fd_);
}

std::string AnswerChannel::Read() const {
  std::string text;
  if (fd_ < 0) return text;
  char buf[kMostRead];
  size_t got = 0;
  while (got < sizeof buf) {
    const ssize_t n = pread(fd_, buf + got, sizeof buf - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return text.assign(buf, got);
}

bool WriteAnswer(int descriptor, const std::string& text) {
  struct stat st;
  // Only a plain file (the channel): never the terminal or a pipe by mistake.
  if (descriptor < 3 || fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (ftruncate(descriptor, 0) != 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pwrite(descriptor, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
