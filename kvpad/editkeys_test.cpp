#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;
using Keys = PadTest;

// End goes past the sentence gap; on a line with blank padding (a command line
// of a source file) first to just after its text, and again to the line's end,
// or to the window's last column when the text fits in the window.
TEST_F(Keys, EndGoesPastTheSentenceGapAndStopsFirstBeforePadding) {
  struct Case {
    std::string line;
    std::vector<int> cols;  // after each End
  } cases[] = {
      {"Hello.", {9, 9}},
      {"Hello", {7, 7}},
      {"Hello ", {6, 7, 6}},
      {"", {1}},
      {"Why?", {7}},
      {"freq, 2000" + Blanks(60), {11, 70, 11}},
      {"freq, 2000" + Blanks(80), {11, 70, 11}},
      {std::string(70, '-'), {70, 70}},
      {std::string(80, '-'), {82}},
      {"   ", {4, 1}},  // column 1 is already just after the text
  };
  for (const auto& c : cases) {
    lines[1] = c.line;
    Start();
    Put(1, 1);
    std::vector<int> seen;
    for (size_t i = 0; i < c.cols.size(); ++i) {
      Press(kScanEnd);
      Run();
      seen.push_back(w.cursor.col);
    }
    EXPECT_EQ(seen, c.cols) << '"' << c.line << '"';
    // Only a line whose text is wider than the window scrolls it sideways.
    EXPECT_EQ(w.view.col, c.line.size() == 80 && c.line[0] == '-' ? 13 : 1) << '"' << c.line << '"';
  }
}

TEST_F(Keys, HomeTogglesBetweenIndentAndColumnOne) {
  SetText({"   abc"});
  Start();
  Put(1, 6);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Press(kScanHome);
    Run();
    seen.push_back(w.cursor.col);
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 1, 4}));
}

TEST_F(Keys, BackspaceAtColumnOneJoinsWithTheSentenceGap) {
  SetText({"Hello.", "world", "next"});
  Start();
  Put(2, 1);
  h->PressKey(kBackspace);
  Run();
  EXPECT_EQ(lines[1], "Hello.  world");
  EXPECT_EQ(lines[2], "next");
  EXPECT_EQ(w.cursor.line, 1);
  EXPECT_EQ(w.cursor.col, 9);
  EXPECT_EQ(w.LineCount, 2);
  EXPECT_EQ(ScreenText(4, 6, 13), "Hello.  world");
}

TEST_F(Keys, BackspaceInsideALine) {
  SetText({"abcdef"});
  Start();
  Put(1, 4);
  h->PressKey(kBackspace);
  Run();
  EXPECT_EQ(lines[1], "abdef");
  EXPECT_EQ(w.cursor.col, 3);
  // Overwrite mode blanks the character instead.
  Press(kScanIns);
  h->PressKey(kBackspace);
  Run();
  EXPECT_EQ(lines[1], "a def");
  EXPECT_FALSE(s.insert);
}

TEST_F(Keys, AWordCrossingTheMarginMovesToTheNextLine) {
  const std::string start = std::string(60, 'a') + " bbbbbbb";  // 68 characters
  SetText({start, "", "tail"});
  Start();
  Put(1, 69);
  h->Type("ccc");
  Run();
  EXPECT_EQ(lines[1], std::string(60, 'a'));
  EXPECT_EQ(lines[2], "bbbbbbbccc");  // an empty next line: carried onto a new line
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "tail");
  EXPECT_EQ(w.cursor.line, 2);
  EXPECT_EQ(w.cursor.col, 11);

  // A next line that starts with text takes the word in front of it when the
  // wrap made the line end between them; across a hard end the word gets a line
  // of its own.
  for (const bool soft : {true, false}) {
    lines.assign(MaxLines + 1, std::string());
    SetText({start, "tail"});
    if (soft) SoftEnds(1, 1);
    w = EditWindow{};
    Start();
    Put(1, 69);
    h->Type("ccc");
    Run();
    if (soft) {
      EXPECT_EQ(lines[2], "bbbbbbbccc tail");
      EXPECT_EQ(lines[3], "");
    } else {
      EXPECT_EQ(lines[2], "bbbbbbbccc");
      EXPECT_EQ(lines[3], "tail");
      EXPECT_EQ(s.lineEnds[2], EndHard);  // the carried word's line ends as line 1 did
    }
    EXPECT_EQ(s.lineEnds[1], EndSoft);
    EXPECT_EQ(w.cursor.line, 2);
    EXPECT_EQ(w.cursor.col, 11);
  }
}

