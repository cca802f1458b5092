/*
 * Reads the standard options, prepares the drive table, joins the remaining arguments into one
 * command line and hands it to RunKvpad with a fresh PadProgram. The option table passed to
 * ReadStandardOptions carries the program's summary, usage, key list, environment variables and
 * exit statuses.
 */
#include <string>

#include "kvpad/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  // The texts here are only data for ReadStandardOptions. Of the exit statuses they name, the 1
  // for a missing drive is the one main itself returns below.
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
       .keys = {{"Esc", "quit; it asks whether to save first (Y saves)"},
                {"F1", "the help box of the keys"},
                {"F2", "save the file"},
                {"F3, F4", "the colour of the text area"},
                {"F5", "print the file"},
                {"Arrows", "move the cursor"},
                {"Home", "the line's start, then column 1"},
                {"End", "after the line's text, then its end"},
                {"Ctrl-Home, Ctrl-End", "the top, the bottom row of the window"},
                {"PgUp, PgDn", "the previous, the next page"},
                {"Ctrl-PgUp, Ctrl-PgDn", "the first, the last page"},
                {"Ctrl-Left, Ctrl-Right", "a word left, right"},
                {"Enter", "split the line"},
                {"Backspace, Del", "delete left of, at the cursor"},
                {"Tab, Shift-Tab", "the next, the previous tab stop"},
                {"Ins", "insert or overwrite"},
                {"Ctrl-Y", "delete the current line"},
                {"Ctrl-N", "insert an empty line above"},
                {"Ctrl-P", "the next control key as text"},
                {"Ctrl-Z, Ctrl-R", "undo the last edit, redo the one undone last"},
                {"Ctrl-F", "find a text (any case) from the cursor on"},
                {"Ctrl-G, F6", "find the same text again"},
                {"Shift-arrows", "mark a block (Shift-Right then Shift-Down: a column);\n"
                                 "any key but Esc then captures it into the paste\n"
                                 "buffer, Del captures and deletes it"},
                {"Shift-Ins", "paste the block"},
                {"Ctrl-K", "the help box, as F1 (some terminals keep F1)"},
                {"Ctrl-V", "paste the block, as Shift-Ins"},
                {"Ctrl-U, Ctrl-D", "the first, the last page, as Ctrl-PgUp, Ctrl-PgDn"},
                {"Ctrl-T", "the cursor keys after it mark a block as with Shift:\n"
                           "Shift-PgUp, Shift-PgDn, Shift-Left, Shift-Right..."}},
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_SOUND", "KAVIRON_COLOR",
                       "NO_COLOR", "COLORTERM", "KAVIRON_PRINTER", "PATH"},
       .withoutMouse = "the window keeps its size and place and\n"
                       "the right margin stays at column 70",
       .exitStatus = "0, also after the error screen; 1 when no drive holds\n"
                     "the working directory or the terminal cannot be opened; 2 for an\n"
                     "option it does not know."});
  // A status of zero or more means ReadStandardOptions has settled the run by itself, and main
  // ends with that status. Only a negative status goes on to the editor.
  if (options.exitStatus >= 0) return options.exitStatus;
  // The session lives until main returns, so both the drive error screen and the whole edit run
  // happen inside it.
  platform::Session session;
  // Without a drive for the working directory, a message centred on row 12 waits for one key and
  // the program then ends with status 1.
  if (!platform::dos::InitDrives()) {
    kvpad::CenterLine(12, "The current directory is on no drive (see KAVIRON_DRIVES)");
    platform::ReadKey();
    return 1;
  }
  // Arguments are joined with single spaces: {"TOWN.DAT"} gives "TOWN.DAT", and no arguments give
  // an empty command line.
  std::string commandLine;
  for (const std::string& arg : options.args) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += arg;
  }
  kvpad::PadProgram pad;
  return kvpad::RunKvpad(commandLine, pad);
}
