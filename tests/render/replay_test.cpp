// Random frames through the renderer into a terminal emulator (libvterm): after
// every frame the emulator's screen is video memory as the terminal is to show it
// (each cell's character, colours and attributes; the notice on the last row of a
// terminal too small; blanks elsewhere), its cursor is the hardware cursor, and the
// same frame again costs nothing. Screens and terminals of many sizes (80x25, 80x24
// with the last row blank or not, too small, larger, a screen that follows the
// terminal), every colour mode, UTF-8 and the line-drawing set, kvmap's braille
// and block characters, the mouse pointer, resizes and redraws in between.
#include <vterm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/render.h"

namespace {

using platform::Cell;
using platform::ColorMode;
using platform::GlyphMode;
using platform::Renderer;
using platform::VideoMemory;

// A terminal that says what it shows. Auto-wrap is off, as the programs set it.
class Emulator {
 public:
  Emulator(int rows, int cols, bool utf8) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = SetTermProp;
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    Feed("\x1b[?7l");
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }
  VTermScreenCell CellAt(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursorVisible = true;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;

 private:
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* e = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible = val->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) e->cursorShape = val->number;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
};

// What the emulator shows for the characters of the VT100 line-drawing set (ESC ( 0);
// less-or-equal and greater-or-equal in their slanted forms.
char32_t LineDrawing(char c) {
  static const char32_t kSet[] = {U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
                                  U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514',
                                  U'\u253C', U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C',
                                  U'\u2524', U'\u2534', U'\u252C', U'\u2502', U'\u2A7D', U'\u2A7E', U'\u03C0',
                                  U'\u2260', U'\u00A3', U'\u00B7'};
  return c >= 0x60 && c <= 0x7E ? kSet[c - 0x60] : static_cast<char32_t>(c);
}

// How one terminal cell should look.
struct Want {
  char32_t ch = U' ';
  bool defaultColours = true;
  int fg = 0, bg = 0;  // PC colour indexes
  bool bold = false, underline = false, blink = false, reverse = false;
};

struct Terminal {
  ColorMode colors = ColorMode::kAnsi16;
  GlyphMode glyphs = GlyphMode::kUtf8;
  int termRows = 25, termCols = 80;
};

bool Sendable(char16_t wide) { return wide >= 0xA0 && (wide < 0xD800 || wide > 0xDFFF); }

// A screen cell as the terminal is to show it: the PC's attribute byte read here
// again (bits 0-3 foreground, 4-6 background, 7 blink or bright background; the
// pointer's cell inverted), the monochrome looks from the renderer's own table.
Want WantOf(const Renderer& r, const Terminal& s, const Cell& cell, bool blinkMode, bool pointer) {
  Want w;
  uint8_t ch = cell.ch;
  char16_t wide = s.glyphs == GlyphMode::kUtf8 && Sendable(cell.wide) ? cell.wide : 0;
  if (s.colors == ColorMode::kMono) {
    const Renderer::Look look = r.LookOf(cell, blinkMode, pointer);
    ch = look.ch;
    wide = look.wide;
    w.bold = look.flags & Renderer::kBold;
    w.underline = look.flags & Renderer::kUnderline;
    w.blink = look.flags & Renderer::kBlink;
    w.reverse = look.flags & Renderer::kReverse;
  } else {
    const uint8_t attr = pointer ? static_cast<uint8_t>((cell.attr & 0x77) ^ 0x77) : cell.attr;
    w.defaultColours = false;
    w.fg = attr & 15;
    w.bg = (attr >> 4) & 7;
    if (attr & 0x80) {
      if (blinkMode) w.blink = true;
      else w.bg += 8;
    }
    if (s.glyphs == GlyphMode::kLineDrawing && ch == platform::kFullBlock) {  // a blank in reverse
      ch = ' ';
      w.reverse = true;
    }
  }
  if (s.glyphs == GlyphMode::kUtf8) {
    w.ch = wide != 0 ? wide : platform::Cp437ToUnicode(ch);
  } else {
    const platform::AsciiGlyph g = platform::Cp437ToAscii(ch);
    w.ch = g.lineDrawing ? LineDrawing(g.ch) : static_cast<char32_t>(static_cast<unsigned char>(g.ch));
  }
  if (w.ch == 0) w.ch = U' ';
  return w;
}

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool ColourIs(const VTermColor& c, bool wantDefault, int index, ColorMode colors, bool background) {
  if (wantDefault) return background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c);
  if (colors == ColorMode::kTrueColor) {
    if (!VTERM_COLOR_IS_RGB(&c)) return false;
    const uint32_t rgb = (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
    return rgb == platform::VgaRgb(index);
  }
  return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == (index & 8) + kAnsi[index & 7];
}

