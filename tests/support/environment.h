// Saved environment, temporary directories and temporary drives for tests.
// Nothing here needs gtest: the end-to-end harness and the benchmarks use it too.
// A fixture that cannot be made throws FixtureError saying why; gtest reports the
// message and does not run the test body.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct FixtureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every environment variable and the working directory as they were when it was
// made; all of them are put back when it goes (variables set since are removed).
class SavedEnvironment {
 public:
  SavedEnvironment();
  ~SavedEnvironment();
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;

  // Puts the environment and the working directory back now.
  void Restore() const;

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
  std::string cwd_;
};

// Every byte of a host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);

// Makes a fresh empty directory "<prefix>-XXXXXX" in $TMPDIR (or /tmp) and returns
// its canonical path; throws FixtureError saying why when it cannot.
std::string MakeTempDir(const std::string& prefix);

// A fresh empty directory, removed with everything below it when it goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kvtest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // "root/rel"; Write makes missing parent directories and returns the path.
  std::string Path(const std::string& rel) const;
  std::string Write(const std::string& rel, const std::string& bytes = "") const;
  std::string Read(const std::string& rel) const;

  const std::string root;
};

// Drives of a temporary tree: letters and the directory of each below the root
// ("" is the root itself), and the working directory below the root ("" is the
// first drive's directory).
struct DriveLayout {
  std::vector<std::pair<char, std::string>> drives = {{'C', ""}};
  std::string cwd;
  std::string prefix = "kvtest";
};

// A temporary tree mapped as DOS drives through KAVIRON_DRIVES, with the working
// directory in it. When it goes, the environment and the working directory are put
// back and the tree is removed. The platform reads the drive map when its state
// is fresh (FreshPlatform/FreshState after making the drives).
class TempDrives : public TempDir {
 public:
  explicit TempDrives(const DriveLayout& layout = {});

  // The KAVIRON_DRIVES value this tree set.
  const std::string& DriveMap() const { return map_; }

 private:
  SavedEnvironment saved_;
  std::string map_;
};

// The layout of the file-layer tests: C is root/c (the working directory), D is root/d.
inline DriveLayout DrivesCAndD() { return {.drives = {{'C', "c"}, {'D', "d"}}, .cwd = "c"}; }

// While it lives, no file of this process can grow past limit bytes: a write beyond
// stops part way (the signal it would raise is ignored meanwhile). The limit and the
// signal's handling before it are put back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldLimit_;
  void (*oldHandler_)(int);
};

// The host's working directory ("" when it cannot be read).
std::string HostCwd();

}  // namespace test_support
