// Shared pieces of the toolkit tests: a fresh headless platform per test, screen
// readers and a temporary drive C.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "platform/video.h"
#include "toolkit/state.h"

namespace toolkit::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = &platform::UseHeadless();
    ResetToolkit();
  }
  platform::HeadlessBackend* h = nullptr;
};

// Characters of n cells from (row, col).
inline std::string ScreenText(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(platform::Video().at(row, col + i).ch);
  return s;
}

inline uint8_t AttrAt(int row, int col) { return platform::Video().at(row, col).attr; }
inline uint8_t CharAt(int row, int col) { return platform::Video().at(row, col).ch; }

// Fills the screen with a pattern in which every cell differs from its neighbours.
inline void FillPattern() {
  auto& cells = platform::Video().cells;
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = platform::Cell{static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 251)};
  }
}

// A temporary directory mapped as drive C and made the working directory.
class TempDrive : public ToolkitTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/toolkit-drive-XXXXXX";
    root = mkdtemp(tmpl);
    oldCwd = std::filesystem::current_path();
    setenv("KAVIRON_DRIVES", ("C=" + root.string()).c_str(), 1);
    std::filesystem::current_path(root);
    ToolkitTest::SetUp();  // the file layer re-reads the drive map
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd);
    std::filesystem::remove_all(root);
    unsetenv("KAVIRON_DRIVES");
    platform::ResetState();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root;
  std::filesystem::path oldCwd;
};

}  // namespace toolkit::testing
