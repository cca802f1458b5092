/*
 * Builds and reads synthetic scenery images. SceneryBytes fills a buffer of the requested size
 * with a pattern, then writes both centre fields and the title at fixed offsets. ParseScenery
 * reads those fields back. The four conversions map simulator units to and from the raw 32-bit
 * fields using wrapping unsigned arithmetic around a 2^30 bias.
 */
#include "standins/scenery_image.h"

namespace standins {

namespace {

constexpr uint32_t kBias = 1u << 30;

// Writes little-endian; any byte that falls past the end of the buffer is skipped, so a short
// image keeps only the part of a field that fits.
void PutLong(std::string& bytes, int offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    if (offset + i < static_cast<int>(bytes.size()))
      bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// Assembles bytes offset+3 down to offset, so the caller must supply at least offset+4 bytes;
// ParseScenery checks the 72-byte header first.
uint32_t GetLong(const std::string& bytes, int offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return v;
}

}  // namespace

// Example: east 16383 gives 16383*65536 - 2^30 + 32000, which wraps to 2^32 - 33536. EastOf undoes
// each step, so every 16-bit value round-trips and raw 0 reads as 16383.
uint32_t RawEastFor(uint16_t east) { return (uint32_t{east} << 16) - kBias + 32000u; }
uint32_t RawNorthFor(uint16_t north) { return (uint32_t{north} << 16) - kBias; }
uint16_t EastOf(uint32_t rawEast) { return static_cast<uint16_t>((rawEast - 32000u + kBias) >> 16); }
uint16_t NorthOf(uint32_t rawNorth) { return static_cast<uint16_t>((rawNorth + kBias) >> 16); }

std::string SceneryBytes(const SceneryImage& image) {
  // A size of zero or below gives an empty image with no fields.
  std::string bytes(image.size > 0 ? static_cast<size_t>(image.size) : 0, '\0');
  // Filler: a repeating pattern so that copies can be told from truncations.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  PutLong(bytes, kEastOffset, image.rawEast);
  PutLong(bytes, kNorthOffset, image.rawNorth);
  // Pads with blanks and cuts to 30 bytes, so a longer title is truncated.
  std::string title = (image.title + std::string(kTitleLength, ' ')).substr(0, kTitleLength);
  for (int i = 0; i < kTitleLength; ++i) {
    if (kTitleOffset + i < static_cast<int>(bytes.size())) bytes[kTitleOffset + i] = title[i];
  }
  return bytes;
}

bool ParseScenery(const std::string& bytes, SceneryImage& image) {
  // Set before the length check, so size is filled in even when false is returned.
  image.size = static_cast<long>(bytes.size());
  if (bytes.size() < static_cast<size_t>(kHeaderBytes)) return false;
  image.rawEast = GetLong(bytes, kEastOffset);
  image.rawNorth = GetLong(bytes, kNorthOffset);
  image.title = bytes.substr(kTitleOffset, kTitleLength);
  return true;
}

}  // namespace standins
