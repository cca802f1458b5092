/*
 * Reads and writes the fields of CONFIG.AD1 that sit in its first 28 bytes: a 12-character name
 * and three two-byte little-endian numbers. ReadFields pads a short head with blanks and decodes
 * each number with ReadNumber. UpdatedFile copies the whole file, grows it to 28 bytes if needed,
 * and encodes each number through StoredNumber, so every other byte keeps its value.
 */
#include "kvmem/config_ad1.h"

#include <cmath>

namespace kvmem {

namespace {

// The count of 16-bit values. ReadNumber adds it to non-positive words, and StoredNumber reduces
// modulo it.
constexpr long kWordRange = 65536;

// Positions are 1-based like the header constants, so the low byte goes to index position - 1 and
// the high byte to index position.
void PutNumber(std::string& file, int position, float value) {
  const uint16_t stored = StoredNumber(value);
  file[position - 1] = static_cast<char>(stored & 0xFF);
  file[position] = static_cast<char>(stored >> 8);
}

long NumberAt(const std::string& head, int position) {
  return ReadNumber(static_cast<uint8_t>(head[position - 1]),
                    static_cast<uint8_t>(head[position]));
}

}  // namespace

long ReadNumber(uint8_t low, uint8_t high) {
  // Example: bytes 0x00,0x80 form int16 -32768, which becomes 32768. Bytes 0x00,0x00 form 0, which
  // reads as 65536.
  const auto v = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  return v <= 0 ? v + kWordRange : v;
}

uint16_t StoredNumber(float value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::nearbyint(static_cast<double>(value));
  // Only the low 16 bits are kept; the wrap is taken on a wide integer.
  const double wrapped = std::fmod(whole, static_cast<double>(kWordRange));
  // fmod keeps the sign of the dividend, so -1 stays -1 here and becomes 65535.
  const long low = static_cast<long>(wrapped < 0 ? wrapped + kWordRange : wrapped);
  return static_cast<uint16_t>(low);
}

Ad1Fields ReadFields(const std::string& head) {
  std::string bytes = head.substr(0, kFieldsLength);
  // Copying and then resizing turns a 2-byte head into those bytes plus 26 blanks.
  bytes.resize(kFieldsLength, ' ');
  Ad1Fields f;
  f.SceneryName = bytes.substr(kNamePosition - 1, kNameLength);
  f.Static = NumberAt(bytes, kStaticPosition);
  f.Dynamic = NumberAt(bytes, kDynamicPosition);
  f.Objects = NumberAt(bytes, kObjectsPosition);
  return f;
}

std::string UpdatedFile(const std::string& file, const Ad1Write& write) {
  std::string out = file;
  for (size_t at = out.size(); at < static_cast<size_t>(kFieldsLength); ++at)
    out.push_back(at < static_cast<size_t>(kNameLength) ? ' ' : '\0');
  // The name is replaced only when one is given, but all three numbers are always written.
  if (write.SceneryName) {
    std::string name = write.SceneryName->substr(0, kNameLength);
    name.resize(kNameLength, ' ');
    out.replace(kNamePosition - 1, kNameLength, name);
  }
  PutNumber(out, kStaticPosition, write.Static);
  PutNumber(out, kDynamicPosition, write.Dynamic);
  PutNumber(out, kObjectsPosition, write.Objects);
  return out;
}

}  // namespace kvmem
