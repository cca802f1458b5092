// Viewing reports.
#include "platform/sound.h"
#include "scenery/commandfiles.h"
#include "shell/dialogs/viewer.h"
#include "shell/operations.h"
#include "shell/startup.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

void ViewReports(ShellState& s) {
  scenery::PickOnPattern(s, s.KelPath + "*.RPT");
  if (s.PickName.empty()) {
    s.Cancelled = 1;
    return;
  }
  DrawBackground();
  toolkit::MouseHide();
  s.ListAttr = s.BoxAttr = s.HintAttr = toolkit::MakeAttribute(1, 15);
  s.TextLines = TextLineArray{31000, {}};
  int error = 0;
  LoadTextLines(s.KelPath + s.PickName, 128, 1, s.TextLines, s.TextLineCount, error);
  if (error != 0) {
    s.TextLines = TextLineArray{};
    scenery::ErrorBeep();
    return;
  }
  ViewTextLines(s);
  toolkit::MouseHide();
}

}  // namespace shell
