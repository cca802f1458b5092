// Radio aids: the position, phonetics and message dialogs of the NavAids
// operations (InstallAtis, RadioCom, InstallVor, InstallNdb in scenery/operations.h).
#pragma once
#include "shell/globals.h"

namespace scenery {

// Longest message: "msg1, " + quoted text fills a command line exactly.
constexpr int kMessageLength = 62;

// The banner above the position boxes, then the north and east lines of
// AskCoordinates. False when the user left with Esc: the operation ends there.
bool AskTransmitterPosition(shell::ShellState& s);

// The panel of the spelling alphabet under the identifier field.
void ShowPhonetics();

// Three message fields; each non-empty value is trimmed into MessageText[1..3].
// False when the operation ends here: Esc at a message, or all three left empty.
bool AskMessages(shell::ShellState& s);

// msg1, msg2, msg3 lines with the texts quoted, up to the first empty message.
void WriteMessages(shell::ShellState& s);

}  // namespace scenery
