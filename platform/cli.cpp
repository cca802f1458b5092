/*
 * Reads the command-line arguments every program shares and writes its help and version text.
 * ReadStandardOptions walks argv once. Plain words become program arguments, and "--" ends option
 * reading. --help and --version print and return a status at once. Other "--" words are matched
 * against ProgramInfo::options or refused with status 2. PrintHelp builds the whole help in one
 * string from the ProgramInfo and the variable table, with ListEntry aligning each entry at a
 * fixed column. RefuseArguments is the last check on a run that goes on.
 */
#include "platform/cli.h"

#include <cstdio>
#include <string>
#include <utility>

#ifndef KAVIRON_VERSION
// Used only when the build defines no version; both Version() and --version print this.
#define KAVIRON_VERSION "0.0.0"
#endif

namespace platform {

namespace {

// The environment variables the programs read, as --help shows them; each program
// names the ones it reads (ProgramInfo::environment). KAVIRON_MOUSE's text is the
// program's own (ProgramInfo::withoutMouse).
struct Variable {
  std::string_view name;   // "KAVIRON_SOUND"
  std::string_view shown;  // "KAVIRON_SOUND=off"
  std::string_view text;   // lines after the first are indented under it
};

// Table order does not matter: PrintHelp lists variables in the order of the program's environment
// list. A name missing from this table is not listed, and a name given twice is listed twice.
constexpr Variable kVariables[] = {
    {"KAVIRON_DRIVES", "KAVIRON_DRIVES",
     "DOS drive map, e.g. C=/home/me/fs;D=/mnt/data\n(unset: drive C is /)"},
    {"KAVIRON_MOUSE", "KAVIRON_MOUSE=off", ""},
    {"KAVIRON_SOUND", "KAVIRON_SOUND=off",
     "tones stay silent (otherwise a tone is a terminal bell)"},
    {"KAVIRON_COLOR", "KAVIRON_COLOR=mono", "monochrome adapter behaviour"},
    {"NO_COLOR", "NO_COLOR", "not empty: monochrome adapter behaviour as well"},
    {"COLORTERM", "COLORTERM=truecolor",
     "exact VGA colours in 24-bit, also with 24bit (otherwise\nthe 16 ANSI colours)"},
    {"KAVIRON_PRINTER", "KAVIRON_PRINTER",
     "printer port 1: |command pipes each job to it (split at\nblanks, no shell), any other "
     "value is a file jobs are\nappended to (unset: lp)"},
    {"KAVIRON_DATA", "KAVIRON_DATA",
     "directory of the installed KAVIRON.HLP and KAVIRON.DOC\n(unset: share/kaviron beside the "
     "programs' bin/)"},
    {"KAVIRON_DOSBOX", "KAVIRON_DOSBOX",
     "DOSBox executable for DOS programs, or off (unset: dosbox)"},
    {"KAVIRON_DOSBOX_VIDEO", "KAVIRON_DOSBOX_VIDEO",
     "window or none (unset: window when DISPLAY or\nWAYLAND_DISPLAY is set)"},
    {"KAVIRON_LEAFLET", "KAVIRON_LEAFLET",
     "folder of leaflet.js and leaflet.css for kvmap --html\n(unset: /usr/share/javascript/leaflet)"},
    {"KAVIRON_GEOGRAPHY", "KAVIRON_GEOGRAPHY",
     "directory of the GSHHG shoreline files, or off (unset:\n/usr/share/gmt-gshhg, then /usr/share/gmt/coast)"},
    {"XDG_CACHE_HOME", "XDG_CACHE_HOME",
     "the geography read is cached in its kaviron folder (unset:\n~/.cache/kaviron)"},
    {"PATH", "PATH",
     "where a program named without a directory (lp, a print\ncommand, dosbox) is looked "
     "for, in its absolute directories\nonly (unset: /usr/local/bin:/usr/bin:/bin)"},
};

// Names of up to 20 characters keep their text on the same line, at least two spaces after the
// name.
constexpr size_t kNameColumn = 24;  // where the texts of the option and variable lists start

void Write(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

// "  name   text", the text's further lines indented under its first.
std::string ListEntry(std::string_view name, std::string_view text) {
  std::string entry = "  " + std::string(name);
  if (text.empty()) return entry + "\n";
  // For example, "  --svg OUT.svg" (15 characters) is padded to column 24. A name of 21 or more
  // characters ends its line, and the text starts on the next line at column 24.
  if (entry.size() + 2 > kNameColumn) entry += "\n" + std::string(kNameColumn, ' ');
  else entry.resize(kNameColumn, ' ');
  // Each newline in the text is followed by 24 spaces, so continuation lines line up under the
  // first line.
  for (char c : text) {
    entry += c;
    if (c == '\n') entry += std::string(kNameColumn, ' ');
  }
  return entry + "\n";
}

void PrintHelp(const ProgramInfo& info) {
  std::string text = "Usage: " + std::string(info.name);
  if (!info.usage.empty()) text += " " + std::string(info.usage);
  text += "\n       " + std::string(info.name) + " --help | --version\n\n";
  text += std::string(info.summary) + "\n\n";
  if (!info.arguments.empty()) text += std::string(info.arguments) + "\n\n";
  if (!info.options.empty()) {
    text += "Options:\n";
    for (const OwnOption& o : info.options) {
      std::string name(o.name);
      // A value-taking option with no value name is shown as "--name VALUE".
      if (o.takesValue) name += " " + std::string(o.value.empty() ? "VALUE" : o.value);
      text += ListEntry(name, o.help);
    }
    text += "\n";
  }
  if (!info.keys.empty()) {
    text += "Keys:\n";
    for (const KeyHelp& k : info.keys) text += ListEntry(k.keys, k.text);
    text += "\n";
  }
  if (!info.environment.empty()) {
    text += "Environment:\n";
    // The outer loop runs over the program's list, so the help follows the program's order, not
    // the table's.
    for (std::string_view wanted : info.environment) {
      for (const Variable& v : kVariables) {
        if (v.name != wanted) continue;
        std::string about(v.text);
        // KAVIRON_MOUSE has no text of its own: it says what needs the mouse, from withoutMouse.
        if (v.name == "KAVIRON_MOUSE")
          about = "no mouse driver: " + std::string(info.withoutMouse.empty()
                                                        ? "everything works from the keyboard"
                                                        : info.withoutMouse);
        text += ListEntry(v.shown, about);
      }
    }
    text += "\n";
  }
  if (!info.exitStatus.empty()) text += "Exit status: " + std::string(info.exitStatus) + "\n\n";
  text += "The terminal should be at least 80 columns by 24 rows.\n";
  Write(stdout, text);
}

// A program that takes no arguments refuses them rather than ignore them.
OptionsResult RefuseArguments(OptionsResult result, const ProgramInfo& info) {
  // Only the first argument is named in the message. The status becomes 2, but the arguments stay
  // in the result.
  if (info.takesArguments || result.args.empty()) return result;
  Write(stderr, std::string(info.name) + ": it takes no arguments, not '" + result.args[0] +
                    "' (try --help)\n");
  result.exitStatus = 2;
  return result;
}

}  // namespace

std::string_view Version() { return KAVIRON_VERSION; }

OptionsResult ReadStandardOptions(int argc, const char* const* argv, const ProgramInfo& info) {
  OptionsResult result;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Arguments collected before "--" stay. A second "--" after it is kept as an argument.
    if (arg == "--") {
      // Everything after it is the program's own, even when it starts with "--".
      for (++i; i < argc; ++i) result.args.emplace_back(argv[i]);
      return RefuseArguments(std::move(result), info);
    }
    // A single dash, "-x" or a plain word is an argument, because only a "--" prefix makes an
    // option.
    if (arg.substr(0, 2) != "--") {
      result.args.emplace_back(arg);
      continue;
    }
    // This returns at once, so later words are not read and RefuseArguments never runs. The status
    // is 1 only when writing to standard output failed.
    if (arg == "--help") {
      PrintHelp(info);
      std::fflush(stdout);
      result.exitStatus = std::ferror(stdout) ? 1 : 0;
      return result;
    }
    if (arg == "--version") {
      Write(stdout, std::string(info.name) + " (KAVIRON) " + std::string(KAVIRON_VERSION) + "\n");
      std::fflush(stdout);
      result.exitStatus = std::ferror(stdout) ? 1 : 0;
      return result;
    }
    // Only an exact match counts, so "--svg=x" or "--help=all" falls through as unknown. If a name
    // is listed twice, the last entry wins.
    const OwnOption* own = nullptr;
    for (const OwnOption& o : info.options)
      if (o.name == arg) own = &o;
    if (own && !own->takesValue) {
      result.options.emplace_back(arg, "");
      continue;
    }
    // The next argument is taken as the value even when it starts with "--", and i moves past it.
    if (own && i + 1 < argc) {
      result.options.emplace_back(arg, argv[++i]);
      continue;
    }
    // A value-taking option was the last argument, with nothing left to be its value.
    if (own) {
      Write(stderr, std::string(info.name) + ": option '" + std::string(arg) +
                        "' needs a value (try --help)\n");
      result.exitStatus = 2;
      return result;
    }
    Write(stderr, std::string(info.name) + ": unknown option '" + std::string(arg) +
                      "' (try --help)\n");
    result.exitStatus = 2;
    return result;
  }
  // Every word was read without a refusal, so the status is still -1 unless RefuseArguments sets
  // 2.
  return RefuseArguments(std::move(result), info);
}

}  // namespace platform
