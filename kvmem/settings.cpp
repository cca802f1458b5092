// EDIT and LOAD: the new settings, written into CONFIG.AD1 all at once.
#include <string>

#include "kvmem/config_ad1.h"
#include "kvmem/program.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "dialogs/dialogs.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/lineedit.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvmem {

using namespace platform::colours;
using namespace toolkit;

namespace {

// Each prompt's edit field is this many characters; after editing it is cut to the typed length,
// so at most five digits reach std::stol.
constexpr int kFieldWidth = 5;
constexpr int kReadWrite = 2;

// One row per editable setting: the screen row and label, and a pointer-to-member into MemState
// that EditSettings assigns through with m.*p.value, so one loop serves all three settings.
struct Prompt {
  int row;
  const char* text;
  float MemState::*value;
};

// These are edited top to bottom; leaving any prompt with Esc or an empty field keeps the values
// already stored for earlier prompts in m but writes nothing to the file.
constexpr Prompt kPrompts[] = {
    {19, "Set STATIC memory to...", &MemState::StaticToWrite},
    {20, "Set DYNAMIC memory to...", &MemState::DynamicToWrite},
    {21, "Set OBJECTS active to...", &MemState::ObjectsToWrite},
};

// Puts the file on the disk.
int Committed(int handle) { return platform::dos::CommitFile(handle); }

// The old first bytes and the old length back after a failed update.
void PutBack(int handle, const std::string& old, int32_t size) {
  int count = 0;
  // Every read and write in this file starts at position 1, the start of the file.
  SetFilePosition(handle, 1);
  if (!old.empty()) WriteBytes(handle, old, count);
  // The update can only have lengthened a file that was shorter than kFieldsLength, so only then
  // is it cut back to its old size: an old size of 10 truncates at position 11.
  if (size < kFieldsLength) {
    SetFilePosition(handle, size + 1);
    platform::dos::TruncateFile(handle);
  }
  Committed(handle);
}

// The file opened for reading and writing: the open's error.
int OpenForUpdate(const MemState& m, int& handle) {
  return OpenFile(ConfigFileName(m), kReadWrite, 0, handle);
}

// Writes the settings into the open file and closes it: its first 28 bytes, built
// whole, go in one write and are read back. On any failure the old bytes and
// length are put back, so the file is either wholly updated or as it was; it
// stays the same file (its other names, owner and permissions stay). The first
// error, or 0.
int UpdateAndClose(int handle, const Ad1Write& write) {
  // A negative size is taken as 0, which leaves old empty and skips the read, so only updated is
  // written.
  const int32_t size = std::max<int32_t>(GetFileSize(handle), 0);
  // The copy is at most kFieldsLength bytes, the span the update rewrites.
  std::string old(static_cast<size_t>(std::min<int32_t>(size, kFieldsLength)), '\0');
  int count = 0, error = 0;
  if (!old.empty()) {
    SetFilePosition(handle, 1);
    error = ReadBytes(handle, old, count);
  }
  if (error == 0) {
    const std::string updated = UpdatedFile(old, write);
    SetFilePosition(handle, 1);
    error = WriteBytes(handle, updated, count);
    if (error == 0) {
      // The bytes are read back and compared; a mismatch is reported as kShortTransfer so it leads
      // to the same put-back as a failed write.
      std::string back(updated.size(), '\0');
      SetFilePosition(handle, 1);
      error = ReadBytes(handle, back, count);
      if (error == 0 && back != updated) error = platform::dos::kShortTransfer;
    }
    // The commit comes only after the check passes, and a commit error also puts the old bytes
    // back.
    if (error == 0) error = Committed(handle);
    // A failed first read skips this, because nothing has been written yet.
    if (error != 0) PutBack(handle, old, size);
  }
  // The handle is closed on every path, so callers must not use it after this call.
  CloseFile(handle);
  return error;
}

}  // namespace

