// Internals of the DOS file layer shared by its units and the command interpreter.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/host_io.h"

namespace platform::dos {

// A host file descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  int release();
  // Closes now; returns close(2)'s result (0 when nothing was open).
  int close();

 private:
  int fd_ = -1;
};

struct Drive {
  bool mapped = false;
  std::string root;                  // host directory, absolute, no trailing '/' except "/"
  std::vector<std::string> current;  // host names of the current directory below the root
};

struct OpenHandle {
  UniqueFd fd;
  int access = 0;  // 0 read, 1 write, 2 read/write
};

constexpr int kFirstHandle = 5;
constexpr int kLastHandle = 254;

struct DosState {
  bool initialized = false;
  bool cwdOnDrive = false;
  std::array<Drive, 26> drives;
  int current = 2;  // drive index, 0 = A
  std::map<int, OpenHandle> handles;
};

DosState& Dos();
// Hands out a handle for a host file descriptor (kTooManyOpenFiles when none is free).
int Register(UniqueFd fd, int access, int& handle);
// Reads the drive map and the host working directory once per fresh state.
void EnsureInit();

// A DOS name after translation. The directories on the way exist; the leaf may not.
struct DosTarget {
  int drive = 0;
  std::string root;
  std::vector<std::string> dirs;  // host names from the drive root
  std::string leaf;               // host name when it exists, else as written; "" = the directory
  bool leafExists = false;

  std::string DirHost() const;
  std::string Host() const;
  std::vector<std::string> Components() const;  // dirs + leaf (when not empty)
};

// 0, kPathNotFound (missing directory, left the root, unknown drive, empty name) or
// kDriveNotReady (the drive's host root is gone).
int Translate(const std::string& dosName, DosTarget& target);
// Finds `name` in host directory `dir`: the exact name first, else the first
// case-insensitive match in byte order. False when there is none.
bool MatchInDir(const std::string& dir, const std::string& name, std::string& hostName);
std::string JoinHost(const std::string& root, const std::vector<std::string>& comps);
// Host directory of the current drive's current directory.
std::string CurrentHostDir();
// A plain file that nobody may write (the DOS read-only attribute).
bool IsReadOnlyFile(const std::string& host);
// True when a host name is a valid 8.3 DOS name (any case).
bool FitsDosName(const std::string& host);
std::string UpperAscii(std::string s);
// Either separator of a DOS path.
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// A write of `length` bytes as DOS sees it: kOk, kShortTransfer when it stopped part
// way or the disk is full, else the error.
int WriteResult(const Written& w, size_t length);
std::string LowerAscii(std::string s);

}  // namespace platform::dos
