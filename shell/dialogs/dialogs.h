// The shell's dialogs: message box, YES/NO choice, one-line entry field and the
// file picker with the details of scenery files.
#pragma once
#include <cstdint>
#include <string>

#include "shell/dialogs/dialog_state.h"

namespace shell {

// 2000 Hz beep, a one-line box on rows 19-21 with the text centred on row 20, one
// second. The box stays until the caller restores the screen.
void ShowMessage(const std::string& text);

// Two buttons under buttonText on rows row+1..row+2. answer: 1 left button (YES),
// 0 right button (NO), 27 Esc or right mouse button. Keys other than Y, N, Enter and
// Esc are ignored (the question stays open).
void AskYesNo(int row, int& answer, int attr, const std::string& buttonText);

// Prompt and field from FieldPrompt, FieldRow, FieldCol, FieldLength, FieldMode,
// TextAttr; result in FieldText; Esc empties it and sets Cancelled.
void EnterField(DialogState& d);

// Scrolling list of the names matching the pattern in name, in a box 14 columns
// wide inside (left to left + 13), rows top to bottom. name comes back as the chosen
// file name (no path) or empty (Esc, nothing matched). While the highlight rests on
// a .SC1 name, its title and sizes are shown on rows 11-13 from column 11 and kept
// in titleText, staticBytes, staticText and d.DynamicSizeBytes. boxAttr is not used
// (the box is always white on light blue).
void PickFile(DialogState& d, float& staticBytes, std::string& staticText,
              std::string& titleText, const std::string& directory, int mouseFlag,
              std::string& name, int attribute, int top, int left, int bottom,
              int frameStyle, int boxAttr, int listAttr, int listHiAttr,
              int titleColour, std::string boxTitle, int explode);

// Size plus ten per cent as the picker shows it: single precision, rounded to the
// nearest whole number, halves to the even neighbour.
long GrownSize(float size);

}  // namespace shell