void EditSettings(MemState& m) {
  DrawBox(kEditBox);
  const int attr = kWhiteOnLightBlue;
  auto& video = platform::Video();
  for (const Prompt& p : kPrompts) {
    PrintAt(p.text, p.row, 22, attr);
    video.cursorRow = p.row;
    video.cursorCol = 46;
    video.cursorVisible = true;
    std::string field(kFieldWidth, ' ');
    int length = 0;
    const int exitKey = EditLine(field, length,
                                 {.allowed = kAllowDigits,
                                  .attr = attr,
                                  .beepOnRefused = true,
                                  .beepWhenFull = true});
    video.cursorVisible = false;
    // The field is cut to the typed digits so no trailing blanks reach std::stol: typing 640
    // leaves "640". A negative length counts as 0.
    field.resize(std::max(length, 0));
    // Esc or an empty field returns to the menu without writing.
    if (field.empty() || exitKey == platform::kEsc) {
      m.ReturnToMenu = 1;
      return;
    }
    m.*p.value = static_cast<float>(std::stol(field));
  }
  WriteSettings(m);
}

void WriteSettings(MemState& m) {
  int handle = 0;
  if (OpenForUpdate(m, handle) != 0) {
    platform::Tone(60, 2);
    m.ReturnToMenu = 1;
    return;
  }
  // Only the three numbers are passed; SceneryName is empty.
  const int error = UpdateAndClose(handle, {.SceneryName = std::nullopt,
                                            .Static = m.StaticToWrite,
                                            .Dynamic = m.DynamicToWrite,
                                            .Objects = m.ObjectsToWrite});
  // By this point UpdateAndClose has put the file back, and the error number is shown centred on
  // row 22.
  if (error != 0) {
    platform::Tone(1600, 1);
    CenterText(22, NumberText(error), kWhiteOnLightBlue);
    m.ReturnToMenu = 1;
  }
}

// The pick supplies the static and dynamic sizes. They are grown only after the settings file
// opens. If the scenery has no .DY1 file, the current dynamic value is used instead. The scenery
// name and the three numbers are then written.
void LoadSettings(MemState& m) {
  DrawBox(kLoadBox);
  const bool mouse = MouseReset() != 0;
  const shell::PickResult picked = shell::PickFile({.pattern = m.FsPath + "*.SC1" + '\0',
                                                    .directory = m.FsPath,
                                                    .mouseFlag = mouse,
                                                    .attribute = 0,
                                                    .top = 6,
                                                    .left = 50,
                                                    .bottom = 18,
                                                    .frameStyle = 2,
                                                    .listAttr = kWhiteOnLightBlue,
                                                    .listHiAttr = kBlackOnLightGrey,
                                                    .titleColour = kYellow,
                                                    .explode = -1});
  const std::string& name = picked.name;
  // These are stored before the empty-name check, so a cancelled pick still replaces both values
  // in m.
  m.StaticToWrite = picked.staticBytes;
  m.DynamicToWrite = picked.dynamicBytes;
  if (name.empty()) {
    m.ReturnToMenu = 1;
    return;
  }
  const std::string base = BaseName(name);
  // The .DY1 file is looked for next to the picked scenery, under the base name with the extension
  // replaced.
  const bool dynamicFile = FileExists(m.FsPath + base + ".DY1") != 0;

  int handle = 0;
  if (OpenForUpdate(m, handle) != 0) {
    platform::Tone(600, 1);
    m.ReturnToMenu = 1;
    return;
  }
  m.DynamicToWrite = static_cast<float>(shell::GrownSize(m.DynamicToWrite));
  m.StaticToWrite = static_cast<float>(shell::GrownSize(m.StaticToWrite));
  if (!dynamicFile) {
    platform::Tone(1600, 0.6);
    DrawBox(kNoDynamicBox);
    PrintAt("Dynamics left unchanged", 12, 21, kBlackOnLightGreen);
    WaitTicks(9);
    // The grown dynamic value is replaced by the one in effect now.
    m.DynamicToWrite = static_cast<float>(m.CurrentDynamic);
  }
  // Every load sets objects to 20.
  m.ObjectsToWrite = 20;
  const int error = UpdateAndClose(handle, {.SceneryName = name,
                                            .Static = m.StaticToWrite,
                                            .Dynamic = m.DynamicToWrite,
                                            .Objects = m.ObjectsToWrite});
  if (error != 0) {
    platform::Tone(1600, 1);
    m.ReturnToMenu = 1;
  }
}

}  // namespace kvmem
