/*
 * Runs CheckFile on a clean file, a file with findings and a missing file, checking each status
 * and that only the one finding reaches out.
 */
#include "kvmap/checkfile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/test_support.h"

namespace kvmap {
namespace {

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
  // No second line: GOOD.DAT printed nothing, and NONE.DAT's read error went to err, not out.
  EXPECT_EQ(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace kvmap
