// Find Objects and its dialogs: the " DATA " box, the "Find Using" list and the
// "Select" list of object kinds (also used by the placement operations).
#pragma once
#include <optional>
#include <string>

#include "workbench/globals.h"

namespace scenery {

// One value in the " DATA " box under the prompt: the value typed, trimmed, or
// nothing after Esc (which gives the error beep). The field starts with shown.
std::optional<std::string> AskData(const std::string& prompt, const std::string& shown = "");

// The "Find Using" list, by keys or the mouse, the highlight first on the kind
// picked last. kind becomes the item chosen (Enter, or a click on it), or "EXT"
// for Esc or the right button. A left press beside the items gives the 1800 Hz
// tone and the list stays open.
void FindUsingMenu(std::string& kind);

// The "Select" list of object kinds, the highlight first on the kind picked last:
// index 1-8 for the kind chosen, 0 and false for Esc or the right button.
bool PickObjectKind(shell::ShellState& s, int& index);

// The kind name written into the source file: ObjectKindNames[index] trimmed
// ("" for 0).
std::string KindName(const shell::ShellState& s, int index);

}  // namespace scenery
