// Drives, the current directory and the translation of DOS names to host paths.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dos_internal.h"
#include "platform/dos_state.h"
#include "platform/dosfs.h"

namespace platform::dos {

// Closes the descriptor held so far before taking the other's; the self check keeps a self-move
// from closing the very descriptor it would then keep.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { close(); }

// Hands ownership to the caller, who must close the descriptor; -1 marks this object as holding
// none, so its destructor does nothing.
int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// Returns 0 when nothing is held, else what close returned; the descriptor is marked -1 even when
// close fails, so it is never closed twice.
int UniqueFd::close() {
  if (fd_ < 0) return 0;
  int rc = ::close(fd_);
  fd_ = -1;
  return rc;
}

// One state for the whole process, built on first use.
DosState& Dos() {
  static DosState state;
  return state;
}

// Brings back the default state with initialized false, so the next EnsureInit reads
// KAVIRON_DRIVES and the working directory again.
void ResetDosState() { Dos() = DosState{}; }

// Every public entry calls this first, so the drive map is read once, on first need.
void EnsureInit() {
  if (!Dos().initialized) InitDrives();
}

namespace {

// Empty parts are dropped, so "//a///b/" gives {"a", "b"}.
std::vector<std::string> SplitHost(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Absolute host path without "." / ".." / repeated separators; symlinks resolved
// when the path exists.
std::string CanonicalHost(const std::string& path) {
  // A relative path is put under the working directory; if getcwd fails it stays relative.
  std::string abs = path;
  if (abs.empty() || abs[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) abs = std::string(cwd) + "/" + abs;
  }
  // realpath succeeds only for a path that exists; otherwise "." and ".." are resolved by text
  // alone.
  if (char* real = realpath(abs.c_str(), nullptr)) {
    std::string r = real;
    std::free(real);
    return r;
  }
  std::vector<std::string> comps;
  for (auto& c : SplitHost(abs)) {
    if (c == ".") continue;
    // ".." at the top stays there: "/a/../../b" gives "/b".
    if (c == "..") {
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    comps.push_back(c);
  }
  return JoinHost("/", comps);
}

bool IsHostDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Index of the drive whose root is the longest prefix of `host`, or -1; `rest`
// receives the components below that root.
int DriveHolding(const std::string& host, std::vector<std::string>& rest) {
  // The longest root wins: with roots "/" and "/home/x", host "/home/x/y" goes to the drive of
  // "/home/x" with rest {"y"}.
  int best = -1;
  size_t bestLen = 0;
  auto& s = Dos();
  for (int d = 0; d < 26; ++d) {
    const Drive& drive = s.drives[d];
    if (!drive.mapped) continue;
    const std::string& r = drive.root;
    // A root other than "/" must be followed by '/' or the end, so root "/data" does not hold
    // "/database".
    bool holds = r == "/" ? !host.empty() && host[0] == '/'
                          : host.compare(0, r.size(), r) == 0 &&
                                (host.size() == r.size() || host[r.size()] == '/');
    if (holds && (best < 0 || r.size() > bestLen)) {
      best = d;
      bestLen = r.size();
    }
  }
  if (best >= 0) rest = SplitHost(host.substr(bestLen));
  return best;
}

std::string JoinDos(const std::vector<std::string>& comps) {
  std::string out;
  for (size_t i = 0; i < comps.size(); ++i) {
    if (i) out += '\\';
    out += comps[i];
  }
  return out;
}

}  // namespace

// Read-only means a regular file with no write bit for owner, group or others; a directory or a
// missing file gives false.
bool IsReadOnlyFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A '/' is added only when p does not already end in one, so root "/" with {"a"} gives "/a", not
// "//a".
std::string JoinHost(const std::string& root, const std::vector<std::string>& comps) {
  std::string p = root;
  for (const auto& c : comps) {
    if (p.empty() || p.back() != '/') p += '/';
    p += c;
  }
  return p;
}

std::string DosTarget::DirHost() const { return JoinHost(root, dirs); }

std::string DosTarget::Host() const { return JoinHost(root, Components()); }

std::vector<std::string> DosTarget::Components() const {
  std::vector<std::string> comps = dirs;
  if (!leaf.empty()) comps.push_back(leaf);
  return comps;
}

int TakeName(const std::string& text, std::string& name) {
  // With no NUL, find returns npos and substr keeps the whole text.
  std::string taken = text.substr(0, text.find('\0'));
  if (taken.empty() || taken.size() > kNameLimit) return kPathNotFound;
  name = std::move(taken);
  return kOk;
}

std::string CurrentHostDir() {
  EnsureInit();
  const Drive& d = Dos().drives[Dos().current];
  return JoinHost(d.root, d.current);
}

// The exact name is tried first with lstat, so even a link to nothing matches as written;
// otherwise a case-insensitive scan picks, among names differing only in case, the smallest by
// byte order, so the result does not depend on readdir order.
bool MatchInDir(const std::string& dir, const std::string& name, std::string& hostName) {
  if (name.empty() || name == "." || name == "..") return false;
  struct stat st;
  std::string exact = JoinHost(dir, {name});
  if (lstat(exact.c_str(), &st) == 0) {
    hostName = name;
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (n.size() != name.size() || strcasecmp(n.c_str(), name.c_str()) != 0) continue;
    if (!found || n < hostName) hostName = n;
    found = true;
  }
  closedir(d);
  return found;
}

int Translate(const std::string& dosName, DosTarget& target) {
  EnsureInit();
  auto& s = Dos();
  std::string name;
  if (int err = TakeName(dosName, name)) return err;
  int drive = s.current;
  std::string rest = name;
  // "x:" names a drive; without it the current drive is used and the whole name is the path.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    drive = std::toupper(static_cast<unsigned char>(name[0])) - 'A';
    rest = name.substr(2);
  }
  const Drive& d = s.drives[drive];
  // An unmapped drive gives kPathNotFound here, while SetCurrentDrive gives kInvalidDrive.
  if (!d.mapped) return kPathNotFound;
  if (!IsHostDir(d.root)) return kDriveNotReady;

  target = DosTarget{};
  target.drive = drive;
  target.root = d.root;
  // A path without a leading separator starts from the drive's current directory; with one it
  // starts at the root.
  if (rest.empty() || !IsSeparator(rest[0])) target.dirs = d.current;

  // The list starts with one empty part, so a leading or doubled separator yields empty parts,
  // which the loop skips.
  std::vector<std::string> parts{""};
  for (char c : rest) {
    if (IsSeparator(c))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // A trailing separator makes the last part empty, so the leaf stays empty and the name denotes
    // the directory.
    bool last = i + 1 == parts.size();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (target.dirs.empty()) return kPathNotFound;  // never above the drive root
      target.dirs.pop_back();
      continue;
    }
    std::string host;
    bool found = MatchInDir(target.DirHost(), part, host);
    // The last component may be missing; it is kept as written and leafExists tells the callers.
    if (last) {
      target.leaf = found ? host : part;
      target.leafExists = found;
      break;
    }
    // Every component on the way must already exist and be a directory.
    if (!found || !IsHostDir(JoinHost(target.DirHost(), {host}))) return kPathNotFound;
    target.dirs.push_back(host);
  }
  // A name that ends in a directory ("SUB\", "..", "C:") names that directory.
  if (target.leaf.empty()) target.leafExists = true;
  return kOk;
}

bool InitDrives() {
  auto& s = Dos();
  s.initialized = true;
  s.cwdOnDrive = false;
  s.drives = {};
  const char* env = std::getenv("KAVIRON_DRIVES");
  std::string map = env ? env : "";
  bool any = false;
  size_t pos = 0;
  // The "<=" also takes the entry after the last ';'; an unset variable gives one empty entry,
  // which is skipped.
  while (pos <= map.size()) {
    size_t end = map.find(';', pos);
    if (end == std::string::npos) end = map.size();
    std::string entry = map.substr(pos, end - pos);
    pos = end + 1;
    // An entry needs a letter, '=' and at least one character of path; bad entries are skipped,
    // and a later entry for the same letter replaces an earlier one.
    if (entry.size() < 3 || entry[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(entry[0])))
      continue;
    Drive& d = s.drives[std::toupper(static_cast<unsigned char>(entry[0])) - 'A'];
    d.mapped = true;
    d.root = CanonicalHost(entry.substr(2));
    any = true;
  }
  if (!any) {
    s.drives[2].mapped = true;
    s.drives[2].root = "/";
  }

  // The first mapped letter is the current drive unless a drive holds the working directory.
  s.current = -1;
  for (int i = 0; i < 26 && s.current < 0; ++i)
    if (s.drives[i].mapped) s.current = i;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) {
    std::vector<std::string> rest;
    // With C=/home/u and working directory /home/u/w, the current drive becomes C with current
    // directory {"w"}.
    int d = DriveHolding(cwd, rest);
    if (d >= 0) {
      s.current = d;
      s.drives[d].current = rest;
      s.cwdOnDrive = true;
    }
  }
  return s.cwdOnDrive;
}

