// kvmem: shows and sets the memory settings of CONFIG.AD1 in FsPath, next to the
// largest scenery requirements found there.
#pragma once
#include <cstdint>
#include <string>

#include "platform/palette.h"
#include "toolkit/boxes.h"
#include "toolkit/screen.h"

namespace kvmem {

// What the EDIT and LOAD buttons answer.
enum class Choice {
  kEdit,  // EDIT, E or Y
  kLoad,  // LOAD, L or N
  kQuit,  // Esc, Enter or the right button
  kNone,  // a key that is no choice: the menu says "Exit"
};

// The boxes of the program.
inline const toolkit::BoxArgs kTitleBarBox{.top = 3, .left = 20, .bottom = 3, .right = 60,
                                           .fg = platform::kWhite, .bg = platform::kLightBlue,
                                           .shadow = -2, .titleColour = platform::kLightCyan};
inline const toolkit::BoxArgs kPathPanelBox{.top = 7, .left = 7, .bottom = 12, .right = 74,
                                            .fg = platform::kWhite, .bg = platform::kLightRed,
                                            .shadow = -2, .titleColour = platform::kWhite};
inline const toolkit::BoxArgs kMissingFileBox{.top = 10, .left = 20, .bottom = 12, .right = 60,
                                              .fg = platform::kWhite, .bg = platform::kLightRed,
                                              .shadow = -2, .titleColour = platform::kWhite};
inline const toolkit::BoxArgs kMenuBox{.top = 18, .left = 20, .bottom = 22, .right = 60,
                                       .fg = platform::kBlack, .bg = platform::kYellow,
                                       .shadow = -2, .titleColour = platform::kBlack};
inline const toolkit::BoxArgs kEditBox{.top = 18, .left = 20, .bottom = 22, .right = 60,
                                       .fg = platform::kWhite, .bg = platform::kLightBlue,
                                       .shadow = -2, .titleColour = platform::kBlack};
inline const toolkit::BoxArgs kLoadBox{.top = 11, .left = 10, .bottom = 13, .right = 44,
                                       .fg = platform::kWhite, .bg = platform::kLightBlue,
                                       .shadow = -2, .titleColour = platform::kLightCyan};
inline const toolkit::BoxArgs kNoDynamicBox{.top = 12, .left = 20, .bottom = 12, .right = 44,
                                            .fg = platform::kBlack, .bg = platform::kLightGreen,
                                            .shadow = -2, .titleColour = platform::kLightCyan};

struct MemState {
  std::string FsPath;
  int32_t LargestStatic = 0;
  int32_t LargestDynamic = 0;
  std::string LargestStaticText;
  std::string LargestDynamicText;

  // As read by ShowSettings.
  std::string SceneryName;
  long CurrentStatic = 0;
  long CurrentDynamic = 0;
  long CurrentObjects = 0;

  // What EDIT and LOAD write.
  float StaticToWrite = 0;
  float DynamicToWrite = 0;
  float ObjectsToWrite = 0;

  int ReturnToMenu = 0;
  toolkit::CellBuffer ScreenSave;
};

// The whole program; returns when it ends.
void RunKvmem(MemState& m);

// False when the program is to end (KAVIRON.CFG or CONFIG.AD1 missing).
bool StartUp(MemState& m);
// False when CONFIG.AD1 cannot be opened for reading.
bool ShowSettings(MemState& m);
// The menu until EDIT or LOAD leave settings to read again (true) or the user
// quits (false).
bool ChooseAction(MemState& m);
// The buttons EDIT and LOAD on rows row to row + 2 until a key or a press answers.
Choice ChooseButton(int row, int attr);
void EditSettings(MemState& m);
void WriteSettings(MemState& m);
void LoadSettings(MemState& m);

// FsPath + "CONFIG.AD1".
std::string ConfigFileName(const MemState& m);
// Decimal text with a leading blank for a non-negative number.
std::string NumberText(long value);

}  // namespace kvmem
