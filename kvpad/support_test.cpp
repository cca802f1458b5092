/*
 * Tests the support routines on the headless platform. It covers key peeking and the shift state,
 * the line-array and CR LF buffer helpers, the backward search, and blank tests. It also checks
 * attribute splitting, painting and scrolling of screen cells, and the mouse with and without a
 * driver. The rest opens files by DOS-style name from the two-drive fixture and checks the layout
 * of the help image.
 */
#include "kvpad/support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/platform_support.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"

namespace kvpad {
namespace {

using namespace platform::keys;

TEST(Support, KeyPeekLeavesTheKeyInTheBuffer) {
  auto& h = platform::UseHeadless();
  EXPECT_EQ(KeyPeek(), 0);
  h.PressKey(0, kScanUp).PressKey('a');
  // An extended key, pressed with character 0, peeks as its negated scan code, and peeking twice
  // shows it stays in the buffer.
  EXPECT_EQ(KeyPeek(), -kScanUp);
  EXPECT_EQ(KeyPeek(), -kScanUp);
  // Only ReadKey takes the key out, after which the next peek sees 'a'.
  EXPECT_EQ(platform::ReadKey().scan, 72);
  EXPECT_EQ(KeyPeek(), 'a');
}

TEST(Support, ShiftDownAnswersForTheKeyReadLast) {
  auto& h = platform::UseHeadless();
  // The first key is pressed with shift, the second without. ShiftDown follows the key read last,
  // not the one still waiting.
  h.PressKey(0, kScanRight, true).PressKey(0, kScanRight);
  platform::ReadKey();
  EXPECT_TRUE(ShiftDown());
  platform::ReadKey();
  EXPECT_FALSE(ShiftDown());
}

TEST(Support, LineArrayRoutines) {
  LineArray lines(MaxLines + 1);
  EXPECT_EQ(LastNonEmpty(lines, MaxLines), 0);
  lines[3] = "a";
  lines[4] = "b";
  lines[5] = "c";
  EXPECT_EQ(LastNonEmpty(lines, MaxLines), 5);
  EXPECT_EQ(LastNonEmpty(lines, 4), 4);

  std::string t = "t";
  RotateDown(lines, 3, t, 2);
  EXPECT_EQ(lines[3], "t");
  EXPECT_EQ(lines[4], "a");
  EXPECT_EQ(lines[5], "b");
  EXPECT_EQ(t, "c");

  RotateUp(lines, 3, 2);  // t a b -> a b t
  EXPECT_EQ(lines[3], "a");
  EXPECT_EQ(lines[4], "b");
  EXPECT_EQ(lines[5], "t");

  // Lines a, b, t make 3 characters plus 2 for each CR LF, so 3 + 6 = 9.
  EXPECT_EQ(TotalLen(lines, 3, 3), 9);
  std::string far;
  LinesToFar(lines, 3, far, 2);
  EXPECT_EQ(far, "a\r\nb\r\n");
  EXPECT_EQ(FarLine(far, 2), "b");

  lines[6] = "abcdef";
  CopyRectToFar(lines, 5, 2, 2, 3, far);  // "t" is shorter: blank-filled
  EXPECT_EQ(far, "   bcd");
  EXPECT_EQ(FarRecord(2, 3, far), "bcd");
}

TEST(Support, FindBack) {
  // 64 x's put the blank at column 65.
  const std::string text = std::string(64, 'x') + " " + std::string(20, 'y');  // blank at 65
  struct Case {
    int start;
    std::string text, pattern;
    int want;
  } cases[] = {
      {71, text, " ", 65},
      {65, text, " ", 65},
      {64, text, " ", 0},
      {71, std::string(80, 'x'), " ", 0},
      {10, "ab ab ab", "ab", 7},
      {6, "ab ab ab", "ab", 4},
      {10, "abcabd", "ab?", 4},
      {3, "abcabd", "ab?", 1},
  };
  // Start is the last column a match may begin at, so from 64 the blank at 65 is out of reach.
  for (const auto& c : cases) EXPECT_EQ(FindBack(c.start, c.text, c.pattern), c.want) << c.text;
}

TEST(Support, TextTests) {
  EXPECT_EQ(LeadingBlanks(std::string("  \0x", 4)), 3);
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(std::string(" \0 ", 3)));
  EXPECT_FALSE(IsBlank(" x"));
  int fg = 0, bg = 0;
  // Traced from 0x9E: low nibble 14 is the foreground, the top bit adds 16 to it, and bits 4-6
  // give background 1.
  SplitAttr(fg, bg, 0x9E);
  EXPECT_EQ(fg, 14 + 16);
  EXPECT_EQ(bg, 1);
  // Bounds are inclusive: rows 2..12 make 11 and columns 22..80 make 59.
  EXPECT_EQ(RectCells({2, 22, 12, 80}), 11 * 59);
}

TEST(Support, ShowLinesWithAttribute255KeepsAHighlight) {
  platform::UseHeadless();
  PaintAttr({5, 10, 5, 14}, platform::kLightGreyOnBlack);
  LineArray lines(MaxLines + 1);
  lines[1] = "Hello";
  platform::Video().cursorRow = 5;
  platform::Video().cursorCol = 8;
  // Drawing starts at the cursor, row 5 column 8. KeepAttr leaves each cell's attribute, so the
  // grey painted on columns 10..14 stays, and "Hello" ends at column 12 with blanks after.
  ShowLines(lines, 1, 2, 1, 8, KeepAttr);
  EXPECT_EQ(platform::Video().at(5, 8).ch, 'H');
  EXPECT_EQ(platform::Video().at(5, 10).ch, 'l');
  EXPECT_EQ(platform::Video().at(5, 10).attr, platform::kLightGreyOnBlack);
  EXPECT_EQ(platform::Video().at(5, 13).ch, ' ');  // padded
  ShowLines(lines, 1, 1, 1, 8, platform::kBlackOnLightGrey);
  EXPECT_EQ(platform::Video().at(5, 10).attr, platform::kBlackOnLightGrey);
}

TEST(Support, ScrollRectMovesCellsAndBlanksTheVacatedOnes) {
  platform::UseHeadless();
  // Row r holds four copies of one letter with attribute r, so a moved cell can be told by both.
  for (int r = 1; r <= 4; ++r) PrintAtRC(std::string(4, static_cast<char>('a' + r - 1)), r, 1, r);
  ScrollRectUp({1, 1, 4, 4}, 1);
  EXPECT_EQ(platform::Video().at(1, 1).ch, 'b');
  // Row 2 moved up along with its attribute.
  EXPECT_EQ(platform::Video().at(1, 1).attr, 2);
  EXPECT_EQ(platform::Video().at(4, 1).ch, ' ');
  EXPECT_EQ(platform::Video().at(4, 1).attr, 4);  // vacated: attribute stays
  ScrollRectRight({1, 1, 4, 4}, 2);
  // Row 1 now holds b's; shifted right by 2, column 3 has a b and column 2 is blanked.
  EXPECT_EQ(platform::Video().at(1, 3).ch, 'b');
  EXPECT_EQ(platform::Video().at(1, 2).ch, ' ');
}

TEST(Support, MouseRoutinesGiveZerosWithoutADriver) {
  auto& h = platform::UseHeadless();
  h.mouseAvailable = false;
  EXPECT_FALSE(PadMouseReset());
  // Starting at 5 shows the calls write zeros rather than leave the values alone.
  int x = 5, y = 5, b = 5, status = 5, count = 5;
  MouseState(x, y, b);
  EXPECT_EQ(x + y + b, 0);
  MousePresses(LeftButton, status, count, x, y);
  EXPECT_EQ(status + count + x + y, 0);

  h.mouseAvailable = true;
  EXPECT_TRUE(PadMouseReset());
  MouseLimit({3, 5, 3, 5});
  MouseState(x, y, b);
  // A one-cell limit at row 3, column 5 holds the pointer at (5-1)*8 = 32 and (3-1)*8 = 16.
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 16);
}

