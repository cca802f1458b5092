// The scenery compiler stand-in (installed as KEL03.EXE).
#include <iostream>

#include "platform/dosfs.h"
#include "standins/kel_standin.h"
#include "standins/standin_log.h"

// Runs the scenery compiler from the command line: announces its arguments and directory, requires
// the DOS drives to be set up before any file is touched (exit 2 otherwise), then prints RunKel's
// summary, pauses if asked and exits with its code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir = standins::CurrentDirectoryText();
  standins::Announce(standins::StartLine("KEL03.EXE", args, dir));
  if (!platform::dos::InitDrives()) {
    std::cout << "KEL03: no drive holds the current directory\n";
    return 2;
  }
  standins::KelRun run = standins::RunKel(args);
  std::cout << run.summary << "\n" << std::flush;
  standins::PauseIfAsked();
  return run.exitCode;
}
