#include "scenery/source/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenery {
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
  // Findings come back in line order, so the expected list below is ordered by line.
  const std::vector<Finding> findings = CheckLines(kFile);
  std::vector<std::string> found;
  // The whole "LINE: what, why" text is compared, so the wording of each message is fixed by this
  // test too.
  for (const Finding& f : findings) found.push_back(f.Text());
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
  // The out-of-range values, the second VOR and the unknown keyword are findings that lose no
  // work.
  EXPECT_EQ(found, expected);
  EXPECT_EQ(LosingWork(findings), 3u);  // the lost east, the unused position, the line after END
}

}  // namespace
}  // namespace scenery
