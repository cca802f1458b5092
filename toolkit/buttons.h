// A pair of buttons under two words, as the programs' questions show them: the
// words centred on a row, two small frames centred on the two rows below. With
// 80 columns the left button covers columns 35-38 and the right one 41-44.
#pragma once
#include <string>

#include "toolkit/input.h"

namespace toolkit {

enum class ButtonPick { kLeft, kRight, kInput };

struct ButtonAnswer {
  ButtonPick pick = ButtonPick::kInput;
  InputEvent input;  // what ended the wait: the click, or the key or right press
};

// Draws the words and the two frames on rows row to row + 2, resets the mouse and
// shows its pointer on (row + 1, pointerCol). Returns the mouse's button count.
int ShowButtonPair(int row, const std::string& words, int attr, int pointerCol);

// Waits for a left press on one of the buttons (rows row to row + 2), a key or a
// right press; a left press beside the buttons is passed over, but a key or a right
// press read with it ends the wait. The caller judges the keys and hides the pointer.
ButtonAnswer WaitButtonPair(int row, int mouse);

}  // namespace toolkit
