// Radio aids: the position, phonetics and message dialogs of the NavAids
// operations (InstallAtis, RadioCom, InstallVor, InstallNdb in scenery/operations.h).
#pragma once
#include <array>
#include <optional>
#include <string>

#include "workbench/globals.h"

namespace scenery {

// Longest message: "msg1, " + quoted text fills a command line exactly.
constexpr int kMessageLength = 62;

// The banner above the position boxes, then the north and east lines of
// AskCoordinates (where: the position written, "17300/16600"). False when the user
// left with Esc or a line was not written: the operation ends there.
bool AskTransmitterPosition(shell::ShellState& s, std::string* where = nullptr);

// The panel of the spelling alphabet under the identifier field.
void ShowPhonetics();

// Messages 1-3, each trimmed; empty where none was typed.
using Messages = std::array<std::string, 3>;

// Three message fields. Nothing when the operation ends here: Esc at a message, or
// all three left empty.
std::optional<Messages> AskMessages();

// msg1, msg2, msg3 lines with the texts quoted, up to the first empty message.
void WriteMessages(shell::ShellState& s, const Messages& messages);

}  // namespace scenery
