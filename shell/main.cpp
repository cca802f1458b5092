// kaviron: the shell.
#include <cstdio>

#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
// The program binds the menu table of the scenery operations to the shell's command
// loop: this unit alone (with the tests) is above both and includes from scenery/.
#include "scenery/menu.h"
#include "dialogs/dosruns.h"
#include "dialogs/keyhelp.h"
#include "workbench/globals.h"
#include "shell/commandloop.h"

// The standard option handling runs first, with help text built from the summary, the key list,
// the environment variables and the exit statuses. The drives, the session and the shell are only
// set up after it.
int main(int argc, char** argv) {
  // The key list joins the shared list, viewer and field texts with the shell's own keys. F5 and
  // Y, N appear more than once because each entry names the context in which the key acts.
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kaviron",
       .summary = "KAVIRON, a menu-driven workbench for building flight simulator scenery:\n"
                  "it writes command lines into scenery source files (.DAT), runs the\n"
                  "scenery compiler and starts the editor kvpad, the memory manager kvmem,\n"
                  "the help viewer kvguide and, with F5, the map kvmap.\n"
                  "Its paths are kept in KAVIRON.CFG in the directory it is started from.",
       .usage = "",
       .arguments = "It takes no arguments; everything is chosen from its menus.",
       .takesArguments = false,
       .keys = shell::keyhelp::Join(
           {shell::keyhelp::kLists,
            {{"Left, Right", "in a pull-down: pull down the neighbouring menu\n(Library, which has none, is passed with none down)"},
             {"A letter", "on the menu bar: pull down the next menu whose title\nstarts with it; in a pull-down: the next entry that\nstarts with it (cycling; it never chooses)"},
             {"F3", "at the main screen: the report of the last compile in\nthe viewer"},
             {"F5", "at the main screen: the map of the current source file\n(kvmap)"},
             {"F5", "at a North or East prompt: the map to pick a position\n"
                    "on; Enter there answers the prompt with its north or\n"
                    "east, Esc goes back to the prompt"},
             {"Y, N", "at a YES/NO question: yes (Enter too), no"},
             {"Y, N", "at \"write anyway? Y/N\" (a value outside its limits):\n"
                      "write it, mend it (Enter too)"},
             {"Y, N", "at \"compile anyway? Y/N\" (what a compile would lose):\n"
                      "compile, do not (Enter and Esc too)"}},
            shell::keyhelp::kViewer, shell::keyhelp::kFields}),
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_SOUND", "KAVIRON_COLOR",
                       "NO_COLOR", "COLORTERM", "KAVIRON_PRINTER", "KAVIRON_DATA",
                       "KAVIRON_DOSBOX", "KAVIRON_DOSBOX_VIDEO", "PATH"},
       .withoutMouse = "the colour chart and the two lists of\n"
                       "Find Objects beep and keep what was picked last",
       .exitStatus = "0; 1 when no drive holds the working directory or the\n"
                     "terminal cannot be opened; 2 for a command line it does not understand."});
  // A non-negative exitStatus means the option handling has ended the run, for example with 2 for
  // a command line it does not understand. The program returns that status without opening the
  // shell.
  if (options.exitStatus >= 0) return options.exitStatus;
  // When no drive holds the working directory, the program writes a message to stderr and returns
  // status 1, the status the help text gives for that case, before any shell state exists.
  if (!platform::dos::InitDrives()) {
    std::fputs("kaviron: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  // session stays in scope for the whole of RunShell and ends when main returns.
  platform::Session session;
  // The boxes are installed before RunShell, so they are in place for every operation the menus
  // start.
  shell::InstallRunBoxes();
  shell::ShellState state;
  // RunShell goes through start-up, the command loop and any restarts, and returns only after
  // Quit, so main then returns 0.
  shell::RunShell(state, scenery::ShellMenu());
  return 0;
}
