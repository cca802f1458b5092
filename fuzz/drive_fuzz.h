// For the targets that read a file through the DOS file layer: one temporary
// drive C per process (the working directory), the input written to a file in it,
// and fresh headless platform state for every input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "tests/support/environment.h"

namespace fuzz_drive {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// The drive, made on first use and removed at exit. The working directory stays
// where it was (libFuzzer writes its corpus there); C is then the current drive.
struct FuzzDrive {
  std::string cwd = test_support::HostCwd();
  test_support::TempDrives drives{{.prefix = "kvfuzz"}};
  FuzzDrive() { Check(chdir(cwd.c_str()) == 0); }
};

inline const test_support::TempDrives& Drive() {
  static const FuzzDrive drive;
  return drive.drives;
}

// Writes bytes to the file rel of drive C and starts the platform afresh on a
// headless back end; returns the back end.
inline platform::HeadlessBackend& Prepare(const std::string& rel, const uint8_t* data,
                                          size_t size) {
  setenv("KAVIRON_HEADLESS", "1", 1);
  Drive().Write(rel, std::string(reinterpret_cast<const char*>(data), size));
  auto backend = std::make_unique<platform::HeadlessBackend>();
  platform::HeadlessBackend& ref = *backend;
  platform::InstallBackend(std::move(backend));
  platform::ResetState();
  return ref;
}

// The bytes as a text file on drive C, read back by the text file reader of the DOS
// file layer (lines end at CR LF or LF, a Ctrl-Z ends the text).
inline std::vector<std::string> TextLines(const uint8_t* data, size_t size) {
  Prepare("TEXT.TXT", data, size);
  std::vector<std::string> lines;
  Check(platform::dos::ReadTextLines("C:\\TEXT.TXT", lines) == 0);
  return lines;
}

}  // namespace fuzz_drive
