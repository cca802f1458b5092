// libFuzzer target for kvpad's loading of the file it edits: the input is the file.
#include "drive_fuzz.h"
#include "kvpad/program.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::Prepare("PAD.TXT", data, size);
  kvpad::PadProgram pad;
  pad.FileSpec = "PAD.TXT";  // on the current drive, C
  kvpad::LoadText(pad);
  Check(static_cast<int>(pad.Pad.lines.size()) == kvpad::MaxLines + 1);
  // The loaded lines are the first 500 of the file at most; a longer file is kept
  // from being saved over.
  Check(pad.Pad.lines[0].empty());
  return 0;
}
