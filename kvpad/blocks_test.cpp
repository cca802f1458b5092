/*
 * Tests for block marking, capture, cut and paste in the editor. Keys are fed through the headless
 * platform (Press with an optional Shift flag, Ctrl, Type, and PressKey for keypad digits) and
 * processed with Run. Each test then checks the text lines, the editor and window state, and the
 * screen attributes read with Attr and ColOf. The fixture's s, w, lines and h are shared, and some
 * tests reset them between cases.
 */
#include "kvpad/pad_test_util.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvpad {
namespace {

using namespace kvpad::testing;
using Blocks = PadTest;

// These are the attributes the tests expect for unmarked text and for the highlight.
constexpr int kText = 112;
constexpr int kHighlight = 7;

TEST_F(Blocks, ShiftRightThenDownMarksARectangle) {
  SetText({"abcdefghij", "klmnopqrst", "uvwxyz"});
  Start();
  Put(1, 5);
  Press(kScanRight, true);
  Press(kScanRight, true);
  h->PressKey('6', kScanRight, true);  // keypad 6 with Shift: Right
  Press(kScanDown, true);
  Run();
  EXPECT_EQ(s.mode, MarkMode::Column);
  EXPECT_TRUE(w.BlockShown);
  for (int row = 4; row <= 6; ++row)
    for (int c = 3; c <= 9; ++c) {
      const bool inside = row <= 5 && c >= 5 && c <= 7;
      EXPECT_EQ(Attr(row, ColOf(c)), inside ? kHighlight : kText) << row << "," << c;
    }
  // Any other key captures the block and is then processed.
  h->Type("X");
  Run();
  EXPECT_EQ(w.PasteFirstLine, 1);
  EXPECT_EQ(w.PasteMode, MarkMode::Column);
  // Column rows are stored end to end, three cells each.
  EXPECT_EQ(s.pasteRows, "efgopq");
  EXPECT_EQ(lines[2], "klmnopqXrst");
  EXPECT_FALSE(s.marking);
  EXPECT_FALSE(w.BlockShown);
  EXPECT_EQ(Attr(4, ColOf(5)), kText);
}

TEST_F(Blocks, ShiftDownThenRightMarksInReadingOrderAndDeleteCuts) {
  SetText({"abcdefghij", "klmnopqrst", "uvwxyz"});
  Start();
  Put(1, 5);
  Press(kScanDown, true);
  Press(kScanRight, true);
  Run();
  // The first move left the anchor's line, so the block runs in reading order.
  EXPECT_EQ(s.mode, MarkMode::Sentence);
  EXPECT_EQ(Attr(4, ColOf(4)), kText);
  EXPECT_EQ(Attr(4, ColOf(5)), kHighlight);
  EXPECT_EQ(Attr(4, ColOf(70)), kHighlight);  // the first line to the window's edge
  EXPECT_EQ(Attr(5, ColOf(1)), kHighlight);
  EXPECT_EQ(Attr(5, ColOf(5)), kHighlight);
  EXPECT_EQ(Attr(5, ColOf(6)), kText);
  Press(kScanDel);
  Run();
  EXPECT_EQ(lines[1], "abcdpqrst");
  EXPECT_EQ(lines[2], "uvwxyz");
  EXPECT_EQ(w.LineCount, 2);
  EXPECT_EQ(w.cursor.line, 1);
  EXPECT_EQ(w.cursor.col, 5);
  EXPECT_TRUE(w.Modified);
}

TEST_F(Blocks, DeletingASentenceBlockAcrossThreeLines) {
  SetText({"line1 aaaaa bbbbb cc", "line2 aaaaa bbbbb cc", "line3 aaaaa bbbbb cc",
           "line4 aaaaa bbbbb cc", "line5 aaaaa bbbbb cc", "line6 aaaaa bbbbb cc"});
  Start();
  Put(3, 10);
  Press(kScanDown, true);
  Press(kScanDown, true);
  for (int i = 0; i < 5; ++i) Press(kScanLeft, true);
  Run();
  ASSERT_EQ(w.cursor.line, 5);
  ASSERT_EQ(w.cursor.col, 5);
  Press(kScanDel);
  Run();
  EXPECT_EQ(lines[3], "line3 aaa" + std::string("5 aaaaa bbbbb cc"));
  EXPECT_EQ(lines[4], "line6 aaaaa bbbbb cc");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(w.LineCount, 4);
}

TEST_F(Blocks, EscEndsMarkingWithoutCapture) {
  SetText({"abcdefghij"});
  Start();
  Press(kScanRight, true);
  Run();
  EXPECT_TRUE(s.marking);
  h->PressKey(kEsc);
  // Esc is used up while marking, so it is not passed on.
  EXPECT_EQ(Step(), Outcome::Handled);  // the program must not take it as its Esc
  EXPECT_FALSE(s.marking);
  Run();
  EXPECT_EQ(w.PasteFirstLine, 0);
  EXPECT_EQ(Attr(4, ColOf(1)), kText);
  EXPECT_FALSE(w.BlockShown);
}

TEST_F(Blocks, CtrlYThenShiftInsInsertsTheLineAtTheCursor) {
  SetText({"first line", "second", "third"});
  Start();
  Ctrl('Y');
  Run();
  EXPECT_EQ(lines[1], "second");
  Put(2, 3);
  Press(kScanIns, true);
  Run();
  EXPECT_EQ(lines[2], "thfirst lineird");
  EXPECT_TRUE(s.insert);  // Shift-Ins did not flip the insert mode
}

// Some terminals keep F1, Shift-Ins, Ctrl-PgUp/PgDn and Shift with the cursor keys for
// themselves: the control keys that stand in for them do what they do.
TEST_F(Blocks, ControlKeysDoWhatTheKeysTerminalsKeepDo) {
  using Keys = std::function<void()>;
  auto right = [&](bool shift) { for (int i = 0; i < 3; ++i) Press(kScanRight, shift); };
  struct Case {
    const char* what;
    Keys original, alternative;
  } cases[] = {
      {"paste the line Ctrl-Y captured: Ctrl-V as Shift-Ins",
       [&] { Ctrl('Y'), Press(kScanDown), Press(kScanIns, true); },
       [&] { Ctrl('Y'), Press(kScanDown), Ctrl('V'); }},
      {"mark a column, cut it: Ctrl-T, then the arrows as with Shift",
       [&] { right(true), Press(kScanDown, true), Press(kScanDel); },
       [&] { Ctrl('T'), right(false), Press(kScanDown), Press(kScanDel); }},
      {"mark a page, capture it, paste it: Ctrl-T, PgDn as Shift-PgDn",
       [&] { Press(kScanPgDn, true), h->Type("x"), Press(kScanIns, true); },
       [&] { Ctrl('T'), Press(kScanPgDn), h->Type("x"), Ctrl('V'); }},
      {"last page, then first: Ctrl-D, Ctrl-U as Ctrl-PgDn, Ctrl-PgUp",
       [&] { Press(kScanCtrlPgDn), h->Type("a"), Press(kScanCtrlPgUp), h->Type("b"); },
       [&] { Ctrl('D'), h->Type("a"), Ctrl('U'), h->Type("b"); }},
      {"Ctrl-T ends at a key that moves nothing: the arrow after it moves only",
       [&] { h->Type("x"), Press(kScanRight), h->Type("y"); },
       [&] { Ctrl('T'), h->Type("x"), Press(kScanRight), h->Type("y"); }},
  };
  auto outcome = [&](const Keys& keys) {
    h = &platform::UseHeadless();
    s = EditorState{};
    w = EditWindow{};
    lines.assign(MaxLines + 1, std::string());
    std::vector<std::string> text;
    for (int n = 1; n <= 60; ++n) text.push_back("line " + std::to_string(n) + " abcdefghij");
    SetText(text);
    Start();
    Put(2, 3);
    keys();
    Run();
    return std::pair{Now(), s.pasteRows};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto original = outcome(c.original);
    // This check keeps the comparison from passing only because neither key sequence did anything.
    EXPECT_NE(original.first, [&] {
      auto untouched = outcome([] {});
      return untouched.first;
    }()) << "the original keys changed nothing";
    EXPECT_EQ(outcome(c.alternative), original);
  }
  // After Ctrl-P a control key is text, also one that stands in for another key.
  outcome([&] { Ctrl('P'), Ctrl('V'); });
  EXPECT_EQ(lines[2], "li\x16ne 2 abcdefghij");
}

TEST_F(Blocks, ColumnPasteOfSeveralRows) {
  SetText({"abcdef", "ghijkl", "", "", "xy"});
  Start();
  Put(1, 2);
  Press(kScanRight, true);
  Press(kScanRight, true);
  Press(kScanDown, true);
  Press(kScanRight);  // captures, then moves
  Run();
  ASSERT_EQ(s.pasteRows, "bchi");
  Put(3, 4);
  Press(kScanIns, true);
  Run();
  EXPECT_EQ(lines[3], "   bc");
  EXPECT_EQ(lines[4], "   hi");
  Put(5, 1);
  Press(kScanIns, true);
  Run();
  EXPECT_EQ(lines[5], "bc");
  EXPECT_EQ(lines[6], "hi");
  EXPECT_EQ(lines[7], "xy");
  EXPECT_EQ(w.LineCount, 7);
}

TEST_F(Blocks, ColumnPasteIntoLongLinesKeepsABlankRowInPlace) {
  SetText({"abcdef", "", "ghijkl", "", "1111111111", "2222222222"});
  Start();
  Put(1, 2);
  Press(kScanRight, true);
  Press(kScanRight, true);
  Press(kScanDown, true);
  Press(kScanDown, true);
  Press(kScanRight);
  Run();
  ASSERT_EQ(s.pasteRows, "bc  hi");
  Put(5, 3);
  Press(kScanIns, true);
  Run();
  const std::vector<std::string> expected = {"  bc", "", "  hi", "1111111111", "2222222222"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 10), expected);
  EXPECT_EQ(w.LineCount, 9);
}

