#include <functional>
#include <random>

#include "kvpad/editor_internal.h"
#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;

class UndoTest : public PadTest {
 protected:
  // A fresh window on the text, every line end hard but those of lines
  // softFirst..softLast, the cursor at line, col.
  void Open(const std::vector<std::string>& text, int line, int col, int softFirst = 0,
            int softLast = -1) {
    lines.assign(MaxLines + 1, std::string());
    SetText(text);
    SoftEnds(softFirst, softLast);
    w = EditWindow{};
    s = EditorState{};
    Start();
    Put(line, col);
    Run();
  }
  void Undo() {
    Ctrl('Z');
    Run();
  }
  void Redo() {
    Ctrl('R');
    Run();
  }
  void Type(const std::string& text) {
    h->Type(text);
    Run();
  }
};

std::string Words(int first, int last) {
  std::string t;
  for (int i = first; i <= last; ++i) t += (t.empty() ? "" : " ") + ("word" + std::to_string(i));
  return t;
}

// Each kind of edit: undo gives back the text with its line ends, the cursor, the
// window's place, the margin and the modified flag as they were; redo the edit.
TEST_F(UndoTest, EachKindOfEditIsOneStep) {
  std::vector<std::string> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("line " + std::to_string(i));
  struct Case {
    const char* what;
    std::vector<std::string> text;
    int line, col, softFirst, softLast;
    std::function<void()> setup, edit;
  } cases[] = {
      {"typing a word with a wrap", {std::string(60, 'a') + " bbbbbbb", "tail"}, 1, 69, 1, 1,
       nullptr, [&] { h->Type("ccc"); }},
      {"typing past a hard end", {std::string(60, 'a') + " bbbbbbb", "tail"}, 1, 69, 0, -1,
       nullptr, [&] { h->Type("ccc"); }},
      {"Delete with a fill", {Words(11, 19) + "xx", Words(21, 22)}, 1, 1, 1, 1, nullptr,
       [&] { Press(kScanDel); }},
      {"Delete at a line's end", {"abc", "def", "ghi"}, 1, 4, 0, -1, nullptr,
       [&] { Press(kScanDel); }},
      {"Backspace at column 1", {"Hello.", "world", "next"}, 2, 1, 0, -1, nullptr,
       [&] { h->PressKey(kBackspace); }},
      {"Enter", {"abcdef", "next"}, 1, 4, 0, -1, nullptr, [&] { h->PressKey(kEnter); }},
      {"Enter on the window's last row", thirty, 19, 3, 0, -1, nullptr,
       [&] { h->PressKey(kEnter); }},
      {"Tab", {"abcdef"}, 1, 3, 0, -1, nullptr, [&] { h->PressKey(kTab); }},
      {"Shift-Tab", {"abcdefghij"}, 1, 7, 0, -1, nullptr, [&] { Press(kScanShiftTab); }},
      {"Ctrl-N", {"abc", "def"}, 2, 2, 0, -1, nullptr, [&] { Ctrl('N'); }},
      {"Ctrl-Y", {"abc", "def", "ghi"}, 2, 2, 1, 2, nullptr, [&] { Ctrl('Y'); }},
      {"a block cut", {"aaa bbb", "ccc ddd", "eee fff"}, 1, 5, 0, -1,
       [&] {
         Press(kScanDown, true);
         Press(kScanRight, true);
       },
       [&] { Press(kScanDel); }},
      {"a column paste", {"abc", "def", "ghi"}, 1, 1, 0, -1,
       [&] {
         Press(kScanRight, true);
         Press(kScanRight, true);
         Press(kScanDown, true);
         Press(kScanDown);  // captures the block
       },
       [&] { Press(kScanIns, true); }},
      {"a sentence paste", {"aaa bbb", "ccc ddd", "eee fff", "zzz"}, 1, 5, 1, 2,
       [&] {
         Press(kScanDown, true);
         Press(kScanDown, true);
         Press(kScanRight);
         Put(4, 2);
       },
       [&] { Press(kScanIns, true); }},
      {"a drag of the margin icon", {Words(1, 14), "short"}, 1, 1, 0, -1,
       [&] {
         h->mouseAvailable = true;
         PadMouseReset();
       },
       [&] { MouseDrag({{3, 75}, {3, 60}, {3, 50}, {3, 45}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text, c.line, c.col, c.softFirst, c.softLast);
    if (c.setup) {
      c.setup();
      Run();
    }
    const State before = Now();
    c.edit();
    Run();
    const State after = Now();
    ASSERT_NE(after.lines, before.lines);
    Undo();
    EXPECT_EQ(Now(), before);
    Redo();
    EXPECT_EQ(Now(), after);
    Undo();
    EXPECT_EQ(Now(), before);
  }
}

// Typing groups until a move, a pause of a second or a blank; a Backspace after it
// is a step of its own.
TEST_F(UndoTest, TypedCharactersGroupIntoWords) {
  Open({""}, 1, 1);
  Type("hello world");
  EXPECT_EQ(lines[1], "hello world");
  Undo();
  EXPECT_EQ(lines[1], "hello ");
  EXPECT_EQ(w.cursor.col, 7);
  Undo();
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(w.cursor.col, 1);

  Open({""}, 1, 1);
  Type("ab");
  h->Delay(1500000);
  Type("cd");
  Press(kScanLeft);
  Type("x");
  h->PressKey(kBackspace);
  Type("yz");
  Run();
  EXPECT_EQ(lines[1], "abcyzd");
  const std::vector<std::string> steps = {"abcd", "abcxd", "abcd", "ab", ""};
  for (const std::string& text : steps) {
    Undo();
    EXPECT_EQ(lines[1], text);
  }
  EXPECT_FALSE(w.Modified);
}

// Del and Backspace group as typing does: deletions on one line are one step
// until another key, a pause of a second or a join of two lines.
TEST_F(UndoTest, DeletionsGroupAsTypingDoes) {
  struct Case {
    const char* what;
    int line, col;
    std::function<void()> keys;
    std::vector<std::string> undone;  // line 1 after each undo
  } cases[] = {
      {"six Dels", 1, 1, [&] { for (int i = 0; i < 6; ++i) Press(kScanDel); },
       {"north, 17300"}},
      {"Backspaces and Dels", 1, 8,
       [&] {
         for (int i = 0; i < 3; ++i) h->PressKey(kBackspace);
         Press(kScanDel);
       },
       {"north, 17300"}},
      {"a pause", 1, 1,
       [&] {
         Press(kScanDel);
         Press(kScanDel);
         h->Delay(1500000);
         Press(kScanDel);
       },
       {"rth, 17300", "north, 17300"}},
      {"a move", 1, 1,
       [&] {
         Press(kScanDel);
         Press(kScanRight);
         Press(kScanDel);
       },
       {"orth, 17300", "north, 17300"}},
      {"typing between", 1, 1,
       [&] {
         Press(kScanDel);
         h->Type("x");
         Press(kScanDel);
       },
       {"xorth, 17300", "orth, 17300", "north, 17300"}},
      {"a join", 1, 13,
       [&] {
         h->PressKey(kBackspace);
         Press(kScanDown);
         Press(kScanHome);
         h->PressKey(kBackspace);
         h->PressKey(kBackspace);
       },
       {"north, 1730 vor", "north, 1730", "north, 17300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open({"north, 17300", "vor"}, c.line, c.col);
    const State before = Now();
    c.keys();
    Run();
    for (const std::string& text : c.undone) {
      Undo();
      EXPECT_EQ(lines[1], text);
    }
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(s.history.undo.empty());
  }
}

// Undo and redo with nothing left beep and change nothing; a new edit after an
// undo makes the undone steps go.
TEST_F(UndoTest, NothingToUndoBeepsAndANewEditEndsTheRedo) {
  Open({"abc"}, 1, 4);
  Undo();
  EXPECT_EQ(h->tones.size(), 1u);
  Type("d");
  Undo();
  Type("e");
  Redo();
  EXPECT_EQ(lines[1], "abce");
  EXPECT_EQ(h->tones.size(), 2u);
}

// Trailing blanks taken off a line when the cursor leaves it go with the typing
// that left them: one undo gives back the line as it was.
TEST_F(UndoTest, TrailingBlanksTakenOffGoWithTheirStep) {
  Open({"abc", "def"}, 1, 4);
  const State before = Now();
  Type("x ");
  Press(kScanDown);
  Run();
  EXPECT_EQ(lines[1], "abcx");
  Undo();
  EXPECT_EQ(Now(), before);
  Redo();
  EXPECT_EQ(lines[1], "abcx");
}

// The history holds what its limit allows; the oldest steps go, and that is said.
TEST_F(UndoTest, TheOldestStepsGoAtTheLimit) {
  Open({std::string(60, 'a')}, 1, 1);
  s.undoLimit = 2000;
  for (int i = 0; i < 20; ++i) {
    Press(kScanDel);
    h->Delay(1500000);  // a step each
  }
  Run();
  EXPECT_LE(s.history.bytes, s.undoLimit);
  EXPECT_GT(s.history.undo.size(), 2u);
  EXPECT_LT(s.history.undo.size(), 20u);
  EXPECT_NE(s.notice.find("Undo keeps the last"), std::string::npos);
  while (!s.history.undo.empty()) Undo();
  EXPECT_EQ(lines[1], std::string(40 + s.history.redo.size(), 'a'));
}

// Random edits of every kind on a source file and a paragraph: undoing them all
// gives back the text as loaded, unmodified; redoing them all the edited text.
TEST_F(UndoTest, UndoingEveryRandomEditGivesTheLoadedTextBack) {
  std::mt19937 random(20261214);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<std::string> text;
  for (int i = 1; i <= 40; ++i) {
    std::string line = i % 3 ? "north, " + std::to_string(17000 + i) : Words(i, i + pick(0, 12));
    text.push_back(line + std::string(static_cast<size_t>(pick(0, 1) * (70 - std::min<int>(line.size(), 70))), ' '));
  }
  const std::string typing = "abc de.fgh ij";
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    lines.assign(MaxLines + 1, std::string());
    SetText(text);
    SoftEnds(5 * (round % 4) + 1, 5 * (round % 4) + 3);
    std::fill(s.lineEnds.begin() + 30, s.lineEnds.begin() + 41, static_cast<uint8_t>(EndCrLf));
    w = EditWindow{};
    s.history = UndoHistory{};
    Start();
    h->mouseAvailable = round % 2 == 1;
    PadMouseReset();
    const State loaded = Now();
    for (int k = 0; k < 150; ++k) {
      switch (pick(0, 15)) {
        case 0: case 1: case 2: h->PressKey(static_cast<uint8_t>(typing[pick(0, 12)])); break;
        case 3: h->PressKey(kEnter); break;
        case 4: h->PressKey(kBackspace); break;
        case 5: Press(kScanDel); break;
        case 6: h->PressKey(pick(0, 1) ? kTab : kCtrlN); break;
        case 7: Ctrl('Y'); break;
        case 8: Press(std::vector<uint8_t>{kScanUp, kScanDown, kScanLeft, kScanRight}[pick(0, 3)]); break;
        case 9: Press(std::vector<uint8_t>{kScanHome, kScanEnd, kScanPgDn, kScanCtrlPgUp}[pick(0, 3)]); break;
        case 10: Put(pick(1, 45), pick(1, 80)); break;
        case 11:  // a block marked and cut, or captured
          Press(std::vector<uint8_t>{kScanDown, kScanRight, kScanEnd}[pick(0, 2)], true);
          Press(pick(0, 1) ? kScanDel : kScanLeft);
          break;
        case 12: Press(kScanIns, true); break;
        case 13: Press(kScanShiftTab); break;
        case 14:
          if (h->mouseAvailable) {
            const int col = pick(20, 75);
            MouseDrag({{3, 6 + w.RightMargin - w.view.col}, {3, col}});
          }
          break;
        case 15: Ctrl('Z'); break;
      }
      Run();
      if (w.view.col != 1) Press(kScanCtrlPgUp);  // the margin icon in view for the mouse
      Run();
    }
    const State edited = Now();
    const size_t steps = s.history.undo.size();
    ASSERT_NE(edited.lines, loaded.lines);
    EXPECT_GT(steps, 20u);
    for (size_t i = 0; i < steps; ++i) Ctrl('Z');
    Run();
    EXPECT_TRUE(s.history.undo.empty());
    const State undone = Now();
    EXPECT_EQ(undone.lines, loaded.lines);
    EXPECT_EQ(undone.ends, loaded.ends);
    EXPECT_EQ(undone.modified, 0);
    EXPECT_EQ(undone.lineCount, loaded.lineCount);
    EXPECT_EQ(undone.rightMargin, loaded.rightMargin);
    // Redone as far as undone (the random keys may have left an undone step).
    for (size_t i = 0; i < steps; ++i) Ctrl('R');
    Run();
    EXPECT_EQ(Now().lines, edited.lines);
    EXPECT_EQ(Now().ends, edited.ends);
  }
}

}  // namespace
}  // namespace kvpad
