// Radio aids: the position, phonetics and message dialogs of the NavAids
// operations (InstallAtis, RadioCom, InstallVor, InstallNdb in scenery/operations.h).
#pragma once
#include "shell/globals.h"

namespace scenery {

// Longest message: "msg1, " + quoted text fills a command line exactly.
constexpr int kMessageLength = 62;

// The banner above the position boxes, then AskCoordinates (north and east lines).
// An Esc there leaves Cancelled set for the caller's next test.
void AskTransmitterPosition(shell::ShellState& s);

// The panel of the spelling alphabet under the identifier field.
void ShowPhonetics();

// Three message fields; each non-empty value is trimmed into MessageText[1..3]. All
// three empty: Cancelled = 1.
void AskMessages(shell::ShellState& s);

// msg1, msg2, msg3 lines with the texts quoted, up to the first empty message.
void WriteMessages(shell::ShellState& s);

}  // namespace scenery
