/*
 * Tests KeyDecoder by feeding byte strings and checking the events it emits: the key table, the
 * timing of a lone Esc and of split sequences, marked pastes, mouse reports and the terminal's
 * mode answers. Most cases go through the one-argument Decode, which feeds everything at time 0
 * and then calls Expire a second later, so anything left incomplete is resolved before the check.
 * The timing tests drive Feed and Expire themselves with chosen clock values to probe the edges of
 * Deadline. Keys, Pastes and Show filter and print the event stream so a failure names its case
 * and what came out.
 */
#include "platform/key_decoder.h"
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// No Expire here: an incomplete sequence stays pending in the caller's decoder, so later calls on
// the same d can continue it.
std::vector<InputEvent> Decode(KeyDecoder& d, const std::string& bytes, int64_t now = 0) {
  std::vector<InputEvent> out;
  d.Feed(bytes, now, out);
  return out;
}

// Expire at 1000000 µs is past both the Esc deadline (0 + 25000) and the sequence and paste
// deadline (0 + 500000), so a trailing lone Esc becomes the Esc key and any other unfinished
// sequence or paste is resolved, as if the terminal then stayed quiet.
std::vector<InputEvent> Decode(const std::string& bytes) {
  KeyDecoder d;
  auto out = Decode(d, bytes);
  d.Expire(1000000, out);
  return out;
}

// Keeps only key events, in order, so key checks ignore mouse, paste and answer events.
std::vector<Key> Keys(const std::vector<InputEvent>& events) {
  std::vector<Key> keys;
  for (const auto& e : events)
    if (e.kind == InputEvent::kKey) keys.push_back(e.key);
  return keys;
}

// Only ch, scan and a shift mark are printed; any other Key field is still compared by the tests
// but not shown.
std::string Show(const std::vector<Key>& keys) {
  std::string s;
  for (const Key& k : keys)
    s += "{" + std::to_string(k.ch) + "," + std::to_string(k.scan) + (k.shift ? ",S" : "") + "}";
  return s;
}

// One row: the bytes a terminal sends and the single key they must give, written as {ch, scan,
// shift}.
struct KeyCase {
  const char* name;
  std::string bytes;
  Key key;
};

