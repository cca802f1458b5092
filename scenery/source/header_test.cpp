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

TEST(SourceHeader, AFileWithoutHeaderLinesGivesNoField) {
  const SourceHeader h = Read({"north, 17300", "east, 16600", "vor", "", "~"});
  EXPECT_FALSE(h.title || h.staticSize || h.output || h.input || h.north || h.east ||
               h.latitude || h.longitude);
}

}  // namespace
}  // namespace scenery
