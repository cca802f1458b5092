/*
 * Fixtures that change process-wide state and put it back: a file size limit with SIGXFSZ ignored,
 * a snapshot of environ and the working directory, temporary directories removed on destruction,
 * and a drive tree published through KAVIRON_DRIVES. In TempDrives, the TempDir base makes the
 * tree first. Its saved_ member then snapshots the environment before the constructor body sets
 * the variable and changes directory. Members are destroyed before the base, so the environment
 * and working directory are restored before the tree is removed. Failures while setting up throw
 * FixtureError; failures while tearing down are ignored or printed.
 */
#include "tests/support/environment.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

// Only the soft limit changes and the hard limit stays as read. SIGXFSZ is ignored before the
// limit takes effect, so a write past it stops short instead of ending the process. The old
// handler is put back if setrlimit refuses.
FileSizeLimit::FileSizeLimit(unsigned long long limit) {
  struct rlimit lim;
  if (getrlimit(RLIMIT_FSIZE, &lim) != 0)
    throw FixtureError(std::string("cannot read the file size limit: ") + std::strerror(errno));
  oldLimit_ = lim.rlim_cur;
  lim.rlim_cur = limit;
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &lim) != 0) {
    const int err = errno;
    std::signal(SIGXFSZ, oldHandler_);
    throw FixtureError(std::string("cannot set the file size limit: ") + std::strerror(err));
  }
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit lim;
  // The limits are read again so that the hard limit in force now is kept and only the soft one
  // goes back.
  if (getrlimit(RLIMIT_FSIZE, &lim) == 0) {
    lim.rlim_cur = oldLimit_;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  std::signal(SIGXFSZ, oldHandler_);
}

std::string HostCwd() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? cwd : "";
}

SavedEnvironment::SavedEnvironment() : cwd_(HostCwd()) {
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    // Entries without '=' or with an empty name are not saved.
    if (eq == std::string::npos || eq == 0) continue;
    variables_.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
}

SavedEnvironment::~SavedEnvironment() { Restore(); }

void SavedEnvironment::Restore() const {
  std::set<std::string> keep;
  for (const auto& [name, value] : variables_) keep.insert(name);
  // Names are gathered first and unset afterwards, since unsetenv changes environ while it is
  // being walked. Then every saved value that is missing or differs is set again.
  std::vector<std::string> added;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (!name.empty() && !keep.count(name)) added.push_back(name);
  }
  for (const auto& name : added) unsetenv(name.c_str());
  for (const auto& [name, value] : variables_) {
    const char* now = std::getenv(name.c_str());
    if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
  }
  // A failed chdir is only printed, because Restore runs from destructors, where a throw would end
  // the program.
  if (!cwd_.empty() && chdir(cwd_.c_str()) != 0)
    std::fprintf(stderr, "test support: cannot go back to %s: %s\n", cwd_.c_str(), std::strerror(errno));
}

std::string MakeTempDir(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  const std::string pattern = base + "/" + prefix + "-XXXXXX";
  std::string templ = pattern;
  // mkdtemp replaces the six X in place through templ.data(); pattern keeps the template for the
  // message.
  if (!mkdtemp(templ.data()))
    throw FixtureError("cannot make a temporary directory " + pattern + ": " + std::strerror(errno));
  std::error_code ec;
  // Symlinks in the base are resolved; if resolving fails, the path as made is returned.
  const fs::path canonical = fs::canonical(templ, ec);
  return ec ? templ : canonical.string();
}

TempDir::TempDir(const std::string& prefix) : root(MakeTempDir(prefix)) {}

TempDir::~TempDir() {
  std::error_code ec;
  // Directories a test made read-only must not keep their contents.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Symlinks are skipped so that nothing outside the tree has its permissions changed; errors
    // are ignored so that removal is still tried.
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

std::string TempDir::Path(const std::string& rel) const { return rel.empty() ? root : root + "/" + rel; }

std::string TempDir::Write(const std::string& rel, const std::string& bytes) const {
  const std::string path = Path(rel);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempDir::Read(const std::string& rel) const { return ReadHostFile(Path(rel)); }

namespace {

// Makes dir (below root) and its parents; throws saying why when it cannot.
std::string MakeDirectory(const TempDir& tree, const std::string& rel) {
  const std::string path = tree.Path(rel);
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path))
    throw FixtureError("cannot make the drive directory " + path + ": " +
                       (ec ? ec.message() : std::string("not a directory")));
  return path;
}

}  // namespace

// If the body throws, the already constructed saved_ still restores the environment and the base
// still removes the tree. With DrivesCAndD and root /tmp/kvtest-ab12CD, the map is
// C=/tmp/kvtest-ab12CD/c;D=/tmp/kvtest-ab12CD/d.
TempDrives::TempDrives(const DriveLayout& layout) : TempDir(layout.prefix) {
  if (layout.drives.empty()) throw FixtureError("a temporary drive tree needs at least one drive");
  for (const auto& [letter, rel] : layout.drives) {
    const std::string path = MakeDirectory(*this, rel);
    if (!map_.empty()) map_ += ';';
    map_ += std::string(1, letter) + "=" + path;
  }
  // An empty cwd means the first drive's directory, which may be the root itself.
  const std::string cwd = MakeDirectory(*this, layout.cwd.empty() ? layout.drives.front().second : layout.cwd);
  setenv("KAVIRON_DRIVES", map_.c_str(), 1);
  if (chdir(cwd.c_str()) != 0)
    throw FixtureError("cannot make " + cwd + " the working directory: " + std::strerror(errno));
}

}  // namespace test_support
