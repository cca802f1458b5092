/*
 * Draws the boxes shown while a DOS program, print job or print to file runs, and the report box
 * shown when a run failed or was stopped, and installs them as the platform's run hooks. The three
 * hooks share one ProgressUnder. The first progress call saves the cells under the box, and each
 * progress call redraws the box with the elapsed seconds. The end call puts the saved cells back
 * and clears the flag, so the next run saves again.
 */
#include "dialogs/dosruns.h"

#include <algorithm>
#include <memory>

#include "platform/events.h"
#include "platform/palette.h"
#include "platform/run_watch.h"
#include "platform/sound.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;

namespace {

constexpr int kProgressTop = 15;
constexpr int kBoxLeft = 20, kBoxRight = 60;
constexpr int kReportLeft = 5, kReportRight = 76;

// The cells the progress box covers (frame and shadow), kept while it shows.
struct ProgressUnder {
  // Rows 14-18 and columns 17-61, around the two inside rows 15-16 and columns 20-60.
  static constexpr Rect kArea{kProgressTop - 1, kBoxLeft - 3, kProgressTop + 3, kBoxRight + 1};
  CellBuffer cells;
  bool saved = false;
};

}  // namespace

void ShowRunProgress(platform::RunKind kind, const std::string& name, int seconds) {
  const int attr = kWhiteOnLightBlue;
  DrawBox({.top = kProgressTop, .left = kBoxLeft, .bottom = kProgressTop + 1, .right = kBoxRight,
           .style = 2, .fg = kWhite, .bg = kLightBlue, .shadow = -2});
  std::string what;
  switch (kind) {
    case platform::RunKind::kDosProgram: what = name + " running in DOSBox"; break;
    case platform::RunKind::kPrintJob: what = "Printing through " + name; break;
    case platform::RunKind::kPrintFile: what = "Printing to " + name; break;
  }
  CenterText(kProgressTop, what + ": " + std::to_string(seconds) + " s", attr);
  CenterText(kProgressTop + 1, "Esc stops it", attr);
}

void ShowRunReport(const std::vector<std::string>& lines) {
  const int rows = static_cast<int>(lines.size()) + 2;  // a blank row, then the prompt
  // For four lines there are six rows: top = max(3, 13-3) = 10, bottom = 15, the lines go on rows
  // 10-13, row 14 stays blank and the prompt is on row 15.
  const int top = std::max(3, 13 - rows / 2);
  const int bottom = std::min(ScreenRows() - 2, top + rows - 1);
  const int attr = kLightRedOnWhite;
  platform::Tone(2000, 0.6);
  DrawBox({.top = top, .left = kReportLeft, .bottom = bottom, .right = kReportRight, .style = 1,
           .fg = kLightRed, .bg = kWhite, .shadow = -2});
  // The loop stops before bottom-1, keeping the blank row, and each line is cut to 70 characters,
  // the width inside the frame.
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < bottom - 1; ++i)
    PrintAt(lines[i].substr(0, kReportRight - kReportLeft - 1), top + i, kReportLeft + 1, attr);
  CenterText(bottom, "Press a key", attr);
  // What the run left unread, typed or clicked, answers no report.
  platform::ShownScreen report;
  // Clears input left from the run, so it cannot close the report unseen.
  FlushKeyboard();
  WaitInput(1);
  // Clears again, so the key that closed the report is not left for what follows.
  FlushKeyboard();
}

void InstallRunBoxes() {
  // Shared, so the progress hook and the end hook see the same saved cells.
  auto under = std::make_shared<ProgressUnder>();
  platform::SetRunHooks(
      {.progress =
           [under](platform::RunKind kind, const std::string& name, int seconds) {
             // Saves only once per run, so later redraws do not save the box over the screen
             // beneath it.
             if (!under->saved) SaveRect(under->cells, ProgressUnder::kArea);
             under->saved = true;
             ShowRunProgress(kind, name, seconds);
           },
       .ended =
           [under](platform::RunKind) {
             if (under->saved) RestoreRect(under->cells, ProgressUnder::kArea);
             under->saved = false;
           },
       .report = ShowRunReport});
}

}  // namespace shell