// The BIOS codes are written out here, not taken from keys.h: the table checks the names too.
TEST(KeyDecoder, OneKeyPerSequence) {
  // The UTF-8 rows give the CP437 code as ch with scan 0; "beta as sharp s" shows a character
  // without its own code taking its nearest one, here the same 0xE1 as "sharp s".
  const KeyCase cases[] = {
      {"a", "a", {'a', 30, false}},
      {"A", "A", {'A', 30, true}},
      {"!", "!", {'!', 2, true}},
      {"space", " ", {' ', 57, false}},
      {"Enter", "\r", {13, 28, false}},
      {"Tab", "\t", {9, 15, false}},
      {"Backspace DEL", "\x7f", {8, 14, false}},
      {"Backspace BS", "\x08", {8, 14, false}},
      {"Ctrl-A", "\x01", {1, 30, false}},
      {"Ctrl-C", "\x03", {3, 46, false}},
      {"Ctrl-Q", "\x11", {17, 16, false}},
      {"Ctrl-S", "\x13", {19, 31, false}},
      {"Ctrl-Z", "\x1a", {26, 44, false}},
      {"Ctrl-Y", "\x19", {25, 21, false}},
      {"Up", "\x1b[A", {0, 72, false}},
      {"Down SS3", "\x1bOB", {0, 80, false}},
      {"Right", "\x1b[C", {0, 77, false}},
      {"Left", "\x1b[D", {0, 75, false}},
      {"Home", "\x1b[H", {0, 71, false}},
      {"Home ~", "\x1b[1~", {0, 71, false}},
      {"Home rxvt", "\x1b[7~", {0, 71, false}},
      {"End", "\x1b[F", {0, 79, false}},
      {"End ~", "\x1b[4~", {0, 79, false}},
      {"PgUp", "\x1b[5~", {0, 73, false}},
      {"PgDn", "\x1b[6~", {0, 81, false}},
      {"Ins", "\x1b[2~", {0, 82, false}},
      {"Del", "\x1b[3~", {0, 83, false}},
      {"Shift-Up", "\x1b[1;2A", {0, 72, true}},
      {"Shift-Right SS3", "\x1bO2C", {0, 77, true}},
      {"Shift-Home", "\x1b[1;2H", {0, 71, true}},
      {"Shift-Ins", "\x1b[2;2~", {0, 82, true}},
      {"Shift-Del", "\x1b[3;2~", {0, 83, true}},
      {"Shift-PgDn", "\x1b[6;2~", {0, 81, true}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 115, false}},
      {"Ctrl-Right", "\x1b[1;5C", {0, 116, false}},
      {"Ctrl-Shift-Left", "\x1b[1;6D", {0, 115, true}},
      {"Ctrl-Left with sub-parameter", "\x1b[1;5:1D", {0, 115, false}},
      {"Ctrl-End", "\x1b[1;5F", {0, 117, false}},
      {"Ctrl-PgDn", "\x1b[6;5~", {0, 118, false}},
      {"Ctrl-Home", "\x1b[1;5H", {0, 119, false}},
      {"Ctrl-PgUp", "\x1b[5;5~", {0, 132, false}},
      {"Ctrl-Up", "\x1b[1;5A", {0, 141, false}},
      {"Alt-Down", "\x1b[1;3B", {0, 160, false}},
      {"Shift-Tab", "\x1b[Z", {0, 15, true}},
      {"F1", "\x1bOP", {0, 59, false}},
      {"F4", "\x1bOS", {0, 62, false}},
      {"F5", "\x1b[15~", {0, 63, false}},
      {"F10", "\x1b[21~", {0, 68, false}},
      {"F11", "\x1b[23~", {0, 133, false}},
      {"F12", "\x1b[24~", {0, 134, false}},
      {"Shift-F1", "\x1b[1;2P", {0, 84, true}},
      {"Shift-F10", "\x1b[21;2~", {0, 93, true}},
      {"Ctrl-F1", "\x1b[1;5P", {0, 94, false}},
      {"Alt-F2", "\x1b[1;3Q", {0, 105, false}},
      {"Shift-F12", "\x1b[24;2~", {0, 136, true}},
      {"F1 linux", "\x1b[[A", {0, 59, false}},
      {"Shift-Up rxvt", "\x1b[a", {0, 72, true}},
      {"Ctrl-Left rxvt", "\x1bOd", {0, 115, false}},
      {"Shift-Del rxvt", "\x1b[3$", {0, 83, true}},
      {"Ctrl-PgDn rxvt", "\x1b[6^", {0, 118, false}},
      {"Alt-x", "\x1bx", {0, 45, false}},
      {"Alt-1", "\x1b" "1", {0, 120, false}},
      {"Alt-=", "\x1b=", {0, 131, false}},
      {"keypad Enter", "\x1bOM", {13, 28, false}},
      {"keypad 7", "\x1bOw", {'7', 8, false}},
      {"kitty Ctrl-a", "\x1b[97;5u", {1, 30, false}},
      {"kitty Enter", "\x1b[13u", {13, 28, false}},
      {"kitty Esc", "\x1b[27u", {27, 1, false}},
      {"modifyOtherKeys Ctrl-Shift-a", "\x1b[27;6;97~", {1, 30, true}},
      {"e acute", "\xc3\xa9", {130, 0, false}},
      {"alpha", "\xce\xb1", {224, 0, false}},
      {"box corner", "\xe2\x95\x94", {0xC9, 0, false}},
      {"sharp s", "\xc3\x9f", {0xE1, 0, false}},
      {"beta as sharp s", "\xce\xb2", {0xE1, 0, false}},
  };
  // ASSERT_EQ leaves the whole test at the first row with the wrong count, which guards keys[0],
  // but the rows after it go unchecked until that row passes.
  for (const KeyCase& c : cases) {
    auto keys = Keys(Decode(c.bytes));
    ASSERT_EQ(keys.size(), 1u) << c.name << ": " << Show(keys);
    EXPECT_EQ(keys[0], c.key) << c.name << ": " << Show(keys);
  }
}

// After a lone Esc the state is kAfterEsc, so Deadline is 1000 + 25000; Expire one microsecond
// earlier emits nothing and Expire at exactly the deadline emits {27,1}, so the deadline itself
// counts as expired.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.Deadline(), 1000 + KeyDecoder::kEscTimeoutMicros);
  d.Expire(1000 + KeyDecoder::kEscTimeoutMicros - 1, out);
  EXPECT_TRUE(out.empty());
  d.Expire(1000 + KeyDecoder::kEscTimeoutMicros, out);
  EXPECT_EQ(Keys(out), (std::vector<Key>{{27, 1, false}}));
  EXPECT_FALSE(d.Pending());
}

