// How each kind of object looks, the same on the screen and in the picture: its
// marker letter, its colour, and its name for people. Letters keep a
// crowded screen's updates small (one byte each where a CP437 glyph takes three).
#pragma once
#include <cstdint>
#include <string_view>

#include "kvmap/source.h"
#include "platform/palette.h"

namespace kvmap {

struct KindLook {
  uint8_t glyph;            // marker character
  platform::Colour colour;  // marker, runway strokes, picture's rings
  std::string_view label;   // "VOR"
};

inline constexpr KindLook kLooks[kKindCount] = {
    {'V', platform::kLightCyan, "VOR"},
    {'N', platform::kLightMagenta, "NDB"},
    {'C', platform::kLightGreen, "COM"},
    {'A', platform::kYellow, "ATIS"},
    {'M', platform::kLightRed, "Macro"},
    {'L', platform::kWhite, "Library"},
};

inline const KindLook& LookOf(Kind kind) { return kLooks[static_cast<int>(kind)]; }
// A kind's letter in the label beside a shared cell: lower case, no marker.
inline uint8_t LabelGlyph(Kind kind) { return static_cast<uint8_t>(LookOf(kind).glyph | 0x20); }

inline constexpr uint8_t kCentreGlyph = '+';
inline constexpr platform::Colour kCentreColour = platform::kLightGrey;
inline constexpr uint8_t kRingGlyph = 0xFA;  // middle dot
inline constexpr platform::Colour kMapBackground = platform::kBlue;
// On the screen every ring, and the count of a cell that several objects share,
// has the colour of the empty map around it, so that a crowded frame changes colour
// seldom; the marker at a ring's middle tells whose it is.
inline constexpr platform::Colour kRingColour = platform::kLightGrey;
// The geography under the markers: land and water, and the lines over them.
inline constexpr platform::Colour kLandColour = platform::kBlack;
inline constexpr platform::Colour kWaterColour = platform::kBlue;
inline constexpr platform::Colour kShoreColour = platform::kCyan;
inline constexpr platform::Colour kRiverColour = platform::kLightBlue;
inline constexpr platform::Colour kBorderColour = platform::kMagenta;

}  // namespace kvmap
