/*
 * Implements the shell's dialogs on the toolkit's screen, input and DOS file layers. ShowMessage
 * and AskWriteAnyway draw a box and beep. AskYesNo and AskWriteAnyway loop on input until a key or
 * press decides. EnterField places the cursor and lets EditLine edit a blank-padded copy of the
 * start text. PickFile collects the matching names into sorted fixed-width records, then runs a
 * ListControl whose draw callback repaints the rows and scroll bar and, for .SC1 names, calls
 * Details to fill the details box and the PickResult.
 */
#include "dialogs/dialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "toolkit/boxes.h"
#include "toolkit/buttons.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/listcontrol.h"
#include "toolkit/lineedit.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;
using namespace platform::keys;

// The box covers row 20 only and is left on screen; whatever it covered is not saved here.
void ShowMessage(const std::string& text) {
  platform::Tone(2000, 0.6);
  DrawBox({.top = 20, .left = 25, .bottom = 20, .right = 55, .style = 1, .fg = kLightRed,
           .bg = kWhite, .explode = 80, .shadow = -2, .titleColour = kYellow});
  CenterText(20, text, kLightRedOnWhite);
  WaitSeconds(1);
}

// The mouse value from ShowButtonPair goes to every WaitButtonPair call. For kDestroys, Answerable
// is called only after the drawing and the nine-tick pause.
YesNo AskYesNo(int row, int attr, const std::string& buttonText, Stakes stakes) {
  const int mouse = ShowButtonPair(row, buttonText, attr, 34);
  platform::ShownScreen screen;
  WaitTicks(9);
  if (stakes == Stakes::kDestroys) screen.Answerable();
  YesNo answer = YesNo::kEsc;
  for (;;) {
    const ButtonAnswer a = WaitButtonPair(row, mouse);
    if (a.pick == ButtonPick::kLeft) { answer = YesNo::kYes; break; }
    if (a.pick == ButtonPick::kRight) { answer = YesNo::kNo; break; }
    const InputEvent& in = a.input;
    if (in.right > 0 || in.ch == kEsc) { answer = YesNo::kEsc; break; }
    // Enter counts as YES here, while AskWriteAnyway takes Enter as NO.
    if (in.ch == 'Y' || in.ch == 'y' || in.ch == kEnter) { answer = YesNo::kYes; break; }
    if (in.ch == 'N' || in.ch == 'n') { answer = YesNo::kNo; break; }
    // Any other key leaves the question open: a stray key must never delete a file.
  }
  MouseHide();
  return answer;
}

// Example: limits "10-99" gives a 24-character text and width 26, so left = 41 - 13 = 28 and right
// = 53. The rectangle one cell larger on each side (rows row-1 to row+1, columns 27 to 54) is
// saved first and restored at the end, so the box leaves no trace.
YesNo AskWriteAnyway(int row, const std::string& limits) {
  const std::string text = limits + ": write anyway? Y/N";
  const int width = static_cast<int>(text.size()) + 2;
  const int left = std::max(2, 41 - width / 2);
  const Rect inside{row, left, row, std::min(79, left + width - 1)};
  const Rect under{row - 1, inside.left - 1, row + 1, inside.right + 1};
  CellBuffer saved;
  SaveRect(saved, under);
  platform::Tone(1600, 0.6);
  DrawBox({.top = inside.top, .left = inside.left, .bottom = inside.bottom,
           .right = inside.right, .style = 1, .fg = kLightRed, .bg = kWhite, .shadow = 0});
  PrintAt(text, row, inside.left + 1, kLightRedOnWhite);
  platform::ShownScreen question;
  YesNo answer = YesNo::kEsc;
  for (;;) {
    const InputEvent in = WaitInput(1);
    if (in.ch == 'Y' || in.ch == 'y') { answer = YesNo::kYes; break; }
    if (in.ch == 'N' || in.ch == 'n' || in.ch == kEnter) { answer = YesNo::kNo; break; }
    if (in.ch == kEsc || in.right > 0) { answer = YesNo::kEsc; break; }
  }
  RestoreRect(saved, under);
  return answer;
}

