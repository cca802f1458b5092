// kvmap: the map of a scenery source file.
#include <cstdio>
#include <string>

#include "kvmap/commandline.h"
#include "platform/cli.h"
#include "platform/dosfs.h"

int main(int argc, char** argv) {
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvmap",
       .summary = "kvmap, the map of KAVIRON: where a scenery source file (.DAT or .MAC)\n"
                  "puts its radio aids, macros and library sceneries. The file is only read.",
       .usage = "--svg OUT.svg FILE | --list FILE",
       .arguments = "FILE is a DOS file name such as C:\\KAV\\TOWN.DAT or TOWN.DAT.\n"
                    "--svg writes the map as an SVG picture to OUT.svg (a path of this\n"
                    "system, written whole or not at all).\n"
                    "--list prints one tab-separated line per object for scripts: kind,\n"
                    "north, east, latitude and longitude in decimal degrees (west\n"
                    "longitudes positive), the number of the line that placed it.\n"
                    "Both end with status 0, or 1 when FILE cannot be read.",
       .options = {{"--svg", true}, {"--list"}}});
  if (options.exitStatus >= 0) return options.exitStatus;
  if (options.options.size() != 1 || options.args.size() != 1) {
    std::fputs("kvmap: give --svg OUT.svg or --list, and one FILE (try --help)\n", stderr);
    return 2;
  }
  if (!platform::dos::InitDrives()) {
    std::fputs("kvmap: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  const auto& [option, value] = options.options[0];
  if (option == "--svg") return kvmap::WriteSvg(options.args[0], value, stderr);
  return kvmap::ListObjects(options.args[0], stdout, stderr);
}
