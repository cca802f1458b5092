/*
 * Runs the memory-settings screen. StartUp checks for KAVIRON.CFG and CONFIG.AD1, takes the
 * directory from the config, and measures the largest *.SC1 and *.DY1 files there. RunKvmem then
 * alternates ShowSettings, which reads the file's fields, draws them and snapshots the screen,
 * with ChooseAction, which runs the EDIT/LOAD menu. MemState carries everything between these
 * steps: path, largest sizes, values read, values to write, the ReturnToMenu flag and the saved
 * screen. ShowSettings must run before ChooseAction, because the menu restores ScreenSave after
 * each action.
 */
#include "kvmem/program.h"

#include <vector>

#include "kvmem/config_ad1.h"
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "dialogs/config_items.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/probes.h"

namespace kvmem {

using namespace platform::colours;
using namespace toolkit;

std::string ConfigFileName(const MemState& m) { return m.FsPath + "CONFIG.AD1"; }

// A non-negative number gets a blank where a minus sign would go, so 65536 becomes " 65536" and -5
// stays "-5".
std::string NumberText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

namespace {

// The largest size among the entries matching the pattern; 0 when none does.
int32_t LargestSize(const std::string& pattern) {
  int32_t largest = 0;
  // FindFirst starts a search whose state FindNext and GetFoundSize use, so these calls must stay
  // in this order. Both return 0 while entries remain.
  for (int error = FindFirst(pattern, 0); error == 0; error = FindNext())
    largest = std::max(largest, GetFoundSize());
  return largest;
}

}  // namespace

bool StartUp(MemState& m) {
  // Without KAVIRON.CFG nothing is drawn: only a tone sounds before the program ends.
  if (!FileExists(shell::kConfigName)) {
    platform::Tone(1600, 0.6);
    return false;
  }
  std::vector<std::string> items;
  shell::ReadConfigFile(2, items);
  // Only the first item is used, as the directory. An empty list leaves FsPath empty, so
  // CONFIG.AD1 is then looked up by its bare name.
  m.FsPath = items.empty() ? "" : items[0];

  SetBlinkMode(0);
  DrawBox(kTitleBarBox);
  CenterText(3, " KAVIRON A&SD Scenery Memory Management ", kWhiteOnLightBlue);

  if (!FileExists(ConfigFileName(m))) {
    platform::Tone(1600, 1);
    DrawBox(kMissingFileBox);
    const int attr = kWhiteOnLightRed;
    CenterText(10, " No CONFIG.AD1 file found ", attr);
    CenterText(11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(12, " Have you installed A&SD?", attr);
    // The message stays up for two seconds before the program ends.
    WaitSeconds(2);
    return false;
  }
  toolkit::BoxArgs panel = kPathPanelBox;
  panel.title = " Path = " + m.FsPath + " ";
  DrawBox(panel);

  m.LargestStatic = LargestSize(m.FsPath + "*.SC1");
  m.LargestDynamic = LargestSize(m.FsPath + "*.DY1");
  m.LargestStaticText = std::to_string(m.LargestStatic);
  m.LargestDynamicText = std::to_string(m.LargestDynamic);
  // The largest sizes become the default Static and Dynamic to write. ObjectsToWrite comes from
  // the file in ShowSettings.
  m.StaticToWrite = static_cast<float>(m.LargestStatic);
  m.DynamicToWrite = static_cast<float>(m.LargestDynamic);
  return true;
}

bool ShowSettings(MemState& m) {
  int handle = 0;
  if (OpenFile(ConfigFileName(m), 0, 0, handle) != 0) {
    platform::Tone(1600, 2);
    return false;
  }
  // Bytes past the end of a short file keep the blanks the buffers start with.
  std::string head(kFieldsLength, ' ');
  std::string part(kNameLength, ' ');
  int count = 0;
  // Each field is read separately at its header position, so bytes 13-22 are never read.
  SetFilePosition(handle, kNamePosition);
  ReadBytes(handle, part, count);
  head.replace(kNamePosition - 1, kNameLength, part);
  for (int position : {kStaticPosition, kDynamicPosition, kObjectsPosition}) {
    // Resetting part for each field keeps an earlier field's bytes from standing in for a later
    // one that the file lacks.
    part.assign(2, ' ');
    SetFilePosition(handle, position);
    ReadBytes(handle, part, count);
    head.replace(position - 1, 2, part);
  }
  CloseFile(handle);
  const Ad1Fields f = ReadFields(head);
  m.SceneryName = f.SceneryName;
  m.CurrentStatic = f.Static;
  m.CurrentDynamic = f.Dynamic;
  m.CurrentObjects = f.Objects;
  // Objects starts from the stored value, while Static and Dynamic to write come from StartUp.
  m.ObjectsToWrite = static_cast<float>(f.Objects);

  const int heading = kYellowOnLightRed, value = kWhiteOnLightRed;
  PrintAt("Current Settings", 8, 44, heading);
  PrintAt("Largest ASD requirements", 8, 9, heading);
  PrintAt("STATIC  " + m.LargestStaticText, 10, 9, value);
  PrintAt("DYNAMIC " + m.LargestDynamicText, 11, 9, value);
  PrintAt("NAME    " + m.SceneryName, 9, 44, value);
  // The trailing blanks cover what is left of a longer number when the settings are drawn again.
  PrintAt("STATIC  " + NumberText(m.CurrentStatic) + "  ", 10, 44, value);
  PrintAt("DYNAMIC " + NumberText(m.CurrentDynamic) + "  ", 11, 44, value);
  PrintAt("OBJECTS " + NumberText(m.CurrentObjects) + "  ", 12, 44, value);

  // The snapshot is taken after the settings are drawn but before the menu is, so RestoreRect in
  // ChooseAction brings back the bare settings screen.
  m.ScreenSave.assign(static_cast<size_t>(ScreenRows()) * 80 + 1, platform::Cell{});
  SaveRect(m.ScreenSave, {1, 1, ScreenRows(), 80});
  return true;
}

bool ChooseAction(MemState& m) {
  const int attr = kBlackOnYellow;
  for (;;) {
    // An action that leaves ReturnToMenu at 1 brings the menu back over the restored screen. Any
    // other value returns true, so RunKvmem reads and shows the file again.
    m.ReturnToMenu = 0;
    SetBlinkMode(0);
    DrawBox(kMenuBox);
    CenterText(18, "Do you want to EDIT or LOAD ?", attr);
    CenterText(23, " ESCape to QUIT ", attr);
    const Choice choice = ChooseButton(20, attr);
    if (choice == Choice::kEdit) {
      EditSettings(m);
    } else if (choice == Choice::kLoad) {
      LoadSettings(m);
    } else if (choice == Choice::kQuit) {
      return false;
    } else {
      CenterText(18, std::string(40, ' '), attr);
      CenterText(18, "Exit", attr);
      return false;
    }
    RestoreRect(m.ScreenSave, {1, 1, ScreenRows(), 80});
    if (m.ReturnToMenu != 1) return true;
  }
}

void RunKvmem(MemState& m) {
  if (!StartUp(m)) return;
  // The loop ends when the file cannot be opened or the user quits.
  while (ShowSettings(m) && ChooseAction(m)) {
  }
}

}  // namespace kvmem