TEST_F(Keys, TheWrapKeepsTheCarriedCursorInTheWindow) {
  SetText({" " + std::string(69, 'b')});
  Start();
  Put(1, 71);
  h->Type("x");  // the carried word puts the cursor on column 70, then 71
  Run();
  EXPECT_EQ(lines[2], std::string(69, 'b') + "x");
  EXPECT_EQ(w.cursor.line, 2);
  EXPECT_EQ(w.cursor.col, 71);
  EXPECT_EQ(w.view.col, 2);
  EXPECT_EQ(ScreenText(5, 6, 70), std::string(68, 'b') + "x ");
}

TEST_F(Keys, TypingFarPastTheEndOfAShortLine) {
  for (const bool soft : {true, false}) {
    lines.assign(MaxLines + 1, std::string());
    SetText({"0123456789", "next line"});
    if (soft) SoftEnds(1, 1);
    w = EditWindow{};
    Start();
    Put(1, 80);
    h->Type("x");
    Run();
    EXPECT_EQ(lines[1], "0123456789");
    EXPECT_EQ(lines[2], soft ? "x next line" : "x");
    EXPECT_EQ(lines[3], soft ? "" : "next line");
    EXPECT_EQ(w.cursor.line, 2);
    EXPECT_EQ(w.cursor.col, 2);
  }
}

TEST_F(Keys, TabAndShiftTabStops) {
  struct Case {
    uint8_t scan;  // 0: Tab
    int from, to;
  } cases[] = {{0, 1, 5}, {0, 2, 5}, {0, 4, 5}, {0, 5, 9}, {kScanShiftTab, 5, 1},
               {kScanShiftTab, 6, 5}, {kScanShiftTab, 1, 1}, {kScanShiftTab, 13, 9}, {kScanShiftTab, 10, 9}};
  Start();
  for (const auto& c : cases) {
    Put(3, c.from);
    if (c.scan) Press(c.scan);
    else h->PressKey(kTab);
    Run();
    EXPECT_EQ(w.cursor.col, c.to) << "from " << c.from;
  }
  EXPECT_EQ(lines[3], "");  // beyond the text: nothing inserted
}

TEST_F(Keys, TabInsertsAndShiftTabRemovesInsideALine) {
  SetText({"ab cd"});
  Start();
  Put(1, 3);
  h->PressKey(kTab);
  Run();
  EXPECT_EQ(lines[1], "ab   cd");
  EXPECT_EQ(w.cursor.col, 5);
  Press(kScanShiftTab);
  Run();
  EXPECT_EQ(lines[1], " cd");  // characters 1 to 4 go
  EXPECT_EQ(w.cursor.col, 1);
}

TEST_F(Keys, EnterKeepsTheIndentation) {
  SetText({"    abc def", "last"});
  Start();
  Put(1, 9);
  h->PressKey(kEnter);
  Run();
  EXPECT_EQ(lines[1], "    abc");
  EXPECT_EQ(lines[2], "    def");
  EXPECT_EQ(lines[3], "last");
  EXPECT_EQ(w.cursor.line, 2);
  EXPECT_EQ(w.cursor.col, 5);
  EXPECT_EQ(w.LineCount, 3);
  // Overwrite mode only moves down.
  Press(kScanIns);
  h->PressKey(kEnter);
  Run();
  EXPECT_EQ(lines[3], "last");
  EXPECT_EQ(w.cursor.line, 3);
  EXPECT_EQ(w.cursor.col, 5);
}