// The cursor goes two columns past the prompt: a 19-character prompt at column 10 puts it at
// column 31.
FieldAnswer EnterField(const FieldArgs& f) {
  PrintAt(f.prompt, f.row, f.col, f.attr);
  auto& video = platform::Video();
  video.cursorRow = f.row;
  video.cursorCol = f.col + static_cast<int>(f.prompt.size()) + 2;
  video.cursorVisible = true;
  // A negative length gives an empty field. Start text longer than the field is cut to the field's
  // length.
  std::string text(std::max(f.length, 0), ' ');
  const size_t start = std::min(f.startText.size(), text.size());
  text.replace(0, start, f.startText, 0, start);
  int length = static_cast<int>(start);
  // A field given back with its text goes on where that text ends.
  const int exitKey = EditLine(text, length,
                               {.allowed = f.mode,
                                .attr = f.attr,
                                .start = length,
                                .beepOnRefused = true,
                                .exitScan = f.takesF5 ? kScanF5 : uint8_t{0}});
  video.cursorVisible = false;
  // Esc gives an empty optional text. F5 arrives from EditLine as -kScanF5.
  if (exitKey == kEsc) return {};
  // The returned text is only the typed length, without the blank padding.
  text.resize(std::max(length, 0));
  return {.text = text, .byF5 = exitKey == -kScanF5};
}

// Example: 15 gives 1.5 + 15 = 16.5, which lrint rounds to 16 under the default rounding mode, not
// 17.
long GrownSize(float size) {
  // Kept apart so that no fused multiply-add changes the single-precision result.
  volatile float tenth = size * 0.1f;
  volatile float grown = size + tenth;
  return std::lrint(grown);  // round to nearest, halves to even
}

namespace {

constexpr int kNameLength = 12;
constexpr int kListWidth = kNameLength + 2;  // a name with a blank either side
constexpr int kDetailsWidth = 34;  // the details box's inside, columns 11-44
constexpr char kShade = static_cast<char>(176);
constexpr char kArrowUp = 24, kArrowDown = 25;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every name that matches, however many, sorted.
std::vector<std::string> MatchingNames(const std::string& pattern, int attribute) {
  // Each name is stored as a 12-character record at the 1-based index ++count. Entries whose
  // attribute has bit 0x10 set, and the name ".", are skipped. SortRecords then orders all count
  // records on columns 1 to 12, and the names come back trimmed of trailing blanks.
  std::string records;  // of 12 characters
  int count = 0;
  for (int error = FindFirst(pattern, attribute); error == 0; error = FindNext()) {
    std::string found(kNameLength, ' ');
    int length = 0;
    GetFoundName(found, length);
    if ((GetFoundAttribute() & 0x10) || TrimRight(found) == ".") continue;
    records.append(kNameLength, ' ');
    PutFarRecord(records, ++count, found);
  }
  SortRecords(records, kNameLength, 1, kNameLength, count);
  std::vector<std::string> names;
  names.reserve(count);
  std::string name(kNameLength, ' ');
  for (int n = 1; n <= count; ++n) {
    GetFarRecord(records, n, name);
    names.push_back(TrimRight(name));
  }
  return names;
}

// What the picker shows besides its list: the details of a scenery name.
struct Details {
  // The struct holds references to PickFile's result and to the directory in its arguments, so it
  // must not outlive that call.
  PickResult& result;
  const std::string& directory;

  // A field of the details box (rows 11-13 from column 11), cleared first so that
  // nothing of the name shown before stays.
  static void Field(const std::string& text, int row, int attr) {
    PrintAt(std::string(kDetailsWidth, ' '), row, 11, kWhiteOnLightBlue);
    PrintAt(text, row, 11, attr);
  }

