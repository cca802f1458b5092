// How each kind of object looks, the same on the screen and in the picture: its
// marker letter, its colour (PC palette), and its name for people. Letters keep a
// crowded screen's updates small (one byte each where a CP437 glyph takes three).
#pragma once
#include <cstdint>
#include <string_view>

#include "kvmap/source.h"

namespace kvmap {

struct KindLook {
  uint8_t glyph;           // marker character
  int colour;              // PC palette 0-15: marker, runway strokes, picture's rings
  std::string_view label;  // "VOR"
};

inline constexpr KindLook kLooks[kKindCount] = {
    {'V', 11, "VOR"},
    {'N', 13, "NDB"},
    {'C', 10, "COM"},
    {'A', 14, "ATIS"},
    {'M', 12, "Macro"},
    {'L', 15, "Library"},
};

inline const KindLook& LookOf(Kind kind) { return kLooks[static_cast<int>(kind)]; }

inline constexpr uint8_t kCentreGlyph = '+';
inline constexpr int kCentreColour = 7;
inline constexpr uint8_t kRingGlyph = 0xFA;  // middle dot
inline constexpr int kMapBackground = 1;       // blue
// On the screen every ring, and the count of a cell that several objects share,
// has the colour of the empty map around it, so that a crowded frame changes colour
// seldom; the marker at a ring's middle tells whose it is.
inline constexpr int kRingColour = 7;

}  // namespace kvmap
