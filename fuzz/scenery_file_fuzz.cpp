// libFuzzer target for the reads of a scenery file: its centre, its title as the
// picker shows it, and the title read and written back by Edit Scenery Title.
// The input is the file.
#include "drive_fuzz.h"
#include "platform/keys.h"
#include "scenery/commandfiles.h"
#include "scenery/operations.h"
#include "workbench/globals.h"
#include "toolkit/state.h"

using fuzz_drive::Check;
using namespace platform::keys;

namespace {

bool Digits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessBackend& h = fuzz_drive::Prepare("S.SC1", data, size);
  toolkit::ResetToolkit();

  std::string north = "unset", east = "unset";
  scenery::ReadSceneryCentre("C:\\S.SC1", north, east);
  if (size < 34) {
    Check(north == "unset" && east == "unset");
  } else {
    Check(Digits(north) && Digits(east));
  }

  shell::ShellState s;
  s.FsPath = "C:\\";
  h.PressKey(kEnter, kScanEnter);
  const shell::PickResult picked = scenery::PickOnPattern(s, "C:\\*.SC1");
  Check(picked.name == "S.SC1");
  Check(picked.titleText.size() == 30);

  // Edit Scenery Title, confirmed: a title is only written over one read in full.
  s.InputScenery = "S.SC1";
  s.LoadState = shell::Loaded::kScenery;
  h.PressKey(kEnter, kScanEnter);
  scenery::EditTitle(s);
  Check(fuzz_drive::Drive().Read("S.SC1").size() == size);
  return 0;
}
