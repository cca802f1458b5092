#include "scenery/source/header.h"

#include <gtest/gtest.h>

#include <vector>

namespace scenery {
namespace {

SourceHeader Read(const std::vector<std::string>& lines) {
  SourceHeader h;
  for (const std::string& line : lines) ReadHeaderLine(line, h);
  return h;
}

TEST(SourceHeader, FieldsAreTheSecondFieldOfTheirLine) {
  const SourceHeader h = Read({
      "~ TITLE       - LAKE - SHORE",         // the text between the first two "-"
      "~ static size - 9000",                  // keys in any case
      "  ~ NORTH       - 17300   ",           // trimmed around
      "~ EAST",                                // no field: empty, but given
      "Output, SHORE$.SC1",
      "input, OLD.SC1",
      "input, LAKESHOR.SC1",                   // the last one counts
      "~ LATITUDE    - 41:52",
      "north, 100",                            // a command, not the header
  });
  EXPECT_EQ(h.title, "LAKE");
  EXPECT_EQ(h.staticSize, "9000");
  EXPECT_EQ(h.north, "17300");
  EXPECT_EQ(h.east, "");
  EXPECT_EQ(h.output, "SHORE$.SC1");
  EXPECT_EQ(h.input, "LAKESHOR.SC1");
  EXPECT_EQ(h.latitude, "41:52");
  EXPECT_FALSE(h.longitude.has_value());
}

// The input is the file whose title the shell rewrites: a header naming anything
// but an 8.3 .SC1 file has no input.
TEST(SourceHeader, AnInputThatIsNoSceneryFileIsNoField) {
  for (const char* name : {"FS4.EXE", "KAVIRON.CFG", "LONGNAME9.SC1", "A B.SC1", "TOWN.SC1.BAK",
                           ".SC1", "TOWN", "C:\\FS4\\TOWN.SC1", "..\\TOWN.SC1", "", "*.SC1"}) {
    EXPECT_FALSE(Read({std::string("input, ") + name}).input) << name;
    EXPECT_EQ(Read({"input, OLD.SC1", std::string("input, ") + name}).input, "OLD.SC1") << name;
  }
  EXPECT_EQ(Read({"INPUT, town.sc1"}).input, "town.sc1");
  EXPECT_EQ(Read({"input, MEIGSFI$.SC1"}).input, "MEIGSFI$.SC1");
}

// Each field's line as the shell writes it, and read back as that field.
TEST(SourceHeader, FieldLinesAreWrittenAsTheyAreRead) {
  struct Case {
    const HeaderKey& key;
    const char* line;
    std::optional<std::string> SourceHeader::*field;
  } cases[] = {
      {kTitleKey, "~ TITLE       - LAKE", &SourceHeader::title},
      {kStaticSizeKey, "~ STATIC SIZE - LAKE", &SourceHeader::staticSize},
      {kNorthKey, "~ NORTH       - LAKE", &SourceHeader::north},
      {kEastKey, "~ EAST        - LAKE", &SourceHeader::east},
      {kLatitudeKey, "~ LATITUDE    - LAKE", &SourceHeader::latitude},
      {kLongitudeKey, "~ LONGITUDE   - LAKE", &SourceHeader::longitude},
  };
  for (const Case& c : cases) {
    const std::string line = HeaderFieldLine(c.key, "LAKE");
    EXPECT_EQ(line, c.line);
    const SourceHeader h = Read({line});
    EXPECT_EQ(h.*c.field, "LAKE") << c.line;
    // No other field takes it.
    int given = 0;
    for (const auto* f : {&h.title, &h.staticSize, &h.output, &h.input, &h.north, &h.east,
                          &h.latitude, &h.longitude})
      given += f->has_value();
    EXPECT_EQ(given, 1) << c.line;
  }
}

TEST(SourceHeader, AFileWithoutHeaderLinesGivesNoField) {
  const SourceHeader h = Read({"north, 17300", "east, 16600", "vor", "", "~"});
  EXPECT_FALSE(h.title || h.staticSize || h.output || h.input || h.north || h.east ||
               h.latitude || h.longitude);
}

}  // namespace
}  // namespace scenery
