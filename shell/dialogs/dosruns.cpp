/*
 * Draws the two boxes that the DOSBox run hooks show. The progress box gives the program's name
 * and elapsed seconds on two centred rows. The report box beeps, lists the given lines and waits
 * for a key or a click. InstallDosRunBoxes hands both functions to the platform layer, which
 * decides when each is called.
 */
#include "shell/dialogs/dosruns.h"

#include <algorithm>

#include "platform/dosbox.h"
#include "platform/sound.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

using namespace toolkit;

namespace {

constexpr int kProgressTop = 15;
constexpr int kBoxLeft = 20, kBoxRight = 60;
constexpr int kReportLeft = 5, kReportRight = 76;

}  // namespace

void ShowDosRunProgress(const std::string& program, int seconds) {
  const int attr = MakeAttribute(15, 57);
  DrawBox({.top = kProgressTop, .left = kBoxLeft, .bottom = kProgressTop + 1, .right = kBoxRight,
           .style = 2, .fg = 15, .bg = 57, .shadow = -2});
  CenterText(kProgressTop, program + " running in DOSBox: " + std::to_string(seconds) + " s", attr);
  CenterText(kProgressTop + 1, "Esc stops it", attr);
}

void ShowDosRunReport(const std::vector<std::string>& lines) {
  // The box is centred near row 13 and never starts above row 3. For example, 4 lines give 6 rows,
  // so the box runs from row 10 to row 15, unless it is clipped by ScreenRows() - 2.
  const int rows = static_cast<int>(lines.size()) + 2;  // a blank row, then the prompt
  const int top = std::max(3, 13 - rows / 2);
  const int bottom = std::min(ScreenRows() - 2, top + rows - 1);
  const int attr = MakeAttribute(44, 15);
  platform::Tone(2000, 0.6);
  DrawBox({.top = top, .left = kReportLeft, .bottom = bottom, .right = kReportRight, .style = 1,
           .fg = 44, .bg = 15, .shadow = -2});
  // When the box is clipped at the bottom, lines stop before the blank row above the prompt. Each
  // line is cut to the 70 columns inside the frame.
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < bottom - 1; ++i)
    PrintAt(lines[i].substr(0, kReportRight - kReportLeft - 1), top + i, kReportLeft + 1, attr, 0, 1);
  CenterText(bottom, "Press a key", attr);
  // Flushing before the wait keeps keys typed during the run from closing the box at once.
  // Flushing after it keeps the closing key from reaching the caller.
  FlushKeyboard();
  WaitInput(1);
  FlushKeyboard();
}

void InstallDosRunBoxes() {
  platform::SetDosRunHooks({.progress = ShowDosRunProgress, .report = ShowDosRunReport});
}

}  // namespace shell
