// ChooseButton: the program's own two-button prompt.
#include "kvmem/program.h"
#include "platform/keys.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvmem {

using namespace toolkit;
using namespace platform::keys;

namespace {

constexpr int kBesideButtons = -99;
constexpr int kLeftButtonFirst = 35, kLeftButtonLast = 38;
constexpr int kRightButtonFirst = 41, kRightButtonLast = 44;

}  // namespace

int ChooseButton(int row, int mode, int attr) {
  CenterText(row, mode == kEditLoadMode ? "EDIT  LOAD" : "YES    NO", attr);
  CenterText(row + 1, "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF", attr);
  CenterText(row + 2, "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9", attr);
  const int mouse = MouseReset();
  if (mouse > 0) {
    MouseMoveTo(row + 1, 50);
    MouseShow();
  }
  int result = mode;
  InputEvent in;
  for (;;) {
    in = WaitInput(mouse);
    if (in.left <= 0) break;
    result = kBesideButtons;
    int r = 0, c = 0;
    MouseWhere(r, c);
    if (r >= row && r <= row + 2) {
      if (c >= kLeftButtonFirst && c <= kLeftButtonLast) result = kChoiceEdit;
      if (c >= kRightButtonFirst && c <= kRightButtonLast) result = kChoiceLoad;
    }
    if (result != kBesideButtons) break;
  }
  if (in.right > 0) result = 0;
  if (in.ch == kEsc) result = kChoiceQuit;
  if (in.ch == 'E' || in.ch == 'e') result = kChoiceEdit;
  if (in.ch == 'L' || in.ch == 'l') result = kChoiceLoad;
  if (in.ch == 'Y' || in.ch == 'y') result = kChoiceEdit;
  if (in.ch == 'N' || in.ch == 'n') result = kChoiceLoad;
  if (in.ch == kEnter) result = kChoiceQuit;
  MouseHide();
  return result;
}

}  // namespace kvmem
