// Synthetic scenery files for tests and the demo: the centre east coordinate as a
// 32-bit little-endian integer at offset 26, the centre north one at offset 30, the
// 30-byte blank-padded title at offset 42; the rest is filler of any size.
#pragma once
#include <cstdint>
#include <string>

namespace standins {

constexpr int kEastOffset = 26;
constexpr int kNorthOffset = 30;
constexpr int kTitleOffset = 42;
constexpr int kTitleLength = 30;
constexpr int kHeaderBytes = kTitleOffset + kTitleLength;  // 72

struct SceneryImage {
  std::string title;
  uint32_t rawNorth = 0;
  uint32_t rawEast = 0;
  long size = 1000;  // bytes; fields that do not fit are cut off
};

// Raw field values that read back as the given centre in simulator units
// (the shell reads east as (raw - 32000 + 2^30) >> 16, north as (raw + 2^30) >> 16).
uint32_t RawEastFor(uint16_t east);
uint32_t RawNorthFor(uint16_t north);
uint16_t EastOf(uint32_t rawEast);
uint16_t NorthOf(uint32_t rawNorth);

std::string SceneryBytes(const SceneryImage& image);

// Reads the fields back from file contents; false when the bytes are too short.
bool ParseScenery(const std::string& bytes, SceneryImage& image);

}  // namespace standins
