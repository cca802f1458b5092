// Which files the other operations work with: loading a source or macro file,
// macro and library references, the three paths, and the scenery's title.
#include <cctype>

#include "scenery/commandfiles.h"
#include "shell/config.h"
#include "shell/dialogs/dialogs.h"
#include "shell/operations.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {
namespace {

using namespace toolkit;

constexpr int kTitlePosition = 43;  // 1-based: offset 42
constexpr int kTitleLength = 30;

std::string BaseOf(const std::string& name) {
  int start = 0, length = 0;
  FindField(name, ".", 1, start, length);
  return length > 0 ? name.substr(start - 1, length) : "";
}

void Box(int top, int left, int bottom, int right, int fg, int bg, int explode, int titleColour,
         std::string title = "") {
  int style = 2, shadow = -2;
  DrawBox(top, left, bottom, right, style, fg, bg, explode, shadow, titleColour, title, 0, 1);
}

// EnterField with the prompt at row, col; the value comes back in FieldText.
void Field(shell::ShellState& s, const std::string& prompt, int row, int col, int length,
           int attr) {
  s.FieldPrompt = prompt;
  s.FieldRow = row;
  s.FieldCol = col;
  s.FieldLength = length;
  s.FieldMode = -1;
  s.TextAttr = attr;
  shell::EnterField(s);
}

// The path typed (or the old one when nothing was typed) in capitals, ending in "\".
std::string SetupPath(const std::string& typed, const std::string& old) {
  std::string path = typed.empty() ? old : typed;
  for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

}  // namespace
}  // namespace scenery

namespace shell {

using namespace scenery;
using namespace toolkit;

void LoadSource(ShellState& s) {
  Box(17, 20, 20, 60, 15, 44, 0, 0);
  const int attr = MakeAttribute(15, 44);
  CenterText(17, "Load DAT or MACRO file to edit ", attr);
  WaitTicks(4);
  int answer = 27;
  AskYesNo(18, answer, attr, " DAT    MAC ");
  if (answer != 0 && answer != 1) return;
  PickOnPattern(s, s.KelPath + (answer == 1 ? "*.DAT" : "*.MAC"));
  if (s.PickName.empty()) {
    s.Cancelled = 1;
    return;
  }
  s.EditFile = s.KelPath + s.PickName;
  s.EditFileName = s.PickName;
  ReadSourceHeader(s);
}

void LoadMacro(ShellState& s) {
  if (!NeedScenery(s)) return;
  PickOnPattern(s, s.KelPath + "*.MAC");
  if (s.PickName.empty()) {
    s.Cancelled = 1;
    return;
  }
  AppendCommand(s, "macro, " + BaseOf(s.PickName) + ".MAC");
}

void SetupPaths(ShellState& s) {
  Box(19, 5, 21, 60, 15, 44, 80, 4, " Current ");
  const int attr = MakeAttribute(15, 44);
  PrintAt("Flight Sim PATH (.SC1) : " + s.FsPath, 19, 6, attr, 0, 1);
  PrintAt("KEL & KAVIRON PATH     : " + s.KelPath, 20, 6, attr, 0, 1);
  PrintAt("KEL LIBRARY PATH(.SC0) : " + s.LibPath, 21, 6, attr, 0, 1);

  struct PathField {
    std::string* path;
    const char* prompt;
  } fields[] = {{&s.FsPath, "Enter PATH to Flight Simulator "},
                {&s.KelPath, "Enter PATH to KEL & KAVIRON "},
                {&s.LibPath, "Enter PATH to SC0 LIBRARY "}};
  for (int i = 0; i < 3; ++i) {
    Box(8, 10, 8, 70, 0, 15, 80, 1);
    Field(s, fields[i].prompt, 8, 12, 24, MakeAttribute(0, 15));
    if (s.Cancelled) {
      ErrorBeep();  // the paths accepted so far stay in memory, unsaved
      return;
    }
    *fields[i].path = SetupPath(s.FieldText, *fields[i].path);
    if (i < 2) ErrorBeep();  // acknowledgement
  }
  if (SaveConfig(s) != 0) ShowMessage("Cannot create KAVIRON.CFG");
}

void EditTitle(ShellState& s) {
  if (!NeedScenery(s)) return;
  int handle = 0;
  if (OpenFile(s.FsPath + s.InputScenery, 2, 0, handle) != 0) {
    ErrorBeep();
    return;
  }
  std::string title(kTitleLength, ' ');
  int count = 0;
  SetFilePosition(handle, kTitlePosition);
  if (ReadBytes(handle, title, count) != 0) {
    ErrorBeep();
    CloseFile(handle);
    return;
  }

  Box(11, 10, 11, 47, 15, 57, 0, 15, title);
  Field(s, "", 11, 12, kTitleLength, MakeAttribute(15, 57));
  if (s.Cancelled) {
    ErrorBeep();
    CloseFile(handle);
    return;
  }
  std::string value = s.FieldText;
  TrimText(value);
  const std::string newTitle = (value + std::string(kTitleLength, ' ')).substr(0, kTitleLength);
  SetFilePosition(handle, kTitlePosition);
  // The title shown is the one on disk: a failed write keeps the old one.
  if (WriteBytes(handle, newTitle, count) == 0) s.SceneryTitle = newTitle;
  else ErrorBeep();
  CloseFile(handle);
}

}  // namespace shell