// The pieces of a block join where its line ends were soft (a paragraph the wrap
// made) and stay lines of their own where they were hard (lines of a file).
TEST_F(Blocks, SentencePasteJoinsThePiecesAcrossSoftEndsOnly) {
  using V = std::vector<std::string>;
  struct Case {
    int softFirst, softLast;
    V pasted;
  } cases[] = {
      {1, 2, {"zbbb ccc ddd eeezz"}},
      {0, -1, {"zbbb", "ccc ddd", "eeezz"}},
      {2, 2, {"zbbb", "ccc ddd eeezz"}},
  };
  // Across the cases the pieces join across both line ends, neither end, and only the second end.
  for (const auto& c : cases) {
    lines.assign(MaxLines + 1, std::string());
    SetText({"aaa bbb", "ccc ddd", "eee fff", "zzz", "next"});
    SoftEnds(c.softFirst, c.softLast);
    w = EditWindow{};
    Start();
    Put(1, 5);
    Press(kScanDown, true);
    h->PressKey('2', kScanDown, true);  // keypad 2 with Shift: Down
    Press(kScanLeft, true);
    Press(kScanRight);
    Run();
    ASSERT_EQ(s.firstPartial, "bbb");
    ASSERT_EQ(s.lastPartial, "eee");
    // The paste goes after the "z" of "zzz", and the remaining "zz" follows the last piece.
    Put(4, 2);
    Press(kScanIns, true);
    Run();
    const int n = static_cast<int>(c.pasted.size());
    EXPECT_EQ(V(lines.begin() + 4, lines.begin() + 4 + n), c.pasted) << c.softFirst;
    EXPECT_EQ(lines[4 + n], "next");
    EXPECT_EQ(s.lineEnds[3 + n], EndHard);  // the last pasted line ends as "zzz" did
    EXPECT_EQ(lines[1], "aaa bbb");  // a capture without Delete leaves the text
  }
}

