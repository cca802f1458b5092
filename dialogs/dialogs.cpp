#include "dialogs/dialogs.h"

#include <algorithm>
#include <cmath>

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
#include "toolkit/lineedit.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;
using namespace platform::keys;

void ShowMessage(const std::string& text) {
  platform::Tone(2000, 0.6);
  DrawBox({.top = 20, .left = 25, .bottom = 20, .right = 55, .style = 1, .fg = kLightRed,
           .bg = kWhite, .explode = 80, .shadow = -2, .titleColour = kYellow});
  CenterText(20, text, kLightRedOnWhite);
  WaitSeconds(1);
}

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
    if (in.ch == 'Y' || in.ch == 'y' || in.ch == kEnter) { answer = YesNo::kYes; break; }
    if (in.ch == 'N' || in.ch == 'n') { answer = YesNo::kNo; break; }
    // Any other key leaves the question open: a stray key must never delete a file.
  }
  MouseHide();
  return answer;
}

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

FieldAnswer EnterField(const FieldArgs& f) {
  PrintAt(f.prompt, f.row, f.col, f.attr);
  auto& video = platform::Video();
  video.cursorRow = f.row;
  video.cursorCol = f.col + static_cast<int>(f.prompt.size()) + 2;
  video.cursorVisible = true;
  SetEditOptions("_", 0, 1, 0);
  SetEditExitKey(f.takesF5 ? kScanF5 : 0);
  std::string text(std::max(f.length, 0), ' ');
  const size_t start = std::min(f.startText.size(), text.size());
  text.replace(0, start, f.startText, 0, start);
  int length = static_cast<int>(start), exitKey = 0;
  // A field given back with its text goes on where that text ends.
  EditLine(text, length, f.mode, 0, f.attr, exitKey, length);
  SetEditExitKey(0);
  video.cursorVisible = false;
  if (exitKey == kEsc) return {};
  text.resize(std::max(length, 0));
  return {.text = text, .byF5 = exitKey == -kScanF5};
}

long GrownSize(float size) {
  // Kept apart so that no fused multiply-add changes the single-precision result.
  volatile float tenth = size * 0.1f;
  volatile float grown = size + tenth;
  return std::lrint(grown);  // round to nearest, halves to even
}

namespace {

constexpr int kNameLength = 12;
constexpr int kDetailsWidth = 34;  // the details box's inside, columns 11-44
constexpr int kBesideHz = 1800;
constexpr double kBesideTicks = 0.6;

// A click beside a list.
void BesideTone() { platform::Tone(kBesideHz, kBesideTicks); }

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Everything the picker keeps while it runs.
struct Picker {
  DialogState& d;
  PickResult& result;
  const std::string& directory;
  bool mouseFlag;
  int top, left, bottom, listAttr, listHiAttr;
  std::string names = {};  // records of 12 characters
  int count = 0;
  int first = 1;  // first shown name
  int cur = 0;    // highlighted list row

  int Rows() const { return bottom - top + 1; }
  std::string Name(int n) const {
    if (n < 1 || n > count) return std::string(kNameLength, ' ');
    std::string buffer(kNameLength, ' ');
    GetFarRecord(names, n, buffer);
    return buffer;
  }

  // Every name that matches, however many.
  void List(const std::string& pattern, int attribute) {
    names.clear();
    for (int error = FindFirst(pattern, attribute); error == 0; error = FindNext()) {
      std::string found(kNameLength, ' ');
      int length = 0;
      GetFoundName(found, length);
      if ((GetFoundAttribute() & 0x10) || TrimRight(found) == ".") continue;
      names.append(kNameLength, ' ');
      PutFarRecord(names, ++count, found);
    }
    SortRecords(names, kNameLength, 1, kNameLength, count);
  }

  // A field of the details box (rows 11-13 from column 11), cleared first so that
  // nothing of the name shown before stays.
  static void Field(const std::string& text, int row, int attr) {
    PrintAt(std::string(kDetailsWidth, ' '), row, 11, kWhiteOnLightBlue);
    PrintAt(text, row, 11, attr);
  }

  void Details(const std::string& name) {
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

    d.StaticSizeBytes = static_cast<float>(size);
    result.staticText = std::to_string(size);
    Field("STATIC SIZE  = " + result.staticText + "   " +
              std::to_string(GrownSize(d.StaticSizeBytes)) + "  ",
          12, kWhiteOnLightBlue);

    if (OpenFile(directory + base + ".DY1", 0, 0, handle) != 0) {
      Field("DYNAMIC SIZE = No File       ", 13, MakeAttribute(kBlue, kLightBlue));
      d.DynamicSizeBytes = 0;
      return;
    }
    const int32_t dynamic = GetFileSize(handle);
    CloseFile(handle);
    Field("DYNAMIC SIZE = " + std::to_string(dynamic) + "   " +
              std::to_string(GrownSize(static_cast<float>(dynamic))) + "  ",
          13, kWhiteOnLightBlue);
    d.DynamicSizeBytes = static_cast<float>(dynamic);
  }