std::string Describe(const VTermScreenCell& c) {
  std::ostringstream o;
  o << "U+" << std::hex << static_cast<uint32_t>(c.chars[0]) << std::dec;
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) o << " fg#" << int(c.fg.indexed.idx);
  if (VTERM_COLOR_IS_INDEXED(&c.bg)) o << " bg#" << int(c.bg.indexed.idx);
  if (VTERM_COLOR_IS_RGB(&c.fg)) o << " fg rgb " << int(c.fg.rgb.red) << "," << int(c.fg.rgb.green) << "," << int(c.fg.rgb.blue);
  if (VTERM_COLOR_IS_RGB(&c.bg)) o << " bg rgb " << int(c.bg.rgb.red) << "," << int(c.bg.rgb.green) << "," << int(c.bg.rgb.blue);
  o << " bold " << c.attrs.bold << " ul " << c.attrs.underline << " blink " << c.attrs.blink << " rev "
    << c.attrs.reverse;
  return o.str();
}

std::string Describe(const Want& w) {
  std::ostringstream o;
  o << "U+" << std::hex << static_cast<uint32_t>(w.ch) << std::dec;
  if (!w.defaultColours) o << " fg " << w.fg << " bg " << w.bg;
  o << " bold " << w.bold << " ul " << w.underline << " blink " << w.blink << " rev " << w.reverse;
  return o.str();
}

// "" when the emulator's cell is w, else what differs.
std::string Compare(const Emulator& e, int row, int col, const Want& w, ColorMode colors) {
  const VTermScreenCell c = e.CellAt(row, col);
  const char32_t ch = c.chars[0] ? c.chars[0] : U' ';
  const bool same = ch == w.ch && ColourIs(c.fg, w.defaultColours, w.fg, colors, false) &&
                    ColourIs(c.bg, w.defaultColours, w.bg, colors, true) && bool(c.attrs.bold) == w.bold &&
                    (c.attrs.underline != 0) == w.underline && bool(c.attrs.blink) == w.blink &&
                    bool(c.attrs.reverse) == w.reverse;
  if (same) return "";
  return "cell " + std::to_string(row) + "," + std::to_string(col) + ": shows " + Describe(c) + ", want " +
         Describe(w);
}

