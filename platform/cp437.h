// Code page 437 <-> Unicode. Every byte has a glyph, including the control codes
// 1-31 and 127 (smileys, card suits, arrows...), as the PC's character ROM shows them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point shown for a CP437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t ch);

// UTF-8 bytes of that code point (1-3 bytes).
std::string_view Cp437ToUtf8(uint8_t ch);

// CP437 byte for a code point, or -1 when the code page has none. Printable ASCII
// maps to itself, the glyphs of the control codes back to 1-31 and 127; the
// control characters themselves have no glyph here (-1).
int UnicodeToCp437(char32_t cp);

// A CP437 byte on a terminal whose character set is not UTF-8: a character of the
// VT100 line-drawing set (box drawing, shades, degree, plus-minus, the centred dot
// and a few more) or an ASCII stand-in (a letter without its accent, an arrow as
// ^ v < >). The full block (219) has none: it is shown as a blank in reverse.
struct AsciiGlyph {
  char ch = ' ';
  bool lineDrawing = false;  // ch is of the line-drawing set (ESC ( 0)
};
AsciiGlyph Cp437ToAscii(uint8_t ch);
inline constexpr uint8_t kFullBlock = 219;

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace platform
