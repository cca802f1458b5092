// Find Objects and its dialogs: the " DATA " box, the "Find Using" list and the
// "Select" list of object kinds (also used by the placement operations).
#pragma once
#include <optional>
#include <string>

#include "shell/globals.h"

namespace scenery {

// One value in the " DATA " box under the prompt: the value typed, trimmed, or
// nothing after Esc (which gives the error beep). The field starts with shown.
std::optional<std::string> AskData(const std::string& prompt, const std::string& shown = "");

// The "Find Using" list, picked with the mouse. kind becomes the item clicked, or
// "EXT" for Esc or the right button; any other key, or no mouse (error beep),
// leaves it unchanged. A left press outside the items gives the 1800 Hz tone and
// the list stays open.
void FindUsingMenu(std::string& kind);

// The "Select" list of object kinds: index 1-8 for the kind clicked, 0 for Esc or
// the right button; unchanged for any other key or without a mouse (error beep).
// False when it was left with Esc or the right button.
bool PickObjectKind(shell::ShellState& s, int& index);

// The kind name written into the source file: ObjectKindNames[index] trimmed
// ("" for 0).
std::string KindName(const shell::ShellState& s, int index);

// The 1800 Hz tone of a click outside a list.
void OutsideTone();

}  // namespace scenery
