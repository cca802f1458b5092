// Keys by name: the character codes of the control keys and the scan codes the
// BIOS reports (a Key holds both; extended keys have character 0).
//
//   if ((k.ch == 0 && k.scan == kScanPgDn) || k.ch == kCtrlC) PageDown();
//
// Code outside platform/ brings the names in with `using namespace platform::keys;`.
#pragma once
#include <cstdint>

namespace platform {
inline namespace keys {

// Character codes.
constexpr uint8_t kCtrlA = 1, kCtrlB = 2, kCtrlC = 3, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6,
                  kCtrlG = 7, kCtrlH = 8, kCtrlI = 9, kCtrlJ = 10, kCtrlK = 11, kCtrlL = 12,
                  kCtrlM = 13, kCtrlN = 14, kCtrlO = 15, kCtrlP = 16, kCtrlQ = 17, kCtrlR = 18,
                  kCtrlS = 19, kCtrlT = 20, kCtrlU = 21, kCtrlV = 22, kCtrlW = 23, kCtrlX = 24,
                  kCtrlY = 25, kCtrlZ = 26;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kCtrlEnter = 10;  // line feed
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlBackslash = 28, kCtrlRightBracket = 29, kCtrlCaret = 30,
                  kCtrlUnderscore = 31;
constexpr uint8_t kCtrlBackspace = 127;
// Character code of the grey cursor keys on an enhanced keyboard; read as 0.
constexpr uint8_t kGreyKeyPrefix = 0xE0;

// Scan codes of keys that also type a character (or a control character).
constexpr uint8_t kScanEsc = 1;
constexpr uint8_t kScan1 = 2;       // the digit row runs 1-9, 0, -, = up to 13
constexpr uint8_t kScan2 = 3;       // Ctrl-2 (Ctrl-@): character 0
constexpr uint8_t kScanBackspace = 14;
constexpr uint8_t kScanTab = 15;
constexpr uint8_t kScanShiftTab = 15;  // with character 0
constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanSpace = 57;

// Function keys.
constexpr uint8_t kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63,
                  kScanF6 = 64, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68;
constexpr uint8_t kScanShiftF1 = 84;  // Shift-F1 to Shift-F10: 84-93
constexpr uint8_t kScanCtrlF1 = 94;   // Ctrl-F1 to Ctrl-F10: 94-103
constexpr uint8_t kScanAltF1 = 104;   // Alt-F1 to Alt-F10: 104-113
constexpr uint8_t kScanF11 = 133, kScanF12 = 134;
constexpr uint8_t kScanShiftF11 = 135, kScanShiftF12 = 136;
constexpr uint8_t kScanCtrlF11 = 137, kScanCtrlF12 = 138;
constexpr uint8_t kScanAltF11 = 139, kScanAltF12 = 140;

// Grey keys (Shift keeps the plain code).
constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
                  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83;
constexpr uint8_t kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117,
                  kScanCtrlPgDn = 118, kScanCtrlHome = 119, kScanCtrlPgUp = 132,
                  kScanCtrlUp = 141, kScanCtrlDown = 145, kScanCtrlIns = 146,
                  kScanCtrlDel = 147, kScanCtrlTab = 148;
constexpr uint8_t kScanAltHome = 151, kScanAltUp = 152, kScanAltPgUp = 153, kScanAltLeft = 155,
                  kScanAltRight = 157, kScanAltEnd = 159, kScanAltDown = 160,
                  kScanAltPgDn = 161, kScanAltIns = 162, kScanAltDel = 163, kScanAltTab = 165;
constexpr uint8_t kScanAlt1 = 120;  // Alt with the digit row: 120-131

}  // namespace keys
}  // namespace platform