using Files = test_support::TwoDriveTest;

TEST_F(Files, OpenForCheckFailsOnReadOnlyMissingAndBadNames) {
  const std::string path = Write("c/RO.TXT", "x\r\n");
  Write("c/RW.TXT", "x\r\n");
  // A read-only mode makes the open for a check fail with access denied.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  int error = 0;
  EXPECT_EQ(OpenForCheck("RO.TXT", error), -1);
  EXPECT_EQ(error, platform::dos::kAccessDenied);
  EXPECT_EQ(OpenForCheck("MISSING.TXT", error), -1);
  EXPECT_EQ(error, platform::dos::kFileNotFound);
  EXPECT_EQ(OpenForCheck("", error), -1);
  // Names up to the DOS limit of 79 characters open; a longer one is refused, not cut.
  const std::string dir70(70, 'D');
  Write("c/" + dir70 + "/T.DAT", "x\r\n");
  Write("c/" + dir70 + "D/T.DAT", "x\r\n");
  const std::string name79 = "C:\\" + dir70 + "\\T.DAT";
  ASSERT_EQ(name79.size(), 79u);
  const int fits = OpenForCheck(name79, error);
  EXPECT_GT(fits, 4);
  EXPECT_EQ(CloseHandle(fits, error), 0);
  EXPECT_EQ(OpenForCheck("C:\\" + dir70 + "D\\T.DAT", error), -1);
  EXPECT_EQ(error, 3);
  // A lowercase name opens RW.TXT, so names match without regard to case.
  const int handle = OpenForCheck("rw.txt", error);
  ASSERT_GT(handle, 4);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(CloseHandle(handle, error), 0);
  EXPECT_NE(CloseHandle(2, error), 0);
}

// Four pages as the editor always had them and two of the keys added since.
TEST(Support, HelpImageHasSixPagesInsideItsBorders) {
  std::string image;
  CopyHelpImage(image);
  // The image is 50 rows of 57 bytes each, with no line ends.
  ASSERT_EQ(image.size(), 50u * 57u);
  auto row = [&](int r) { return image.substr(r * 57, 57); };
  EXPECT_EQ(row(0).substr(24, 8), "\xB5 Help \xC6");
  EXPECT_EQ(row(9).substr(14, 29), "\xB5 Press Escape to exit help \xC6");
  EXPECT_EQ(row(1).substr(1, 55), " Home/End        - Move cursor to start/end of line    ");
  EXPECT_EQ(row(23).substr(1, 55), " moved up or down, marking is in \"sentence\" mode.  To  ");
  EXPECT_EQ(row(34).substr(1, 55), " Ctrl-Z          - Undo the last edit                  ");
  EXPECT_EQ(row(42).substr(1, 55), " Ctrl-P          - Next control key as text            ");
  // Row 9 holds the exit prompt in its border and is skipped. Each of the six pages ends on a row
  // whose right border byte is 18 instead of 186.
  for (int r = 1; r <= 49; ++r) {
    if (r == 9) continue;
    EXPECT_EQ(static_cast<unsigned char>(row(r)[0]), 186) << r;
    const bool pageEnd = r == 8 || r == 17 || r == 25 || r == 33 || r == 41 || r == 49;
    EXPECT_EQ(static_cast<unsigned char>(row(r)[56]), pageEnd ? 18 : 186) << r;
  }
}

}  // namespace
}  // namespace kvpad