  // If the .SC1 file does not open, rows 11 to 13 are cleared but result keeps the title and sizes
  // of the name shown before. The title is 30 bytes read from offset 43 of the file.
  void Show(const std::string& name) {
    const std::string base = BaseName(name);
    int handle = 0;
    if (OpenFile(directory + base + ".SC1", 0, 0, handle) != 0) {
      for (int row = 11; row <= 13; ++row) Field("", row, kWhiteOnLightBlue);
      return;
    }
    const int32_t size = GetFileSize(handle);
    SetFilePosition(handle, 43);
    std::string title(30, ' ');
    int read = 0;
    ReadBytes(handle, title, read);
    result.titleText = title;
    Field(result.titleText, 11, MakeAttribute(kLightCyan, kLightBlue));
    CloseFile(handle);

    result.staticBytes = static_cast<float>(size);
    result.staticText = std::to_string(size);
    Field("STATIC SIZE  = " + result.staticText + "   " +
              std::to_string(GrownSize(result.staticBytes)) + "  ",
          12, kWhiteOnLightBlue);

    // Without a .DY1 file, dynamicBytes is reset to 0 so no earlier file's size remains.
    if (OpenFile(directory + base + ".DY1", 0, 0, handle) != 0) {
      Field("DYNAMIC SIZE = No File       ", 13, MakeAttribute(kBlue, kLightBlue));
      result.dynamicBytes = 0;
      return;
    }
    const int32_t dynamic = GetFileSize(handle);
    CloseFile(handle);
    Field("DYNAMIC SIZE = " + std::to_string(dynamic) + "   " +
              std::to_string(GrownSize(static_cast<float>(dynamic))) + "  ",
          13, kWhiteOnLightBlue);
    result.dynamicBytes = static_cast<float>(dynamic);
  }
};

}  // namespace

// With the defaults, top 6 and bottom 18 give 13 rows, so a 14th match adds a scroll bar in column
// right + 1, on the box's right frame.
PickResult PickFile(const PickArgs& args) {
  PickResult result;
  const bool mouseFlag = args.mouseFlag;
  const int top = args.top, left = args.left, rows = args.bottom - args.top + 1;
  const int right = left + kListWidth - 1;  // the box's inside; its right frame after it
  ListControl list{.layout = {.top = top, .left = left, .rows = rows, .width = kListWidth},
                   .rules = {.follows = true},
                   .entries = MatchingNames(args.pattern, args.attribute)};
  result.count = list.Count();
  // A list longer than the box has a scroll bar in its right frame.
  const bool bar = list.Count() > rows;
  if (bar) list.layout.barCol = right + 1;
  Details details{result, args.directory};
  // Window row w shows entry first + w between two blanks. Rows past the end are blank. The
  // highlight attribute is used only on cur and only when the list has entries.
  const auto draw = [&](const ListControl& l) {
    for (int w = 0; w < rows; ++w) {
      const int i = l.first + w;
      std::string name = i < l.Count() ? l.entries[i] : "";
      name.resize(kNameLength, ' ');
      PrintAt(" " + name + " ", top + w, left,
              i == l.cur && l.Count() > 0 ? args.listHiAttr : args.listAttr);
    }
    if (bar) {
      PrintAt(std::string(1, kArrowUp), top, right + 1, kWhiteOnLightBlue);
      PrintAt(std::string(1, kArrowDown), args.bottom, right + 1, kWhiteOnLightBlue);
      for (int row = top + 1; row < args.bottom; ++row)
        PrintAt(std::string(1, kShade), row, right + 1,
                row == l.ThumbRow() ? args.listHiAttr : kWhiteOnLightBlue);
    }
    if (l.Count() == 0) return;
    const std::string& name = l.entries[l.cur];
    // Details are shown only for names that end in "SC1", so other names leave the box as it was.
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "SC1") == 0) details.Show(name);
  };

  if (mouseFlag) MouseHide();
  DrawBox({.top = top, .left = left, .bottom = args.bottom, .right = right,
           .style = args.frameStyle, .fg = kWhite, .bg = kLightBlue, .explode = args.explode,
           .shadow = -2, .titleColour = args.titleColour, .title = args.boxTitle});
  if (mouseFlag) MouseShow();
  draw(list);

  // An empty list skips RunList, so the result has no name and a count of 0.
  if (list.Count() > 0) {
    // Presses made before the list was there (the click that chose the operation,
    // the later clicks of a double or triple click) were aimed at something else.
    platform::ShownScreen screen;
    if (RunList(list, {.mouse = mouseFlag, .draw = draw}) == ListDid::kChose)
      result.name = list.entries[list.cur];
  }
  MouseHide();
  MouseShow();
  return result;
}

}  // namespace shell
