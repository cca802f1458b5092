#include <string>

#include "kvpad/program.h"
#include "platform/dosfs.h"
#include "platform/host.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  platform::Session session;
  if (!platform::dos::InitDrives()) {
    kvpad::CenterLine(12, "The current directory is on no drive (see KAVIRON_DRIVES)");
    platform::ReadKey();
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  kvpad::PadProgram pad;
  return kvpad::RunKvpad(commandLine, pad);
}
