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
};

struct ProgramInfo {
  std::string_view name;       // "kvpad"
  std::string_view summary;    // what the program is, one line
  std::string_view usage;      // synopsis after the name, e.g. "[--] FILE"
  std::string_view arguments;  // what the arguments mean (may be empty)
  std::vector<OwnOption> options = {};
};

struct OptionsResult {
  int exitStatus = -1;  // -1: go on and start the program; else end with this status
  std::vector<std::string> args;  // the program's own arguments ("--" taken out)
  // The program's own options given, in order, with their values ("" for none).
  std::vector<std::pair<std::string, std::string>> options;
};

OptionsResult ReadStandardOptions(int argc, const char* const* argv, const ProgramInfo& info);

// The version of the system, the same for all four programs.
std::string_view Version();

}  // namespace platform
