// Test support on the host layer only (platform and kvpad tests): saved
// environment, temporary drives, fresh platform state, screen readers, and the
// gtest fixtures built from them. Tests of the toolkit and above include
// "tests/support/test_support.h" instead.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/environment.h"
#include "tests/support/processes.h"
#include "tests/support/samples.h"
#include "tests/support/screen.h"

namespace test_support {

// Fresh platform state for every test; the environment and the working directory
// are put back afterwards.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { h = &FreshPlatform(); }
  void TearDown() override { FreshPlatform(); }

  SavedEnvironment saved;
  platform::HeadlessBackend* h = nullptr;
};

// Fresh platform state on a temporary tree mapped as drives (by default drive C
// is the tree's root and the working directory). The tree is removed, the
// environment and the working directory put back afterwards.
class DriveTest : public ::testing::Test {
 protected:
  explicit DriveTest(const DriveLayout& layout = {}) : drives(layout), root(drives.root) {}
  void SetUp() override { h = &FreshPlatform(); }
  void TearDown() override { FreshPlatform(); }

  // Host paths below the root ("c/SUB/X.TXT"); Write makes missing directories.
  std::string Path(const std::string& rel) const { return drives.Path(rel); }
  std::string Write(const std::string& rel, const std::string& bytes = "") const {
    return drives.Write(rel, bytes);
  }
  std::string Read(const std::string& rel) const { return drives.Read(rel); }
  static std::string Cwd() { return HostCwd(); }

  TempDrives drives;
  const std::string root;
  platform::HeadlessBackend* h = nullptr;
};

// Drives C (root/c, the working directory) and D (root/d).
class TwoDriveTest : public DriveTest {
 protected:
  TwoDriveTest() : DriveTest(DrivesCAndD()) {}
};

}  // namespace test_support
