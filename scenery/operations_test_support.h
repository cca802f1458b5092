// A fresh shell state over a temporary drive C laid out as the shell expects it:
// C:\FS4\ (sceneries), C:\KAV\ (the current directory, source files, reports) and
// C:\LIB\ (the library), with a recording headless back end.
//   Bench: the plain workspace (one per case of a table), Workspace: the same as a
//   test fixture, WithSource: a Bench with the source file TEST.DAT current, holding
//   one line; Appended() gives the lines written after it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "scenery/commandfiles.h"
#include "tests/support/test_support.h"
#include "workbench/globals.h"
#include "standins/scenery_image.h"
#include "toolkit/screen.h"

namespace scenery::fixtures {

using platform::keys::kEnter;
using platform::keys::kEsc;
using platform::keys::kScanEnter;
using platform::keys::kScanEsc;

struct Bench {
  // mouse: a mouse as the shell's start-up finds it.
  explicit Bench(bool mouse = false) {
    for (const char* d : {"FS4", "KAV", "LIB"}) std::filesystem::create_directory(drive.Path(d));
    std::filesystem::current_path(drive.Path("KAV"));
    s.FsPath = "C:\\FS4\\";
    s.KelPath = "C:\\KAV\\";
    s.LibPath = "C:\\LIB\\";
    s.ListAttr = toolkit::MakeAttribute(15, 57);
    s.ListHiAttr = toolkit::MakeAttribute(0, 7);
    s.ObjectKindNames = {"",         "polys   ", "river   ", "road    ", "line    ",
                         "runway  ", "mountain", "gate    ", "building"};
    if (mouse) {
      h.mouseAvailable = true;
      s.MouseButtonCount = platform::MouseDriverReset();
    }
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
    return test_support::RowEverShown(h, row, text);
  }
  // Some frame shown had text at (row, col).
  bool Shown(int row, int col, const std::string& text) const {
    return test_support::EverShown(h, row, col, text);
  }
  // Some frame shown had text at (row, col) in the attribute.
  bool ShownIn(int row, int col, const std::string& text, int attr) const {
    for (const auto& v : h.shown) {
      if (test_support::Text(v, row, col, col + static_cast<int>(text.size()) - 1) != text)
        continue;
      bool same = true;
      for (int c = col; c < col + static_cast<int>(text.size()); ++c)
        same = same && v.at(row, c).attr == attr;
      if (same) return true;
    }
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
    s.LoadState = shell::Loaded::kScenery;
    s.EditFileName = base + ".DAT";
    s.EditFile = s.KelPath + s.EditFileName;
    s.InputScenery = base + ".SC1";
  }

  // A click once the screen is there (what is clicked before a screen is shown is
  // not for it), then a pause: the program reads where the pointer is after the
  // press, so the next click's move must not come before it has looked.
  Bench& Click(int row, int col, int button = 0) {
    h.Delay(10'000).Click(row, col, button).Delay(100'000);
    return *this;
  }
  // A press and release with no motion report before them.
  Bench& Press(int row, int col, int button = 0) {
    h.Delay(10'000).MouseDown(row, col, button).MouseUp(row, col, button).Delay(100'000);
    return *this;
  }
  // Types text and Enter, or Esc; then a pause, so that a following click does not
  // arrive before the program waits for it (a mouse reset clears earlier presses).
  void Enter(const std::string& text) { h.Type(text).PressKey(kEnter, kScanEnter).Delay(100'000); }
  void Esc() { h.PressKey(kEsc, kScanEsc).Delay(100'000); }
  // True while scripted keys, pastes or presses are still unread (pauses, motion and
  // the release of the last press a dialog took do not count: they act on nothing).
  bool InputLeft() const {
    for (const auto& e : h.script)
      if (e.kind == platform::ScriptEvent::kKey || e.kind == platform::ScriptEvent::kPaste ||
          e.kind == platform::ScriptEvent::kMouseDown)
        return true;
    return false;
  }
  // The character codes of the keys no dialog read: those still in the key buffer,
  // then those still in the script (a pause before them passes).
  std::string UnreadKeys() {
    h.idleLimitMicros = INT64_MAX;  // also after a program that waited past the script's end
    std::string unread;
    platform::Key k;
    while (InputLeft() || platform::KeyWaiting())
      if (platform::TryReadKey(k)) unread += static_cast<char>(k.ch);
    return unread;
  }
  // Every file of the workspace with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(drive.root))
      if (e.is_regular_file())
        files[std::filesystem::relative(e.path(), drive.root).string()] =
            test_support::ReadHostFile(e.path().string());
    return files;
  }

  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  shell::ShellState s;
};

class Workspace : public ::testing::Test, public Bench {};

struct WithSource : Bench {
  explicit WithSource(bool mouse = false) : Bench(mouse) { Loaded("TEST", kStart); }

  // The lines after the first, each without its CR LF; a last line without CR LF
  // is marked.
  std::vector<std::string> Appended() const {
    std::string bytes = drive.Read("KAV/TEST.DAT");
    EXPECT_EQ(bytes.compare(0, kStart.size(), kStart), 0) << "the first line changed";
    bytes = bytes.substr(std::min(bytes.size(), kStart.size()));
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) {
        lines.push_back(bytes.substr(pos) + "<no CR LF>");
        break;
      }
      lines.push_back(bytes.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }
  // The command lines of the texts, padded to 70.
  static std::vector<std::string> Lines(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    for (const auto& t : texts) lines.push_back(CommandLine(t));
    return lines;
  }

  inline static const std::string kStart = CommandLine("report") + "\r\n";
};

// One case of an operation's table: a script of keys and mouse events, the lines
// it appends and the tones it sounds.
using Script = std::function<void(WithSource&)>;
struct Case {
  const char* name;
  Script script;
  std::vector<std::string> lines;
  std::vector<int> tones = {};
};

inline void RunCases(void (*operation)(shell::ShellState&), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithSource w;
    c.script(w);
    EXPECT_NO_THROW(operation(w.s));
    EXPECT_EQ(w.Appended(), WithSource::Lines(c.lines));
    EXPECT_EQ(w.Tones(), c.tones);
    EXPECT_FALSE(w.InputLeft());
  }
}

}  // namespace scenery::fixtures
