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
  bool Cancelled = false;  // the keyword list was left without a choice
  bool Answer = false;     // to "More Help ?"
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
// YES or NO; a key that is no choice leaves answer as it was.
void AskMoreHelp(int row, bool& answer, int attr);

}  // namespace kvguide
