// libFuzzer target for the frame renderer: video memory, cursor, pointer, colour
// mode and terminal size come from the input. A frame drawn twice must cost
// nothing the second time, and the output must be valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render.h"

namespace {

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  platform::Renderer r(static_cast<platform::ColorMode>(data[0] % 3));
  r.SetTerminalSize(1 + data[1] % 40, 1 + data[2] % 120);
  r.SetSyncOutput(data[3] & 1);
  platform::VideoMemory v;
  v.blinkMode = data[3] & 2;
  v.cursorRow = static_cast<int8_t>(data[4]);
  v.cursorCol = static_cast<int8_t>(data[5]);
  v.cursorStart = data[6] % 16;
  int pointerRow = data[7] % 30, pointerCol = data[7] % 90;
  size_t pos = 8;
  std::string out;
  // Several frames: each takes the next stretch of input as changed cells.
  while (pos < size) {
    size_t count = data[pos++] % 64;
    for (size_t k = 0; k < count && pos + 2 < size; ++k, pos += 3) {
      int index = (data[pos] * 256 + data[pos + 1]) % platform::kScreenCells;
      v.cells[index] = {data[pos + 2], static_cast<uint8_t>(data[pos + 2] ^ data[pos])};
    }
    out.clear();
    r.Frame(v, pointerRow, pointerCol, out);
    if (!ValidUtf8(out)) std::abort();
    out.clear();
    if (r.Frame(v, pointerRow, pointerCol, out) || !out.empty()) std::abort();
  }
  return 0;
}
