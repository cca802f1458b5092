// kvmap: the map of a scenery source file.
#include <cstdio>
#include <string>

#include "kvmap/commandline.h"
#include "kvmap/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvmap",
       .summary = "kvmap, the map of KAVIRON: where a scenery source file (.DAT or .MAC)\n"
                  "puts its radio aids, macros and library sceneries. The file is only read.",
       .usage = "[--svg OUT.svg | --list] [--] FILE",
       .arguments = "FILE is a DOS file name such as C:\\KAV\\TOWN.DAT or TOWN.DAT. Without an\n"
                    "option the map is shown on the terminal: arrows pan, + and - zoom,\n"
                    "Home shows all objects, Tab and Shift-Tab walk through them, F1 shows\n"
                    "the keys and Esc quits; a click highlights a marker, the wheel zooms\n"
                    "and a drag pans.\n"
                    "--svg writes the map as an SVG picture to OUT.svg (a path of this\n"
                    "system, written whole or not at all).\n"
                    "--list prints one tab-separated line per object for scripts: kind,\n"
                    "north, east, latitude and longitude in decimal degrees (west\n"
                    "longitudes positive), the number of the line that placed it.\n"
                    "Both end with status 0, or 1 when FILE cannot be read or OUT.svg\n"
                    "is FILE itself (or a link to it). Control characters of the file\n"
                    "show escaped (\\x1b) in messages and in the list.",
       .options = {{"--svg", true}, {"--list"}}});
  if (options.exitStatus >= 0) return options.exitStatus;
  if (options.options.size() > 1 || options.args.size() != 1) {
    std::fputs("kvmap: give one FILE, and at most one of --svg OUT.svg and --list (try --help)\n",
               stderr);
    return 2;
  }
  if (!platform::dos::InitDrives()) {
    std::fputs("kvmap: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  const std::string& file = options.args[0];
  if (options.options.empty()) {
    platform::Session session;
    kvmap::MapState state;
    return kvmap::RunKvmap(state, file);
  }
  const auto& [option, value] = options.options[0];
  if (option == "--svg") return kvmap::WriteSvg(file, value, stderr);
  return kvmap::ListObjects(file, stdout, stderr);
}