// After "\x1b[1;" seq_ holds "1;", so Deadline uses kSequenceTimeoutMicros from the last byte;
// with no Expire between the reads the pieces join at any gap.
TEST(KeyDecoder, SequenceSplitAcrossReadsInsideTheTimeout) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b[1;", 0, out);
  d.Feed("5", 10000, out);
  d.Feed("D", 20000, out);  // each piece within the timeout of the last
  EXPECT_EQ(Keys(out), (std::vector<Key>{{0, 115, false}}));
}

// Expire at 30000 passes the Esc deadline of 25000, so the Esc becomes a key and the decoder
// returns to ground; "[A" is then plain text, '[' and a shifted 'A', not Up.
TEST(KeyDecoder, EscThenLateBytesAreSeparateKeys) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b", 0, out);
  d.Expire(30000, out);  // the terminal had nothing more when the time was up
  d.Feed("[A", 30000, out);
  EXPECT_EQ(Keys(out), (std::vector<Key>{{27, 1, false}, {'[', 26, false}, {'A', 30, true}}));
}

// Bytes the terminal held back while the program did not read (its queue full)
// complete the sequence however late they come: a mouse report split so is never
// text, nor an arrow key an Esc and letters.
TEST(KeyDecoder, ASequenceWaitsForItsHeldBackBytes) {
  // Each case stops mid-sequence, or mid end mark inside a paste, and sends the rest ten seconds
  // later with no Expire between; since Feed never judges time, the pieces still give exactly one
  // event of the expected kind.
  struct Case {
    const char* name;
    std::string first, rest;
    InputEvent::Kind kind;
  } cases[] = {
      {"motion report", "\x1b[<35;1", "4;3M", InputEvent::kMouseMove},
      {"press report", "\x1b[<0;", "14;3M", InputEvent::kMouseButton},
      {"arrow key", "\x1b[", "A", InputEvent::kKey},
      {"paste end mark", "\x1b[200~abc\x1b[2", "01~", InputEvent::kPaste},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.Feed(c.first, 0, out);
    EXPECT_TRUE(d.Pending()) << c.name;
    d.Feed(c.rest, 10'000'000, out);  // ten seconds later
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].kind, c.kind) << c.name;
    EXPECT_FALSE(d.Pending()) << c.name;
  }
}

// Keeps paste events whole so text, unmapped and tooLong can be checked.
std::vector<InputEvent> Pastes(const std::vector<InputEvent>& events) {
  std::vector<InputEvent> pastes;
  for (const auto& e : events)
    if (e.kind == InputEvent::kPaste) pastes.push_back(e);
  return pastes;
}

// A marked paste is one event of CP437 text: line breaks as '\n', a Tab as a
// blank, other control bytes and escape sequences dropped (never keys), characters
// without a code mapped to their nearest or named; the keys around it stay keys.
TEST(KeyDecoder, AMarkedPasteIsOneEventOfText) {
  // unmapped defaults to 0, so only the last row expects one; that row has the same character
  // twice, so it does not show whether the first or the last unmapped one is kept.
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    uint32_t unmapped = 0;
  } cases[] = {
      {"lines in CR LF, CR and LF", "a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"control bytes and keys inside", "x\x03\x1b[Ay\x7f\tz", "x[Ay z"},
      {"an end mark begun", "1\x1b[201x2", "1[201x2"},
      {"code page letters", "\xc3\xa9t\xc3\xa9 \xc2\xb0", "\x82t\x82 \xf8"},
      {"nearest ones", "\xe2\x80\x9cq\xe2\x80\x9d \xc5\x91 \xe2\x80\x94 \xe2\x80\xa6",
       "\"q\" o - ..."},
      {"one without a code", "a\xe4\xb8\xad" "b\xe4\xb8\xad", "ab", 0x4E2D},
  };
  // The 'k' before the start mark and the 'j' after the end mark must come out as keys, which
  // shows the paste neither swallows the key before it nor keeps the decoder from returning to
  // ground after it.
  for (const Case& c : cases) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.Feed("k\x1b[200~" + c.bytes + "\x1b[201~j", 0, out);
    const auto pastes = Pastes(out);
    ASSERT_EQ(pastes.size(), 1u) << c.name;
    EXPECT_EQ(pastes[0].text, c.text) << c.name;
    EXPECT_EQ(pastes[0].unmapped, c.unmapped) << c.name;
    EXPECT_FALSE(pastes[0].tooLong) << c.name;
    EXPECT_EQ(Keys(out), (std::vector<Key>{{'k', 37, false}, {'j', 36, false}})) << c.name;
    EXPECT_FALSE(d.Pending()) << c.name;
  }
}

// Past the bound the rest up to the end mark is discarded and the paste says so;
// a paste whose end mark never comes ends when the terminal has been quiet for the
// paste timeout, and the bytes after it are keys again.
TEST(KeyDecoder, APasteIsBoundedAndEndsWithoutItsMark) {
  // The same decoder serves both halves, so the second paste also shows that an oversized paste
  // leaves no state behind.
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed("\x1b[200~", 0, out);
  const std::string block(64 * 1024, 'x');
  // fed counts bytes and the loop runs while fed < kPasteLimit + block.size(), so at least one
  // whole 64 KiB block beyond the limit is sent; the text still stops at exactly kPasteLimit.
  for (size_t fed = 0; fed < kPasteLimit + block.size(); fed += block.size()) d.Feed(block, 0, out);
  d.Feed("\x1b[201~", 0, out);
  auto pastes = Pastes(out);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_TRUE(pastes[0].tooLong);
  EXPECT_EQ(pastes[0].text.size(), kPasteLimit);

  // The trailing CR already yields '\n' with nothing after it; afterCr_ only makes a following LF
  // count as the same break.
  out.clear();
  d.Feed("\x1b[200~one\r", 1000, out);
  d.Expire(1000 + KeyDecoder::kPasteTimeoutMicros - 1, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.Deadline(), 1000 + KeyDecoder::kPasteTimeoutMicros);
  d.Expire(1000 + KeyDecoder::kPasteTimeoutMicros, out);
  // 'q' arriving after the timed-out paste is a key, so Expire left the paste state and returned
  // to ground.
  d.Feed("q", 2'000'000, out);
  pastes = Pastes(out);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].text, "one\n");
  EXPECT_EQ(Keys(out), (std::vector<Key>{{'q', 16, false}}));
}

