// Colours by name: the 16 colours of the PC text screen in its palette order, the
// attribute byte built from a foreground and a background, and the combinations
// the screens share.
//
//   PrintAt(text, 11, 12, kWhiteOnLightBlue);
//   DrawBox({... .fg = kBlack, .bg = kYellow, ...});
//
// Code outside platform/ brings the names in with `using namespace platform::colours;`.
#pragma once

namespace platform {
inline namespace colours {

enum Colour : int {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

// Foreground in bits 0-3, background in bits 4-7: a background of 8-15 sets bit 7
// (bright backgrounds; blinking in blink mode). A foreground of 16-31 is the one 16
// lower with bit 7 set; a background counts modulo 16.
constexpr int MakeAttribute(int fg, int bg) {
  return (((fg & 16) * 8) | ((bg & 15) * 16) | (fg & 15)) & 0xFF;
}

// The foreground and background MakeAttribute builds the attribute from again:
// bit 7 as a foreground 16 higher, the background 0-7.
struct AttributeColours {
  int fg = 0, bg = 0;
};
constexpr AttributeColours SplitAttribute(int attr) {
  return {.fg = (attr & 15) + ((attr & 0x80) ? 16 : 0), .bg = (attr >> 4) & 7};
}

constexpr int kBlackOnLightGrey = MakeAttribute(kBlack, kLightGrey);
constexpr int kBlackOnWhite = MakeAttribute(kBlack, kWhite);
constexpr int kBlackOnYellow = MakeAttribute(kBlack, kYellow);
constexpr int kBlackOnLightGreen = MakeAttribute(kBlack, kLightGreen);
constexpr int kBlueOnWhite = MakeAttribute(kBlue, kWhite);
constexpr int kLightGreyOnBlack = MakeAttribute(kLightGrey, kBlack);
constexpr int kLightRedOnWhite = MakeAttribute(kLightRed, kWhite);
constexpr int kWhiteOnBlack = MakeAttribute(kWhite, kBlack);
constexpr int kWhiteOnLightBlue = MakeAttribute(kWhite, kLightBlue);
constexpr int kWhiteOnLightRed = MakeAttribute(kWhite, kLightRed);
constexpr int kYellowOnLightRed = MakeAttribute(kYellow, kLightRed);

}  // namespace colours
}  // namespace platform
