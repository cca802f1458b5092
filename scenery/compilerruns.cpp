// Save & Create NEW and Generate KEL Report: close the source file with KEL's
// ending commands and run KEL on it.
#include "platform/command.h"
#include "platform/palette.h"
#include "platform/video.h"
#include "scenery/commandfiles.h"
#include "scenery/operations.h"
#include "scenery/programs.h"
#include "scenery/source/keywords.h"
#include "shell/dialogs/dialogs.h"
#include "shell/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using namespace platform::colours;
using namespace toolkit;

bool RunCompiler(shell::ShellState& s, const std::string& arguments) {
  if (!FileExists(s.KelPath + "KEL03.EXE")) {
    ErrorBeep();
    return false;
  }
  // The compiler runs in its own directory; the shell goes back afterwards.
  const std::string previous = shell::CurrentStartDir();
  ChangeToDir(s.KelPath);
  platform::SetConsoleColours(kWhite, kBlue);
  const bool started = RunProgram("KEL03.EXE " + arguments);
  ChangeToDir(previous);
  return started;
}

namespace {

void RunKel(shell::ShellState& s, bool save) {
  if (!NeedScenery(s)) return;
  if (Extension(s.EditFileName) != "DAT") {
    shell::ShowMessage("Not a DAT file");
    return;
  }
  if (save) AppendCommand(s, keywords::kSave);
  AppendCommand(s, keywords::kEnd);

  DrawBox({.top = 10, .left = 20, .bottom = 12, .right = 60, .style = 2, .fg = kWhite,
           .bg = kLightBlue, .shadow = -2, .titleColour = kLightCyan});
  CenterText(10, "Running KEL03 with " + s.EditFileName, kWhiteOnLightBlue);
  if (!save) CenterText(12, "REPORT only GENERATED", kWhiteOnLightBlue);

  RunCompiler(s, s.EditFileName);
}

}  // namespace

void SaveAndCreate(ShellState& s) { RunKel(s, true); }
void GenerateReport(ShellState& s) { RunKel(s, false); }

}  // namespace scenery