// The terminal's answers: it marks pastes, it has synchronized output.
TEST(KeyDecoder, ModeAnswers) {
  // Answers have the form CSI ? mode ; value $ y; value 2 gives an event and value 0 gives none.
  EXPECT_EQ(Decode("\x1b[?2004;2$y")[0].kind, InputEvent::kPasteMarks);
  EXPECT_EQ(Decode("\x1b[?2026;2$y")[0].kind, InputEvent::kSyncOutput);
  EXPECT_TRUE(Decode("\x1b[?2004;0$y").empty());  // not known to it
}

// A second Esc ends the first as a key and waits on its own until Decode's Expire makes it Esc as
// well; Esc before Ctrl-C gives two keys, but Esc before CR gives the single Alt-Enter {0,28}.
TEST(KeyDecoder, EscTwiceAndEscBeforeControlKeys) {
  EXPECT_EQ(Keys(Decode("\x1b\x1b")), (std::vector<Key>{{27, 1, false}, {27, 1, false}}));
  EXPECT_EQ(Keys(Decode("\x1b\x03")), (std::vector<Key>{{27, 1, false}, {3, 46, false}}));
  EXPECT_EQ(Keys(Decode("\x1b\r")), (std::vector<Key>{{0, 28, false}}));  // Alt-Enter
}

// Each broken input is followed by 'x', and exactly one 'x' key must come out: the bad bytes give
// no key, and the decoder is back at ground before the 'x'. The 200-digit parameter run sets
// overflow_, is read to its final 'A' and then ignored rather than taken as Up.
TEST(KeyDecoder, UnknownAndBrokenSequencesAreIgnored) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"unknown tilde code", "\x1b[99~x"},
      {"device attributes answer", "\x1b[?1;2cx"},
      {"focus report", "\x1b[Ix"},
      {"unknown SS3", "\x1bOzx"},
      {"overlong parameters", "\x1b[" + std::string(200, '1') + "Ax"},
      {"stray UTF-8 continuation", "\x80\xbfx"},
      {"invalid lead byte", "\xff\xfex"},
      {"overlong UTF-8", "\xc0\xafx"},
      {"surrogate", "\xed\xa0\x80x"},
      {"no CP437 code (euro)", "\xe2\x82\xacx"},
      {"control glyph (smiley)", "\xe2\x98\xbax"},
      {"truncated UTF-8", "\xe2\x95x"},
      {"wheel sideways", "\x1b[<66;1;1Mx"},
      {"mouse with wrong arity", "\x1b[<0;1Mx"},
  };
  for (const Case& c : cases) {
    auto keys = Keys(Decode(c.bytes));
    EXPECT_EQ(keys, (std::vector<Key>{{'x', 45, false}})) << c.name << ": " << Show(keys);
  }
}

