// Generic stand-in for the outside programs (FS4.EXE, Q.EXE, PADMEND.EXE,
// SHIFTSC.EXE, PLANAR.EXE): says how it was started and ends.
#include "standins/standin_log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  standins::Announce(standins::StartLine(standins::ProgramName(argv[0]), args,
                                         standins::CurrentDirectoryText()));
  standins::PauseIfAsked();
  return 0;
}
