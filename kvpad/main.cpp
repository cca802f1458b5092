#include <string>

#include "kvpad/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvpad",
       .summary = "kvpad, the word-wrapping full-screen text editor of KAVIRON, with mouse\n"
                  "support, blocks and a paste buffer. F1 shows its keys.",
       .usage = "[--] FILE",
       .arguments = "FILE is the file to edit, a DOS file name such as\n"
                    "C:\\KAV\\TOWN.DAT or TOWN.DAT. Put -- before a name that starts with\n"
                    "a dash. Without FILE it shows a command-line error screen for five\n"
                    "seconds (or until a key) and ends.",
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_SOUND", "KAVIRON_COLOR",
                       "NO_COLOR", "COLORTERM", "KAVIRON_PRINTER", "PATH"},
       .withoutMouse = "the window keeps its size and place and\n"
                       "the right margin stays at column 70",
       .exitStatus = "0, also after the error screen; 1 when no drive holds\n"
                     "the working directory or the terminal cannot be opened; 2 for an\n"
                     "option it does not know."});
  if (options.exitStatus >= 0) return options.exitStatus;
  platform::Session session;
  if (!platform::dos::InitDrives()) {
    kvpad::CenterLine(12, "The current directory is on no drive (see KAVIRON_DRIVES)");
    platform::ReadKey();
    return 1;
  }
  std::string commandLine;
  for (const std::string& arg : options.args) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += arg;
  }
  kvpad::PadProgram pad;
  return kvpad::RunKvpad(commandLine, pad);
}
