// libFuzzer target for the reading of a source file's header into the shell's
// globals: the input is the source file.
#include "drive_fuzz.h"
#include "scenery/commandfiles.h"
#include "shell/globals.h"
#include "toolkit/state.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::Prepare("SOURCE.DAT", data, size);
  toolkit::ResetToolkit();
  shell::ShellState s;
  s.EditFile = "C:\\SOURCE.DAT";
  scenery::ReadSourceHeader(s);
  Check(s.LoadState == 1 || s.LoadState == 99);
  // Names taken from the header never lead outside the scenery's directory.
  for (const std::string* name : {&s.NewScenery, &s.InputScenery}) {
    Check(name->empty() || scenery::PlainFileName(*name));
  }
  return 0;
}
