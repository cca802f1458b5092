// Pop-up boxes: a frame in one of five styles around an inside rectangle, an
// optional title in the top border, a shadow and a growing animation.
#pragma once
#include <string>

#include "toolkit/screen.h"

namespace toolkit {

// Frame styles 0 (blanks) to 4; shadow 0 none, > 0 light-shade characters in
// that attribute, -1 black, -2 dark grey (both below left), -3 or less dark grey
// below right. titleColour -1: frame colours; < 32 a foreground on bg; else the
// attribute itself.
// The frame lies one cell outside top/left/bottom/right. On return: style is
// 0 when it was not 0-4, title is empty, explode and shadow are 0 (one-shot
// settings the caller sets before every call). Hides the text cursor.
// explode: 0 draws at once; otherwise the box grows from its centre, waiting
// explode retrace lines after each step when positive.
void DrawBox(int top, int left, int bottom, int right, int& style, int fg, int bg, int& explode,
             int& shadow, int titleColour, std::string& title, int page, int fast);

// The same box drawn at full size into a ScreenImage.
void DrawBoxInImage(ScreenImage& image, int top, int left, int bottom, int right, int& style,
                    int fg, int bg, int& explode, int& shadow, int titleColour,
                    std::string& title);

// Removes leading and trailing characters with codes of 32 or less.
void TrimText(std::string& text);

}  // namespace toolkit
