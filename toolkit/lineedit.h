// One-line field editor with insert / overtype modes, WordStar control keys and
// character classes.
#pragma once
#include <cstdint>
#include <string>

namespace toolkit {

// Class bits of the allowed argument.
enum : int {
  kAllowLetters = 1,
  kAllowDigits = 2,
  kAllowOther = 4,     // 33-127 other than letters and digits
  kAllowHigh = 16,     // 128-255
  kAllowSpace = 32,
};

// How a field is edited, written like
//   EditLine(field, length, {.allowed = kAllowDigits, .attr = attr, .beepOnRefused = true});
struct EditOptions {
  int allowed = 0;        // 0 everything, else a sum of class bits
  bool mustFill = false;  // leaving is refused until length = width
  int attr = 0x07;
  int start = 0;  // where editing begins (0, the first position; at most length)
  char fillChar = '_';
  bool exitOnExtended = false;  // every extended key ends editing
  bool beepOnRefused = false;
  bool beepWhenFull = false;
  uint8_t exitScan = 0;  // one extended key (scan code) that ends editing too; 0: none
};

// Edits field (its length is the field width) at the cursor position. length is
// the number of characters in use, in and out. Returns the exit key: 13, 27 or
// minus a scan code; 0 for a field of width 0. The caller cuts field to length.
int EditLine(std::string& field, int& length, const EditOptions& options);

}  // namespace toolkit
