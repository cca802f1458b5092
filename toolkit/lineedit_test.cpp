/*
 * Tests of EditLine that queue keys in a headless keyboard backend, then call Edit, which places
 * the cursor, merges the per-test options and runs the editor until it reads an exit key. Results
 * are checked through the returned text, length and exit key, the recorded tones and the screen
 * cells. A test that queues no exit key expects HeadlessTimeout and uses the half-finished edit to
 * inspect the screen or cursor. Table-driven tests reset the backend with FreshState before each
 * case, so keys and tones from one case do not reach the next.
 */
#include "toolkit/lineedit.h"

#include <functional>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/test_support.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace toolkit {
namespace {

using namespace platform::keys;

using test_support::Attr;
using test_support::ScreenText;

// A key as its character code and scan code; a character code of 0 marks an extended key, as Ext
// builds it.
struct K {
  uint8_t ch, scan;
};
constexpr K Ext(uint8_t scan) { return K{0, scan}; }
// Letters map to control codes from 1 upward, e.g. Ctrl('Q') is 'Q' - 'A' + 1 = 17.
constexpr K Ctrl(char letter) { return K{static_cast<uint8_t>(letter - 'A' + 1), 0}; }
constexpr K Ch(char c) { return K{static_cast<uint8_t>(c), 0}; }
// Takes the byte-valued key constants such as kEnter and kBackspace without a char conversion.
constexpr K Ch(uint8_t c) { return K{c, 0}; }

// What one call of Edit produced, already cut to the length EditLine gave back.
struct Edited {
  std::string text;  // the field cut to the returned length
  int length;
  int exitKey;
};

class LineEditTest : public test_support::ToolkitTest {
 public:
  // Keys pressed one at a time, with a pause after each.
  void Press(const std::vector<K>& keys) {
    // The delay after each key keeps every key a separate keystroke, unlike Paste, which delivers
    // its text at once.
    for (const K& k : keys) h->PressKey(k.ch, k.scan).Delay(kKeyGap);
  }
  void PressText(const std::string& text) {
    for (const char c : text) h->PressKey(static_cast<uint8_t>(c)).Delay(kKeyGap);
  }
  // Keys that arrive together, as a paste does.
  void Paste(const std::string& text) {
    // The whole string is queued in one go, followed by a single pause.
    h->Type(text);
    h->Delay(kKeyGap);
  }
  static constexpr int64_t kKeyGap = 100'000;
  // Edits field (its size is the width) at (row, col).
  Edited Edit(std::string field, int length, int allowed = 0, int mustFill = 0, int row = 5,
              int col = 10, int start = 0) {
    // The field is drawn at the cursor position, so row and col choose where it appears on the
    // screen.
    platform::Video().cursorRow = row;
    platform::Video().cursorCol = col;
    // Works on a copy, so the arguments of one call never change the options member; attr is fixed
    // at 0x1F, which the screen checks expect.
    EditOptions o = options;
    o.allowed = allowed;
    o.mustFill = mustFill != 0;
    o.attr = 0x1F;
    o.start = start;
    const int exitKey = EditLine(field, length, o);
    // Cuts the field to the returned length, the step the header leaves to the caller.
    return {field.substr(0, length), length, exitKey};
  }
  // What Edit gives the editor besides its arguments.
  EditOptions options;
  // Each tone the backend recorded counts as one beep.
  size_t Beeps() const { return h->tones.size(); }
};

TEST_F(LineEditTest, EmptyFieldShowsFillAndOvertypeTyping) {
  // No keys are queued, so the editor times out after drawing: the empty 5-wide field shows only
  // fill characters, in the field's attribute.
  EXPECT_THROW(Edit("     ", 0), platform::HeadlessTimeout);  // no keys: look at the screen
  EXPECT_EQ(ScreenText(5, 10, 5), "_____");
  EXPECT_EQ(Attr(5, 14), 0x1F);

  // The timed-out call leaves the backend unusable, so a new headless backend is installed and h
  // is pointed at it.
  platform::UseHeadless();
  h = &static_cast<platform::HeadlessBackend&>(platform::Host());
  PressText("123");
  Press({Ch(kEnter)});
  const Edited e = Edit("     ", 0);
  EXPECT_EQ(e.text, "123");
  EXPECT_EQ(e.exitKey, kEnter);
  // The three typed characters, then the fill characters for the two unused positions.
  EXPECT_EQ(ScreenText(5, 10, 5), "123__");
}

TEST_F(LineEditTest, EditingKeys) {
  // beeps is the number of keys the field refuses in that case.
  struct Case {
    std::string start;
    std::vector<K> keys;
    std::string result;
    size_t beeps;
  } cases[] = {
      {"hello world ", {Ext(kScanEnd), Ch(kBackspace)}, "hello worl", 0},
      {"hello world ", {Ext(kScanDel)}, "ello world", 0},
      {"hello world ", {Ext(kScanRight), Ext(kScanRight), Ext(kScanDel)}, "helo world", 0},
      {"hello world ", {Ext(kScanEnd), Ext(kScanDel), Ext(kScanRight)}, "hello world", 0},
      {"hello world ", {Ext(kScanCtrlRight), Ext(kScanCtrlEnd)}, "hello ", 0},
      {"hello world ", {Ext(kScanEnd), Ext(kScanCtrlLeft), Ext(kScanCtrlEnd)}, "hello ", 0},
      {"hello world ", {Ctrl('F'), Ctrl('G')}, "hello orld", 0},
      {"hello world ", {Ctrl('Q'), Ctrl('D'), Ctrl('A'), Ctrl('Y'), Ctrl('Q'), Ctrl('Y')},
       "hello ", 1},
      {"hello world ", {Ctrl('D'), Ctrl('D'), Ctrl('S'), Ch(kCtrlBackspace)}, "ello world", 0},
      {"hello world ", {Ext(kScanEnd), Ctrl('Q'), Ctrl('S'), Ctrl('G')}, "ello world", 0},
      {"hello world ", {K{kGreyKeyPrefix, kScanEnd}, Ch('!')}, "hello world!", 0},
      {"hello world ", {Ch('J')}, "Jello world", 0},
      {"hello world ", {Ctrl('V'), Ch('X')}, "Xhello world", 0},
      {"hello world ", {Ext(kScanIns), Ch('Z')}, "Zhello world", 0},
      {"hello world ", {Ctrl('Q'), Ch('A')}, "Aello world", 0},
      {"hello world ", {Ch(kTab), Ctrl('B'), Ctrl('Q'), Ctrl('Q')}, "hello world", 3},
      {"hello world ", {Ext(kScanCtrlLeft), Ext(kScanLeft), Ch(kBackspace), Ext(kScanHome)}, "hello world", 1},
      {"hello world ", {Ext(kScanEnd), Ext(kScanRight), Ext(kScanRight), Ch('x'), Ch('y')}, "hello worldx", 0},
      {"ab  cd ef", {Ext(kScanCtrlRight), Ext(kScanCtrlRight), Ext(kScanDel)}, "ab  cd f", 0},
      {"ab  cd ef", {Ext(kScanEnd), Ext(kScanCtrlLeft), Ext(kScanCtrlLeft), Ext(kScanDel)}, "ab  d ef", 0},
      {"abcde", {Ext(kScanRight), Ext(kScanRight), Ctrl('Q'), Ctrl('Y')}, "ab", 0},
      {"abcde", {Ext(kScanHome), Ext(kScanDel), Ext(kScanDel), Ext(kScanDel), Ext(kScanDel), Ext(kScanDel), Ext(kScanDel)}, "", 0},
  };
  for (const auto& c : cases) {
    h = &test_support::FreshState();
    // Refused keys beep only with this option, so the beep count shows which keys were refused.
    options = {.beepOnRefused = true};
    Press(c.keys);
    Press({Ch(kEnter)});
    // The text in use runs up to the last non-space, e.g. "hello world " gives 11 in a field 12
    // wide.
    const int length = static_cast<int>(c.start.find_last_not_of(' ') + 1);
    const Edited e = Edit(c.start, length);
    // &c - cases is the index of the failing case.
    EXPECT_EQ(e.text, c.result) << "case " << &c - cases;
    EXPECT_EQ(e.exitKey, kEnter);
    EXPECT_EQ(Beeps(), c.beeps) << "case " << &c - cases;
    // The screen shows the text and the fill characters after it.
    const std::string shown = c.result + std::string(c.start.size() - c.result.size(), '_');
    EXPECT_EQ(ScreenText(5, 10, static_cast<int>(c.start.size())), shown) << "case " << &c - cases;
  }
}

// allowed is a sum of class bits: 6 is digits plus other characters, so "-1.5x" keeps "-1.5"; -1
// and 0 both take everything; for 0x102 the test expects only the digit.
TEST_F(LineEditTest, CharacterClasses) {
  struct Case {
    int allowed;
    std::string typed, taken;
  } cases[] = {
      {2, "a1b2", "12"},          {1, "a 1Z", "aZ"},           {32, "a b", " "},
      {4, "a.-1~", ".-~"},        {16, "a\x82\xE0", "\x82\xE0"}, {6, "-1.5x", "-1.5"},
      {-1, "a 1.\x82", "a 1.\x82"}, {0, "a 1.\x82", "a 1.\x82"}, {0x102, "a1", "1"},
  };
  for (const auto& c : cases) {
    h = &test_support::FreshState();
    options = {.beepOnRefused = true};
    // Every character goes with scan code 30, except 0xE0, which goes with scan code 0.
    for (const char ch : c.typed) h->PressKey(static_cast<uint8_t>(ch), ch == '\xE0' ? 0 : 30).Delay(kKeyGap);
    Press({Ch(kEnter)});
    const Edited e = Edit(std::string(8, ' '), 0, c.allowed);
    EXPECT_EQ(e.text, c.taken) << "allowed " << c.allowed;
    // Each refused character beeps once, so the beep count is the typed length minus the taken
    // length.
    EXPECT_EQ(Beeps(), c.typed.size() - c.taken.size()) << "allowed " << c.allowed;
  }
}

// However many keys of a paste the field refuses, it beeps once for them.
TEST_F(LineEditTest, APasteBeepsOnceForItsRefusedKeys) {
  // With overtype false the keyboard's Insert state is on, so pasted characters are inserted.
  struct Case {
    const char* name;
    std::function<void(LineEditTest&)> input;
    int allowed;
    bool overtype;
    std::string taken;
    size_t beeps;
  } cases[] = {
      {"57 letters into a number field", [](LineEditTest& t) { t.Paste(std::string(57, 'q')); },
       6, false, "", 1},
      {"digits and letters mixed: the digits are taken",
       [](LineEditTest& t) { t.Paste("1a2b3c4d"); }, 6, false, "1234", 1},
      {"tabs and control keys in a paste", [](LineEditTest& t) { t.Paste("\t1\t\x02" "2"); },
       6, false, "12", 1},
      {"more than the field holds, overtyping at its end",
       [](LineEditTest& t) { t.Paste("123456789012"); }, 6, true, "12345678", 1},
      {"two pastes: a beep each",
       [](LineEditTest& t) { t.Paste("ab"); t.Paste("cd"); }, 6, false, "", 2},
      {"letters typed one at a time: a beep each", [](LineEditTest& t) { t.PressText("abc"); },
       6, false, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h = &test_support::FreshState();
    // beepWhenFull is on as well, so even a paste that overruns the field beeps only once.
    options = {.beepOnRefused = true, .beepWhenFull = true};
    // The keyboard owns the Insert state; it is set before editing, and the editor starts in that
    // mode.
    platform::SetInsertState(!c.overtype);
    c.input(*this);
    Press({Ch(kEnter)});
    // An empty field 8 wide, so the overtyped twelve digits keep only their first 8.
    const Edited e = Edit(std::string(8, ' '), 0, c.allowed);
    EXPECT_EQ(e.text, c.taken);
    EXPECT_EQ(Beeps(), c.beeps);
  }
}

// A marked paste gives its first line when all of it fits (room and character
// classes), typed where the cursor is; otherwise none of it, with one beep. One
// holding a character without a CP437 code says which two rows below the field
// until the next key.
TEST_F(LineEditTest, AMarkedPasteGivesItsFirstLineWhenItFitsOrNothing) {
  // note is the text expected on row 7 starting at column 10, two rows below the field at row 5.
  struct Case {
    const char* name;
    std::string start;
    int allowed;
    std::function<void(platform::HeadlessBackend&)> paste;
    std::string text;
    size_t beeps;
    std::string note = "";
  } cases[] = {
      {"the first line of many", "", 6, [](auto& s) { s.Paste("17300\n16600\nline 3\n"); },
       "17300", 0},
      {"after what was typed", "1", 6, [](auto& s) { s.Paste("73"); }, "173", 0},
      {"one that does not fit the field's room", "12", 6, [](auto& s) { s.Paste("34567"); }, "12", 1},
      {"one with a character the field refuses", "", 6, [](auto& s) { s.Paste("12a"); }, "", 1},
      {"one longer than a paste may be", "", 0, [](auto& s) { s.Paste("ab", true); }, "", 1},
      {"one holding a character without a code", "", 0, [](auto& s) { s.Paste("ab", false, 0x4E2D); },
       "", 1, " Not pasted: U+4E2D has no character here "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recording backend keeps every screen change, so EverShown can find a note that has
    // already been wiped.
    auto& recorded = test_support::FreshState<test_support::RecordingBackend>();
    h = &recorded;
    PrintAt(std::string(80, '.'), 7, 1, 0x07);
    platform::SetInsertState(true);
    h->Delay(kKeyGap);
    c.paste(*h);
    h->Delay(kKeyGap).PressKey(kEnter);
    // The field is 6 wide; length and start both sit at the end of the starting text, so the paste
    // lands after it, e.g. "1" then "73" gives "173".
    std::string field = c.start + std::string(6 - c.start.size(), ' ');
    const Edited e = Edit(field, static_cast<int>(c.start.size()), c.allowed, 0, 5, 10,
                          static_cast<int>(c.start.size()));
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.exitKey, kEnter);
    EXPECT_EQ(Beeps(), c.beeps);
    if (c.note.empty()) {
      // Without an expected note, nothing starting " Not pasted" may ever have appeared on row 7.
      EXPECT_FALSE(test_support::EverShown(recorded, 7, 10, " Not pasted"));
    } else {
      EXPECT_TRUE(test_support::EverShown(recorded, 7, 10, c.note));
    }
    EXPECT_EQ(ScreenText(7, 1, 80), std::string(80, '.'));  // gone with the next key
  }
}

// options keeps its defaults here, so beepOnRefused is off: the letter refused by a digits-only
// field, Backspace on an empty field, Tab and Up all pass without a beep.
TEST_F(LineEditTest, RefusedKeysAreSilentWithoutTheOption) {
  PressText("x");
  Press({Ch(kBackspace), Ch(kBackspace), Ch(kTab), Ext(kScanUp), Ch(kEnter)});
  const Edited e = Edit("   ", 0, 2);
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(Beeps(), 0u);
}

// "abcd" fills its 4-wide field. In insert mode 'x' is refused silently even with beepWhenFull; in
// overtype it beeps only at the end and only with beepWhenFull, while after Right it replaces 'b'.
TEST_F(LineEditTest, FullField) {
  struct Case {
    bool insert, beepWhenFull, atEnd;
    size_t beeps;
  } cases[] = {{true, true, false, 0}, {true, true, true, 0}, {false, true, true, 1},
               {false, false, true, 0}, {false, true, false, 0}};
  for (const auto& c : cases) {
    h = &test_support::FreshState();
    options = {.beepOnRefused = true, .beepWhenFull = c.beepWhenFull};
    platform::SetInsertState(c.insert);
    Press({c.atEnd ? Ext(kScanEnd) : Ext(kScanRight), Ch('x'), Ch(kEnter)});
    const Edited e = Edit("abcd", 4);
    EXPECT_EQ(e.text, c.insert || c.atEnd ? "abcd" : "axcd");
    EXPECT_EQ(Beeps(), c.beeps) << c.insert << c.beepWhenFull << c.atEnd;
  }
}

// While the field is short of its width, Enter, Esc and Up (an exit key under exitOnExtended) are
// each refused with a beep. End is not refused: it moves the cursor to the end of the text, where
// "cd" fills the field so the final Esc is taken.
TEST_F(LineEditTest, MustFillRefusesEveryWayOut) {
  options = {.exitOnExtended = true, .beepOnRefused = true};
  Press({Ch(kEnter), Ch(kEsc), Ext(kScanUp), Ext(kScanEnd)});
  PressText("cd");
  Press({Ch(kEsc)});
  const Edited e = Edit("ab  ", 2, 0, 1);
  EXPECT_EQ(e.text, "abcd");
  EXPECT_EQ(e.exitKey, kEsc);
  EXPECT_EQ(Beeps(), 3u);

  // A field that is already full is left at once with Enter.
  h = &platform::UseHeadless();
  Press({Ch(kEnter)});
  EXPECT_EQ(Edit("full", 4, 0, 1).exitKey, kEnter);
}

TEST_F(LineEditTest, ExtendedKeysEndEditingOnlyWithTheOption) {
  struct Case {
    K key;
    int exitKey;
  } cases[] = {{Ext(kScanUp), -kScanUp}, {Ext(kScanF1), -kScanF1}, {Ctrl('E'), -kScanUp},
               {Ctrl('X'), -kScanDown},  {Ctrl('R'), -kScanPgUp}, {Ctrl('C'), -kScanPgDn}};
  for (const auto& c : cases) {
    h = &test_support::FreshState();
    options = {.exitOnExtended = true, .beepOnRefused = true};
    Press({c.key});
    EXPECT_EQ(Edit("abc", 3).exitKey, c.exitKey);

    // Without exitOnExtended the same key is refused with one beep, and only Enter ends editing.
    h = &test_support::FreshState();
    options = {.beepOnRefused = true};
    Press({c.key, Ch(kEnter)});
    EXPECT_EQ(Edit("abc", 3).exitKey, kEnter);
    EXPECT_EQ(Beeps(), 1u);
  }
}

TEST_F(LineEditTest, CursorStaysOnColumn80) {
  PressText("abcd");
  Press({Ch('e'), Ch(kEnter)});
  // The 5-wide field fills columns 76 to 80; after the fifth character the cursor would be at 81
  // but stays on 80.
  const Edited e = Edit("     ", 0, 0, 0, 7, 76);
  EXPECT_EQ(e.text, "abcde");
  EXPECT_EQ(ScreenText(7, 76, 5), "abcde");
  EXPECT_EQ(platform::Video().cursorRow, 7);
  EXPECT_EQ(platform::Video().cursorCol, 80);
}

TEST_F(LineEditTest, CursorFollowsPosition) {
  Press({Ext(kScanEnd), Ext(kScanLeft)});
  // End puts the cursor at position 6 and Left at 5, so it sits at column 20 + 5 = 25.
  EXPECT_THROW(Edit("abcdef  ", 6, 0, 0, 3, 20), platform::HeadlessTimeout);
  EXPECT_EQ(platform::Video().cursorRow, 3);
  EXPECT_EQ(platform::Video().cursorCol, 25);
}

TEST_F(LineEditTest, CursorShapes) {
  struct Case {
    bool monochrome;
    std::vector<K> keys;
    int start, end;
  } cases[] = {{false, {}, 4, 7},          {false, {Ctrl('V')}, 0, 7},
               {false, {Ext(kScanIns)}, 0, 7},      {false, {Ext(kScanIns), Ext(kScanIns)}, 4, 7},
               {true, {}, 10, 13},         {true, {Ctrl('V')}, 0, 13}};
  for (const auto& c : cases) {
    h = &test_support::FreshState();
    auto& v = platform::Video();
    v.monochrome = c.monochrome;
    // The cursor is hidden beforehand, so the check below shows that Edit makes it visible.
    v.cursorVisible = false;
    Press(c.keys);
    EXPECT_THROW(Edit("abc", 0), platform::HeadlessTimeout);
    EXPECT_EQ(v.cursorStart, c.start);
    EXPECT_EQ(v.cursorEnd, c.end);
    EXPECT_TRUE(v.cursorVisible);
  }
  // Leaving gives the shape back.
  h = &platform::UseHeadless();
  auto& v = platform::Video();
  v.cursorStart = 6;
  v.cursorEnd = 7;
  v.cursorVisible = false;
  Press({Ctrl('V'), Ch(kEnter)});
  Edit("abc", 0);
  EXPECT_EQ(v.cursorStart, 6);
  EXPECT_EQ(v.cursorEnd, 7);
  EXPECT_FALSE(v.cursorVisible);
  EXPECT_TRUE(platform::InsertState());  // the Insert state belongs to the keyboard
}

TEST_F(LineEditTest, FillCharacter) {
  options = {.fillChar = '.'};
  Press({Ch(kEnter)});
  Edit("    ", 1);
  // Length 1 keeps the first position in use, so its space stays and only the three positions
  // after it show the fill character.
  EXPECT_EQ(ScreenText(5, 10, 4), " ...");
  // The options are the call's own: the next field without them fills with '_'.
  options = {};
  Press({Ch(kEnter)});
  Edit("ab  ", 2);
  EXPECT_EQ(ScreenText(5, 10, 4), "ab__");
}

TEST_F(LineEditTest, ZeroWidthFieldReturnsAtOnce) {
  Press({Ch('a')});
  // A field of width 0 returns 0 before reading any key, so the queued 'a' is still waiting.
  const Edited e = Edit("", 0);
  EXPECT_EQ(e.exitKey, 0);
  platform::Key key;
  EXPECT_TRUE(platform::PeekKey(key));  // the key was not read
}

// A field given back with its text (a prompt coming back from the map) goes on
// where the editing is asked to begin, never past the text in use.
TEST_F(LineEditTest, EditingBeginsWhereAsked) {
  // start is clamped to 0..length: 3 on "173" appends the overtyped "00"; 1 lets Backspace remove
  // '1'; 9 behaves like 3; -4 behaves like 0, where Backspace has nothing to take.
  struct Case {
    int start;
    std::vector<K> keys;
    const char* text;
  } cases[] = {
      {3, {Ch('0'), Ch('0')}, "17300"},
      {3, {Ch(kBackspace)}, "17"},
      {1, {Ch(kBackspace)}, "73"},
      {9, {Ch(kBackspace)}, "17"},   // past the text: at its end
      {-4, {Ch(kBackspace)}, "173"},  // before the field: at its start, nothing to take
      {0, {Ext(kScanDel)}, "73"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Press(c.keys);
    Press({Ch(kEnter)});
    const Edited e = Edit("173       ", 3, 0, 0, 5, 10, c.start);
    EXPECT_EQ(e.text, c.text);
  }
}

TEST_F(LineEditTest, LengthInIsKeptInTheField) {
  Press({Ext(kScanEnd), Ch('!'), Ch(kEnter)});
  // A length of 9 is cut to the field's width of 3; at the end of the now-full field the overtyped
  // '!' is refused, silently because beepOnRefused is off.
  const Edited e = Edit("abc", 9);  // more than the width: the whole field is in use
  EXPECT_EQ(e.length, 3);
  EXPECT_EQ(e.text, "abc");
}

}  // namespace
}  // namespace toolkit
