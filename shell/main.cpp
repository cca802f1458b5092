// kaviron: the shell.
#include <cstdio>

#include "platform/dosfs.h"
#include "platform/host.h"
#include "shell/globals.h"
#include "shell/commandloop.h"

int main() {
  if (!platform::dos::InitDrives()) {
    std::fputs("kaviron: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  platform::Session session;
  shell::ShellState state;
  shell::RunShell(state);
  return 0;
}
