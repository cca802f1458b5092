#include "kvpad/printjob.h"

#include "platform/dosfs.h"
#include "tests/support/platform_support.h"

namespace kvpad {
namespace {

using PrintJob = test_support::DriveTest;

// The job holds every line of the text with CR LF after it, read a few bytes at a
// time (a CR LF, a Ctrl-Z across the blocks): what a reader of whole lines sends.
TEST_F(PrintJob, EveryLineOfTheTextWithCrLf) {
  const std::string files[] = {
      "",
      "one\r\ntwo\r\n",
      "lf\nonly\nno end",
      "mixed\r\nends\n\n\r\n",
      "lone\rcr\r\r\nat the end\r",
      "stops at\r\nthe end mark\x1A" "after\r\n",
      "\x1A" "nothing",
      "cr before the mark\r\x1A",
      std::string(10, 'x') + "\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Write("P.TXT", file);
    std::vector<std::string> lines;
    ASSERT_EQ(platform::dos::ReadTextLines("P.TXT", lines), 0);
    std::string want;
    for (const auto& line : lines) want += line + "\r\n";
    for (const size_t block : {size_t{1}, size_t{3}, size_t{65536}}) {
      FilePrintJob job(block);
      ASSERT_EQ(job.Open("P.TXT"), 0);
      std::string got, part;
      while (job.Next(part)) got += part;
      EXPECT_EQ(job.Error(), 0);
      EXPECT_EQ(got, want) << block;
    }
  }
  FilePrintJob missing;
  EXPECT_NE(missing.Open("NONE.TXT"), 0);
  std::string part;
  EXPECT_FALSE(missing.Next(part));
}

}  // namespace
}  // namespace kvpad
