// Test helpers: a temporary drive C as the current directory, a headless back end
// that keeps every frame it was asked to show, and readers of the screen.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/video.h"
#include "toolkit/state.h"

namespace shell::testing {

// A fresh temporary directory mapped as drive C (or another letter) and made the
// working directory; removed again afterwards.
struct TempDrive {
  std::string root;
  std::string previous;

  explicit TempDrive(char letter = 'C') {
    char tmpl[] = "/tmp/kvshell-XXXXXX";
    root = mkdtemp(tmpl);
    previous = std::filesystem::current_path().string();
    setenv("KAVIRON_DRIVES", (std::string(1, letter) + "=" + root).c_str(), 1);
    std::filesystem::current_path(root);
  }
  ~TempDrive() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::string Path(const std::string& name) const { return root + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Keeps a copy of video memory at every frame shown.
class RecordingBackend : public platform::HeadlessBackend {
 public:
  std::vector<platform::VideoMemory> shown;
  void Present() override {
    HeadlessBackend::Present();
    shown.push_back(platform::Video());
  }
};

// Installs a recording headless back end over fresh platform and toolkit state.
inline RecordingBackend& UseRecordingHeadless() {
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend& ref = *backend;
  platform::InstallBackend(std::move(backend));
  platform::ResetState();
  toolkit::ResetToolkit();
  return ref;
}

// Characters of row from column first to last of a video memory.
inline std::string Text(const platform::VideoMemory& v, int row, int first = 1, int last = 80) {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(v.at(row, c).ch);
  return s;
}
inline std::string Text(int row, int first = 1, int last = 80) {
  return Text(platform::Video(), row, first, last);
}
inline int Attr(int row, int col) { return platform::Video().at(row, col).attr; }

// True when some frame shown had text at (row, col).
inline bool EverShown(const RecordingBackend& h, int row, int col, const std::string& text) {
  for (const auto& v : h.shown)
    if (Text(v, row, col, col + static_cast<int>(text.size()) - 1) == text) return true;
  return false;
}

}  // namespace shell::testing
