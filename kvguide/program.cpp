/*
 * Runs the help viewer. RunKvguide checks for the configuration file, then repeats HelpCycle while
 * the "More Help ?" answer is yes. Each cycle saves the screen, lets the user pick a keyword, and
 * stores the pick in GuideState. It then streams the help file through SearchTopic and shows the
 * topic in the scrolling viewer, or "No Help Found". GuideState carries the saved screen, the help
 * path, the keyword, the cancel flag and the answer from one step to the next.
 */
#include "kvguide/program.h"

#include <algorithm>
#include <string_view>

#include "kvguide/helpsearch.h"
#include "kvguide/keywordlist.h"
#include "kvguide/keywords.h"
#include "platform/events.h"
#include "platform/datafiles.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "dialogs/config_items.h"
#include "dialogs/viewer.h"
#include "toolkit/boxes.h"
#include "toolkit/buttons.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"

namespace kvguide {

using namespace platform::colours;
using namespace toolkit;

namespace {

constexpr int kScreenRows = 25;

void SaveRows(GuideState& g) {
  // One cell for each position of 25 rows by 80 columns, plus one.
  g.ScreenSave.assign(static_cast<size_t>(kScreenRows) * 80 + 1, platform::Cell{});
  SaveRect(g.ScreenSave, {1, 1, kScreenRows, 80});
}

void RestoreRows(const GuideState& g) { RestoreRect(g.ScreenSave, {1, 1, kScreenRows, 80}); }

void DrawMessageBox() {
  DrawBox({.top = 15, .left = 30, .bottom = 15, .right = 50, .style = 1, .fg = kRed, .bg = kWhite,
           .explode = -1, .shadow = -2, .titleColour = kYellow});
}

}  // namespace

bool StartUp(GuideState& g) {
  SetBlinkMode(0);
  // Without the configuration file the program beeps and ends before any cycle.
  if (!FileExists(shell::kConfigName)) {
    platform::Tone(1600, 0.6);
    return false;
  }
  std::vector<std::string> items;
  shell::ReadConfigFile(2, items);
  // The help directory is the second configuration line. When there is none it is empty, and the
  // help file is then looked for by its bare name.
  g.KelPath = items.size() >= 2 ? items[1] : "";
  return true;
}

void ChooseKeyword(GuideState& g) {
  SaveRows(g);
  MouseHide();
  platform::Video().cursorVisible = false;
  // The button count from the reset becomes mouseEnable; 0 means the list runs without a mouse.
  const int mouse = MouseReset();
  MouseMoveTo(10, 4);
  const std::vector<std::string_view> items(KeywordTable.begin(), KeywordTable.end());
  const std::optional<std::string> keyword = KeywordList(
      items, {.rows = ScreenRows(),
               .top = 4,
               .left = 10,
               .bottom = 20,
               .style = 2,
               .trackAttr = kWhiteOnLightBlue,
               .itemAttr = kWhiteOnLightBlue,
               .highlightAttr = MakeAttribute(kLightBlue, kWhite),
               .title = "Function",
               .mouseEnable = mouse});
  MouseHide();
  g.Cancelled = !keyword;
  // A cancelled pick becomes the empty keyword. A picked "COLOR   " becomes "COLOR", and
  // SearchTopic compares its first six characters.
  g.ChosenKeyword = kvguide::ChosenKeyword(keyword.value_or(""));
  RestoreRows(g);
}

// The help file in KelPath, else the copy installed with the programs; read a
// line at a time, so that memory holds the topic and not the file.
bool OpenHelpFile(const GuideState& g, platform::dos::TextLineReader& reader) {
  const std::string name = g.KelPath + kHelpFileName;
  // When the file exists but fails to open, the installed copy is not tried.
  if (FileExists(name)) return reader.Open(name) == 0;
  int handle = 0;
  if (platform::OpenInstalledFile(kHelpFileName, handle) != 0) return false;
  reader.Adopt(handle);
  return true;
}

void SearchHelp(GuideState& g) {
  // A cancelled pick only beeps; HelpCycle still asks "More Help ?".
  if (g.Cancelled) {
    platform::Tone(1600, 0.6);
    return;
  }
  MouseHide();
  SaveRows(g);
  platform::dos::TextLineReader reader;
  // Nothing has been drawn yet, so there is nothing to restore.
  if (!OpenHelpFile(g, reader)) return;
  DrawMessageBox();
  CenterText(15, "Searching Help", MakeAttribute(kRed, kWhite));
  const HelpTopic topic = SearchTopic(
      [&](std::string& line) {
        bool cut = false;
        // Each line arrives cut to 68 characters, and whether it was cut is ignored. False, at the
        // end of the file or on an error, ends the search.
        return reader.Next(kHelpLineWidth, line, cut);
      },
      g.ChosenKeyword);
  if (reader.Error() != 0) {  // a file that cannot be read shows nothing
    RestoreRows(g);
    return;
  }
  if (topic.found) {
    std::vector<std::string> records = topic.records;
    records.resize(std::min(records.size(), static_cast<size_t>(std::max(topic.lineCount, 0))));
    shell::TextPages text;
    // The collected records are handed to the viewer as 68-column pages.
    shell::HoldTextPages(std::move(records), kHelpLineWidth, text);
    shell::ScrollViewer({.text = text, .inside = {8, 8, 19, 74},
                         .boxAttr = MakeAttribute(kLightBlue, kWhite), .textAttr = kBlueOnWhite,
                         .titleColour = kLightCyan, .hintRow = 23,
                         .hint = " Mouse L-R, Arrow Keys, PgUp, PgDn to scroll. ESCape to QUIT ",
                         .hintAttr = kBlueOnWhite});
  } else {
    DrawMessageBox();
    CenterText(15, "No Help Found", MakeAttribute(kRed, kWhite));
    // Keeps the message on screen for nine ticks before the screen is restored.
    WaitTicks(9);
  }
  RestoreRows(g);
  platform::SetConsoleColours(kLightGrey, kBlack);
}

void AskMoreHelp(int row, bool& answer, int attr) {
  using namespace platform::keys;
  const int mouse = ShowButtonPair(row, "YES    NO ", attr, 50);
  platform::ShownScreen question;
  const ButtonAnswer a = WaitButtonPair(row, mouse);
  // The checks run in order and a later one wins. A key or the right button can therefore set the
  // answer after a button pick: Esc, N or the right button give false, and Y or Enter give true.
  if (a.pick == ButtonPick::kLeft) answer = true;
  if (a.pick == ButtonPick::kRight) answer = false;
  // A key that is no choice leaves the answer as it was before the question.
  const InputEvent& in = a.input;
  if (in.right > 0) answer = false;
  if (in.ch == kEsc) answer = false;
  if (in.ch == 'Y' || in.ch == 'y') answer = true;
  if (in.ch == 'N' || in.ch == 'n') answer = false;
  if (in.ch == kEnter) answer = true;
  MouseHide();
}

void HelpCycle(GuideState& g) {
  ChooseKeyword(g);
  SearchHelp(g);
  DrawBox({.top = 8, .left = 20, .bottom = 12, .right = 60, .style = 2, .fg = kWhite,
           .bg = kLightBlue, .shadow = -2, .titleColour = kBlack});
  const int attr = kWhiteOnLightBlue;
  CenterText(8, "More Help ?", attr);
  AskMoreHelp(10, g.Answer, attr);
}

void RunKvguide(GuideState& g) {
  if (!StartUp(g)) return;
  // At least one cycle runs, and the loop ends when the last answer was no.
  do {
    HelpCycle(g);
  } while (g.Answer);
}

}  // namespace kvguide