// The whole terminal against video memory; "" when it matches, else the first difference.
std::string Check(const Emulator& e, const Renderer& r, const Terminal& s, const VideoMemory& v, int pointerRow,
                  int pointerCol) {
  bool lastRowBlank = true;
  for (int c = 1; c <= v.cols; ++c) {
    const Cell& cell = v.at(v.rows, c);
    lastRowBlank = lastRowBlank && (cell.ch == ' ' || cell.ch == 0) &&
                   !(s.glyphs == GlyphMode::kUtf8 && Sendable(cell.wide));
  }
  const int rowsNeeded = lastRowBlank ? v.rows - 1 : v.rows;
  const bool tooSmall = s.termRows < rowsNeeded || s.termCols < v.cols;
  const int rows = std::min(v.rows, tooSmall ? s.termRows - 1 : s.termRows);
  const int cols = std::min(v.cols, s.termCols);
  std::string notice = " Please make the terminal at least " + std::to_string(v.cols) + "x" +
                       std::to_string(rowsNeeded) + " (it is " + std::to_string(s.termCols) + "x" +
                       std::to_string(s.termRows) + " now) ";
  notice.resize(static_cast<size_t>(s.termCols), ' ');
  for (int row = 1; row <= s.termRows; ++row) {
    for (int col = 1; col <= s.termCols; ++col) {
      Want w;  // a blank in the terminal's own colours
      if (row <= rows && col <= cols) {
        w = WantOf(r, s, v.at(row, col), v.blinkMode, row == pointerRow && col == pointerCol);
      } else if (tooSmall && row == s.termRows) {
        w.ch = static_cast<unsigned char>(notice[static_cast<size_t>(col - 1)]);
        w.reverse = true;
      }
      const std::string diff = Compare(e, row, col, w, s.colors);
      if (!diff.empty()) return diff;
    }
  }
  const bool cursorOn = v.cursorVisible && v.cursorRow >= 1 && v.cursorRow <= rows && v.cursorCol >= 1 &&
                        v.cursorCol <= cols;
  if (e.cursorVisible != cursorOn) return cursorOn ? "the cursor is hidden" : "the cursor shows";
  if (!cursorOn) return "";
  const VTermPos at = e.Cursor();
  if (at.row + 1 != v.cursorRow || at.col + 1 != v.cursorCol)
    return "the cursor is at " + std::to_string(at.row + 1) + "," + std::to_string(at.col + 1) + ", not " +
           std::to_string(v.cursorRow) + "," + std::to_string(v.cursorCol);
  const int shape = v.cursorStart <= 3 ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE;
  if (e.cursorShape != shape) return "the cursor's shape is " + std::to_string(e.cursorShape);
  return "";
}

// Random screens, changed a little or a lot from frame to frame.
class Scenario {
 public:
  explicit Scenario(unsigned seed) : rng_(seed) {}

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // Terminal sizes, the usual ones most often.
  std::pair<int, int> TerminalSize() {
    static const std::pair<int, int> kSizes[] = {{25, 80}, {24, 80}, {23, 80}, {20, 60},
                                                 {30, 100}, {25, 79}, {1, 10}, {2, 80}};
    if (Chance(80)) return kSizes[Pick(0, 7)];
    return {Pick(1, 40), Pick(1, 120)};
  }

  // A few pens most of the time, so runs meet and gaps in one pen occur.
  uint8_t Attr() {
    static const uint8_t kPens[] = {0x07, 0x1F, 0x1E, 0x70, 0x3F};
    return Chance(70) ? kPens[Pick(0, 4)] : static_cast<uint8_t>(Pick(0, 255));
  }

  Cell RandomCell() {
    Cell c{.ch = static_cast<uint8_t>(Chance(30) ? Pick(0xB0, 0xDF) : Pick(0, 255)), .attr = Attr()};
    if (Chance(15)) {
      switch (Pick(0, 3)) {
        case 0: c.wide = static_cast<char16_t>(0x2800 + Pick(0, 255)); break;  // kvmap's braille
        case 1: c.wide = static_cast<char16_t>(0x2580 + Pick(0, 31)); break;   // block elements
        case 2: c.wide = static_cast<char16_t>(0xD800 + Pick(0, 0x7FF)); break;  // half a pair
        default: c.wide = static_cast<char16_t>(Pick(0, 0x9F)); break;          // controls
      }
    }
    return c;
  }