TEST_F(Blocks, APasteWrapsOnlyThePastedLines) {
  // Command lines below the paste, padded as the shell writes them, stay apart.
  const std::string east = "east, 16600" + Blanks(59);
  SetText({"aaa bbb", "ccc ddd", "eee fff", "zzz", "north, 17300" + Blanks(58), "short line", east});
  SoftEnds(1, 2);
  Start();
  Put(1, 5);
  Press(kScanDown, true);
  Press(kScanDown, true);
  Press(kScanLeft, true);
  Press(kScanRight);
  Run();
  Put(4, 2);
  Press(kScanIns, true);
  Run();
  EXPECT_EQ(lines[4], "zbbb ccc ddd eeezz");
  // The lines after the paste keep their padding and are not rewrapped.
  EXPECT_EQ(lines[6], "short line");
  EXPECT_EQ(lines[7], east);
}

TEST_F(Blocks, RefusedCaptureEmptiesTheBufferAndDropsTheKey) {
  SetText({"abcdef", "ghijkl"});
  Start();
  Ctrl('Y');  // something in the buffer first
  Run();
  // This leaves less room than the marked column block needs, so the capture is refused.
  s.farMemoryFree = ColumnCaptureHeadroom + 3;
  Press(kScanRight, true);
  Press(kScanRight, true);
  Press(kScanDown, true);
  h->Type("Q");
  Run();
  EXPECT_EQ(w.Status, MemoryLow);
  EXPECT_EQ(w.PasteFirstLine, 0);
  EXPECT_FALSE(s.marking);
  // A refused capture drops the key that ended marking, so Q is never typed.
  EXPECT_EQ(lines[1].find('Q'), std::string::npos);
}

TEST_F(Blocks, PasteRefusedWhenTextMemoryRunsShort) {
  SetText({"abcdef", "x"});
  Start();
  Ctrl('Y');
  Run();
  // Paste refuses unless free text memory beyond MemoryReserve exceeds pasteSize, which is six
  // here for "abcdef".
  s.textMemory = MemoryReserve + 6;
  Press(kScanIns, true);
  Run();
  EXPECT_EQ(w.Status, MemoryLow);
  EXPECT_EQ(lines[1], "x");
  // The refusal beeps.
  EXPECT_FALSE(h->tones.empty());
}

}  // namespace
}  // namespace kvpad
