// kvguide: the help viewer. The user picks a keyword from a list; its topic of
// KAVIRON.HLP is shown in a scrolling viewer; "More Help ?" starts over.
#pragma once
#include <string>
#include <vector>

#include "toolkit/screen.h"

namespace kvguide {

inline constexpr const char* kHelpFileName = "KAVIRON.HLP";

struct GuideState {
  std::string KelPath;
  std::string ChosenKeyword;
  int Cancelled = 0;
  int Answer = 0;
  int Armed = 0;  // of the keyword list, kept from one cycle to the next
  toolkit::CellBuffer ScreenSave;
};

// The whole program; returns when it ends.
void RunKvguide(GuideState& g);

// False when KAVIRON.CFG is missing.
bool StartUp(GuideState& g);
// Keyword list, search, More Help question.
void HelpCycle(GuideState& g);
void ChooseKeyword(GuideState& g);
void SearchHelp(GuideState& g);
void AskMoreHelp(int row, int& answer, int attr);

// The lines of KelPath + KAVIRON.HLP, or of the copy installed with the program
// when KelPath holds none. False when there is neither.
bool ReadHelpFile(const GuideState& g, std::vector<std::string>& lines);

}  // namespace kvguide
