#include "kvmap/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace kvmap {
namespace {

// A file with one of each finding, and lines that are none.
const std::vector<std::string> kFile = {
    "----------------------------------------------------------------------",  // 1
    "Name:  C:\\KAV\\TOWN.DAT  -  KAVIRON",                                   // 2
    "indir, C:\\FS4\\",                                                        // 3
    "~ NORTH       - 17175",                                                  // 4
    "north, 17190", "east, 16650", "freq, 113.7", "vor",                      // 5-8
    "north, 17190", "east, 16650", "freq, 113.9", "vor",                      // 9-12: a second VOR there
    "north, 17140",                                                           // 13: Esc at the East prompt
    "north, 17300", "east, 16600",                                            // 14-15: Esc before the kind
    "north, 99999999", "east, 16600", "freq, 350", "ndb",                    // 16-19
    "north, 17200", "east, 16700", "freq, 999.9", "units, NM", "range, 0", "com,",  // 20-25
    "colour, 5,3,0", "find, all", "hazard",                                   // 26-28: known
    "lightning, 3",                                                           // 29
    "end",                                                                    // 30
    "",                                                                       // 31
    "north, 17000",                                                           // 32
};

TEST(Check, FindsOneOfEachAndNothingInTheRest) {
  std::vector<std::string> found;
  int losing = 0;
  for (const Finding& f : CheckLines(kFile)) {
    found.push_back(f.Text());
    losing += f.losesWork;
  }
  const std::vector<std::string> expected = {
      "12: vor at 17190/16650 again, line 8 placed one there already",
      "13: north 17140 without its east, no object can be placed at it",
      "14: position 17300/16600 places nothing, no vor, ndb, com, atis, macro or library follows it",
      "16: north 99999999, outside the world (North 0-65535)",
      "17: east 16600, outside the world (North over 47146 needs east 60001-65535)",
      "22: freq 999.9 for the com on line 25, outside its band (COM 118.00-136.975 MHz)",
      "24: range 0, outside its limits (Range above 0)",
      "29: unknown keyword \"lightning\", the compiler does not know it",
      "32: line after END, the compiler stops at END on line 30 and never reads it",
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(losing, 3);  // the lost east, the unused position, the line after END
}

using CheckFileTest = test_support::ToolkitDriveTest;

TEST_F(CheckFileTest, StatusSaysWhetherItFoundAnythingOrCouldNotRead) {
  Write("GOOD.DAT", "north, 17190\r\neast, 16650\r\nfreq, 113.7\r\nvor\r\nend\r\n");
  Write("BAD.DAT", "end\r\nvor\r\n");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(CheckFile("GOOD.DAT", out, err), 0);
  EXPECT_EQ(CheckFile("BAD.DAT", out, err), 1);
  EXPECT_EQ(CheckFile("NONE.DAT", out, err), 2);
  std::rewind(out);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "2: line after END, the compiler stops at END on line 1 and never reads it\n");
  EXPECT_EQ(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace kvmap
