/*
 * Shows a two-button question and waits for its answer. ShowButtonPair centres the words and the
 * two frame rows and readies the mouse. WaitButtonPair needs the same row and the mouse value
 * ShowButtonPair returned. It sorts input by the column ranges derived below from CenterText's
 * placement.
 */
#include "toolkit/buttons.h"

#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

const std::string kTops = "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF";
const std::string kBottoms = "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9";
// Where CenterText puts the frames.
const int kLeftFirst = (80 - static_cast<int>(kTops.size())) / 2;
// kTops is 10 cells wide, so (80-10)/2 = 35. The left frame covers 35-38 and the right one 41-44.
const int kLeftLast = kLeftFirst + 3;
const int kRightFirst = kLeftFirst + 6;
const int kRightLast = kRightFirst + 3;

}  // namespace

int ShowButtonPair(int row, const std::string& words, int attr, int pointerCol) {
  CenterText(row, words, attr);
  CenterText(row + 1, kTops, attr);
  CenterText(row + 2, kBottoms, attr);
  const int mouse = MouseReset();
  MouseMoveTo(row + 1, pointerCol);
  MouseShow();
  return mouse;
}

ButtonAnswer WaitButtonPair(int row, int mouse) {
  for (;;) {
    const InputEvent in = WaitInput(mouse);
    if (in.left > 0) {
      const int r = in.leftRow, c = in.leftCol;
      if (r >= row && r <= row + 2) {
        if (c >= kLeftFirst && c <= kLeftLast) return {ButtonPick::kLeft, in};
        if (c >= kRightFirst && c <= kRightLast) return {ButtonPick::kRight, in};
      }
      // A left press beside the buttons, carrying no key or right press, is dropped and the wait
      // goes on.
      if (in.ch == 0 && in.scan == 0 && in.right == 0) continue;
    }
    return {ButtonPick::kInput, in};
  }
}

}  // namespace toolkit