  void Draw() {
    for (int w = 1; w <= Rows(); ++w)
      PrintAt(" " + Name(first + w - 1) + " ", top + w - 1, left,
              w == cur ? listHiAttr : listAttr);
    const std::string name = TrimRight(Name(first + cur - 1));
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "SC1") == 0) Details(name);
  }
  // After a key the pointer goes on the highlighted row, so that a still hand does
  // not pull the highlight back.
  void PointerToHighlight() {
    if (mouseFlag) MouseMoveTo(top + cur - 1, 1);
  }

  // List rows that show a name.
  int ShownRows() const { return std::min(Rows(), count - first + 1); }
  // The list row (1-based) of the name under the cell, or 0.
  int NameRowAt(int row, int col) const {
    const int w = row - top + 1;
    if (col < left || col > left + 13 || w < 1 || w > ShownRows()) return 0;
    return w;
  }

  // The highlight follows the pointer only while it is on a name, one row a call.
  // Returns whether it moved (and may have more to go).
  bool Follow() {
    int r = 0, c = 0;
    MouseWhere(r, c);
    const int w = NameRowAt(r, c);
    if (w == 0 || w == cur) return false;
    if (w > cur) ++cur;
    else --cur;
    Draw();
    return true;
  }

  void Up() {
    if (cur > 1) --cur;
    else if (first > 1) --first;
  }
  void Down() {
    if (cur < Rows() && first + cur - 1 < count) ++cur;
    else if (first + Rows() - 1 < count) ++first;
  }
  void PageUp() { first = first > Rows() ? first - Rows() : 1; }
  void PageDown() {
    if (first + 2 * Rows() - 1 < count) first += Rows();
    else first = std::max(count - Rows() + 1, 1);
    while (cur > 1 && first + cur - 1 > count) --cur;
  }
  void Home() { first = 1; cur = 1; }
  void End() { first = std::max(count - Rows() + 1, 1); cur = 1; }
};

}  // namespace

PickResult PickFile(DialogState& d, const PickArgs& args) {
  PickResult result;
  const bool mouseFlag = args.mouseFlag;
  const int top = args.top;
  Picker p{d, result, args.directory, mouseFlag, top, args.left, args.bottom, args.listAttr,
           args.listHiAttr};
  p.List(args.pattern, args.attribute);
  result.count = p.count;
  p.cur = p.count > 0 ? 1 : 0;
  if (mouseFlag) MouseHide();
  DrawBox({.top = top, .left = args.left, .bottom = args.bottom, .right = args.left + 13,
           .style = args.frameStyle, .fg = kWhite, .bg = kLightBlue, .explode = args.explode,
           .shadow = -2, .titleColour = args.titleColour, .title = args.boxTitle});
  if (mouseFlag) MouseShow();
  p.Draw();

  if (p.count > 0) {
    p.PointerToHighlight();
    // Presses made before the list was there (the click that chose the operation,
    // the later clicks of a double or triple click) were aimed at something else.
    platform::ShownScreen screen;
    bool prefix = false;  // Ctrl-P pending
    for (;;) {
      InputEvent in = PollInput(mouseFlag);
      const bool following = mouseFlag && p.Follow();
      int ch = in.ch, scan = in.scan;
      if (ch == 0 && scan == 0) {
        if (in.left > 0) {
          // A press on a name chooses it; one beside the names beeps.
          if (const int w = p.NameRowAt(in.leftRow, in.leftCol)) {
            if (w != p.cur) {
              p.cur = w;
              p.Draw();
            }
            ch = kEnter;
          } else {
            BesideTone();
          }
        } else if (in.right > 0) {
          ch = kEsc;
        }
      }
      if (ch == 0 && scan == 0) {
        if (following) platform::IdleWaitForTick();
        else platform::IdleWait();
        continue;
      }
      const int oldFirst = p.first, oldCur = p.cur;
      if (prefix) {
        prefix = false;
        if (ch == kCtrlQ) p.Home();
        else if (ch == kCtrlD) p.End();
      } else if (ch == kEsc) {
        break;
      } else if (ch == kEnter) {
        result.name = TrimRight(p.Name(p.first + p.cur - 1));
        break;
      } else if (ch == kCtrlP) {
        prefix = true;
      } else if ((ch == 0 && scan == kScanUp) || ch == kCtrlE) {
        p.Up();
      } else if ((ch == 0 && scan == kScanDown) || ch == kCtrlX) {
        p.Down();
      } else if ((ch == 0 && scan == kScanPgUp) || ch == kCtrlR) {
        p.PageUp();
      } else if ((ch == 0 && scan == kScanPgDn) || ch == kCtrlC) {
        p.PageDown();
      } else if (ch == 0 && scan == kScanHome) {
        p.Home();
      } else if (ch == 0 && scan == kScanEnd) {
        p.End();
      }
      if (p.first != oldFirst || p.cur != oldCur) {
        p.Draw();
        p.PointerToHighlight();
      }
    }
  }
  MouseHide();
  MouseShow();
  return result;
}

}  // namespace shell
