#include "platform/render.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/render_steps.h"

namespace platform {
namespace {

bool Has(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

int Count(const std::string& out, const std::string& part) {
  int n = 0;
  for (size_t p = out.find(part); p != std::string::npos; p = out.find(part, p + 1)) ++n;
  return n;
}

struct Screen {
  VideoMemory v;
  Renderer r;
  explicit Screen(ColorMode mode = ColorMode::kAnsi16) : r(mode) {
    v.blinkMode = false;
    v.cursorRow = 1;
    v.cursorCol = 1;
  }
  std::string Frame(int pointerRow = 0, int pointerCol = 0) {
    std::string out;
    r.Frame(v, pointerRow, pointerCol, out);
    return out;
  }
};

TEST(Cp437, EveryByteHasItsOwnGlyphAndMapsBack) {
  for (int i = 1; i < 256; ++i) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(i));
    if (i < 0x20 || i == 0x7F) {
      EXPECT_GE(u, 0x80u) << i;  // the control codes have glyphs too
    }
    if (i >= 0x20) {
      EXPECT_EQ(UnicodeToCp437(u), i) << i;
    }
  }
  EXPECT_EQ(Cp437ToUtf8(0x04), "\u2666");  // diamond
  EXPECT_EQ(Cp437ToUtf8(0x10), "\u25BA");  // right arrowhead
  EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");  // house
  EXPECT_EQ(Cp437ToUtf8(0xC9), "\u2554");
  EXPECT_EQ(Cp437ToUtf8(0xF8), "\u00B0");  // degree sign
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(UnicodeToCp437(U'\x03'), -1);  // control characters are not glyphs
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
}

TEST(Renderer, GlyphModeFollowsTheLocalesCharacterSet) {
  const std::pair<const char*, GlyphMode> cases[] = {
      {"UTF-8", GlyphMode::kUtf8},          {"utf8", GlyphMode::kUtf8},
      {"UTF8", GlyphMode::kUtf8},           {"ANSI_X3.4-1968", GlyphMode::kLineDrawing},
      {"ISO-8859-1", GlyphMode::kLineDrawing}, {"", GlyphMode::kLineDrawing},
  };
  for (const auto& [charset, mode] : cases) EXPECT_EQ(GlyphModeFrom(charset), mode) << charset;
}

// A terminal that is not UTF-8 gets ASCII, and the box characters from the VT100
// line-drawing set, which every frame leaves again before it ends.
TEST(Renderer, WithoutUtf8EveryByteIsAsciiAndBoxesAreLineDrawing) {
  for (int i = 0; i < 256; ++i) {
    const AsciiGlyph g = Cp437ToAscii(static_cast<uint8_t>(i));
    EXPECT_TRUE(g.ch >= ' ' && g.ch < 0x7F) << i;  // printable, never a control character
    if (i >= 0x20 && i < 0x7F) {
      EXPECT_EQ(g.ch, i);
    }
  }
  Screen all;
  all.r.SetGlyphMode(GlyphMode::kLineDrawing);
  for (int i = 0; i < 256; ++i) all.v.at(1 + i / 80, 1 + i % 80) = {static_cast<uint8_t>(i), 0x07};
  const std::string out = all.Frame();
  for (unsigned char c : out) ASSERT_LT(c, 0x80) << out;
  ASSERT_NE(out.rfind("\x1b(0"), std::string::npos);
  EXPECT_GT(out.rfind("\x1b(B"), out.rfind("\x1b(0"));

  struct Case {
    uint8_t ch;
    const char* sent;
  };
  const Case cases[] = {
      {0xC9, "\x1b(0l\x1b(B"},  // double top left: the corner of the set
      {0xBA, "\x1b(0x\x1b(B"},  // double vertical
      {0xC4, "\x1b(0q\x1b(B"},  // single horizontal
      {0xCE, "\x1b(0n\x1b(B"},  // the background's crossing
      {0xB0, "\x1b(0a\x1b(B"},  // light shade: the checker board
      {0xF8, "\x1b(0f\x1b(B"},  // degree sign
      {0x82, "e"},              // e acute
      {0x18, "^"},              // arrow up
      {0x11, "<"},              // left arrowhead
      {'A', "A"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.r.SetGlyphMode(GlyphMode::kLineDrawing);
    s.Frame();
    s.v.at(5, 5) = {c.ch, 0x07};
    EXPECT_TRUE(Has(s.Frame(), std::string("\x1b[5;5H") + c.sent)) << int(c.ch);
  }
}

TEST(Renderer, WithoutUtf8TheFullBlockIsABlankInReverse) {
  Screen s(ColorMode::kAnsi16);
  s.r.SetGlyphMode(GlyphMode::kLineDrawing);
  s.Frame();
  s.v.at(3, 3) = {0xDB, 0x1E};  // yellow on blue
  const std::string out = s.Frame();
  EXPECT_TRUE(Has(out, "\x1b[3;3H")) << out;
  EXPECT_TRUE(Has(out, ";7") || Has(out, "[7")) << out;
  EXPECT_TRUE(Has(out, "m ")) << out;
  Screen utf8;
  utf8.Frame();
  utf8.v.at(3, 3) = {0xDB, 0x1E};
  EXPECT_TRUE(Has(utf8.Frame(), "\u2588"));
}

TEST(Renderer, FirstFrameClearsAndDrawsThenNothingUntilAChange) {
  Screen s;
  std::string first = s.Frame();
  EXPECT_TRUE(Has(first, "\x1b[2J"));
  EXPECT_EQ(s.Frame(), "");
  s.v.at(10, 5) = {'X', 0x07};
  std::string one = s.Frame();
  EXPECT_TRUE(Has(one, "\x1b[10;5HX")) << one;
  EXPECT_TRUE(Has(one, "\x1b[H"));  // cursor back to 1,1
  EXPECT_LT(one.size(), 20u) << one;
  EXPECT_EQ(s.Frame(), "");
}

TEST(Renderer, ShortGapsAreRewrittenInsteadOfJumpedOver) {
  Screen s;
  s.Frame();
  s.v.at(5, 1) = {'A', 0x07};
  s.v.at(5, 3) = {'B', 0x07};
  s.v.at(5, 40) = {'C', 0x07};
  std::string out = s.Frame();
  EXPECT_TRUE(Has(out, "\x1b[5HA B")) << out;
  EXPECT_TRUE(Has(out, "\x1b[36CC")) << out;  // a far cell: one forward move
}

TEST(Renderer, ScatteredCellsAreDrawnPenByPenStartingWithThePenInUse) {
  Screen s(ColorMode::kTrueColor);
  s.Frame();
  s.v.at(3, 10) = {'a', 0x70};
  s.v.at(23, 10) = {'7', 0x3F};
  s.v.at(23, 70) = {'b', 0x70};
  s.Frame();  // ends in one of the two pens
  s.v.at(3, 11) = {'c', 0x70};
  s.v.at(23, 11) = {'8', 0x3F};
  s.v.at(23, 71) = {'d', 0x70};
  std::string out = s.Frame();
  EXPECT_EQ(Count(out, "m"), 1) << out;  // one colour change for the two pens
  const std::string black_on_grey = "38;2;0;0;0;48;2;170;170;170";
  const std::string white_on_cyan = "38;2;255;255;255;48;2;0;170;170";
  const size_t c = out.find('c'), d = out.find('d'), eight = out.find('8');
  const size_t grey = out.find(black_on_grey), cyan = out.find(white_on_cyan);
  // The colour switch lies between the cells of one pen and those of the other.
  if (grey != std::string::npos) {
    EXPECT_LT(grey, std::min(c, d));
    EXPECT_LT(eight, grey);
  } else {
    ASSERT_NE(cyan, std::string::npos) << out;
    EXPECT_LT(std::max(c, d), cyan);
    EXPECT_LT(cyan, eight);
  }
}

TEST(Renderer, SixteenColourMapping) {
  struct Case {
    uint8_t attr;
    bool blink;
    std::string sgr;
  } cases[] = {
      {0x1F, false, "97;44"},   // white on blue
      {0x4E, false, "93;41"},   // yellow on red
      {0x06, false, "33;40"},   // brown
      {0x30, false, "30;46"},   // black on cyan
      {0xAF, false, "97;102"},  // bright background
      {0xAF, true, "5;97;42"},  // blinking instead
  };
  for (const Case& c : cases) {
    Screen s;
    s.v.blinkMode = c.blink;
    s.v.at(1, 1) = {'x', c.attr};
    std::string out = s.Frame();
    EXPECT_TRUE(Has(out, "\x1b[0;" + c.sgr + "mx")) << int(c.attr) << ": " << out;
  }
}

TEST(Renderer, TrueColourUsesExactVgaValues) {
  Screen s(ColorMode::kTrueColor);
  s.v.at(1, 1) = {'x', 0x6E};  // yellow on brown
  s.v.at(1, 2) = {'y', 0x6C};  // then only the foreground changes
  std::string out = s.Frame();
  EXPECT_TRUE(Has(out, "38;2;255;255;85;48;2;170;85;0mx\x1b[38;2;255;85;85my")) << out;
}

TEST(Renderer, MonochromeLooks) {
  Renderer r(ColorMode::kMono);
  struct Case {
    uint8_t attr;
    uint8_t flags;
    bool blank;
  } cases[] = {
      {0x07, 0, false},
      {0x0F, Renderer::kBold, false},
      {0x70, Renderer::kReverse, false},
      {0x01, Renderer::kUnderline, false},
      {0x00, 0, true},                       // invisible
      {0x1F, Renderer::kBold, false},        // colour attributes stay readable
      {0x30, Renderer::kReverse, false},     // dark on light: reverse
      {0x87, Renderer::kBlink, false},
  };
  for (const Case& c : cases) {
    Renderer::Look l = r.LookOf(Cell{'A', c.attr}, true, false);
    EXPECT_EQ(l.flags, c.flags) << int(c.attr);
    EXPECT_EQ(l.ch, c.blank ? ' ' : 'A') << int(c.attr);
  }
}

TEST(Renderer, MousePointerInvertsItsCellOnly) {
  Renderer r;
  Renderer::Look l = r.LookOf(Cell{'K', 0x1F}, false, true);
  EXPECT_EQ(l.ch, 'K');
  EXPECT_EQ(l.fg, 0);  // white -> black, bright bit cleared
  EXPECT_EQ(l.bg, 6);  // blue -> brown
  Renderer::Look blinking = r.LookOf(Cell{'K', 0x9F}, true, true);
  EXPECT_EQ(blinking.flags, 0);
  Screen s;
  s.Frame();
  std::string with = s.Frame(3, 4);
  EXPECT_TRUE(Has(with, "\x1b[3;4H")) << with;
  std::string without = s.Frame();
  EXPECT_TRUE(Has(without, "\x1b[3;4H")) << without;  // the cell is put back
}

TEST(Renderer, CursorShapeAndVisibility) {
  Screen s;
  s.v.cursorStart = 0;
  EXPECT_TRUE(Has(s.Frame(), "\x1b[1 q"));
  s.v.cursorStart = 6;
  EXPECT_TRUE(Has(s.Frame(), "\x1b[3 q"));
  s.v.cursorVisible = false;
  EXPECT_TRUE(Has(s.Frame(), "\x1b[?25l"));
  s.v.cursorVisible = true;
  s.v.cursorRow = 26;  // off the screen: hidden
  EXPECT_EQ(s.Frame(), "");
  s.v.cursorRow = 7;
  s.v.cursorCol = 9;
  std::string out = s.Frame();
  EXPECT_TRUE(Has(out, "\x1b[7;9H\x1b[?25h")) << out;
}

TEST(Renderer, SmallTerminalShowsWhatFitsAndANotice) {
  Screen s;
  for (auto& c : s.v.cells) c = {'#', 0x07};
  s.r.SetTerminalSize(20, 60);
  std::string out = s.Frame();
  EXPECT_TRUE(Has(out, "\x1b[20H\x1b[0;7m Please make the terminal at least 80x25 (it is 60x20 now)")) << out;
  EXPECT_EQ(Count(out, "#"), 19 * 60);
  s.r.SetTerminalSize(25, 80);
  out = s.Frame();
  EXPECT_EQ(Count(out, "#"), 25 * 80);
  EXPECT_FALSE(Has(out, "80x25"));
}

// An 80x24 terminal shows the PC's 25 rows but the last when that is blank (in any
// colour); one that holds something brings the notice back, and its going redraws.
TEST(Renderer, ATerminalOneRowShortLeavesOutABlankLastRow) {
  Screen s;
  for (auto& c : s.v.cells) c = {'#', 0x07};
  for (int col = 1; col <= 80; ++col) s.v.at(25, col) = {' ', 0x10};
  s.r.SetTerminalSize(24, 80);
  std::string out = s.Frame();
  EXPECT_EQ(Count(out, "#"), 24 * 80) << out;
  EXPECT_FALSE(Has(out, "Please make")) << out;
  EXPECT_FALSE(Has(out, "\x1b[25")) << out;  // nothing goes below the terminal

  s.v.at(25, 3) = {'F', 0x07};  // the last row holds something: the notice, at 80x25
  out = s.Frame();
  EXPECT_TRUE(Has(out, "\x1b[24H\x1b[0;7m Please make the terminal at least 80x25 (it is 80x24 now)"))
      << out;
  EXPECT_EQ(Count(out, "#"), 23 * 80);

  s.v.at(25, 3) = {' ', 0x07};  // blank again: row 24 comes back from under the notice
  out = s.Frame();
  EXPECT_EQ(Count(out, "#"), 24 * 80);
  EXPECT_FALSE(Has(out, "Please make"));

  s.r.SetTerminalSize(23, 80);  // smaller still: the notice, asking for 80x24
  out = s.Frame();
  EXPECT_TRUE(Has(out, "Please make the terminal at least 80x24 (it is 80x23 now)")) << out;
}

TEST(Renderer, SynchronizedOutputWrapsFrames) {
  Screen s;
  s.r.SetSyncOutput(true);
  std::string out = s.Frame();
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
}

TEST(Renderer, CodePage437GlyphsGoOutAsUtf8) {
  Screen s;
  s.Frame();
  s.v.at(2, 1) = {0xC9, 0x07};
  s.v.at(2, 2) = {0xCD, 0x07};
  s.v.at(2, 3) = {0x01, 0x07};
  EXPECT_TRUE(Has(s.Frame(), "\u2554\u2550\u263A"));
}

// A cell's wide character (the map's braille and block characters) goes out as
// itself on a UTF-8 terminal, and its CP437 character on any other; a change of
// the wide character alone is a change of the cell.
TEST(Renderer, AWideCharacterShowsOnUtf8AndItsCp437CharacterElsewhere) {
  Screen utf8, ascii;
  ascii.r.SetGlyphMode(GlyphMode::kLineDrawing);
  for (Screen* s : {&utf8, &ascii}) {
    s->Frame();
    s->v.at(3, 5) = Cell{0xDF, 0x17, u'\u28C0'};
  }
  EXPECT_TRUE(Has(utf8.Frame(), "\u28C0"));
  const std::string plain = ascii.Frame();
  EXPECT_FALSE(Has(plain, "\u28C0"));
  EXPECT_FALSE(Has(plain, "\u2580"));  // the CP437 half block, as ASCII
  utf8.v.at(3, 5).wide = u'\u28C1';
  EXPECT_TRUE(Has(utf8.Frame(), "\u28C1"));
}

// Whatever the terminal needs, the notice asks for it: the rows needed change with
// the last row's blankness though nothing the small terminal shows does.
TEST(Renderer, TheNoticeFollowsTheRowsNeeded) {
  Screen s;
  s.r.SetTerminalSize(20, 80);
  EXPECT_TRUE(Has(s.Frame(), "at least 80x24 (it is 80x20 now)"));
  s.v.at(25, 40) = {'F', 0x07};
  EXPECT_TRUE(Has(s.Frame(), "\x1b[20H\x1b[0;7m Please make the terminal at least 80x25 (it is 80x20 now)"));
  s.v.at(25, 40) = {' ', 0x07};
  EXPECT_TRUE(Has(s.Frame(), "at least 80x24 (it is 80x20 now)"));
  EXPECT_EQ(s.Frame(), "");
}

// A cell's wide character goes out only when a terminal takes it as a character
// of its own: a control (C1 ones start sequences) or half of a surrogate pair
// leaves the cell its CP437 character.
TEST(Renderer, OnlyAPrintableWideCharacterIsSent) {
  struct Case {
    char16_t wide;
    GlyphMode glyphs;
    char16_t sent;
  };
  const Case cases[] = {
      {u'\u28C0', GlyphMode::kUtf8, u'\u28C0'},  // the map's braille
      {u'\u2580', GlyphMode::kUtf8, u'\u2580'},  // a block element
      {u'\u00A0', GlyphMode::kUtf8, u'\u00A0'},
      {u'\u009B', GlyphMode::kUtf8, 0},           // CSI
      {u'\u0005', GlyphMode::kUtf8, 0},
      {u'\u007F', GlyphMode::kUtf8, 0},
      {0xD800, GlyphMode::kUtf8, 0},
      {0xDFFF, GlyphMode::kUtf8, 0},
      {u'\u28C0', GlyphMode::kLineDrawing, 0},
  };
  for (const Case& c : cases) {
    Renderer r;
    r.SetGlyphMode(c.glyphs);
    EXPECT_EQ(r.LookOf(Cell{'A', 0x07, c.wide}, false, false).wide, c.sent) << int(c.wide);
  }
}

namespace steps {

using render::Grid;
using render::Look;
using Runs = std::vector<render::Run>;
using render::TermState;

// The pens of these tests by digit: 0 light grey on black, 1 yellow on blue,
// 2 black on light grey; in 16 colours "37;40", "93;44", "30;47".
Look PenLook(char pen) {
  static const Look kPens[] = {{.fg = 7, .bg = 0}, {.fg = 14, .bg = 1}, {.fg = 0, .bg = 7}};
  return kPens[pen - '0'];
}

// A grid from rows written "text|pens" ("ab|01"); in the text '=' is the double
// horizontal line and '~' a braille character of the map.
Grid GridOf(std::initializer_list<std::string> rows) {
  Grid g;
  std::vector<Look> cells;
  for (const std::string& row : rows) {
    const size_t bar = row.find('|');
    const std::string text = row.substr(0, bar), pens = row.substr(bar + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      Look l = PenLook(pens[i]);
      l.ch = text[i] == '=' ? 0xCD : text[i] == '~' ? ' ' : static_cast<uint8_t>(text[i]);
      if (text[i] == '~') l.wide = u'\u28C0';
      cells.push_back(l);
    }
    g.cols = static_cast<int>(text.size());
    ++g.rows;
  }
  g.cells = cells;
  return g;
}

Grid Unknown(int rows, int cols) {
  Grid g;
  g.Reset(rows, cols, render::kUnknown);
  return g;
}

TEST(RenderDiff, RunsOfChangedCellsInOnePen) {
  struct Case {
    const char* name;
    Grid shown, now;
    int rows, cols;  // the part of the screen the terminal shows
    Runs runs;
  };
  const Case cases[] = {
      {"nothing changed", GridOf({"abcd|0000"}), GridOf({"abcd|0000"}), 1, 4, {}},
      {"one cell", GridOf({"abcd|0000"}), GridOf({"abXd|0000"}), 1, 4, {{1, 3, 1}}},
      {"neighbours in two pens: two runs", GridOf({"abcd|0000"}), GridOf({"aXYd|0010"}), 1, 4,
       {{1, 2, 1}, {1, 3, 1}}},
      {"the colour alone", GridOf({"abcd|0000"}), GridOf({"abcd|0110"}), 1, 4, {{1, 2, 2}}},
      {"the wide character alone", GridOf({"a cd|0000"}), GridOf({"a~cd|0000"}), 1, 4, {{1, 2, 1}}},
      {"both ends of a row", GridOf({"abcdef|000000"}), GridOf({"XbcdeY|000000"}), 1, 6,
       {{1, 1, 1}, {1, 6, 1}}},
      {"a run never goes on to the next row", GridOf({"ab|00", "cd|00"}), GridOf({"aX|00", "Yd|00"}), 2, 2,
       {{1, 2, 1}, {2, 1, 1}}},
      {"only the part shown", GridOf({"abcd|0000", "efgh|0000"}), GridOf({"abcX|0000", "Yfgh|0000"}), 1, 3, {}},
      {"nothing known: every cell, pen by pen", Unknown(2, 3), GridOf({"ab |001", "cde|222"}), 2, 3,
       {{1, 1, 2}, {1, 3, 1}, {2, 1, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::Diff(c.now, c.shown, c.rows, c.cols), c.runs) << c.name;
}

TermState At(int row, int col, char pen = ' ') {
  TermState t{.row = row, .col = col};
  if (pen != ' ') {
    t.penKnown = true;
    t.pen = PenLook(pen);
  }
  return t;
}

TEST(RenderEmit, RunsBecomeBytes) {
  struct Case {
    const char* name;
    TermState term;
    Grid shown, now;
    std::string bytes;
    int endRow, endCol;  // the cursor afterwards, 0 unknown
    GlyphMode glyphs = GlyphMode::kUtf8;
    int termCols = 80;
  };
  const Grid plain = GridOf({"abcdefghij|0000000000"});
  const Case cases[] = {
      {"nothing known: a move and the whole pen", At(0, 0), plain, GridOf({"abXYefghij|0000000000"}),
       "\x1b[1;3H\x1b[0;37;40mXY", 1, 5},
      {"the cursor in place and the pen in force: the characters alone", At(1, 3, '0'), plain,
       GridOf({"abXYefghij|0000000000"}), "XY", 1, 5},
      {"a gap of three written again", At(0, 0), plain, GridOf({"aXcdeYghij|0000000000"}),
       "\x1b[1;2H\x1b[0;37;40mXcdeY", 1, 7},
      {"a gap of four costs what the move does: written again", At(0, 0), plain,
       GridOf({"aXcdefYhij|0000000000"}), "\x1b[1;2H\x1b[0;37;40mXcdefY", 1, 8},
      {"a gap of five jumped", At(0, 0), plain, GridOf({"aXcdefgYij|0000000000"}),
       "\x1b[1;2H\x1b[0;37;40mX\x1b[5CY", 1, 9},
      {"one box character costs what the move does: written again", At(0, 0), GridOf({"a=cd|0000"}),
       GridOf({"X=Yd|0000"}), "\x1b[H\x1b[0;37;40mX\u2550Y", 1, 4},
      {"two box characters cost more than the move: jumped", At(0, 0), GridOf({"a==d|0000"}),
       GridOf({"X==Y|0000"}), "\x1b[H\x1b[0;37;40mX\x1b[2CY", 1, 5},
      {"a gap in another pen jumped", At(0, 0), GridOf({"abcdefghij|0010000000"}),
       GridOf({"aXcdYfghij|0010000000"}), "\x1b[1;2H\x1b[0;37;40mX\x1b[2CY", 1, 6},
      {"a gap with a cell still to draw jumped; that cell follows in its pen", At(0, 0), plain,
       GridOf({"aXYdZfghij|0010000000"}), "\x1b[1;2H\x1b[0;37;40mX\x1b[2CZ\x1b[1;3H\x1b[93;44mY", 1, 4},
      {"the pen in force goes first", At(0, 0, '1'), plain, GridOf({"XbcdeYghij|0000010000"}),
       "\x1b[1;6HY\x1b[H\x1b[37;40mX", 1, 2},
      {"then the pens in order of first appearance", At(0, 0), GridOf({"abcd|0000", "efgh|0000"}),
       GridOf({"XbYd|1020", "eZgW|0102"}), "\x1b[H\x1b[0;93;44mX\x1b[2;2HZ\x1b[1;3H\x1b[30;47mY\x1b[2;4HW", 2, 5},
      {"the terminal's last column leaves the cursor unknown", At(0, 0), plain, GridOf({"abcdefghiX|0000000000"}),
       "\x1b[1;10H\x1b[0;37;40mX", 0, 0, GlyphMode::kUtf8, 10},
      {"the map's braille as itself", At(0, 0), plain, GridOf({"a~cdefghij|0000000000"}),
       "\x1b[1;2H\x1b[0;37;40m\u28C0", 1, 3},
      {"line drawing: the set in for box characters, out again at the end", At(0, 0), plain,
       GridOf({"a=cdefghij|0000000000"}), "\x1b[1;2H\x1b[0;37;40m\x1b(0q\x1b(B", 1, 3, GlyphMode::kLineDrawing},
      {"line drawing: a letter between two box characters is jumped, saving two switches", At(0, 0), plain,
       GridOf({"a=c=efghij|0000000000"}), "\x1b[1;2H\x1b[0;37;40m\x1b(0q\x1b[Cq\x1b(B", 1, 5,
       GlyphMode::kLineDrawing},
  };
  for (const Case& c : cases) {
    Grid shown = c.shown;
    TermState term = c.term;
    std::string out;
    render::Emit(render::Diff(c.now, shown, c.now.rows, c.now.cols), c.now, shown,
                 {.colors = ColorMode::kAnsi16, .glyphs = c.glyphs, .termCols = c.termCols}, term, out);
    EXPECT_EQ(out, c.bytes) << c.name;
    EXPECT_EQ(term.row, c.endRow) << c.name;
    EXPECT_EQ(term.col, c.endCol) << c.name;
    EXPECT_FALSE(term.lineSet) << c.name;
    EXPECT_TRUE(shown.cells == c.now.cells) << c.name;  // the terminal holds the frame
  }
}

TEST(RenderCursor, PositionVisibilityAndShape) {
  struct Case {
    const char* name;
    TermState term;
    render::CursorWant want;
    std::string bytes;
  };
  auto shown = [](int row, int col, int visible, int shape) {
    return TermState{.row = row, .col = col, .cursorShown = visible, .cursorShape = shape};
  };
  const Case cases[] = {
      {"nothing known", TermState{}, {.on = true, .row = 5, .col = 7, .shape = 1}, "\x1b[1 q\x1b[5;7H\x1b[?25h"},
      {"already there", shown(5, 7, 1, 1), {.on = true, .row = 5, .col = 7, .shape = 1}, ""},
      {"on along its row", shown(5, 3, 1, 1), {.on = true, .row = 5, .col = 7, .shape = 1}, "\x1b[4C"},
      {"to another row", shown(5, 3, 1, 1), {.on = true, .row = 9, .col = 1, .shape = 1}, "\x1b[9H"},
      {"back along its row", shown(5, 7, 1, 1), {.on = true, .row = 5, .col = 2, .shape = 1}, "\x1b[5;2H"},
      {"after the last column, where it is not known", shown(0, 0, 1, 1), {.on = true, .row = 1, .col = 1, .shape = 1},
       "\x1b[H"},
      {"another shape", shown(5, 7, 1, 1), {.on = true, .row = 5, .col = 7, .shape = 3}, "\x1b[3 q"},
      {"shown again where it was", shown(5, 7, 0, 1), {.on = true, .row = 5, .col = 7, .shape = 1}, "\x1b[?25h"},
      {"hidden", shown(5, 7, 1, 1), {.on = false}, "\x1b[?25l"},
      {"hidden already", shown(5, 7, 0, 1), {.on = false}, ""},
  };
  for (const Case& c : cases) {
    TermState term = c.term;
    std::string out;
    render::PlaceCursor(c.want, term, out);
    EXPECT_EQ(out, c.bytes) << c.name;
    std::string again;
    render::PlaceCursor(c.want, term, again);
    EXPECT_EQ(again, "") << c.name;  // the state records what was sent
  }
}

}  // namespace steps

}  // namespace
}  // namespace platform

TEST(Renderer, ConsoleColoursFollowTheColourMode) {
  using platform::ColorMode;
  using platform::Renderer;
  EXPECT_EQ(Renderer(ColorMode::kAnsi16).ConsoleColours(0x1F), "\x1b[0;97;44m");
  EXPECT_EQ(Renderer(ColorMode::kTrueColor).ConsoleColours(0x07), "\x1b[0;38;2;170;170;170;48;2;0;0;0m");
  EXPECT_EQ(Renderer(ColorMode::kMono).ConsoleColours(0x1F), "\x1b[0m");
}
