// The centre of a scenery file.

#include "scenery/commandfiles.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"

namespace scenery {

using namespace toolkit;

namespace {

constexpr uint32_t kBias = 1u << 30;

// The 32-bit little-endian integer at byte position (1-based); false on a short read.
bool ReadLong(int handle, int32_t position, uint32_t& value) {
  SetFilePosition(handle, position);
  std::string bytes(4, '\0');
  int count = 0;
  if (ReadBytes(handle, bytes, count) != 0 || count != 4) return false;
  value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return true;
}

}  // namespace

void ReadSceneryCentre(const std::string& fileName, std::string& north, std::string& east) {
  int handle = 0;
  if (OpenFile(fileName, 0, 0, handle) != 0) return;
  uint32_t e = 0, n = 0;
  // A file too short for the centre reads like one that cannot be opened.
  if (ReadLong(handle, 27, e) && ReadLong(handle, 31, n)) {
    e = e - 32000u;
    e = e + kBias;
    ShiftLongRight(e, 16);
    n = n + kBias;
    ShiftLongRight(n, 16);
    east = std::to_string(e);
    north = std::to_string(n);
  }
  CloseFile(handle);
}

}  // namespace scenery
