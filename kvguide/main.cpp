// kvguide: the help viewer for the keywords of the scenery command language.
#include <cstdio>

#include "kvguide/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "dialogs/keyhelp.h"

int main(int argc, char** argv) {
  // The help text's exit statuses describe the early return below and the drive check.
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvguide",
       .summary = "kvguide, the help viewer of KAVIRON: pick a keyword of the scenery\n"
                  "command language from a list and read its topic of KAVIRON.HLP, found\n"
                  "through the second line of KAVIRON.CFG in the current directory (or\n"
                  "the copy installed with the programs).",
       .usage = "",
       .arguments = "It takes no arguments.",
       .takesArguments = false,
       .keys = shell::keyhelp::Join(
           {shell::keyhelp::kLists, shell::keyhelp::kViewer,
            {{"Y, N", "at \"More Help ?\": Y or Enter back to the list, N or Esc\nquit"}}}),
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_SOUND", "KAVIRON_COLOR",
                       "NO_COLOR", "COLORTERM", "KAVIRON_DATA"},
       .exitStatus = "0; 1 when no drive holds the working directory or the\n"
                     "terminal cannot be opened; 2 for a command line it does not understand."});
  // A non-negative status ends the program at once with that value; otherwise the run goes on.
  if (options.exitStatus >= 0) return options.exitStatus;
  // Exit status 1, as documented, when no drive holds the working directory.
  if (!platform::dos::InitDrives()) {
    std::fputs("kvguide: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  // The session lives until main returns, so it spans the whole viewer run.
  platform::Session session;
  kvguide::GuideState state;
  // Returns 0 even when StartUp found no configuration file and the viewer ended after a beep.
  kvguide::RunKvguide(state);
  return 0;
}
