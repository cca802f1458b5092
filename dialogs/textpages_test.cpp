/*
 * Checks that paging a file through TextPages gives the same records as reading its whole lines at
 * once, whatever block size cuts the reads and in whatever order pages are asked for. The
 * reference is built by Expected from ReadTextLines; the paged side goes through OpenTextPages,
 * ReadRecords and RecordsUpTo. Further tests cover a walk stopped by keepGoing and resumed, an
 * index kept within maxMarks while it thins, a long cut line that is read through only once,
 * records held in memory, and case-folded search with FindInRecords.
 */
#include "dialogs/textpages.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace shell {
namespace {

using Pages = test_support::ToolkitDriveTest;

// The records of a file as the viewer's loader defines them, from whole lines: a
// long line gives a record for each width characters with wrap (an empty line one
// blank record), without wrap one record of its first width characters.
std::vector<std::string> Expected(const std::string& name, int width, bool wrap) {
  // The whole file is read in one piece here, so any error the paged reader makes where a block
  // boundary falls shows up as a mismatch.
  std::vector<std::string> lines, records;
  EXPECT_EQ(platform::dos::ReadTextLines(name, lines), 0);
  for (std::string line : lines) {
    bool stored = false;
    // Width 10: a 13-character line with wrap gives "0123456789" and then "abc"; without wrap,
    // line becomes empty after the first piece, so only that piece is kept.
    while (static_cast<int>(line.size()) > width) {
      records.push_back(line.substr(0, width));
      stored = true;
      line = wrap ? line.substr(width) : std::string();
    }
    // stored keeps a line of exactly 20 characters from leaving a trailing blank record, while an
    // empty line, never stored, still gives one blank record.
    if (!line.empty() || !stored) records.push_back(line);
  }
  for (std::string& r : records) r.resize(width, ' ');
  return records;
}

std::vector<std::string> All(TextPages& pages) {
  std::vector<std::string> records;
  // Asking for 1<<30 records makes ReadRecords stop at the end of the text, so every record comes
  // back.
  EXPECT_TRUE(ReadRecords(pages, 1, 1 << 30, records));
  return records;
}

TEST_F(Pages, RecordsAreTheLoadersWhateverTheBlocksCut) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string ten = "0123456789";
  const Case cases[] = {
      {"CR LF and lone LF", "one\r\ntwo\nthree\r\n"},
      {"no line end at the end", "one\r\nlast"},
      {"a lone CR is text", "a\rb\r\nc\r\r\nd\r"},
      {"empty lines", "\r\n\r\n\n"},
      {"a Ctrl-Z ends the text", "one\r\ntw\x1Ao\r\nthree\r\n"},
      {"Ctrl-Z at once", "\x1A" "one\r\n"},
      {"exactly the width", ten + "\r\n" + ten + ten + "\r\n"},
      {"one past the width", ten + "x\r\n" + ten + ten + "\r" + "\r\n"},
      {"long lines", ten + ten + ten + "abc\r\n\r\n" + ten + ten + ten + ten},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    Write("T.TXT", c.text);
    for (bool wrap : {false, true}) {
      // Blocks of 1 to 7 bytes split CR LF pairs, a Ctrl-Z and long lines across reads, and 64K
      // reads each file in one block.
      for (int block : {1, 2, 3, 7, 64 * 1024}) {
        SCOPED_TRACE(std::string(c.name) + (wrap ? ", wrap" : ", cut") + ", blocks of " +
                     std::to_string(block));
        TextPages pages;
        ASSERT_EQ(OpenTextPages("T.TXT", 10, wrap, pages), 0);
        pages.blockBytes = block;
        const std::vector<std::string> expected = Expected("T.TXT", 10, wrap);
        EXPECT_EQ(All(pages), expected);
        EXPECT_TRUE(pages.complete);
        EXPECT_EQ(pages.known, static_cast<int64_t>(expected.size()));
        // Once the text is complete, asking for 1000 records gives the real count, which is
        // smaller.
        EXPECT_EQ(RecordsUpTo(pages, 1000), static_cast<int64_t>(expected.size()));
      }
    }
  }
}

// Pages read in any order through a sparse, thinned index give the records read
// from the start, and the index stays within its bound.
TEST_F(Pages, AnyPageReadsAsFromTheStartWithTheIndexBounded) {
  // A fixed seed makes the text the same on every run.
  std::mt19937 random(7);
  std::string text;
  for (int i = 1; i <= 3000; ++i) {
    // Lines run from about 6 to 48 characters, so at width 16 with wrap each gives between one and
    // three records.
    text += "line " + std::to_string(i) + std::string(random() % 40, 'x');
    text += random() % 5 == 0 ? "\n" : "\r\n";
  }
  Write("R.TXT", text);
  for (bool wrap : {false, true}) {
    for (bool countFirst : {true, false}) {
      SCOPED_TRACE(std::string(wrap ? "wrap" : "cut") + (countFirst ? ", counted first" : ""));
      const std::vector<std::string> expected = Expected("R.TXT", 16, wrap);
      const int64_t count = static_cast<int64_t>(expected.size());
      TextPages pages;
      ASSERT_EQ(OpenTextPages("R.TXT", 16, wrap, pages), 0);
      // These small limits force the index to thin many times: at most 20 marks, one about every 8
      // records or 200 bytes.
      pages.markRecords = 8;
      pages.markBytes = 200;
      pages.maxMarks = 20;
      pages.blockBytes = 333;
      // The index is either built in one counting pass or built as pages are visited out of order.
      if (countFirst) {
        EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), count);
      }
      // The starts jump back and forth; 699 comes just before the 700 read before it.
      for (const int64_t first : {count - 5, int64_t{1}, count / 2, int64_t{2}, count - 1,
                                  int64_t{700}, int64_t{699}, int64_t{1234}}) {
        std::vector<std::string> records;
        ASSERT_TRUE(ReadRecords(pages, first, 14, records)) << first;
        // The expected slice is clipped at the count; from count - 5 that gives 6 records, not 14.
        const std::vector<std::string> want(expected.begin() + (first - 1),
                                            expected.begin() + std::min(first + 13, count));
        EXPECT_EQ(records, want) << "from record " << first;
        EXPECT_LE(pages.marks.size(), pages.maxMarks);
      }
      EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), count);
      EXPECT_LE(pages.marks.size(), pages.maxMarks);
      EXPECT_GT(pages.markRecords, 8);  // thinned on the way
    }
  }
}

