// Scan codes of the PC (US) keyboard for the keys a terminal sends as characters.
#pragma once
#include <cstdint>

namespace platform {

// Scan code of the key that types ASCII character c (1-127); 0 when no key does.
// shifted tells whether Shift is needed for it.
uint8_t ScanCodeOf(uint8_t c, bool& shifted);

}  // namespace platform
