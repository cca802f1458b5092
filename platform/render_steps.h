// The renderer's three steps, each a function of what it is given:
//   diff    what the terminal holds against the new frame: runs of changed cells;
//   emit    runs to bytes: pen by pen, short gaps rewritten rather than jumped;
//   cursor  its position, visibility and shape.
// The terminal's own state (cursor, pen, character set) travels in TermState.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ColorMode { kTrueColor, kAnsi16, kMono };

// How characters are sent: UTF-8, or ASCII with the VT100 line-drawing set for
// the box characters (a terminal whose character set is not UTF-8).
enum class GlyphMode { kUtf8, kLineDrawing };

// How a cell looks on the terminal.
struct CellLook {
  enum : uint8_t { kBlink = 1, kBold = 2, kReverse = 4, kUnderline = 8 };
  uint8_t ch = ' ';
  char16_t wide = 0;       // shown instead of ch (UTF-8 only)
  uint8_t fg = 7, bg = 0;  // PC colour indexes (bg 0-15)
  uint8_t flags = 0;       // kBlink, kBold, kReverse, kUnderline
  bool operator==(const CellLook&) const = default;
};

// The SGR parameters of a PC colour (0-15) as foreground or background: "38;2;R;G;B"
// in 24-bit colour, else one of the 16 ANSI colours ("97", "44"). Nothing in mono.
void AppendSgrColour(std::string& out, int index, bool background, ColorMode colors);

namespace render {

using Look = CellLook;

// What the terminal holds where nothing is known (no cell looks like it).
inline constexpr Look kUnknown{.flags = 0x80};

// Same colours and attributes: drawn with one SGR.
inline bool SamePen(const Look& a, const Look& b) {
  return a.fg == b.fg && a.bg == b.bg && a.flags == b.flags;
}

// Looks of a screen, row by row; rows and columns 1-based.
struct Grid {
  int rows = 0, cols = 0;
  std::vector<Look> cells;
  void Reset(int r, int c, const Look& look) {
    rows = r;
    cols = c;
    cells.assign(static_cast<size_t>(r) * static_cast<size_t>(c), look);
  }
  Look& at(int row, int col) { return cells[static_cast<size_t>((row - 1) * cols + (col - 1))]; }
  const Look& at(int row, int col) const { return cells[static_cast<size_t>((row - 1) * cols + (col - 1))]; }
};

// A stretch of changed cells on one row, all in one pen.
struct Run {
  int row = 0, col = 0, length = 0;
  bool operator==(const Run&) const = default;
};

// The runs where now differs from shown within the first rows x cols, in screen
// order. A cell shown as kUnknown always differs.
std::vector<Run> Diff(const Grid& now, const Grid& shown, int rows, int cols);

// The terminal's state besides its cells, as the bytes sent so far left it.
struct TermState {
  int row = 0, col = 0;      // the cursor; 0 = unknown
  bool penKnown = false;
  Look pen;                  // colours and attributes in force (when known)
  bool lineSet = false;      // the line-drawing set is in force
  int cursorShown = -1;      // -1 unknown, 0 hidden, 1 shown
  int cursorShape = -1;      // the DECSCUSR value last sent, -1 none
};

struct Style {
  ColorMode colors = ColorMode::kAnsi16;
  GlyphMode glyphs = GlyphMode::kUtf8;
  int termCols = 80;  // the terminal's width: writing its last column leaves the cursor unknown
};

// Moves the cursor: a forward move on the same row, else an absolute one.
void MoveTo(TermState& term, int row, int col, std::string& out);
// The SGR that changes the pen in force into look's (nothing when it is in force).
void SetPen(TermState& term, const Look& look, ColorMode colors, std::string& out);
// A cell's character, switching the line-drawing set in or out as it needs.
void PutGlyph(TermState& term, const Look& look, GlyphMode glyphs, std::string& out);

// Draws the runs of now and records them in shown. Runs go pen by pen (the pen in
// force first, then in order of first appearance), so scattered cells in a few
// colours change colours a few times; a gap of a few cells on the cursor's row
// that the terminal already shows in the pen in force is written again when that
// costs no more bytes than moving over it. Ends with the ASCII set in force.
void Emit(const std::vector<Run>& runs, const Grid& now, Grid& shown, const Style& style, TermState& term,
          std::string& out);

// Where the cursor should be and how it looks.
struct CursorWant {
  bool on = false;
  int row = 1, col = 1;
  int shape = 1;  // DECSCUSR: 1 blinking block, 3 blinking underline
};

// The bytes that give the terminal's cursor that place, shape and visibility.
void PlaceCursor(const CursorWant& want, TermState& term, std::string& out);

}  // namespace render
}  // namespace platform
