/*
 * Tests the CONFIG.AD1 codec with tables of inputs and expected bytes. It covers the decoding of
 * words (including the zero-as-65536 rule), the rounding and wrapping of stored numbers, the blank
 * padding of short heads, and that UpdatedFile touches only bytes 1-12 and 23-28 while growing a
 * short file with defined bytes.
 */
#include "kvmem/config_ad1.h"

#include <gtest/gtest.h>

namespace kvmem {
namespace {

TEST(ConfigAd1, NumbersReadAsUnsignedWithZeroAs65536) {
  struct Case {
    uint8_t low, high;
    long value;
  };
  // 0x8000 reads as 32768 because its signed value -32768 is not positive and gets 65536 added.
  // 0x2020 is two blanks.
  for (const Case& c : {Case{0x00, 0x00, 65536}, Case{0x01, 0x00, 1}, Case{0xFF, 0xFF, 65535},
                        Case{0x00, 0x80, 32768}, Case{0xFF, 0x7F, 32767},
                        Case{0x2C, 0x01, 300}, Case{0x20, 0x20, 8224}}) {
    EXPECT_EQ(ReadNumber(c.low, c.high), c.value) << int(c.low) << " " << int(c.high);
  }
}

TEST(ConfigAd1, NumbersStoreTheLowSixteenBitsOfTheNearestWholeNumber) {
  struct Case {
    float value;
    uint16_t stored;
  };
  // 2.5 stores 2 and 3.5 stores 4, because halves go to the even neighbour. 131079 wraps twice to
  // 7.
  for (const Case& c : {Case{65536, 0}, Case{65535, 0xFFFF}, Case{300, 0x012C}, Case{0, 0},
                        Case{99999, 99999 - 65536}, Case{13200, 13200}, Case{2.5f, 2},
                        Case{3.5f, 4}, Case{1.4f, 1}, Case{131072 + 7, 7}}) {
    EXPECT_EQ(StoredNumber(c.value), c.stored) << c.value;
  }
}

TEST(ConfigAd1, FieldsOfAShortFileReadAsBlanks) {
  Ad1Fields f = ReadFields("AB");
  EXPECT_EQ(f.SceneryName, "AB          ");
  EXPECT_EQ(f.Static, 8224);
  EXPECT_EQ(f.Dynamic, 8224);
  EXPECT_EQ(f.Objects, 8224);

  // Byte 23 present, byte 24 past the end.
  std::string head(23, 'x');
  // Index 22 is byte 23, the low byte of Static. Its high byte lies past the end and reads as
  // blank 0x20, which gives 0x2010.
  head[22] = 0x10;
  EXPECT_EQ(ReadFields(head).Static, 0x2010);
}

TEST(ConfigAd1, UpdateChangesOnlyItsOwnBytes) {
  std::string file;
  // The bytes 0xA0-0xC7 differ from every byte written below, so any stray write would show.
  for (int i = 0; i < 40; ++i) file.push_back(static_cast<char>(0xA0 + i));
  const std::string edited = UpdatedFile(
      file, {.SceneryName = std::nullopt, .Static = 65535, .Dynamic = 300, .Objects = 65536});
  ASSERT_EQ(edited.size(), file.size());
  EXPECT_EQ(edited.substr(0, 22), file.substr(0, 22));
  // 65535 gives FF FF, 300 gives 2C 01, and 65536 wraps to 00 00.
  EXPECT_EQ(edited.substr(22, 6), std::string("\xFF\xFF\x2C\x01\x00\x00", 6));
  EXPECT_EQ(edited.substr(28), file.substr(28));

  const std::string loaded =
      UpdatedFile(file, {.SceneryName = "CHICAGO.SC1", .Static = 1, .Dynamic = 2, .Objects = 20});
  EXPECT_EQ(loaded.substr(0, 12), "CHICAGO.SC1 ");
  EXPECT_EQ(loaded.substr(12, 10), file.substr(12, 10));
  // A 15-character name is cut to its first 12.
  EXPECT_EQ(UpdatedFile(file, {.SceneryName = "A-LONG-NAME.SC1"}).substr(0, 12), "A-LONG-NAME.");
}

TEST(ConfigAd1, AShortFileGrowsWithoutBytesOfUndefinedValue) {
  const std::string edited = UpdatedFile(
      "NAME", {.SceneryName = std::nullopt, .Static = 1, .Dynamic = 2, .Objects = 3});
  // Bytes 5-12 become blanks and 13-22 zero bytes, followed by 1, 2 and 3 as little-endian words.
  EXPECT_EQ(edited, std::string("NAME        \0\0\0\0\0\0\0\0\0\0\x01\0\x02\0\x03\0", 28));
  // An empty file: the name shown as blanks stays blanks.
  EXPECT_EQ(UpdatedFile("", {}).substr(0, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace kvmem
