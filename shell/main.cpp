// kaviron: the shell.
#include <cstdio>

#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "scenery/menu.h"
#include "shell/dialogs/dosruns.h"
#include "shell/globals.h"
#include "shell/commandloop.h"

int main(int argc, char** argv) {
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kaviron",
       .summary = "KAVIRON, a menu-driven workbench for building flight simulator scenery:\n"
                  "it writes command lines into scenery source files (.DAT), runs the\n"
                  "scenery compiler and starts the editor kvpad, the memory manager kvmem\n"
                  "and the help viewer kvguide. Its paths are kept in KAVIRON.CFG in the\n"
                  "directory it is started from.",
       .usage = "",
       .arguments = "It takes no arguments; everything is chosen from its menus."});
  if (options.exitStatus >= 0) return options.exitStatus;
  if (!platform::dos::InitDrives()) {
    std::fputs("kaviron: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  platform::Session session;
  shell::InstallRunBoxes();
  shell::ShellState state;
  shell::RunShell(state, scenery::ShellMenu());
  return 0;
}
