// The dialogs of the placement operations for the operations that place something
// with them (the Library menu, the radio aids). Each writes its lines and tells
// whether the operation goes on: false when the user left with Esc, and then
// nothing more is asked or written. An empty value leaves out the lines not yet
// written and goes on.
#pragma once
#include <string>

#include "workbench/globals.h"
#include "toolkit/boxes.h"

namespace scenery {

// The one-row box of the position and frequency prompts (row 10, columns 10-50).
extern const toolkit::BoxArgs kEntryBox;

// "north, " and "east, " lines, as AskCoordinates; where: the position written
// ("17300/16600"; empty when none).
bool AskCoordinateLines(shell::ShellState& s, std::string* where = nullptr);

// The "heading, " line, as AskHeading: asked again until it is in range.
bool AskHeadingLine(shell::ShellState& s);

}  // namespace scenery
