// Renaming a scenery with its dynamic companion, and deleting sceneries, source
// files and reports after a YES/NO question.
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "scenery/source/header.h"
#include "dialogs/dialogs.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {
namespace {

using namespace platform::colours;
using namespace toolkit;

// The YES/NO question before a delete; true only for YES.
bool ConfirmDelete(const std::string& name, bool pause) {
  DrawBox({.top = 17, .left = 20, .bottom = 20, .right = 60, .fg = kWhite, .bg = kLightRed,
           .shadow = -2, .titleColour = kBlack});
  const int attr = kWhiteOnLightRed;
  CenterText(17, "Delete " + name, attr);
  if (pause) WaitTicks(2);
  return shell::AskYesNo(18, attr, "YES    NO ", shell::Stakes::kDestroys) == shell::YesNo::kYes;
}

// A delete the system refuses is said, with its reason; nothing else changes.
void DeleteChosen(shell::ShellState& s, const std::string& directory, const std::string& name) {
  const int error = toolkit::DeleteFile(directory + name);
  if (error != 0) {
    shell::ShowMessage("Delete Failed: " + ErrorReason(error));
    s.Result = {.text = name + " not deleted: " + platform::dos::ErrorText(error), .refused = true};
    return;
  }
  s.Result.text = directory + name + " deleted";
  // A scenery's dynamic file is not deleted with it.
  const std::string dynamic = BaseName(name) + ".DY1";
  if (Extension(name) == "SC1" && FileExists(directory + dynamic))
    s.Result.text += "; " + dynamic + " stays";
}

// Picker on directory + pattern, question, delete.
void DeleteFrom(shell::ShellState& s, const std::string& directory, const std::string& pattern,
                bool pause) {
  const std::string name = PickOnPattern(s, directory + pattern).name;
  if (name.empty()) return;
  if (ConfirmDelete(name, pause)) DeleteChosen(s, directory, name);
  else s.Result.text = "Nothing deleted";
}

}  // namespace

// The operations.

using namespace shell;
using namespace toolkit;

void RenameScenery(ShellState& s) {
  DrawBox({.top = 5, .left = 10, .bottom = 5, .right = 40, .fg = kWhite, .bg = kLightRed,
           .shadow = -2, .titleColour = kLightCyan});
  PrintAt(" Select a file to RENAME ", 5, 11, kWhiteOnLightRed);
  // The pick names the file to rename; the loaded scenery stays what it is, whatever
  // becomes of the rename.
  const auto picked = PickScenery(s);
  if (!picked) return;

  const std::string base = BaseName(picked->name);
  const std::string oldStatic = s.FsPath + base + ".SC1";
  const std::string oldDynamic = s.FsPath + base + ".DY1";

  DrawBox({.top = 10, .left = 10, .bottom = 12, .right = 70, .fg = kWhite, .bg = kLightBlue,
           .shadow = -2, .titleColour = kLightCyan, .title = " Rename " + base + ".SC1 "});
  const int attr = kWhiteOnLightBlue;
  CenterText(10, "Use 8 character name. We append ext .SC1", attr);
  PrintAt(".SC1       ESCape to QUIT", 12, 34, attr);
  const auto typed = AskField({.prompt = "Save as ", .row = 12, .col = 16, .length = 8,
                               .mode = -1, .attr = attr});
  if (!typed) {
    ErrorBeep();
    s.Result.text = "Nothing renamed";
    return;
  }
  std::string newBase = *typed;
  TrimText(newBase);
  const std::string oldName = base + ".SC1", newName = newBase + ".SC1";
  const std::string newStatic = s.FsPath + newName;
  const auto refused = [&s, &oldName](const std::string& why) {
    s.Result = {.text = oldName + " not renamed: " + why, .refused = true};
  };
  if (!DosBaseName(newBase)) {
    ShowMessage("Rename SC1 Failed");
    refused("\"" + newBase + "\" is no name of 1-8 characters without dot, blank or path");
    return;
  }
  if (const int error = RenameFile(oldStatic, newStatic); error != 0) {
    ShowMessage("Rename SC1 Failed");
    refused(FileExists(newStatic) ? newName + " exists" : platform::dos::ErrorText(error));
    return;
  }
  s.Result.text = oldName + " renamed " + newName;
  if (FileExists(oldDynamic)) {
    ErrorBeep();
    PrintAt(" Also Renaming DYNAMIC File", 5, 11, kWhiteOnLightRed);
    WaitTicks(9);
    const std::string newDynamic = newBase + ".DY1";
    if (const int error = RenameFile(oldDynamic, s.FsPath + newDynamic); error != 0) {
      // Both files keep matching names: the static file gets its old name back.
      RenameFile(newStatic, oldStatic);
      ShowMessage("Rename DY1 Failed");
      refused(FileExists(s.FsPath + newDynamic) ? newDynamic + " exists"
                                                 : base + ".DY1: " + platform::dos::ErrorText(error));
      return;
    }
    s.Result.text += ", " + base + ".DY1 renamed " + newDynamic;
  }
}

void DeleteScenery(ShellState& s) {
  DrawDetailsBox();
  DeleteFrom(s, s.FsPath, "*.SC1", true);
}

void DeleteSource(ShellState& s) { DeleteFrom(s, s.KelPath, "*.DAT", false); }

void DeleteReport(ShellState& s) { DeleteFrom(s, s.KelPath, "*.RPT", false); }

}  // namespace scenery
