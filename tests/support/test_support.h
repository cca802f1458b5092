// Test support for the toolkit and everything above it: all of
// "tests/support/platform_support.h" plus fresh toolkit state.
#pragma once
#include "tests/support/platform_support.h"
#include "toolkit/state.h"

namespace test_support {

// Fresh platform, DOS and toolkit state under a new headless back end (or one of
// the given type, e.g. RecordingBackend).
template <class Backend = platform::HeadlessBackend>
Backend& FreshState() {
  Backend& backend = FreshPlatform<Backend>();
  toolkit::ResetToolkit();
  return backend;
}

// PlatformTest and DriveTest with the toolkit fresh as well.
class ToolkitTest : public PlatformTest {
 protected:
  void SetUp() override { h = &FreshState(); }
  void TearDown() override { FreshState(); }
};

class ToolkitDriveTest : public DriveTest {
 protected:
  using DriveTest::DriveTest;
  void SetUp() override { h = &FreshState(); }
  void TearDown() override { FreshState(); }
};

}  // namespace test_support
