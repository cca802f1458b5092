// CONFIG.AD1 of the scenery designer add-on: the scenery name in bytes 1-12 and
// three 16-bit little-endian numbers in bytes 23-28. No other byte is ours.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kvmem {

constexpr int kNamePosition = 1;
constexpr int kNameLength = 12;
constexpr int kStaticPosition = 23;
constexpr int kDynamicPosition = 25;
constexpr int kObjectsPosition = 27;
// Bytes 1-28 hold every field read or written.
constexpr int kFieldsLength = 28;

struct Ad1Fields {
  std::string SceneryName;  // 12 raw characters
  long Static = 0;
  long Dynamic = 0;
  long Objects = 0;
};

// The stored two bytes as a signed 16-bit value; 0 or less reads as that + 65536.
long ReadNumber(uint8_t low, uint8_t high);
// The low 16 bits of the nearest whole number (halves to the even neighbour), so
// 65536 stores 0 and typed values above 65535 wrap.
uint16_t StoredNumber(float value);

// The fields from the file's first bytes; bytes past the end of a shorter file
// read as blanks (a number of two blanks is 8224).
Ad1Fields ReadFields(const std::string& head);

struct Ad1Write {
  std::optional<std::string> SceneryName;  // padded with blanks or cut to 12
  float Static = 0;
  float Dynamic = 0;
  float Objects = 0;
};

// The whole file after writing the numbers (and the name when given); every other
// byte keeps its value. A file shorter than 28 bytes grows to 28: the missing name
// bytes become blanks (as they were shown), the missing bytes 13-22 zero bytes.
std::string UpdatedFile(const std::string& file, const Ad1Write& write);

}  // namespace kvmem
