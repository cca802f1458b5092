// The dialogs of the placement operations for the operations that place something
// with them (the Library menu, the radio aids). Each writes its lines and tells
// whether the operation goes on: false when the user left with Esc, and then
// nothing more is asked or written. An empty value leaves out the lines not yet
// written and goes on.
#pragma once
#include "shell/globals.h"

namespace scenery {

// "north, " and "east, " lines, as AskCoordinates.
bool AskCoordinateLines(shell::ShellState& s);

// The "heading, " line, as AskHeading: asked again until it is in range.
bool AskHeadingLine(shell::ShellState& s);

}  // namespace scenery