char CurrentDrive() {
  EnsureInit();
  return static_cast<char>('A' + Dos().current);
}

std::string CurrentDir() {
  EnsureInit();
  return JoinDos(Dos().drives[Dos().current].current);
}

bool DriveExists(char letter) {
  EnsureInit();
  int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return d >= 0 && d < 26 && Dos().drives[d].mapped;
}

int SetCurrentDrive(char letter) {
  if (!DriveExists(letter)) return kInvalidDrive;
  auto& s = Dos();
  int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  Drive& drive = s.drives[d];
  std::string host = JoinHost(drive.root, drive.current);
  // The host working directory follows the DOS current drive, so relative host paths agree with
  // it.
  if (chdir(host.c_str()) != 0) {
    // Its directory is gone: fall back to the drive's root.
    if (chdir(drive.root.c_str()) != 0) return kDriveNotReady;
    drive.current.clear();
  }
  s.current = d;
  return kOk;
}

int ChangeDir(const std::string& dosPath) {
  DosTarget t;
  if (int err = Translate(dosPath, t)) return err;
  if (!t.leafExists || !IsHostDir(t.Host())) return kPathNotFound;
  auto& s = Dos();
  // Only a change on the current drive moves the host working directory; other drives just
  // remember their directory.
  if (t.drive == s.current && chdir(t.Host().c_str()) != 0) return ErrorFromErrno(errno);
  s.drives[t.drive].current = t.Components();
  return kOk;
}

