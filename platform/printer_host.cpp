#include "platform/printer_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/command.h"
#include "platform/dos_internal.h"
#include "platform/host_io.h"
#include "platform/spawn_host.h"

namespace platform {
namespace {

struct Destination {
  enum Kind { kNone, kCommand, kFile } kind = kNone;
  std::vector<std::string> argv;  // kCommand: argv[0] is the program as written
  std::string program;            // kCommand: host path of the program
  std::string file;               // kFile
};

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A program named with a slash is taken as it is; a bare name is looked up on PATH.
bool LocateCommand(const std::string& name, std::string& path) {
  if (name.find('/') != std::string::npos) {
    path = name;
    return IsExecutableFile(path);
  }
  const char* env = std::getenv("PATH");
  std::string dirs = env ? env : "/usr/bin:/bin";
  size_t pos = 0;
  while (pos <= dirs.size()) {
    size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(pos, end - pos);
    pos = end + 1;
    if (dir.empty()) continue;  // never the working directory by accident
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

Destination CurrentDestination() {
  Destination d;
  const char* env = std::getenv("KAVIRON_PRINTER");
  std::string value = env ? env : "";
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
  if (LocateCommand(d.argv[0], d.program)) d.kind = Destination::kCommand;
  return d;
}

bool FileAppendable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode) && access(path.c_str(), W_OK) == 0;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  dos::UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) return false;
  if (!WriteAll(fd.get(), bytes.data(), bytes.size()).Complete(bytes.size())) return false;
  return fd.close() == 0;
}

// The command reads the job on its standard input; what it prints goes nowhere, so
// it cannot scribble over the screen.
bool PipeToCommand(const Destination& d, const std::string& bytes) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  dos::UniqueFd readEnd(fds[0]), writeEnd(fds[1]);

  pid_t pid = 0;
  int err = StartProgram(
      {.program = d.program, .argv = d.argv, .stdinFd = readEnd.get(), .discardOutput = true}, pid);
  readEnd.close();
  if (err != 0) return false;

  // A command that stops reading early must not kill us with SIGPIPE.
  struct sigaction ignore {}, oldPipe {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  const bool written = WriteAll(writeEnd.get(), bytes.data(), bytes.size()).Complete(bytes.size());
  writeEnd.close();
  sigaction(SIGPIPE, &oldPipe, nullptr);
  return WaitProgram(pid) == 0 && written;
}

}  // namespace

bool HostPrinterReady() {
  Destination d = CurrentDestination();
  if (d.kind == Destination::kFile) return FileAppendable(d.file);
  return d.kind == Destination::kCommand;
}

bool HostPrinterJob(const std::string& bytes) {
  Destination d = CurrentDestination();
  switch (d.kind) {
    case Destination::kFile:
      return AppendToFile(d.file, bytes);
    case Destination::kCommand:
      return PipeToCommand(d, bytes);
    case Destination::kNone:
      break;
  }
  return false;
}

}  // namespace platform
