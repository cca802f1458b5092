// kvmem: the memory manager of the scenery designer add-on.
#include <cstdio>

#include "kvmem/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "dialogs/keyhelp.h"

// The option reader handles help and usage first. A non-negative exitStatus ends the program with
// that status before any drive or screen is touched.
int main(int argc, char** argv) {
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvmem",
       .summary = "kvmem, the memory manager of KAVIRON: shows the memory settings in\n"
                  "CONFIG.AD1 of the scenery designer add-on beside the largest scenery\n"
                  "sizes of the simulator's directory, and sets them by typing (EDIT) or\n"
                  "from a chosen scenery (LOAD). It reads that directory from the first\n"
                  "line of KAVIRON.CFG in the current directory.",
       .usage = "",
       .arguments = "It takes no arguments.",
       .takesArguments = false,
       .keys = shell::keyhelp::Join(
           {{{"E, Y", "at the menu: EDIT, type the new numbers"},
             {"L, N", "at the menu: LOAD, take them from a scenery file"},
             {"Esc, Enter", "at the menu: quit (any other key too)"}},
            shell::keyhelp::kLists, shell::keyhelp::kFields}),
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_SOUND", "KAVIRON_COLOR",
                       "NO_COLOR", "COLORTERM"},
       .exitStatus = "0; 1 when no drive holds the working directory or the\n"
                     "terminal cannot be opened; 2 for a command line it does not understand."});
  if (options.exitStatus >= 0) return options.exitStatus;
  // Drives must be set up before StartUp looks for KAVIRON.CFG. A failure is reported on stderr
  // and returns 1, as the exitStatus text states.
  if (!platform::dos::InitDrives()) {
    std::fputs("kvmem: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  // The session is constructed before RunKvmem and destroyed after it, so it spans the whole
  // interactive run. Once the run begins, main returns 0 whether StartUp fails or the user quits.
  platform::Session session;
  kvmem::MemState state;
  kvmem::RunKvmem(state);
  return 0;
}
