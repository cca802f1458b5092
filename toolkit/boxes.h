// Pop-up boxes: a frame in one of five styles around an inside rectangle, an
// optional title in the top border, a shadow and a growing animation.
#pragma once
#include <string>

#include "toolkit/screen.h"

namespace toolkit {

// A box as the caller writes it:
//   DrawBox({.top = 6, .left = 10, .bottom = 6, .right = 47, .style = 2, .fg = kWhite,
//            .bg = kLightGreen, .shadow = -2, .titleColour = kLightGrey, .title = " Editing "});
// The frame lies one cell outside top/left/bottom/right.
struct BoxArgs {
  int top = 1, left = 1, bottom = 1, right = 1;
  // Frame styles 0 (blanks) to 4; any other value draws style 0. Most boxes of
  // the system have the double frame.
  int style = 2;
  int fg = platform::kWhite, bg = platform::kBlack;
  // 0 draws at once; otherwise the box grows from its centre, waiting explode
  // retrace lines after each step when positive.
  int explode = 0;
  // 0 none, > 0 light-shade characters in that attribute, -1 black, -2 dark grey
  // (both below left), -3 or less dark grey below right.
  int shadow = 0;
  // -1: frame colours; < 32 a foreground on bg; else the attribute itself.
  int titleColour = -1;
  std::string title = {};  // shown in brackets in the top border when it fits

  Rect Inside() const { return {top, left, bottom, right}; }
};

// Draws the box on the screen and hides the text cursor.
void DrawBox(const BoxArgs& box);

// The same box drawn at full size into a ScreenImage (explode unused).
void DrawBoxInImage(ScreenImage& image, const BoxArgs& box);

// Removes leading and trailing characters with codes of 32 or less.
void TrimText(std::string& text);

}  // namespace toolkit