  void Change(VideoMemory& v) {
    switch (Pick(0, 5)) {
      case 0:  // a few scattered cells
        for (int n = Pick(1, 6); n > 0; --n) v.at(Pick(1, v.rows), Pick(1, v.cols)) = RandomCell();
        break;
      case 1: {  // a stretch of text in one pen, with gaps of cells as they were
        const int row = Pick(1, v.rows), attr = Attr();
        for (int c = Pick(1, v.cols); c <= v.cols; c += Pick(1, 6))
          v.at(row, c) = {.ch = static_cast<uint8_t>(Pick('A', 'z')), .attr = static_cast<uint8_t>(attr)};
        break;
      }
      case 2: {  // a box
        const int top = Pick(1, v.rows), left = Pick(1, v.cols);
        const int bottom = Pick(top, v.rows), right = Pick(left, v.cols);
        const Cell fill = RandomCell();
        for (int r = top; r <= bottom; ++r)
          for (int c = left; c <= right; ++c) v.at(r, c) = fill;
        break;
      }
      case 3:  // everything
        for (Cell& c : v.cells) c = RandomCell();
        break;
      case 4:  // the last row blank (in any colour) or not
        for (int c = 1; c <= v.cols; ++c) v.at(v.rows, c) = {.ch = ' ', .attr = Attr()};
        if (Chance(50)) v.at(v.rows, Pick(1, v.cols)) = RandomCell();
        break;
      default:  // the cursor alone
        break;
    }
    if (Chance(60)) {
      v.cursorRow = Pick(0, v.rows + 1);
      v.cursorCol = Pick(0, v.cols + 1);
    }
    if (Chance(20)) v.cursorVisible = !v.cursorVisible;
    if (Chance(20)) v.cursorStart = Pick(0, 7);
    if (Chance(5)) v.blinkMode = !v.blinkMode;
  }

 private:
  std::mt19937 rng_;
};

TEST(RendererReplay, RandomFramesShowVideoMemoryOnATerminal) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    Scenario sc(seed);
    Terminal s;
    s.colors = static_cast<ColorMode>(sc.Pick(0, 2));
    s.glyphs = sc.Chance(75) ? GlyphMode::kUtf8 : GlyphMode::kLineDrawing;
    std::tie(s.termRows, s.termCols) = sc.TerminalSize();
    // The map's screen follows the terminal (never less than 80x24); the others are 80x25.
    const bool follows = sc.Chance(20);
    VideoMemory v;
    if (follows) {
      v.rows = std::max(s.termRows, 24);
      v.cols = std::max(s.termCols, 80);
      v.cells.assign(static_cast<size_t>(v.rows * v.cols), Cell{});
    }
    Emulator e(s.termRows, s.termCols, s.glyphs == GlyphMode::kUtf8);
    Renderer r(s.colors);
    r.SetGlyphMode(s.glyphs);
    r.SetTerminalSize(s.termRows, s.termCols);
    r.SetSyncOutput(sc.Chance(30));
    for (int frame = 1; frame <= 12; ++frame) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", frame " + std::to_string(frame) + ", terminal " +
                   std::to_string(s.termCols) + "x" + std::to_string(s.termRows) + ", colours " +
                   std::to_string(static_cast<int>(s.colors)) +
                   (s.glyphs == GlyphMode::kUtf8 ? ", UTF-8" : ", line drawing"));
      if (!follows && sc.Chance(10)) {  // the user resizes the terminal
        std::tie(s.termRows, s.termCols) = sc.TerminalSize();
        e.Resize(s.termRows, s.termCols);
        r.SetTerminalSize(s.termRows, s.termCols);
      }
      if (sc.Chance(5)) r.Invalidate();  // another program had the terminal
      sc.Change(v);
      const bool pointer = sc.Chance(30);
      const int pointerRow = pointer ? sc.Pick(1, v.rows) : 0, pointerCol = pointer ? sc.Pick(1, v.cols) : 0;
      std::string out;
      r.Frame(v, pointerRow, pointerCol, out);
      e.Feed(out);
      const std::string diff = Check(e, r, s, v, pointerRow, pointerCol);
      ASSERT_EQ(diff, "");
      std::string again;
      EXPECT_FALSE(r.Frame(v, pointerRow, pointerCol, again));
      ASSERT_EQ(again, "");
    }
  }
}

}  // namespace
