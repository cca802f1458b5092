// The text viewer: a text file as fixed-width records, shown in a framed window
// that scrolls in all four directions.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rect.h"
#include "shell/dialogs/dialog_state.h"

namespace shell {

// Reads the file into records of width characters. Capacity: lines.upperBound /
// width records. wrap non-zero continues a long line in the next records, wrap 0
// keeps only its first width characters. error 0, or -1 when width is not positive,
// the capacity is 0 or the file cannot be opened.
void LoadTextLines(const std::string& fileName, int width, int wrap, TextLineArray& lines,
                   int& count, int& error);
// The same for the copy of a data file installed with the programs, by its bare
// name (read when the user's directory holds none).
void LoadInstalledTextLines(const std::string& name, int width, int wrap, TextLineArray& lines,
                            int& count, int& error);

// What ScrollViewer shows and how: count records of width characters in a box
// whose inside is inside.
struct ViewerArgs {
  const TextLineArray& lines;
  int width = 0;
  int count = 0;
  platform::Rect inside = {};
  int frameStyle = 2;
  int boxAttr = 0;   // frame and shadow
  int textAttr = 0;  // the records and the scroll arrows
  int titleColour = -1;
  std::string title = {};
};

// Shows the records in their box until Esc. Everything but the shadow is put back
// on return.
void ScrollViewer(const ViewerArgs& view);

// The shell's standard use after LoadTextLines with width 128: the hint on row 22
// and a 14 x 69 window on rows 5-18, columns 6-74; TextLines is released afterwards.
void ViewTextLines(DialogState& d);

}  // namespace shell
