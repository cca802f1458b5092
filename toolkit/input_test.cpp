/*
 * Google Test checks for the input, mouse, retrace, printer, text and record routines, run on a
 * ToolkitTest fixture whose harness h scripts keys, clicks, moves and delays and holds the clock
 * now and the mouse and printer settings. Input tests queue keys or mouse actions, often drain
 * h->script by polling with the mouse disabled so presses stay with the driver, then read one
 * InputEvent and compare it through Same. Table tests give text, field, trim and shift cases with
 * expected outputs. The sort tests use fixed records, random records checked against std::sort
 * with KeyLess, and out-of-range keys and counts.
 */
#include "toolkit/input.h"

#include <algorithm>
#include <random>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "toolkit/probes.h"
#include "tests/support/test_support.h"
#include "platform/keys.h"

namespace toolkit {
namespace {

using namespace platform::keys;

using InputTest = test_support::ToolkitTest;

// Compares only character, scan and both press counts; cells and the wheel flag are checked
// separately where they matter.
bool Same(const InputEvent& e, int ch, int scan, int left, int right) {
  return e.ch == ch && e.scan == scan && e.left == left && e.right == right;
}

TEST_F(InputTest, PollInputWithNothingWaiting) {
  // Any non-zero mouseEnable turns presses on, here with no mouse present.
  EXPECT_TRUE(Same(PollInput(0), 0, 0, 0, 0));
  EXPECT_TRUE(Same(PollInput(2), 0, 0, 0, 0));
}

TEST_F(InputTest, GreyKeysReadAsExtendedButTypedE0Stays) {
  // Three keys wait: a grey Up, the typed character 224 and 'a'.
  platform::PushKey({kGreyKeyPrefix, kScanUp});
  platform::PushKey({kGreyKeyPrefix, 0});  // the character 224 typed
  platform::PushKey({'a', 30});
  EXPECT_TRUE(Same(PollInput(0), 0, kScanUp, 0, 0));
  EXPECT_TRUE(Same(PollInput(0), kGreyKeyPrefix, 0, 0, 0));
  // WaitInput returns a queued key without idling.
  EXPECT_TRUE(Same(WaitInput(0), 'a', 30, 0, 0));
}

TEST_F(InputTest, FlushKeyboardEmptiesTheBuffer) {
  h->Type("abc");
  FlushKeyboard();
  EXPECT_TRUE(Same(PollInput(0), 0, 0, 0, 0));
}

TEST_F(InputTest, ClickIsCountedOnce) {
  h->mouseAvailable = true;
  ASSERT_EQ(MouseReset(), 2);
  h->Click(5, 10);
  // The click's press comes back as one left press; its release is still queued.
  const InputEvent first = WaitInput(2);
  EXPECT_TRUE(Same(first, 0, 0, 1, 0));
  while (!h->script.empty()) PollInput(0);  // let the release arrive
  // After the release arrives, the click is not reported a second time.
  EXPECT_TRUE(Same(PollInput(2), 0, 0, 0, 0));
  int row = 0, col = 0;
  MouseWhere(row, col);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 10);
}

TEST_F(InputTest, APressTellsItsCellAfterThePointerMovedOn) {
  h->mouseAvailable = true;
  ASSERT_EQ(MouseReset(), 2);
  // Press at (5, 10), then the pointer moves to (8, 20) and releases while polling keeps the mouse
  // disabled.
  h->MouseMove(5, 10).MouseDown(5, 10).MouseMove(8, 20).MouseUp(8, 20);
  while (!h->script.empty()) PollInput(0);
  int row = 0, col = 0;
  MouseWhere(row, col);
  ASSERT_EQ(row, 8);
  // The counted press carries the cell where it happened, not where the pointer is now.
  const InputEvent press = PollInput(2);
  EXPECT_EQ(press.left, 1);
  EXPECT_EQ(press.leftRow, 5);
  EXPECT_EQ(press.leftCol, 10);
}

TEST_F(InputTest, PressesAreLeftForLaterWhenTheMouseIsNotEnabled) {
  h->mouseAvailable = true;
  MouseReset();
  // Two right-button clicks, ignored while polling with the mouse disabled, are then reported
  // together as a count of 2.
  h->Click(3, 3, 1).Click(3, 3, 1);
  while (!h->script.empty()) EXPECT_TRUE(Same(PollInput(0), 0, 0, 0, 0));
  EXPECT_TRUE(Same(PollInput(2), 0, 0, 0, 2));
}

TEST_F(InputTest, WaitInputWaitsForKey) {
  // F1 comes after a 2,000,000 delay, so WaitInput idles until the clock passes it; scan 59 is F1.
  h->Delay(2'000'000).PressKey(0, kScanF1);
  EXPECT_TRUE(Same(WaitInput(2), 0, 59, 0, 0));
  EXPECT_GE(h->now, 2'000'000);
}

TEST_F(InputTest, WaitInputReturnsOnRightPress) {
  h->mouseAvailable = true;
  MouseReset();
  h->Delay(500'000).Click(7, 7, 1);
  // A right press also ends the wait, as a right count of 1.
  EXPECT_TRUE(Same(WaitInput(2), 0, 0, 0, 1));
}

TEST_F(InputTest, MouseFoundAfterFirstInputIsNotNoticed) {
  // This first poll fixes the keyboard state with no mouse, so the later click is never reported.
  EXPECT_TRUE(Same(PollInput(2), 0, 0, 0, 0));
  h->mouseAvailable = true;
  ASSERT_EQ(MouseReset(), 2);
  h->Click(7, 7);
  while (!h->script.empty()) EXPECT_TRUE(Same(PollInput(2), 0, 0, 0, 0));
}

TEST_F(InputTest, WaitInputIgnoresPressesWhenDisabled) {
  h->mouseAvailable = true;
  MouseReset();
  h->Click(7, 7).Delay(100'000).PressKey(kEnter);
  // With the mouse disabled the click is skipped and Enter, ch 13 scan 28, ends the wait.
  EXPECT_TRUE(Same(WaitInput(0), 13, 28, 0, 0));
}

TEST_F(InputTest, MousePositionsInCells) {
  h->mouseAvailable = true;
  MouseReset();
  MouseMoveTo(1, 1);
  EXPECT_EQ(platform::Mouse().x, 3);
  EXPECT_EQ(platform::Mouse().y, 3);
  int row = 0, col = 0;
  MouseWhere(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
  // (25, 80) goes to x 635, y 195, which read back as row 25, column 80.
  MouseMoveTo(25, 80);
  MouseWhere(row, col);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(col, 80);

  MouseLimits({5, 10, 20, 70});
  const auto& m = platform::Mouse();
  EXPECT_EQ(m.minX, 72);
  EXPECT_EQ(m.maxX, 552);
  EXPECT_EQ(m.minY, 32);
  EXPECT_EQ(m.maxY, 152);
  // The pointer at (635, 195) is clamped to x 552, y 152, which read as column 70, row 20.
  MouseWhere(row, col);  // clamped into the limits
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 70);
}

TEST_F(InputTest, MouseShowHideNest) {
  h->mouseAvailable = true;
  MouseReset();
  // After the reset the show count is -1; Show adds 1 and Hide takes 1, so the pairs below leave
  // it at -1.
  EXPECT_EQ(platform::Mouse().showCount, -1);
  MouseShow();
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_EQ(platform::Mouse().showCount, -1);
  MouseShow();
  EXPECT_EQ(platform::Mouse().showCount, 0);
}

TEST_F(InputTest, MouseButtonsReportsCurrentState) {
  h->mouseAvailable = true;
  MouseReset();
  h->MouseDown(13, 41, 0);  // on the pointer, which the reset centred
  int left = 5, right = 5;
  // Starting values of 5 show that both outputs are written.
  MouseButtons(left, right);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(right, 0);
  h->MouseUp(13, 41, 0).MouseDown(13, 41, 1);
  MouseButtons(left, right);
  // Reading the state twice gives the same answer, so reading consumes nothing.
  MouseButtons(left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, -1);
}

TEST_F(InputTest, WithoutMouseOutputsStayUnchanged) {
  // No mouse: the reset returns 0 and every output keeps its starting value.
  EXPECT_EQ(MouseReset(), 0);
  int row = -7, col = -8, left = 3, right = 4;
  MouseMoveTo(2, 2);
  MouseWhere(row, col);
  MouseButtons(left, right);
  EXPECT_EQ(row, -7);
  EXPECT_EQ(col, -8);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(right, 4);
  MouseShow();
  EXPECT_EQ(platform::Mouse().showCount, -1);
}

TEST_F(InputTest, WaitRetraceCountsScanLines) {
  const int64_t start = h->now;
  WaitRetrace(0);
  EXPECT_EQ(h->now, start);
  WaitRetrace(1000);
  // 1000 scan lines advance the harness clock by 63500.
  EXPECT_EQ(h->now - start, 63500);
}

TEST_F(InputTest, PrinterReadyPorts) {
  // Ports 0 and 4 are out of range; the harness reports port 1 ready and port 2 not, until
  // printerReady is cleared.
  EXPECT_EQ(PrinterReady(0), 0);
  EXPECT_EQ(PrinterReady(4), 0);
  EXPECT_EQ(PrinterReady(1), -1);
  EXPECT_EQ(PrinterReady(2), 0);
  h->printerReady = false;
  EXPECT_EQ(PrinterReady(1), 0);
}

TEST_F(InputTest, FindFieldTable) {
  struct Case {
    std::string text, delimiter;
    int n, start, length;
  } cases[] = {
      {"AB,CD", ",", 1, 1, 2},
      {"AB,CD", ",", 2, 4, 2},
      {"AB,CD", ",", 3, 6, 0},
      {"AB,CD", ",", 9, 6, 0},
      {",AB", ",", 1, 1, 0},
      {",AB", ",", 2, 2, 2},
      {"A,,B", ",", 2, 3, 0},
      {"A,,B", ",", 3, 4, 1},
      {"AB,", ",", 2, 4, 0},
      {"", ",", 1, 1, 0},
      {"", ",", 4, 1, 0},
      {"AB CD", " ,", 2, 4, 2},  // only the first delimiter character counts
      {"AB,CD", ",", 258, 4, 2},  // only the low 8 bits of n
  };
  for (const auto& c : cases) {
    // Starting values of -5 make each case write both outputs.
    int start = -5, length = -5;
    FindField(c.text, c.delimiter, c.n, start, length);
    EXPECT_EQ(start, c.start) << c.text << " field " << c.n;
    EXPECT_EQ(length, c.length) << c.text << " field " << c.n;
  }
  int start = 42, length = 0;
  // An empty delimiter sets length -1 and leaves start at 42.
  FindField("AB,CD", "", 1, start, length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(start, 42);
}

// The parts of a name around its first dot; a second dot ends the extension.
TEST_F(InputTest, BaseNameAndExtensionTable) {
  struct Case {
    std::string name, base, extension;
  } cases[] = {
      {"CHICAGO.SC1", "CHICAGO", "SC1"}, {"CHICAGO", "CHICAGO", ""}, {"CHICAGO.", "CHICAGO", ""},
      {".SC1", "", "SC1"},               {"", "", ""},               {"A.B.SC1", "A", "B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BaseName(c.name), c.base) << c.name;
    EXPECT_EQ(Extension(c.name), c.extension) << c.name;
  }
}

TEST_F(InputTest, TrimBlanksTable) {
  struct Case {
    std::string text;
    int mode;
    int length;
    std::string kept;
  } cases[] = {
      {" \t\x01 ", 2, 0, ""},
      {"  A  ", 3, 1, "A"},
      {"  ab  ", 1, 4, "ab  "},
      {"  ab  ", 2, 4, "  ab"},
      {"  ab  ", 0, 6, "  ab  "},
      {"  ab  ", 4, 6, "  ab  "},
      {"", 3, 0, ""},
      {"   ", 1, 0, ""},
      {"\xFF x", 3, 3, "\xFF x"},  // 255 is not a blank
  };
  // Copied by value so each case may rewrite its own text.
  for (auto c : cases) {
    const std::string original = c.text;
    const int n = TrimBlanks(c.text, c.mode);
    EXPECT_EQ(n, c.length) << "'" << original << "' mode " << c.mode;
    EXPECT_EQ(c.text.substr(0, n), c.kept) << "'" << original << "' mode " << c.mode;
    // TrimBlanks never resizes; the kept length is only returned.
    EXPECT_EQ(c.text.size(), original.size());  // the caller cuts
  }
}

TEST_F(InputTest, ShiftLongRight) {
  struct Case {
    uint32_t value;
    int n;
    uint32_t result;
  } cases[] = {{0x00050000, 16, 5},     {0x12345678, 0, 0x12345678}, {0x80000000, 31, 1},
               {0xFFFFFFFF, 16, 0xFFFF}, {0xFFFFFFFF, 32, 0}};
  for (const auto& c : cases) {
    uint32_t v = c.value;
    ShiftLongRight(v, c.n);
    EXPECT_EQ(v, c.result) << std::hex << c.value << " >> " << std::dec << c.n;
  }
}

TEST_F(InputTest, FarRecords) {
  std::string block = "AAAABBBBCCCC";
  std::string buffer(4, ' ');
  GetFarRecord(block, 2, buffer);
  EXPECT_EQ(buffer, "BBBB");
  PutFarRecord(block, 3, "XYZW");
  EXPECT_EQ(block, "AAAABBBBXYZW");
  // Outside the block nothing is read or written.
  PutFarRecord(block, 4, "QQQQ");
  GetFarRecord(block, 4, buffer);
  EXPECT_EQ(block, "AAAABBBBXYZW");
  EXPECT_EQ(buffer, "BBBB");
  std::string wide(5, '.');
  GetFarRecord(block, 3, wide);  // bytes 11-12 exist, the rest stays
  EXPECT_EQ(wide, "ZW...");
}

std::string Records(std::initializer_list<std::string> records) {
  std::string block;
  for (const auto& r : records) block += r;
  return block;
}

// Counts 0 and 1 leave the block as it is; count 2 swaps the two records.
TEST_F(InputTest, SortRecordsSmallCountsChangeNothing) {
  std::string block = "ZZZAAA";
  SortRecords(block, 3, 1, 3, 0);
  EXPECT_EQ(block, "ZZZAAA");
  SortRecords(block, 3, 1, 3, 1);
  EXPECT_EQ(block, "ZZZAAA");
  SortRecords(block, 3, 1, 3, 2);
  EXPECT_EQ(block, "AAAZZZ");
}

TEST_F(InputTest, SortRecordsSignedKeysAndKeyColumns) {
  std::string block = Records({"b\x01", "a\xFF", "c\x80", "d\x7F", "e ", "fA"});
  // Only column 2 is the key, so the order by signed byte is \x80, \xFF, \x01, space, 'A', \x7F.
  SortRecords(block, 2, 2, 2, 6);
  EXPECT_EQ(block, Records({"c\x80", "a\xFF", "b\x01", "e ", "fA", "d\x7F"}));

  // Only the key columns decide; the rest of each record travels with it.
  std::string names = Records({"1|KEL03.EXE", "2|AUTOEXEC.", "3|CONFIG.AD", "4|AAA.DAT  "});
  // Columns 3..11 are the key; the leading "n|" travels with its record.
  SortRecords(names, 11, 3, 11, 4);
  EXPECT_EQ(names, Records({"4|AAA.DAT  ", "2|AUTOEXEC.", "3|CONFIG.AD", "1|KEL03.EXE"}));
}

// Signed-byte order of the key columns.
bool KeyLess(const std::string& a, const std::string& b, int first, int last) {
  for (int k = first - 1; k < last; ++k) {
    const auto x = static_cast<signed char>(a[k]);
    const auto y = static_cast<signed char>(b[k]);
    if (x != y) return x < y;
  }
  // Equal keys are not less, as std::is_sorted needs for a strict order.
  return false;
}

TEST_F(InputTest, SortRecordsMatchesStdSort) {
  // A fixed seed makes every run produce the same records.
  std::mt19937 rng(1234);
  struct Shape {
    // Small alphabets give many equal keys; counts 2 and 3 and one-byte records cover the smallest
    // parts.
    int length, first, last, count, alphabet;
  } shapes[] = {{12, 1, 12, 500, 256}, {12, 1, 12, 500, 3}, {5, 2, 3, 257, 4},
                {1, 1, 1, 1000, 2},    {8, 1, 8, 2, 256},   {8, 1, 8, 3, 2},
                {20, 5, 9, 64, 256}};
  for (const auto& s : shapes) {
    for (int round = 0; round < 5; ++round) {
      std::vector<std::string> records(s.count);
      for (auto& r : records) {
        r.resize(s.length);
        // Small alphabets start at code 120, e.g. alphabet 4 gives 120..123; alphabet 256 uses
        // every byte.
        for (auto& c : r) c = static_cast<char>(rng() % s.alphabet + (s.alphabet < 256 ? 120 : 0));
      }
      std::string block;
      for (const auto& r : records) block += r;
      SortRecords(block, s.length, s.first, s.last, s.count);

      std::vector<std::string> sorted;
      for (int i = 0; i < s.count; ++i) sorted.push_back(block.substr(i * s.length, s.length));
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                 [&](const auto& a, const auto& b) {
                                   return KeyLess(a, b, s.first, s.last);
                                 }))
          << "length " << s.length << " count " << s.count;
      // Both sides are sorted plainly so any lost or duplicated record shows as a mismatch.
      std::vector<std::string> a = sorted, b = records;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << "records lost or duplicated";
      // When the whole record is the key, equal keys are identical records, so the result must
      // match std::sort exactly.
      if (s.first == 1 && s.last == s.length) {
        std::sort(records.begin(), records.end(),
                  [&](const auto& x, const auto& y) { return KeyLess(x, y, 1, s.length); });
        EXPECT_EQ(sorted, records);
      }
    }
  }
}

TEST_F(InputTest, SortRecordsStaysInsideTheBlock) {
  std::string block = "DCBA";
  // Key columns are cut to 1..2 and the count to the 2 whole records, so "DC" and "BA" swap.
  SortRecords(block, 2, 1, 9, 5);  // key past the record, count past the block
  EXPECT_EQ(block, "BADC");
}

}  // namespace
}  // namespace toolkit
