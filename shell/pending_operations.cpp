// Placeholders for operations that do not exist yet (see shell/operations.h).
// Delete an operation's line here when its real body is written.
#include "shell/dialogs/dialogs.h"
#include "shell/operations.h"

namespace shell {

namespace {
void NotThereYet(ShellState& s) { ShowMessage("It didn't work"); (void)s; }
}  // namespace

void ViewCurrent(ShellState& s) { NotThereYet(s); }
void PrintCurrent(ShellState& s) { NotThereYet(s); }
void ViewGuide(ShellState& s) { NotThereYet(s); }

}  // namespace shell