TEST_F(Keys, PageKeys) {
  Start();
  for (int i = 0; i < 30; ++i) Press(kScanPgDn);
  Run();
  EXPECT_EQ(w.view.line, MaxLines - w.Height + 1);
  EXPECT_EQ(w.cursor.line, MaxLines - w.Height + 1);
  Press(kScanCtrlEnd);
  Run();
  EXPECT_EQ(w.cursor.line, MaxLines);
  Press(kScanPgUp);
  Run();
  EXPECT_EQ(w.view.line, MaxLines - 2 * w.Height + 1);
  EXPECT_EQ(w.cursor.line, MaxLines - w.Height);
  Press(kScanCtrlPgUp);
  Run();
  EXPECT_EQ(w.view.line, 1);
  EXPECT_EQ(w.cursor.line, 1);
}

// Ctrl-PgDn goes just after the last line's text; the window scrolls sideways only
// for a text wider than it (a command padded to 70 columns keeps its first letter).
TEST_F(Keys, CtrlPgDnGoesPastTheLastLine) {
  struct Case {
    std::string last;
    int col, firstCol;
  } cases[] = {
      {"line 40", 8, 1},
      {"north, 17300" + Blanks(58), 13, 1},
      {std::string(70, '-'), 70, 1},
      {std::string(80, '-'), 81, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    lines.assign(MaxLines + 1, std::string());
    for (int i = 1; i < 40; ++i) lines[i] = "line " + std::to_string(i);
    lines[40] = c.last;
    w = EditWindow{};
    Start();
    Press(kScanCtrlPgDn);
    Run();
    EXPECT_EQ(w.cursor.line, 40);
    EXPECT_EQ(w.cursor.col, c.col);
    EXPECT_EQ(w.view.col, c.firstCol);
    EXPECT_EQ(w.view.line, 40 - 19 + 1);
    EXPECT_EQ(ScreenText(22, 6, 7), c.last.substr(c.firstCol - 1, 7));
    EXPECT_EQ(ScreenText(21, 6, 7), c.firstCol == 1 ? "line 39" : Blanks(7));
  }
}

TEST_F(Keys, TwoTypedAheadArrowsMoveTwoSteps) {
  Start();
  Put(10, 10);
  Press(kScanUp);
  Press(kScanUp);
  Step();  // the first Up moves, taking the second along
  EXPECT_EQ(w.cursor.line, 8);
  Press(kScanDown);
  Press(kScanRight);
  Run();
  EXPECT_EQ(w.cursor.line, 9);
  EXPECT_EQ(w.cursor.col, 11);
}

TEST_F(Keys, ArrowsWrapAtTheMarginAndColumnOne) {
  SetText({"abc", "def"});
  Start();
  Put(2, 1);
  Press(kScanLeft);
  Run();
  EXPECT_EQ(w.cursor.line, 1);
  EXPECT_EQ(w.cursor.col, 70);
  Press(kScanRight);  // beyond the margin: the start of the next line
  Run();
  EXPECT_EQ(w.cursor.line, 2);
  EXPECT_EQ(w.cursor.col, 1);
  EXPECT_EQ(w.view.col, 1);
}

TEST_F(Keys, DownAtTheBottomScrollsByOneLine) {
  for (int i = 1; i <= 30; ++i) lines[i] = "line " + std::to_string(i);
  Start();
  Put(19, 1);
  Press(kScanDown);
  Run();
  EXPECT_EQ(w.view.line, 2);
  EXPECT_EQ(ScreenText(4, 6, 6), "line 2");
  EXPECT_EQ(ScreenText(22, 6, 7), "line 20");
  EXPECT_EQ(ScreenText(23, 6, 4), "  20");  // line number
}

TEST_F(Keys, WordMoves) {
  SetText({"one two(three)", "", "  four"});
  Start();
  Put(1, 1);
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 4; ++i) {
    Press(kScanCtrlRight);
    Run();
    seen.push_back({w.cursor.line, w.cursor.col});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 5}, {1, 9}, {3, 3}, {3, 7}}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    Press(kScanCtrlLeft);
    Run();
    seen.push_back({w.cursor.line, w.cursor.col});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 3}, {1, 9}, {1, 5}}));
}

