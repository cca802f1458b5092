#include "platform/cli.h"

#include <cstdio>
#include <string>

#ifndef KAVIRON_VERSION
#define KAVIRON_VERSION "0.0.0"
#endif

namespace platform {

namespace {

constexpr std::string_view kEnvironment =
    "Environment:\n"
    "  KAVIRON_DRIVES        DOS drive map, e.g. C=/home/me/fs;D=/mnt/data (unset: C is /)\n"
    "  KAVIRON_MOUSE=off     no mouse driver\n"
    "  KAVIRON_SOUND=off     tones stay silent (otherwise a tone is a terminal bell)\n"
    "  KAVIRON_COLOR=mono    monochrome adapter behaviour (also when NO_COLOR is set)\n"
    "  COLORTERM=truecolor   exact VGA colours in 24-bit (otherwise the 16 ANSI colours)\n"
    "  KAVIRON_PRINTER       printer port 1: |command pipes each job to it, any other\n"
    "                        value is a file jobs are appended to (unset: lp)\n"
    "  KAVIRON_DATA          directory of the installed KAVIRON.HLP and KAVIRON.DOC\n"
    "                        (unset: share/kaviron beside the programs' bin/)\n"
    "  KAVIRON_DOSBOX        DOSBox executable for DOS programs, or off\n"
    "  KAVIRON_DOSBOX_VIDEO  window or none (unset: window when a display is present)\n";

void Write(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

void PrintHelp(const ProgramInfo& info) {
  std::string text = "Usage: " + std::string(info.name);
  if (!info.usage.empty()) text += " " + std::string(info.usage);
  text += "\n       " + std::string(info.name) + " --help | --version\n\n";
  text += std::string(info.summary) + "\n\n";
  if (!info.arguments.empty()) text += std::string(info.arguments) + "\n\n";
  Write(stdout, text);
  Write(stdout, kEnvironment);
  Write(stdout, "\nThe terminal should be at least 80 columns by 25 rows.\n");
}

}  // namespace

std::string_view Version() { return KAVIRON_VERSION; }

OptionsResult ReadStandardOptions(int argc, const char* const* argv, const ProgramInfo& info) {
  OptionsResult result;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      // Everything after it is the program's own, even when it starts with "--".
      for (++i; i < argc; ++i) result.args.emplace_back(argv[i]);
      return result;
    }
    if (arg.substr(0, 2) != "--") {
      result.args.emplace_back(arg);
      continue;
    }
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
    const OwnOption* own = nullptr;
    for (const OwnOption& o : info.options)
      if (o.name == arg) own = &o;
    if (own && !own->takesValue) {
      result.options.emplace_back(arg, "");
      continue;
    }
    if (own && i + 1 < argc) {
      result.options.emplace_back(arg, argv[++i]);
      continue;
    }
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
  return result;
}

}  // namespace platform
