// ChooseButton: the program's own two-button prompt.
#include "kvmem/program.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"

namespace kvmem {

using namespace toolkit;
using namespace platform::keys;

int ChooseButton(int row, int mode, int attr) {
  const int mouse =
      ShowButtonPair(row, mode == kEditLoadMode ? "EDIT  LOAD" : "YES    NO", attr, 50);
  platform::ShownScreen question;
  const ButtonAnswer a = WaitButtonPair(row, mouse);
  int result = a.besideFirst ? kClickedBeside : mode;
  if (a.pick == ButtonPick::kLeft) result = kChoiceEdit;
  if (a.pick == ButtonPick::kRight) result = kChoiceLoad;
  // Each key overrides what came before it, a click too.
  const InputEvent& in = a.input;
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