int ResolvePath(const std::string& dosName, std::string& hostPath, bool forCreate) {
  DosTarget t;
  if (int err = Translate(dosName, t)) return err;
  // A missing last component is accepted only for creation.
  if (!t.leafExists && !forCreate) return kFileNotFound;
  hostPath = t.Host();
  return kOk;
}

bool SameFile(const std::string& dosName, const std::string& hostPath) {
  std::string host;
  struct stat a, b;
  // stat follows links on both sides, so a link and its target compare equal by device and inode.
  return ResolvePath(dosName, host) == kOk && stat(host.c_str(), &a) == 0 &&
         stat(hostPath.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string DosPathOf(const std::string& hostPath) {
  EnsureInit();
  std::vector<std::string> rest;
  // Canonicalizing first lets links and ".." map to the drive that really holds the directory.
  int d = DriveHolding(CanonicalHost(hostPath), rest);
  if (d < 0) return "";
  // A drive root itself gives "C:\" because rest is empty.
  return std::string(1, static_cast<char>('A' + d)) + ":\\" + JoinDos(rest);
}

// Any errno not listed falls to kAccessDenied.
int ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kInsufficientMemory;
    case EINVAL:
      return kInvalidAccess;
    case EXDEV:
      return kNotSameDevice;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ETIMEDOUT:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOTCONN:
      return kDriveNotReady;
    default:  // EACCES, EPERM, EROFS, EEXIST, EISDIR, ETXTBSY, ENOTEMPTY, ENOSPC ...
      return kAccessDenied;
  }
}

// Only the numbers that people commonly meet get words; others show their number.
std::string ErrorText(int error) {
  switch (error) {
    case kShortTransfer: return "the disk is full";
    case kGivenUp: return "not written";
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kDriveNotReady: return "drive not ready";
    default: return "DOS error " + std::to_string(error);
  }
}

}  // namespace platform::dos
