// ChooseButton: the program's own two-button prompt.
#include "kvmem/program.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"

namespace kvmem {

using namespace toolkit;
using namespace platform::keys;

// A click on a button sets the choice first. A matching key or a right-button press in the same
// answer then replaces it. Anything else leaves kNone, which ChooseAction answers by showing
// "Exit".
Choice ChooseButton(int row, int attr) {
  const int mouse = ShowButtonPair(row, "EDIT  LOAD", attr, 50);
  platform::ShownScreen question;
  const ButtonAnswer a = WaitButtonPair(row, mouse);
  Choice result = Choice::kNone;
  if (a.pick == ButtonPick::kLeft) result = Choice::kEdit;
  if (a.pick == ButtonPick::kRight) result = Choice::kLoad;
  // Each key overrides what came before it, a click too.
  const InputEvent& in = a.input;
  if (in.right > 0) result = Choice::kQuit;
  if (in.ch == kEsc) result = Choice::kQuit;
  if (in.ch == 'E' || in.ch == 'e') result = Choice::kEdit;
  if (in.ch == 'L' || in.ch == 'l') result = Choice::kLoad;
  // Y and N count as EDIT and LOAD, and Enter quits like Esc.
  if (in.ch == 'Y' || in.ch == 'y') result = Choice::kEdit;
  if (in.ch == 'N' || in.ch == 'n') result = Choice::kLoad;
  if (in.ch == kEnter) result = Choice::kQuit;
  // The pointer is hidden on every way out.
  MouseHide();
  return result;
}

}  // namespace kvmem
