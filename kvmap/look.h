// How each kind of object looks, the same on the screen and in the picture: its
// CP437 marker, its colour (PC palette), and its name for people.
#pragma once
#include <cstdint>
#include <string_view>

#include "kvmap/source.h"

namespace kvmap {

struct KindLook {
  uint8_t glyph;       // marker character (CP437)
  int colour;          // PC palette 0-15
  int ringColour;      // range ring and runway strokes
  std::string_view label;  // "VOR"
};

inline constexpr KindLook kLooks[kKindCount] = {
    {0x0F, 11, 3, "VOR"},      // sun
    {0x04, 13, 5, "NDB"},      // diamond
    {'C', 10, 2, "COM"},
    {'A', 14, 6, "ATIS"},
    {'M', 12, 4, "Macro"},
    {0xFE, 15, 7, "Library"},  // square
};

inline const KindLook& LookOf(Kind kind) { return kLooks[static_cast<int>(kind)]; }

inline constexpr uint8_t kCentreGlyph = '+';
inline constexpr int kCentreColour = 7;
inline constexpr uint8_t kRingGlyph = 0xFA;  // middle dot
inline constexpr int kMapBackground = 1;       // blue

}  // namespace kvmap
