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

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace platform