TEST_F(Keys, CtrlYDeletesTheLineOnlyWithinTheText) {
  SetText({"one", "two", "three"});
  Start();
  Put(2, 1);
  Ctrl('Y');
  Run();
  EXPECT_EQ(lines[2], "three");
  EXPECT_EQ(w.LineCount, 2);
  EXPECT_TRUE(w.Modified);
  w.Modified = false;
  Put(5, 1);
  Ctrl('Y');
  Run();
  EXPECT_EQ(w.LineCount, 2);
  EXPECT_FALSE(w.Modified);
  EXPECT_EQ(lines[1], "one");
}

TEST_F(Keys, CtrlPCtrlTForcesABreakAndDisappears) {
  SetText({std::string(35, 'a') + " " + std::string(34, 'b')});  // 70 characters
  Start();
  Put(1, 20);
  Ctrl('P');
  Ctrl('T');
  Run();
  EXPECT_EQ(lines[1], std::string(19, 'a'));
  EXPECT_EQ(lines[2], std::string(16, 'a') + " " + std::string(34, 'b'));
  EXPECT_EQ(lines[1].find('\x14'), std::string::npos);
  EXPECT_EQ(lines[2].find('\x14'), std::string::npos);
  EXPECT_EQ(w.cursor.line, 2);
}

TEST_F(Keys, CtrlPTakesTheNextControlKeyAsText) {
  SetText({"ab"});
  Start();
  Put(1, 2);
  Ctrl('P');
  Ctrl('Y');
  Ctrl('Y');
  Run();
  // The first Ctrl-Y is typed; the second one deletes the line as usual.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(w.LineCount, 0);
  EXPECT_EQ(w.PasteFirstLine, 1);
  EXPECT_EQ(s.pasteRows, "a\x19" "b");
}

TEST_F(Keys, DeleteJoinsTheNextLineAtTheEnd) {
  SetText({"abc", "   def", "ghi"});
  Start();
  Put(1, 5);
  Press(kScanDel);
  Run();
  EXPECT_EQ(lines[1], "abc def");
  EXPECT_EQ(lines[2], "ghi");
  EXPECT_EQ(w.LineCount, 2);
  Put(1, 2);
  Press(kScanDel);
  Run();
  EXPECT_EQ(lines[1], "ac def");
}

