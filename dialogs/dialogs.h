// The shell's dialogs: message box, YES/NO choice, one-line entry field and the
// file picker with the details of scenery files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "dialogs/dialog_state.h"

namespace shell {

// 2000 Hz beep, a one-line box on rows 19-21 with the text centred on row 20, one
// second. The box stays until the caller restores the screen.
void ShowMessage(const std::string& text);

// The answer to AskYesNo: the left button (YES), the right one (NO), or Esc or the
// right mouse button.
enum class YesNo { kYes, kNo, kEsc };

// What a YES answers: a question whose answer destroys or leaves (a delete, an
// overwrite, leaving without saving) takes no key or press that came before it
// could be answered (its drawing and its pause); what it drops beeps once.
enum class Stakes { kPlain, kDestroys };

// Two buttons under buttonText on rows row+1..row+2. Keys other than Y, N, Enter
// and Esc are ignored (the question stays open).
YesNo AskYesNo(int row, int attr, const std::string& buttonText, Stakes stakes = Stakes::kPlain);

// A value outside its limits: "<limits>: write anyway? Y/N" centred in a box on
// row, after the error beep. Y writes (kYes); N and Enter, the default, do not
// (kNo); Esc or the right button leave the operation (kEsc); other keys leave the
// question open. The box goes again afterwards.
YesNo AskWriteAnyway(int row, const std::string& limits);

// A one-line entry field, written like its table:
//   EnterField({.prompt = "Enter VOR frequency", .row = 10, .col = 10, .length = 6, .mode = 6});
// The prompt at row, col in attr; the field two columns after it.
struct FieldArgs {
  std::string prompt;
  int row = 1, col = 1;
  int length = 1;
  // The character classes the field takes, a sum of toolkit::kAllow... bits (6:
  // digits and other signs, for a number); 0 or -1 every character.
  int mode = -1;
  int attr = platform::kBlackOnWhite;
  bool takesF5 = false;        // F5 ends it too
  std::string startText = {};  // what the field shows when it starts
};

// How a field was left: the text typed (nothing after Esc), and whether F5 ended it.
struct FieldAnswer {
  std::optional<std::string> text;
  bool byF5 = false;
};

FieldAnswer EnterField(const FieldArgs& f);

// The file picker as the caller writes it; the defaults are the shell's own:
//   PickFile({.pattern = s.FsPath + "*.SC1", .directory = s.FsPath,
//                .mouseFlag = s.MouseButtonCount != 0, .boxTitle = title});
struct PickArgs {
  std::string pattern;     // e.g. "C:\KAV\*.SC1"
  std::string directory;   // where the .SC1 and .DY1 files of the details are read
  bool mouseFlag = false;  // the mouse is used too
  int attribute = 0;       // search attribute
  int top = 6, left = 50, bottom = 18;  // list rows and the box's left inside column
  int frameStyle = 2;
  int listAttr = platform::kWhiteOnLightBlue;
  int listHiAttr = platform::kBlackOnLightGrey;
  int titleColour = platform::kYellow;
  std::string boxTitle = {};
  int explode = -1;
};

struct PickResult {
  std::string name;        // chosen file name without path; empty: Esc or nothing matched
  std::string titleText;   // title of the .SC1 file shown last (empty when none was)
  std::string staticText;  // its size as decimal text
  int count = 0;           // the names that matched
  float staticBytes = 0;   // the sizes of that file and of its .DY1 (0 without one)
  float dynamicBytes = 0;
};

// Scrolling list of the names matching the pattern, in a box 14 columns wide inside
// (left to left + 13), rows top to bottom; the box is always white on light blue.
// While the highlight rests on a .SC1 name, its title and sizes are shown on rows
// 11-13 from column 11.
PickResult PickFile(const PickArgs& args);

// Size plus ten per cent as the picker shows it: single precision, rounded to the
// nearest whole number, halves to the even neighbour.
long GrownSize(float size);

}  // namespace shell
