// A fresh shell state over a temporary drive C laid out as the shell expects it:
// C:\FS4\ (sceneries), C:\KAV\ (the current directory, source files, reports) and
// C:\LIB\ (the library), with a recording headless back end.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/dialogs/test_support.h"
#include "shell/globals.h"
#include "standins/scenery_image.h"
#include "toolkit/screen.h"

namespace scenery::testing {

constexpr uint8_t kEnter = 13, kEsc = 27;

class Workspace : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"FS4", "KAV", "LIB"}) std::filesystem::create_directory(drive.Path(d));
    std::filesystem::current_path(drive.Path("KAV"));
    s.FsPath = "C:\\FS4\\";
    s.KelPath = "C:\\KAV\\";
    s.LibPath = "C:\\LIB\\";
    s.ListAttr = toolkit::MakeAttribute(15, 57);
    s.ListHiAttr = toolkit::MakeAttribute(0, 7);
  }

  // A scenery file (title at offset 42) of the given size.
  void Scenery(const std::string& path, const std::string& title = "TEST SCENERY",
               long size = 1000) {
    drive.Write(path, standins::SceneryBytes({title, 0, 0, size}));
  }
  // An executable file (a host program as far as the command interpreter goes).
  void Program(const std::string& path, const std::string& bytes = "#!/bin/true\n") {
    drive.Write(path, bytes);
    chmod(drive.Path(path).c_str(), 0755);
  }
  bool Exists(const std::string& path) const {
    return std::filesystem::exists(drive.Path(path));
  }
  // Some frame shown had text somewhere on row.
  bool Shown(int row, const std::string& text) const {
    for (const auto& v : h.shown)
      if (shell::testing::Text(v, row).find(text) != std::string::npos) return true;
    return false;
  }
  // Frequencies of the tones sounded so far.
  std::vector<int> Tones() const {
    std::vector<int> f;
    for (const auto& t : h.tones) f.push_back(t.frequency);
    return f;
  }
  // A source file made current as Select Scenery leaves it.
  void Loaded(const std::string& base, const std::string& bytes = "") {
    drive.Write("KAV/" + base + ".DAT", bytes);
    s.LoadState = 1;
    s.EditFileName = base + ".DAT";
    s.EditFile = s.KelPath + s.EditFileName;
    s.InputScenery = base + ".SC1";
  }

  shell::testing::TempDrive drive;
  shell::testing::RecordingBackend& h = shell::testing::UseRecordingHeadless();
  shell::ShellState s;
};

}  // namespace scenery::testing
