#include "platform/printer_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/command.h"
#include "platform/dos_internal.h"
#include "platform/host.h"
#include "platform/host_env.h"
#include "platform/host_io.h"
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

bool AppendToFile(const std::string& path, const std::string& bytes) {
  dos::UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) return false;
  if (!WriteAll(fd.get(), bytes.data(), bytes.size()).Complete(bytes.size())) return false;
  return fd.close() == 0;
}

// The command reads the job on its standard input; what it prints goes nowhere, so
// it cannot scribble over the screen. It runs in a group of its own that ends with
// this process; while it runs the user sees it (the run hooks) and Esc ends it.
bool PipeToCommand(const Destination& d, const std::string& bytes) {
  dos::UniqueFd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nowhere.get() < 0) return false;
  EscWatch watch(RunKind::kPrintJob, d.argv[0]);
  const SpawnResult r = Host().Run({.program = d.program,
                                    .argv = d.argv,
                                    .input = bytes,
                                    .outputFd = nowhere.get(),
                                    .ownGroup = true,
                                    .endWithParent = true,
                                    .cancelled = std::ref(watch)});
  return r.error == 0 && r.exitCode == 0 && !r.stopped && !r.inputLeft;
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
