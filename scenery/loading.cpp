// Which files the other operations work with: loading a source or macro file,
// macro and library references, the three paths, and the scenery's title.
#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "scenery/placement.h"
#include "scenery/source/keywords.h"
#include "workbench/config.h"
#include "dialogs/dialogs.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {
namespace {

using namespace platform::colours;
using namespace toolkit;

// EditTitle seeks here both before reading and before writing, so the 30-byte title spans bytes 42
// to 71; the tests show that a 71-byte scenery file fails the read and only beeps.
constexpr int kTitlePosition = 43;  // 1-based: offset 42
constexpr int kTitleLength = 30;

// The path typed (or the old one when nothing was typed) in capitals, ending in "\".
std::string SetupPath(const std::string& typed, const std::string& old) {
  std::string path = Capitals(typed.empty() ? old : typed);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

// The operations.

using namespace shell;
using namespace toolkit;

// The Yes answer lists "*.DAT" and No lists "*.MAC" under KelPath. Esc at the question, or an
// empty pick, returns before any state changes, so the current file stays current.
void LoadSource(ShellState& s) {
  DrawBox({.top = 17, .left = 20, .bottom = 20, .right = 60, .fg = kWhite, .bg = kLightRed,
           .shadow = -2, .titleColour = kBlack});
  const int attr = kWhiteOnLightRed;
  CenterText(17, "Load DAT or MACRO file to edit ", attr);
  WaitTicks(4);
  const YesNo answer = AskYesNo(18, attr, " DAT    MAC ");
  if (answer == YesNo::kEsc) return;
  const std::string name =
      PickOnPattern(s, s.KelPath + (answer == YesNo::kYes ? "*.DAT" : "*.MAC")).name;
  if (name.empty()) return;
  // EditFile must be set before ReadSourceHeader runs. The header read decides LoadState: a file
  // without "~ " lines comes out as kForeignSource and keeps the old header globals. The result
  // message reads that LoadState.
  s.EditFile = s.KelPath + name;
  s.EditFileName = name;
  const SourceEnd end = ReadSourceHeader(s);
  s.Result.text = s.EditFile + " loaded" +
                  (s.LoadState == Loaded::kScenery ? "" : " (not made by KAVIRON)") + ": " +
                  LinesCount(end.lines);
}

// The picked name is cut to its base and given ".MAC" again, so picking TAXI.MAC appends the line
// "macro, TAXI.MAC" to the current source.
void LoadMacro(ShellState& s) {
  if (!NeedScenery(s)) return;
  const std::string name = PickOnPattern(s, s.KelPath + "*.MAC").name;
  if (name.empty()) return;
  AppendCommand(s, keywords::Line(keywords::kMacro, BaseName(name) + ".MAC"));
}

// Lines are appended in the order north, east, heading, then the library line. An Esc at any
// prompt returns early, but the lines already written stay in the file and the library line is not
// written.
void SelectLibrary(ShellState& s) {
  if (!NeedScenery(s)) return;
  const std::string name = PickOnPattern(s, s.LibPath + "*.SC0").name;
  if (name.empty()) return;
  const std::string base = BaseName(name);
  std::string where;
  // Because of the short-circuit, Esc in the coordinates skips the heading prompt. An empty North
  // skips East but still asks for the heading.
  if (!AskCoordinateLines(s, &where) || !AskHeadingLine(s)) return;
  AppendCommand(s, keywords::Line(keywords::kLibrary, base + ".SC0"));
  SayWritten(s, "Library " + base + ".SC0" + (where.empty() ? "" : " at " + where));
}

void SetupPaths(ShellState& s) {
  // Draws the current paths exploding (80) the first time. After the comma message covers the box,
  // it is drawn again with 0.
  const auto showCurrent = [&s](int explode) {
    DrawBox({.top = 19, .left = 5, .bottom = 21, .right = 60, .fg = kWhite, .bg = kLightRed,
             .explode = explode, .shadow = -2, .titleColour = kRed, .title = " Current "});
    const int attr = kWhiteOnLightRed;
    PrintAt("Flight Sim PATH (.SC1) : " + s.FsPath, 19, 6, attr);
    PrintAt("KEL & KAVIRON PATH     : " + s.KelPath, 20, 6, attr);
    PrintAt("KEL LIBRARY PATH(.SC0) : " + s.LibPath, 21, 6, attr);
  };
  showCurrent(80);

  struct PathField {
    std::string* path;
    const char* prompt;
  } fields[] = {{&s.FsPath, "Enter PATH to Flight Simulator "},
                {&s.KelPath, "Enter PATH to KEL & KAVIRON "},
                {&s.LibPath, "Enter PATH to SC0 LIBRARY "}};
  // Each accepted path is stored in ShellState at once. A later Esc therefore keeps the earlier
  // ones in memory, and KAVIRON.CFG is written only after all three fields.
  for (int i = 0; i < 3; ++i) {
    std::string typed;
    for (;;) {
      DrawBox({.top = 8, .left = 10, .bottom = 8, .right = 70, .fg = kBlack, .bg = kWhite,
               .explode = 80, .shadow = -2, .titleColour = kBlue});
      const auto path = AskField({.prompt = fields[i].prompt, .row = 8, .col = 12,
                                  .length = 24, .mode = -1, .attr = kBlackOnWhite});
      if (!path) {
        ErrorBeep();  // the paths accepted so far stay in memory, unsaved
        s.Result.text = i == 0 ? "Setup left: paths unchanged"
                               : "Setup left: the paths taken hold until the shell ends, "
                                 "KAVIRON.CFG is unchanged";
        return;
      }
      // KAVIRON.CFG cannot hold blanks around a path, nor a comma or a quote in it
      // (it would be read back as another path): such a path is asked for again.
      typed = *path;
      TrimText(typed);
      // For example, "c:\a,b" or "\"c:\q" brings the same field back with a message, while "
      // d:\fs4  " is trimmed and accepted.
      if (typed.find_first_of(",\"") == std::string::npos) break;
      ShowMessage("No comma or quote in a path");
      showCurrent(0);  // the message covered it
    }
    *fields[i].path = SetupPath(typed, *fields[i].path);
    // Only the first two fields beep: three Enters give two 1600 tones.
    if (i < 2) ErrorBeep();  // acknowledgement
  }
  // A failed save keeps the new paths in ShellState but marks the result as refused.
  if (const int error = SaveConfig(s); error != 0) {
    ShowMessage("Cannot create KAVIRON.CFG");
    s.Result = {.text = "KAVIRON.CFG not saved: " + WhyNotWritten(error) +
                        "; the new paths hold until the shell ends",
                .refused = true};
  } else {
    s.Result.text = "Paths saved in " + s.StartDir + "KAVIRON.CFG";
  }
}

// Opens the scenery under FsPath, reads the stored title into the box's frame, and asks for a new
// one. It writes the 30 padded bytes back at the same place. An open or read failure beeps without
// asking, and every path closes the handle once it is open.
void EditTitle(ShellState& s) {
  if (!NeedScenery(s)) return;
  int handle = 0;
  if (const int error = OpenFile(s.FsPath + s.InputScenery, 2, 0, handle); error != 0) {
    ErrorBeep();
    s.Result = {.text = "Title not written to " + s.InputScenery + ": " + WhyNotWritten(error),
                .refused = true};
    return;
  }
  // The buffer starts at kTitleLength blanks, which is the size ReadBytes fills.
  std::string title(kTitleLength, ' ');
  int count = 0;
  SetFilePosition(handle, kTitlePosition);
  if (ReadBytes(handle, title, count) != 0) {
    ErrorBeep();
    CloseFile(handle);
    return;
  }

  DrawBox({.top = 11, .left = 10, .bottom = 11, .right = 47, .fg = kWhite, .bg = kLightBlue,
           .shadow = -2, .titleColour = kWhite, .title = title});
  auto value = AskField({.prompt = "", .row = 11, .col = 12, .length = kTitleLength,
                         .mode = -1, .attr = kWhiteOnLightBlue});
  // On Esc the file and SceneryTitle stay as they were; only a beep sounds.
  if (!value) {
    ErrorBeep();
    CloseFile(handle);
    return;
  }
  TrimText(*value);
  // For example, "  Meigs Field " trims to "Meigs Field" (11 chars) plus 19 blanks, while 40 typed
  // chars are cut to 30. Either way exactly kTitleLength bytes are written.
  const std::string newTitle = (*value + std::string(kTitleLength, ' ')).substr(0, kTitleLength);
  // The read moved the file position, so the write must seek back to the title's start.
  SetFilePosition(handle, kTitlePosition);
  // The title shown is the one on disk: a failed write keeps the old one.
  if (const int error = WriteBytes(handle, newTitle, count); error == 0) {
    s.SceneryTitle = newTitle;
    s.Result.text = "Title written to " + s.InputScenery;
  } else {
    ErrorBeep();
    s.Result = {.text = "Title not written to " + s.InputScenery + ": " + WhyNotWritten(error),
                .refused = true};
  }
  CloseFile(handle);
}

}  // namespace scenery
