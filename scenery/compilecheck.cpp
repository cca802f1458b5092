/*
 * Feeds each line of the source file to a SourceChecker and, when it finds anything, lists up to
 * ten findings in a framed box drawn over the screen, with the findings that lose work in light
 * red. If any finding loses work, it beeps and asks whether to compile anyway; otherwise it says
 * the compile goes on and waits two seconds. The cells under the box and its frame are saved
 * before drawing and restored before returning.
 */
#include "scenery/compilecheck.h"

#include <algorithm>
#include <vector>

#include "platform/dosfs.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "scenery/source/check.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using namespace platform::colours;
using namespace platform::keys;
using namespace toolkit;

namespace {

constexpr size_t kLineLimit = 1024;  // characters of a line the checker reads
constexpr size_t kMostShown = 10;    // findings listed in the box
constexpr int kTop = 5, kLeft = 3, kRight = 78;  // the box's inside
constexpr int kWidth = kRight - kLeft + 1;
constexpr uint16_t kListedSeconds = 2;  // findings that lose nothing stay so long

// Y: compile; N, Enter, Esc or the right button: do not.
bool CompileAnyway() {
  platform::ShownScreen question;
  for (;;) {
    const InputEvent in = WaitInput(1);
    if (in.ch == 'Y' || in.ch == 'y') return true;
    if (in.ch == 'N' || in.ch == 'n' || in.ch == kEnter || in.ch == kEsc || in.right > 0) return false;
  }
}

// The inside is 78 - 3 + 1 = 76 columns wide, and text starts at column 4, so 75 characters end
// exactly at column 78, the right edge of the inside.
std::string Cut(const std::string& text) { return text.substr(0, kWidth - 1); }

}  // namespace

std::string Findings(size_t count) {
  return std::to_string(count) + (count == 1 ? " finding" : " findings");
}

CompileCheck CheckBeforeCompile(const std::string& file, const std::string& fileName) {
  SourceChecker checker;
  const int error = platform::dos::ReadTextLines(file, kLineLimit, [&](std::string& line, bool) {
    checker.Line(line);
    return true;
  });
  // An unreadable file gives a default CompileCheck: no findings and compile true, so the compile
  // goes ahead.
  if (error != 0) return {};
  const std::vector<Finding> found = checker.Finish();
  CompileCheck check{.findings = found.size(), .losing = LosingWork(found)};
  if (found.empty()) return check;
  const auto first = std::find_if(found.begin(), found.end(), [](const Finding& f) { return f.losesWork; });
  // With no finding that loses work, firstLosing stays 0.
  if (first != found.end()) check.firstLosing = first->line;

  const size_t shown = std::min(found.size(), kMostShown);
  const bool more = found.size() > shown;
  // For 12 findings, 10 are shown on rows 5 to 14, the "and 2 more" line goes on row 15, and the
  // question or notice goes on row 16, so bottom is 5 + 10 + 1 = 16.
  const int bottom = kTop + static_cast<int>(shown) + (more ? 1 : 0);  // the last row asks
  const Rect under{kTop - 1, kLeft - 1, bottom + 1, kRight + 1};  // with the frame
  CellBuffer saved;
  SaveRect(saved, under);
  DrawBox({.top = kTop, .left = kLeft, .bottom = bottom, .right = kRight, .style = 2, .fg = kBlack,
           .bg = kWhite, .titleColour = kBlack,
           .title = " Check of " + fileName + " "});
  int row = kTop;
  for (size_t k = 0; k < shown; ++k, ++row)
    PrintAt(Cut(found[k].Text()), row, kLeft + 1, found[k].losesWork ? kLightRedOnWhite : kBlackOnWhite);
  if (more)
    PrintAt(Cut("and " + std::to_string(found.size() - shown) + " more: kvmap --check " + fileName +
                " lists them all"),
            row++, kLeft + 1, kBlackOnWhite);
  if (check.losing > 0) {
    const std::string loses = check.losing == 1 ? " loses" : " lose";
    PrintAt(Findings(check.losing) + loses + " work: compile anyway? Y/N", row, kLeft + 1,
            kLightRedOnWhite);
    platform::Tone(1600, 0.6);
    check.compile = CompileAnyway();
  } else {
    PrintAt("The compile goes on.", row, kLeft + 1, kBlackOnWhite);
    WaitSeconds(kListedSeconds);
  }
  RestoreRect(saved, under);
  return check;
}

}  // namespace scenery
