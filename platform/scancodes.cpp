/*
 * Maps an ASCII character to the US PC key that types it and whether Shift is needed. A few keys
 * are named directly, Ctrl-letters take their letter's key, and the rest are found by position in
 * the layout rows.
 */
#include "platform/scancodes.h"

#include <cstring>

#include "platform/keys.h"

namespace platform {
namespace {

// Rows of the US layout, each character with the scan code of its key.
constexpr const char* kPlain[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
constexpr const char* kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
// Scan code of each row's first key; for example 'w' sits at index 1 of row 1, giving 16 + 1 = 17.
constexpr uint8_t kFirstScan[] = {2, 16, 30, 43};

}  // namespace

uint8_t ScanCodeOf(uint8_t c, bool& shifted) {
  shifted = false;
  switch (c) {
    case kBackspace: case kCtrlBackspace: return kScanBackspace;
    case kTab: return kScanTab;
    case kEnter: case kCtrlEnter: return kScanEnter;
    case kEsc: return kScanEsc;
    case ' ': return kScanSpace;
    default: break;
  }
  if (c >= kCtrlA && c <= kCtrlZ) {  // Ctrl-letters take the letter's key
    bool unused;
    return ScanCodeOf(static_cast<uint8_t>('a' + c - kCtrlA), unused);
  }
  for (int row = 0; row < 4; ++row) {
    // The nonzero test is needed because strchr matches the terminator when c is 0.
    if (const char* p = std::strchr(kPlain[row], c); p && c) return kFirstScan[row] + (p - kPlain[row]);
    if (const char* p = std::strchr(kShifted[row], c); p && c) {
      shifted = true;
      return kFirstScan[row] + (p - kShifted[row]);
    }
  }
  return 0;
}

}  // namespace platform
