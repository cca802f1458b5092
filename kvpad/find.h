// Finding a text in the editor's lines.
#pragma once
#include <string>

#include "kvpad/editwindow.h"

namespace kvpad {

struct FindResult {
  bool found = false;
  bool wrapped = false;  // found only after going on from the top
  int line = 0, col = 0;
};

// The first place at or after line, col where text stands (letters of either
// case match), going on from line 1 once the end of lines 1..lastLine is reached.
FindResult FindText(const LineArray& lines, int lastLine, int line, int col, const std::string& text);

// Finds text from the cursor (again: from the column after it) and moves the
// cursor there, scrolling it into view; the cursor stays when there is none.
FindResult FindNext(LineArray& PadLines, EditWindow& window, EditorState& state,
                    const std::string& text, bool again);

}  // namespace kvpad
