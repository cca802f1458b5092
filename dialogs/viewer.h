// The text viewer: a text file as fixed-width records, shown in a framed window
// that scrolls in all four directions.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rect.h"
#include "dialogs/dialog_state.h"
#include "dialogs/textpages.h"

namespace shell {

// Reads the file into records of width characters. Capacity: lines.upperBound /
// width records. wrap non-zero continues a long line in the next records, wrap 0
// keeps only its first width characters. error 0, or -1 when width is not positive,
// the capacity is 0 or the file cannot be opened.
void LoadTextLines(const std::string& fileName, int width, int wrap, TextLineArray& lines,
                   int& count, int& error);

// What ScrollViewer shows and how: the records of text in a box whose inside is
// inside, with the status line (the hint, the find prompt and the viewer's notices)
// centred on hintRow.
struct ViewerArgs {
  TextPages& text;
  platform::Rect inside = {};
  int frameStyle = 2;
  int boxAttr = 0;   // frame and shadow
  int textAttr = 0;  // the records and the scroll arrows
  int titleColour = -1;
  std::string title = {};
  int hintRow = 22;
  std::string hint = {};
  int hintAttr = 0;
};

// Shows the records in their box until Esc, reading the file a page at a time.
// Ctrl-F asks for a text on the status line and finds it, Ctrl-G or F6 finds the
// next: letters of either case alike, once round from the end to the top, the line
// found highlighted. Everything but the shadow and the status line is put back on
// return.
void ScrollViewer(const ViewerArgs& view);

// The shell's standard use with records of 128 characters: the hint on row 22 and
// a 14 x 69 window on rows 5-18, columns 6-74.
void ViewTextPages(DialogState& d, TextPages& text);

}  // namespace shell