TEST_F(Pages, AStoppedWalkCountsNothingWrongAndGoesOnLater) {
  std::string text;
  for (int i = 1; i <= 500; ++i) text += "record " + std::to_string(i) + "\r\n";
  Write("S.TXT", text);
  TextPages pages;
  ASSERT_EQ(OpenTextPages("S.TXT", 20, true, pages), 0);
  pages.blockBytes = 100;
  int blocks = 0;
  // The walk stops on the tenth block, about 1000 bytes in, well before the last of 500 records of
  // 10 to 12 bytes each.
  pages.keepGoing = [&](int64_t) { return ++blocks < 10; };
  EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), -1);
  EXPECT_FALSE(pages.complete);
  EXPECT_LT(pages.known, 500);
  // With no callback the walk runs on from where it stopped and reaches the true count.
  pages.keepGoing = nullptr;
  EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), 500);
  std::vector<std::string> records;
  ASSERT_TRUE(ReadRecords(pages, 499, 5, records));
  // From record 499 only 499 and 500 exist, so 2 records come back and not 5.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], "record 500" + std::string(10, ' '));
}

// A cut line is read through once; later pages jump over it.
TEST_F(Pages, ALongCutLineIsReadThroughOnce) {
  Write("L.TXT", "first\r\n" + std::string(1 << 20, 'x') + "\r\nafter\r\nend\r\n");
  TextPages pages;
  ASSERT_EQ(OpenTextPages("L.TXT", 128, false, pages), 0);
  pages.blockBytes = 4096;
  int blocks = 0;
  pages.keepGoing = [&](int64_t) { return ++blocks, true; };
  EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), 4);
  // The first count reads the 1 MiB line through in 4096-byte blocks, which is 256 blocks.
  EXPECT_GT(blocks, 250);
  blocks = 0;
  std::vector<std::string> records;
  ASSERT_TRUE(ReadRecords(pages, 1, 14, records));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1], std::string(128, 'x'));
  EXPECT_EQ(records[2].substr(0, 6), "after ");
  // After the count, reading from record 1 goes past the line without reading it again.
  EXPECT_LE(blocks, 2);
}

TEST_F(Pages, HeldRecordsArePaddedToTheWidth) {
  TextPages pages;
  // At width 8, "one" is padded, the empty record becomes 8 blanks and the 20 z's are cut, not
  // wrapped.
  HoldTextPages({"one", "", std::string(20, 'z')}, 8, pages);
  EXPECT_EQ(RecordsUpTo(pages, INT64_MAX), 3);
  std::vector<std::string> records;
  ASSERT_TRUE(ReadRecords(pages, 2, 5, records));
  EXPECT_EQ(records, (std::vector<std::string>{std::string(8, ' '), std::string(8, 'z')}));
}

TEST_F(Pages, FindTakesLettersOfEitherCase) {
  Write("F.TXT",
        "alpha\r\nAn Error here\r\n" + std::string(12, '-') + "error in the wrap\r\n"
        "caf\x82 \x90T\x90\r\nlast ERROR\r\n");
  struct Case {
    const char* text;
    int64_t from, to;
    int64_t record;
    int column;
  };
  // Records (width 16, wrap): 1 alpha, 2 An Error here, 3 ------------erro,
  // 4 r in the wrap, 5 café ÉTÉ, 6 last ERROR.
  const Case cases[] = {
      {"error", 1, INT64_MAX, 2, 4},
      {"ERROR", 3, INT64_MAX, 6, 6},   // not across the records a line was wrapped into
      {"erro", 3, INT64_MAX, 3, 13},
      {"\x90t\x82", 1, INT64_MAX, 5, 6},  // é and É alike
      {"error", 3, 6, 0, 0},            // up to, not including, record 6
      {"nowhere", 1, INT64_MAX, 0, 0},
      {"alpha", 2, INT64_MAX, 0, 0},
  };
  TextPages pages;
  ASSERT_EQ(OpenTextPages("F.TXT", 16, true, pages), 0);
  // All the cases share one TextPages, so each search can use the index left by the ones before
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FoundText found = FindInRecords(pages, c.from, c.to, c.text);
    EXPECT_EQ(found.record, c.record);
    EXPECT_EQ(found.column, c.column);
  }
}

}  // namespace
}  // namespace shell