// The user's joins take the line end between two lines away, hard or not; the
// joined line ends as the second one did.
TEST_F(Keys, TheUsersJoinsTakeTheLineEndAway) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    int line, col;
    std::string key;
    V after;
    std::vector<uint8_t> ends;
  } cases[] = {
      {"Backspace at column 1", 2, 1, "\b", {"abc def", "ghi"}, {EndLf, EndNone}},
      {"Delete at the end", 1, 4, ExtendedKeyText(kScanDel), {"abcdef", "ghi"}, {EndLf, EndNone}},
      {"Delete past the end", 2, 6, ExtendedKeyText(kScanDel), {"abc", "def  ghi"}, {EndCrLf, EndNone}},
      // Ctrl-Y joins nothing: the line before keeps its own end.
      {"Ctrl-Y", 2, 1, "\x19", {"abc", "ghi"}, {EndCrLf, EndNone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.assign(MaxLines + 1, std::string());
    SetText({"abc", "def", "ghi"});
    s.lineEnds[1] = EndCrLf;
    s.lineEnds[2] = EndLf;
    s.lineEnds[3] = EndNone;
    w = EditWindow{};
    Start();
    Put(c.line, c.col);
    if (c.key.size() == 1) h->PressKey(static_cast<uint8_t>(c.key[0]));
    else Press(static_cast<uint8_t>(c.key[1]));
    Run();
    EXPECT_EQ(V(lines.begin() + 1, lines.begin() + 1 + w.LineCount), c.after);
    EXPECT_EQ(std::vector<uint8_t>(s.lineEnds.begin() + 1, s.lineEnds.begin() + 1 + w.LineCount), c.ends);
  }
}

// A paragraph typed here wraps and fills again as it is edited; a line end typed
// with Enter is hard, so the fill pass never pulls the next paragraph up.
TEST_F(Keys, ProseTypedHereRefillsUpToTheEndTypedWithEnter) {
  Start();
  lines[1].clear();
  std::string prose;
  for (int i = 1; i <= 14; ++i) prose += "word" + std::to_string(10 + i) + " ";
  h->Type(prose.substr(0, prose.size() - 1));
  h->PressKey(kEnter);
  h->Type("next paragraph");
  Run();
  constexpr int kTenWords = 10 * 7 - 1;  // ten words of six and their blanks fill a line
  ASSERT_EQ(lines[1], prose.substr(0, kTenWords));
  ASSERT_EQ(lines[2], "word21 word22 word23 word24");
  ASSERT_EQ(lines[3], "next paragraph");
  EXPECT_EQ(s.lineEnds[1], EndSoft);
  EXPECT_EQ(s.lineEnds[2], EndHard);
  // Deleting a word pulls one back up; deleting two more, two more.
  Put(1, 1);
  for (int i = 0; i < 7; ++i) Press(kScanDel);
  Run();
  EXPECT_EQ(lines[1], prose.substr(7, kTenWords));
  EXPECT_EQ(lines[2], "word22 word23 word24");
  for (int i = 0; i < 14; ++i) Press(kScanDel);
  Run();
  EXPECT_EQ(lines[1], prose.substr(21, kTenWords));
  EXPECT_EQ(lines[2], "word24");
  // The paragraph after the Enter stays where it is, though it would fit.
  EXPECT_EQ(lines[3], "next paragraph");
  EXPECT_EQ(s.lineEnds[2], EndHard);
}

TEST_F(Keys, TrailingBlanksGoWhenTheCursorLeavesAnEditedLine) {
  SetText({"abc", "x"});
  Start();
  Put(1, 4);
  h->Type("  ");
  Run();
  EXPECT_EQ(lines[1], "abc  ");
  Press(kScanDown);
  Run();
  EXPECT_EQ(lines[1], "abc");
}

TEST_F(Keys, LongLinesRefuseTyping) {
  Start();
  lines[1] = std::string(256, 'a');
  Put(1, 10);
  h->Type("b");
  Run();
  EXPECT_EQ(lines[1], std::string(256, 'a'));
  Put(2, 256);
  h->Type("b");
  Run();
  EXPECT_EQ(lines[2], "");
  EXPECT_FALSE(w.Modified);
}

TEST_F(Keys, NoLineIsPushedOutWhenAllFiveHundredAreInUse) {
  for (int i = 1; i <= MaxLines; ++i) lines[i] = "line " + std::to_string(i);
  Start();
  Put(10, 1);
  Ctrl('N');
  Run();
  EXPECT_EQ(lines[10], "line 10");
  EXPECT_EQ(lines[MaxLines], "line 500");
  EXPECT_EQ(h->tones.size(), 1u);
  // Enter only moves down; the window tells the program that the text is full
  // (the program says so once for a paste of them).
  Put(10, 3);
  h->PressKey(kEnter);
  Run();
  EXPECT_EQ(lines[10], "line 10");
  EXPECT_EQ(lines[11], "line 11");
  EXPECT_EQ(w.cursor.line, 11);
  EXPECT_TRUE(s.keyRefused);
  EXPECT_EQ(h->tones.size(), 1u);
  // A wrap that needs a new line keeps its text on the long line.
  Put(499, 1);
  lines[499] = std::string(69, 'z');
  lines[500] = " indented";
  h->Type("yy");
  Run();
  EXPECT_EQ(lines[499], "yy" + std::string(69, 'z'));
  EXPECT_EQ(lines[500], " indented");
  EXPECT_EQ(w.Status, WrapOverflow);
  EXPECT_EQ(h->tones.size(), 2u);
}

TEST_F(Keys, MemoryGuardBeepsButKeepsTheEdit) {
  SetText({"abc"});
  s.textMemory = MemoryReserve + 3;
  Start();
  Put(1, 4);
  h->Type("d");
  Run();
  EXPECT_EQ(lines[1], "abcd");
  EXPECT_EQ(w.Status, MemoryLow);
  EXPECT_FALSE(h->tones.empty());
}

}  // namespace
}  // namespace kvpad