// Ctrl-C inside a CSI drops the sequence and is still a key; an Esc inside one starts a new
// sequence, which "[B" completes as Down.
TEST(KeyDecoder, ControlByteInsideSequenceEndsItAndCounts) {
  EXPECT_EQ(Keys(Decode("\x1b[1;\x03")), (std::vector<Key>{{3, 46, false}}));
  // An Esc inside a sequence starts a new one.
  EXPECT_EQ(Keys(Decode("\x1b[1;\x1b[B")), (std::vector<Key>{{0, 80, false}}));
}

// The two-byte character keeps its place between the ASCII keys; 'H' and '!' carry shift, 'i' does
// not.
TEST(KeyDecoder, PrintableTextKeepsItsOrder) {
  auto keys = Keys(Decode("Hi\xc3\xa9!"));
  EXPECT_EQ(keys, (std::vector<Key>{{'H', 35, true}, {'i', 23, false}, {130, 0, false}, {'!', 2, true}}));
}

TEST(KeyDecoder, SgrMouse) {
  // SGR reports are CSI < code ; column ; row, with M for a press or motion and m for a release;
  // the events swap the order, so "<0;10;5M" is row 5, column 10. Code 32 adds motion, so 32
  // becomes a move, and 35 (motion, no button) a move too; reported code 2 is button 1.
  auto ev = Decode("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;12;6m\x1b[<2;3;4M\x1b[<2;3;4m\x1b[<35;200;90M");
  std::vector<InputEvent> expected;
  // The helpers leave every other field at its default, and operator== compares them all, so a
  // stray key or text on a mouse event would fail.
  auto move = [&](int row, int col) {
    InputEvent e;
    e.kind = InputEvent::kMouseMove;
    e.row = row, e.col = col;
    expected.push_back(e);
  };
  auto button = [&](int b, bool down, int row, int col) {
    InputEvent e;
    e.kind = InputEvent::kMouseButton;
    e.button = b, e.down = down, e.row = row, e.col = col;
    expected.push_back(e);
  };
  button(0, true, 5, 10);                 // left press at column 10, row 5
  move(5, 11);                            // drag
  button(0, false, 6, 12);                // release
  button(1, true, 4, 3);                  // right press
  button(1, false, 4, 3);
  move(90, 200);                          // beyond the screen: as reported
  EXPECT_EQ(ev, expected);
}

// Each wheel notch gives kWheelKeys arrow keys with the wheel flag set; code 1 in SGR is the
// middle button, which yields only a move, never a button event.
TEST(KeyDecoder, WheelGivesThreeArrowKeysAndMiddleButtonOnlyMoves) {
  // Marked as the wheel's, for programs that zoom with it.
  EXPECT_EQ(Keys(Decode("\x1b[<64;5;5M")), std::vector<Key>(3, Key{0, kScanUp, false, true}));
  EXPECT_EQ(Keys(Decode("\x1b[<65;5;5M")), std::vector<Key>(3, Key{0, kScanDown, false, true}));
  auto ev = Decode("\x1b[<1;5;7M");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, InputEvent::kMouseMove);
}

// X10 reports carry no release button: code 3 means release, so the decoder takes the button from
// buttonsDown_, where the first report set the left one, and reports button 0.
TEST(KeyDecoder, X10MouseReleaseReleasesWhatIsDown) {
  // Esc [ M, then button+32, column+32, row+32.
  auto ev = Decode(std::string("\x1b[M") + char(32 + 0) + char(32 + 7) + char(32 + 3) + "\x1b[M" + char(32 + 3) +
                   char(32 + 8) + char(32 + 3));
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::kMouseButton);
  EXPECT_TRUE(ev[0].down);
  EXPECT_EQ(ev[0].row, 3);
  EXPECT_EQ(ev[0].col, 7);
  EXPECT_EQ(ev[1].kind, InputEvent::kMouseButton);
  EXPECT_FALSE(ev[1].down);
  EXPECT_EQ(ev[1].button, 0);
}

// Only mode 2026 with value 2 gives kSyncOutput; the same mode with value 0, and another mode even
// with value 1, give nothing.
TEST(KeyDecoder, SynchronizedOutputAnswer) {
  auto yes = Decode("\x1b[?2026;2$y");
  ASSERT_EQ(yes.size(), 1u);
  EXPECT_EQ(yes[0].kind, InputEvent::kSyncOutput);
  EXPECT_TRUE(Decode("\x1b[?2026;0$y").empty());  // not recognised
  EXPECT_TRUE(Decode("\x1b[?1049;1$y").empty());
}

}  // namespace
}  // namespace platform
