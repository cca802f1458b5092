// kvmap: the map of a scenery source file.
#include <cstdio>
#include <cmath>
#include <map>
#include <string>

#include "kvmap/checkfile.h"
#include "kvmap/commandline.h"
#include "kvmap/program.h"
#include "platform/cli.h"
#include "platform/dosfs.h"
#include "platform/host.h"

// Reads the command line, refuses combinations it cannot honour with status 2, then runs exactly
// one mode: the terminal map, pick mode, or one of the writers that read FILE and print or save a
// result.
int main(int argc, char** argv) {
  // Everything the help shows, from options and keys to environment and exit statuses, is declared
  // in this one call, so these strings must change along with the behaviour they describe.
  const platform::OptionsResult options = platform::ReadStandardOptions(
      argc, argv,
      {.name = "kvmap",
       .summary = "kvmap, the map of KAVIRON: where a scenery source file (.DAT or .MAC)\n"
                  "puts its radio aids, macros and library sceneries. The file is only read.",
       .usage = "[--svg OUT.svg [--around PLACE] [--radius NM] | --geojson OUT | --kml OUT | --html OUT.html | --list | --check | --pick FD [--centre N,E]] [--] FILE",
       .arguments = "FILE is a DOS file name such as C:\\KAV\\TOWN.DAT or TOWN.DAT. Without an\n"
                    "option the map is shown on the terminal (keys below; F1 also explains\n"
                    "its marks). Put -- before a name that starts with a dash.\n"
                    "Control characters of the file show escaped (\\x1b) in messages and\n"
                    "in the list, and outside a UTF-8 locale every byte above 127 (\\x8e).",
       .options = {{.name = "--svg",
                    .takesValue = true,
                    .value = "OUT.svg",
                    .help = "write the map as an SVG picture to OUT.svg (a path of\n"
                            "this system, written whole or not at all, never FILE\n"
                            "itself or a link to it) instead: markers never hide one\n"
                            "another, labels go where they are free, latitude and\n"
                            "longitude ticks on the frame, a legend, the file and the\n"
                            "date below"},
                   {.name = "--around",
                    .takesValue = true,
                    .value = "PLACE",
                    .help = "with --svg: draw only the square of --radius NM about\n"
                            "PLACE: KIND:N, the Nth object of a kind (atis:1), or\n"
                            "NORTH,EAST in simulator units (17175,16639)"},
                   {.name = "--radius",
                    .takesValue = true,
                    .value = "NM",
                    .help = "with --svg: that square's half width (default 1);\n"
                            "alone, about the centre"},
                   {.name = "--geojson",
                    .takesValue = true,
                    .value = "OUT",
                    .help = "write the map as GeoJSON (RFC 7946) to the file OUT, or\n"
                            "to standard output for -, instead: a Point per object at\n"
                            "[longitude, latitude] (east positive, within -180..180),\n"
                            "its range ring a Polygon cut at the antimeridian; numbers\n"
                            "as numbers, simplestyle colours of the legend"},
                   {.name = "--kml",
                    .takesValue = true,
                    .value = "OUT",
                    .help = "write the map as KML 2.2 for globe viewers to the file\n"
                            "OUT, or to standard output for -, instead: a folder and\n"
                            "a style per kind, a placemark per object named as the\n"
                            "map labels it (VOR 113.7) with its details, range rings\n"
                            "as polygons"},
                   {.name = "--html",
                    .takesValue = true,
                    .value = "OUT.html",
                    .help = "write the map as one web page that works offline to\n"
                            "OUT.html instead: Leaflet (Debian package libjs-leaflet)\n"
                            "inlined, the geography as layers, markers with popups,\n"
                            "range rings, a legend and the scale; online map tiles\n"
                            "only when turned on"},
                   {.name = "--pick",
                    .takesValue = true,
                    .value = "FD",
                    .help = "pick mode, for F5 at the shell's North and East prompts:\n"
                            "Enter writes the crosshair's north and east to the\n"
                            "descriptor FD the shell gave, Esc nothing"},
                   {.name = "--centre",
                    .takesValue = true,
                    .value = "N,E",
                    .help = "with --pick: the scenery's centre in north and east (from\n"
                            "its .SC1 file), where FILE's header gives none"},
                   {.name = "--check",
                    .help = "read FILE as the compiler would and print what would go\n"
                            "wrong or be lost, a line each (LINE: what, why): lines\n"
                            "after END, a north without its east or a position that\n"
                            "places nothing, values outside their limits, keywords\n"
                            "the compiler does not know, two objects of a kind at one\n"
                            "place; status 1 when it finds any, 2 when FILE cannot be\n"
                            "read"},
                   {.name = "--list",
                    .help = "print a header line naming the columns, then one\n"
                            "tab-separated line per object for scripts: kind, north,\n"
                            "east, latitude and longitude in decimal degrees (west\n"
                            "longitudes positive), the number of the line that placed\n"
                            "it, freq, id, name, heading, range and units"}},
       .keys = {{"Arrows", "pan the map by a quarter of its frame"},
                {"+, -", "zoom in, out about the highlighted object"},
                {"Home", "show all objects and their ranges"},
                {"Tab, Shift-Tab", "highlight the next, the previous object, cell by cell"},
                {"G", "the geography under the map (coasts, lakes, rivers,\nborders from GSHHG) off and on"},
                {"F1, Ctrl-K", "the keys and the marks of the map (Ctrl-K where the\n"
                               "terminal keeps F1)"},
                {"Esc", "quit"},
                {"Click, wheel, drag", "highlight a marker (again: the next one in its cell),\n"
                                       "zoom about the pointer, pan"},
                {"Arrows, Tab", "in pick mode: move the crosshair a cell, onto the next\n"
                                "object (a click too)"},
                {"Enter, Esc", "in pick mode: give its north and east to the shell, go\n"
                               "back without"}},
       .environment = {"KAVIRON_DRIVES", "KAVIRON_MOUSE", "KAVIRON_COLOR", "NO_COLOR",
                       "COLORTERM", "KAVIRON_LEAFLET", "KAVIRON_GEOGRAPHY", "XDG_CACHE_HOME"},
       .exitStatus = "0; 1 when FILE cannot be read, the output cannot be\n"
                     "written or is FILE itself (or a link to it), memory runs out, Leaflet\n"
                     "is missing for --html, no drive holds the working directory or the\n"
                     "terminal cannot be opened; 2 for a command line it does not\n"
                     "understand. --check: 0 when it finds nothing, 1 when it does, 2 when\n"
                     "FILE cannot be read."});
  // A non-negative status means the option reader has already finished the run itself, so main
  // returns it unchanged.
  if (options.exitStatus >= 0) return options.exitStatus;
  // Options by name with their values, so later tests are lookups; a repeated option overwrites
  // its entry here, which is why twice is kept and refused below.
  std::map<std::string, std::string> given;
  int outputs = 0;
  bool twice = false;
  for (const auto& [option, value] : options.options) {
    twice = twice || given.count(option) > 0;
    given[option] = value;
    // Each comparison adds 0 or 1, so outputs counts the mode options given, repeats included:
    // --list --check gives 2.
    outputs += option == "--svg" || option == "--geojson" || option == "--kml" ||
               option == "--html" || option == "--list" || option == "--pick" ||
               option == "--check";
  }
  // --around and --radius only shape the SVG picture, so either one without --svg is a misuse.
  const bool extent = given.count("--around") || given.count("--radius");
  // Refused with status 2: two modes, a repeated option, no FILE or more than one, extent options
  // without --svg, or --centre without --pick; for example kvmap --radius 2 TOWN.DAT fails here.
  if (outputs > 1 || twice || options.args.size() != 1 || (extent && !given.count("--svg")) ||
      (given.count("--centre") && !given.count("--pick"))) {
    std::fputs("kvmap: give one FILE, and at most one of --svg (with --around and --radius),\n"
               "--geojson, --kml, --html, --list, --check and --pick (with --centre)\n"
               "(try --help)\n",
               stderr);
    return 2;
  }
  // Only --html lacks the standard-output form; --geojson and --kml accept - and get stdout below.
  if (given.count("--html") && given["--html"] == "-") {
    std::fputs("kvmap: --html writes a file: give its name (try --help)\n", stderr);
    return 2;
  }
  // Drive setup comes before any mode, since each mode reads FILE by its DOS name; if it fails,
  // the run ends with status 1 before anything is read.
  if (!platform::dos::InitDrives()) {
    std::fputs("kvmap: no drive holds the working directory (see KAVIRON_DRIVES)\n", stderr);
    return 1;
  }
  const std::string& file = options.args[0];
  // No option at all, or --pick, opens the interactive map; every other case is one of the writers
  // below.
  if (given.empty() || given.count("--pick")) {
    kvmap::MapState state;
    if (given.count("--pick")) {
      double fd = 0;
      // The descriptor must be a whole number from 3 to 1000, so 0, 1 and 2 and values such as 4.5
      // are refused with status 2 before any session starts.
      if (!kvmap::ReadNumber(given["--pick"], fd) || fd < 3 || fd > 1000 || fd != std::floor(fd)) {
        std::fputs("kvmap: --pick takes the number of a descriptor the shell gave\n", stderr);
        return 2;
      }
      // Picking switches the map's keys to the crosshair; the descriptor is where RunKvmap writes
      // the answer after Enter.
      state.Picking = true;
      state.PickDescriptor = static_cast<int>(fd);
      if (given.count("--centre")) {
        const std::string& centre = given["--centre"];
        // Split at the first comma: 17175,16639 gives north 17175 and east 16639; with no comma,
        // or either side not a number, the status is 2.
        const size_t comma = centre.find(',');
        double north = 0, east = 0;
        if (comma == std::string::npos || !kvmap::ReadNumber(centre.substr(0, comma), north) ||
            !kvmap::ReadNumber(centre.substr(comma + 1), east)) {
          std::fputs("kvmap: --centre takes NORTH,EAST (such as 17175,16639)\n", stderr);
          return 2;
        }
        // Used only when FILE's header gives no centre; a header centre takes precedence.
        state.PickCentre = {north, east};
      }
    }
    // The session is made only after every command-line check, so refusals above return status 2
    // without it, and it lives until RunKvmap returns.
    platform::Session session;
    // Status 1 when FILE cannot be loaded or the picked position cannot be written to the
    // descriptor, otherwise 0, including Esc in pick mode.
    return kvmap::RunKvmap(state, file);
  }
  // Findings go to stdout and trouble reading goes to stderr; its status is returned as it is.
  if (given.count("--check")) return kvmap::CheckFile(file, stdout, stderr);
  // operator[] yields an empty string for --around or --radius when not given, so WriteSvg always
  // receives both.
  if (given.count("--svg"))
    return kvmap::WriteSvg(file, given["--svg"], stderr, given["--around"], given["--radius"]);
  // GeoJSON's OUT may be -, which is why stdout goes along.
  if (given.count("--geojson")) return kvmap::WriteGeoJsonFile(file, given["--geojson"], stdout, stderr);
  // KML and HTML share one streaming writer chosen by the format; HTML's - was already refused
  // above.
  if (given.count("--kml"))
    return kvmap::WriteStreamed(kvmap::Format::kKml, file, given["--kml"], stdout, stderr);
  if (given.count("--html"))
    return kvmap::WriteStreamed(kvmap::Format::kHtml, file, given["--html"], stdout, stderr);
  // Only --list reaches here: given is not empty, --pick and the other modes returned above, and
  // --around, --radius and --centre alone were refused.
  return kvmap::ListObjects(file, stdout, stderr);
}
