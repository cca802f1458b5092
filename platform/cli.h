// The standard command-line options every program answers before it touches the
// terminal: --help and --version on standard output, any other "--" option refused.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An option of the program's own besides --help and --version.
struct OwnOption {
  std::string_view name;    // "--svg"
  bool takesValue = false;  // the next argument is its value
  std::string_view value = "";  // the value's name in the help, "OUT.svg"
  std::string_view help = "";   // what the option does, for --help
};

// A key, or keys, of the program and what it does there, for --help: "F5", "at a
// North or East prompt: ...". A text that starts "at ...:" or "in ...:" names the
// place where the key does that.
struct KeyHelp {
  std::string_view keys;
  std::string_view text;
};

struct ProgramInfo {
  std::string_view name;       // "kvpad"
  std::string_view summary;    // what the program is, one line
  std::string_view usage;      // synopsis after the name, e.g. "[--] FILE"
  std::string_view arguments;  // what the arguments mean (may be empty)
  std::vector<OwnOption> options = {};
  bool takesArguments = true;  // false: an argument is refused with status 2
  std::vector<KeyHelp> keys = {};     // the keys of its screens, as --help lists them
  // The environment variables the program reads, in the order --help lists them
  // (names of the table in cli.cpp: "KAVIRON_DRIVES", "NO_COLOR", ...).
  std::vector<std::string_view> environment = {};
  std::string_view withoutMouse = "";  // what needs the mouse ("" when nothing does)
  std::string_view exitStatus = "";    // the exit statuses and what they mean
};

struct OptionsResult {
  int exitStatus = -1;  // -1: go on and start the program; else end with this status
  std::vector<std::string> args;  // the program's own arguments ("--" taken out)
  // The program's own options given, in order, with their values ("" for none).
  std::vector<std::pair<std::string, std::string>> options;
};

OptionsResult ReadStandardOptions(int argc, const char* const* argv, const ProgramInfo& info);

// The version of the system, the same for all five programs.
std::string_view Version();

}  // namespace platform
