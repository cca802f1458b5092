#include "platform/printer_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "platform/command.h"
#include "platform/dos_internal.h"
#include "platform/host.h"
#include "platform/host_env.h"
#include "platform/run_watch.h"

namespace platform {
namespace {

struct Destination {
  enum Kind { kNone, kCommand, kFile } kind = kNone;
  std::vector<std::string> argv;  // kCommand: argv[0] is the program as written
  std::string program;            // kCommand: host path of the program
  std::string file;               // kFile
};

Destination CurrentDestination() {
  Destination d;
  const std::string value = EnvValue("KAVIRON_PRINTER");
  if (value.empty()) {
    d.argv = {"lp"};
  } else if (value[0] == '|') {
    d.argv = SplitCommandLine(value.substr(1));
    if (d.argv.empty()) return d;
  } else {
    d.kind = Destination::kFile;
    d.file = value;
    return d;
  }
  d.program = FindExecutable(d.argv[0]);
  if (!d.program.empty()) d.kind = Destination::kCommand;
  return d;
}

bool FileAppendable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode) && access(path.c_str(), W_OK) == 0;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

constexpr int kPollMillis = 50;
constexpr size_t kBlock = 65536;  // what is held of a job at a time, about

// The next parts of a job, about a block of them, into pending. False when the
// job failed; at its end more becomes false.
bool TakeParts(const PrintJobSource& next, std::string& pending, bool& more) {
  std::string part;
  while (more && pending.size() < kBlock) {
    part.clear();
    switch (next(part)) {
      case JobPart::kMore: pending += part; break;
      case JobPart::kEnd: more = false; break;
      case JobPart::kFailed: more = false; return false;
    }
  }
  return true;
}

// A write that meets a closed FIFO or the file size limit fails with its error
// instead of ending this process.
class WriteSignalsIgnored {
 public:
  WriteSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipe_);
    sigaction(SIGXFSZ, &ignore, &size_);
  }
  ~WriteSignalsIgnored() {
    sigaction(SIGPIPE, &pipe_, nullptr);
    sigaction(SIGXFSZ, &size_, nullptr);
  }
  WriteSignalsIgnored(const WriteSignalsIgnored&) = delete;
  WriteSignalsIgnored& operator=(const WriteSignalsIgnored&) = delete;

 private:
  struct sigaction pipe_ {}, size_ {};
};

std::string LastComponent(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// Appends the job to the file. Nothing here waits on the file: a FIFO that nobody
// reads, or a device that takes nothing, keeps the progress box up until it does,
// and Esc stops the job. A regular file is cut back to its size before the job when
// the job did not go whole.
bool AppendToFile(const std::string& path, const PrintJobSource& next) {
  EscWatch watch(RunKind::kPrintFile, LastComponent(path));
  dos::UniqueFd fd;
  for (;;) {
    fd = dos::UniqueFd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                            0666));
    if (fd.get() >= 0) break;
    if (errno != ENXIO && errno != EINTR) return false;  // ENXIO: a FIFO with no reader yet
    if (watch()) return false;
    poll(nullptr, 0, kPollMillis);
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  const bool regular = S_ISREG(st.st_mode);
  const WriteSignalsIgnored ignored;
  std::string pending;
  size_t written = 0;
  bool more = true, whole = false;
  for (;;) {
    if (watch()) break;
    if (written == pending.size()) {
      pending.clear();
      written = 0;
      if (!TakeParts(next, pending, more)) break;
      if (pending.empty()) {
        whole = true;
        break;
      }
    }
    pollfd p{fd.get(), POLLOUT, 0};
    const int ready = poll(&p, 1, kPollMillis);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = write(fd.get(), pending.data() + written, pending.size() - written);
    if (n > 0) written += static_cast<size_t>(n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  if (!whole && regular) {
    [[maybe_unused]] const int cut = ftruncate(fd.get(), st.st_size);
  }
  return fd.close() == 0 && whole;
}

// The command reads the job on its standard input; what it prints goes nowhere, so
// it cannot scribble over the screen. It runs in a group of its own that ends with
// this process; while it runs the user sees it (the run hooks) and Esc ends it, as
// does a job that fails to be made (before the command sees the end of its input).
bool PipeToCommand(const Destination& d, const PrintJobSource& next) {
  dos::UniqueFd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nowhere.get() < 0) return false;
  EscWatch watch(RunKind::kPrintJob, d.argv[0]);
  bool more = true, failed = false;
  const SpawnResult r = Host().Run({.program = d.program,
                                    .argv = d.argv,
                                    .inputParts =
                                        [&](std::string& part) {
                                          failed = !TakeParts(next, part, more);
                                          return !failed && !part.empty();
                                        },
                                    .outputFd = nowhere.get(),
                                    .lifecycle = Lifecycle::kGroupEndsWithUs,
                                    .cancelled = [&] { return failed || watch(); }});
  return r.error == 0 && r.exitCode == 0 && !r.stopped && !r.inputLeft && !failed;
}

}  // namespace

bool HostPrinterReady() {
  Destination d = CurrentDestination();
  if (d.kind == Destination::kFile) return FileAppendable(d.file);
  return d.kind == Destination::kCommand;
}

bool HostPrinterJob(const PrintJobSource& next) {
  Destination d = CurrentDestination();
  switch (d.kind) {
    case Destination::kFile:
      return AppendToFile(d.file, next);
    case Destination::kCommand:
      return PipeToCommand(d, next);
    case Destination::kNone:
      break;
  }
  return false;
}

}  // namespace platform
