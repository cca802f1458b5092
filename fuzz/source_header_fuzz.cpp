// libFuzzer target for the reading of a source file's header into the shell's
// globals: the input is the source file.
#include "drive_fuzz.h"
#include "scenery/commandfiles.h"
#include "scenery/source/header.h"
#include "workbench/globals.h"
#include "toolkit/state.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::Prepare("SOURCE.DAT", data, size);
  toolkit::ResetToolkit();
  shell::ShellState s;
  s.EditFile = "C:\\SOURCE.DAT";
  scenery::ReadSourceHeader(s);
  Check(s.LoadState == shell::Loaded::kScenery || s.LoadState == shell::Loaded::kForeignSource);
  // Names taken from the header never lead outside the scenery's directory, and the
  // input (whose title can be rewritten) is always a scenery file.
  Check(s.NewScenery.empty() || scenery::PlainFileName(s.NewScenery));
  Check(s.InputScenery.empty() || scenery::SceneryFileName(s.InputScenery));
  return 0;
}
