/*
 * Finds the data files installed beside the programs and opens one as a read-only DOS handle.
 * InstalledDataDir picks the directory, OpenInstalled matches a bare DOS name in it
 * case-insensitively and checks that it is a plain file, and OpenInstalledFile hands the
 * descriptor to the DOS handle table.
 */
#include "platform/datafiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/command.h"
#include "platform/dos_internal.h"
#include "platform/dosfs.h"

namespace platform {

std::string InstalledDataDir() {
  if (const char* dir = std::getenv("KAVIRON_DATA")) return dir;
  const std::string exeDir = ExecutableDir();
  if (exeDir.empty()) return "";
  return exeDir + "/../share/kaviron";
}

namespace {

// The installed copy of a data file, open for reading.
int OpenInstalled(const std::string& name, dos::UniqueFd& fd) {
  const std::string dir = InstalledDataDir();
  // A bare file name only: the copy is looked for in the data directory alone.
  if (dir.empty() || name.empty() || name.find_first_of("/\\:") != std::string::npos ||
      name == "." || name == "..")
    return dos::kFileNotFound;
  std::string hostName;
  if (!dos::MatchInDir(dir, name, hostName)) return dos::kFileNotFound;
  // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the fstat check below then
  // refuses it.
  fd = dos::UniqueFd(open((dir + "/" + hostName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return dos::ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return dos::ErrorFromErrno(errno);
  // A directory or device of that name gives kAccessDenied; the descriptor is closed by the
  // caller's UniqueFd.
  if (!S_ISREG(st.st_mode)) return dos::kAccessDenied;
  return dos::kOk;
}

}  // namespace

int OpenInstalledFile(const std::string& name, int& handle) {
  dos::UniqueFd fd;
  if (const int rc = OpenInstalled(name, fd); rc != dos::kOk) return rc;
  // Blocking mode is restored so later DOS reads behave as on an ordinary file; a failed F_GETFL
  // leaves the flags unchanged.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return dos::Register(std::move(fd), 0, handle);
}

}  // namespace platform
