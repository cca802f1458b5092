#include "workbench/config.h"

#include "platform/dosfs.h"
#include "dialogs/dialogs.h"
#include "workbench/startup.h"
#include "toolkit/dosfiles.h"
#include "toolkit/probes.h"

namespace shell {

using namespace toolkit;

int SaveConfig(const ShellState& s) {
  // All or nothing: a failed write keeps the file that was there.
  return platform::dos::ReplaceTextLines(kConfigName, {s.FsPath, s.KelPath, s.LibPath});
}

namespace {

void SetDefaultPaths(ShellState& s) {
  s.FsPath = "C:\\FS4\\";
  s.KelPath = s.StartDir;
  s.LibPath = s.StartDir;
}

// True when a directory entry of that name exists (it may still be unreadable).
bool ConfigEntryExists() {
  return FindFirst(kConfigName, platform::dos::kAttrHidden | platform::dos::kAttrSystem |
                                        platform::dos::kAttrDirectory) == 0;
}

}  // namespace

void WriteDefaultConfig(ShellState& s) {
  SetDefaultPaths(s);
  if (SaveConfig(s) != 0) {
    ShowMessage("Cannot create KAVIRON.CFG");
    RestoreScreen(s);  // the start-up picture again
  }
}

void LoadConfig(ShellState& s) {
  if (!FileExists(kConfigName)) {
    if (ConfigEntryExists()) {
      // There but unreadable: keep the user's file, work with the defaults.
      SetDefaultPaths(s);
      ShowMessage("Cannot read KAVIRON.CFG");
      RestoreScreen(s);
      return;
    }
    WriteDefaultConfig(s);
    if (!FileExists(kConfigName)) return;  // could not be created: defaults stay
  }
  std::vector<std::string> items;
  SetDefaultPaths(s);
  if (ReadConfigFile(3, items) != 0) {
    ShowMessage("Cannot read KAVIRON.CFG");
    RestoreScreen(s);
    return;
  }
  std::string* paths[3] = {&s.FsPath, &s.KelPath, &s.LibPath};
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].empty()) *paths[i] = items[i];
}

}  // namespace shell
