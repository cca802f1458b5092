// One-line field editor with insert / overtype modes, WordStar control keys and
// character classes.
#pragma once
#include <string>

namespace toolkit {

// Options in force for every later EditLine call.
struct EditOptions {
  char fillChar = '_';
  bool exitOnExtended = false;
  bool beepOnRefused = false;
  bool beepWhenFull = false;
  uint8_t exitScan = 0;  // an extended key (scan code) that ends editing too; 0: none
};

// Class bits of the allowed argument.
enum : int {
  kAllowLetters = 1,
  kAllowDigits = 2,
  kAllowOther = 4,     // 33-127 other than letters and digits
  kAllowHigh = 16,     // 128-255
  kAllowSpace = 32,
};

// Flags are on when non-zero; an empty fillChar keeps the fill character.
void SetEditOptions(const std::string& fillChar, int exitOnExtended, int beepOnRefused,
                    int beepWhenFull);

// One extended key besides Enter and Esc that ends the next edits (F5 at the
// prompts that open the map); 0 for none.
void SetEditExitKey(uint8_t scan);

// Edits field (its length is the field width) at the cursor position. length is
// the number of characters in use, in and out. allowed: 0 everything, else a sum
// of class bits. mustFill: leaving is refused until length = width. exitKey: 13,
// 27 or minus a scan code; 0 for a field of width 0. The caller cuts field to
// length. start: where editing begins (0, the first position; at most length).
void EditLine(std::string& field, int& length, int allowed, int mustFill, int attr, int& exitKey,
              int start = 0);

}  // namespace toolkit
