// Test fixture: a temporary tree mapped as drives, with the host working directory,
// KAVIRON_DRIVES and KAVIRON_PRINTER put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/headless.h"

namespace platform::dos::testing {

class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) value_ = v;
  }
  ~SavedEnv() {
    if (value_)
      setenv(name_, value_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

class TempDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    // mkdtemp replaces the trailing XXXXXX in place, so the template must sit in a writable
    // buffer; std::string::data() gives one, and the result names a new directory that only this
    // fixture uses.
    std::string tmpl = std::filesystem::temp_directory_path() / "kvdos-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // Resolves symbolic links in the temporary path, so paths built from root compare equal with
    // what getcwd reports after the chdir below.
    root = std::filesystem::canonical(tmpl).string();
    std::filesystem::create_directories(root + "/c");
    std::filesystem::create_directories(root + "/d");
    setenv("KAVIRON_DRIVES", ("C=" + root + "/c;D=" + root + "/d").c_str(), 1);
    // Makes C: current at its root, matching the C= entry of the map just set.
    ASSERT_EQ(chdir((root + "/c").c_str()), 0);
    headless = &UseHeadless();
  }
  void TearDown() override {
    if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd_;
    std::error_code ec;
    // Gives the owner back every permission before removal, so a test that took rights away from
    // the tree can still be cleaned up; the error_code overloads keep a failed cleanup from
    // throwing.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root, ec);
    UseHeadless();
  }

  // Writes a host file below the temporary root ("c/SUB/x.txt").
  std::string Put(const std::string& rel, const std::string& bytes = "") {
    std::string path = root + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Slurp(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    // Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Cwd() {
    char cwd[PATH_MAX];
    // An empty string when getcwd fails, for example when the path exceeds PATH_MAX.
    return getcwd(cwd, sizeof cwd) ? cwd : "";
  }

  std::string root;
  HeadlessBackend* headless = nullptr;

 private:
  std::string oldCwd_;
  // These members are built when the fixture is constructed, before SetUp overwrites
  // KAVIRON_DRIVES, and are destroyed after TearDown, so each variable returns to its value from
  // before the test, or is unset again.
  SavedEnv drives_{"KAVIRON_DRIVES"};
  SavedEnv printer_{"KAVIRON_PRINTER"};
  SavedEnv path_{"PATH"};
};

}  // namespace platform::dos::testing
