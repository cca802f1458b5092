// Turns video memory into terminal output: only the cells that changed since the
// last frame, few cursor moves, CP437 as UTF-8 with a cell's wide character as
// itself (or, for a terminal that is not
// UTF-8, as ASCII and the VT100 line-drawing set), the PC palette as 24-bit or 16
// ANSI colours (or monochrome), the cursor and the software mouse pointer.
// Pure: it produces bytes; the terminal back end writes them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform {

enum class ColorMode { kTrueColor, kAnsi16, kMono };

// Picks the colour mode from the environment values (nullptr when unset):
// NO_COLOR or KAVIRON_COLOR=mono give monochrome, COLORTERM truecolor/24bit 24-bit.
ColorMode ColorModeFrom(const char* noColor, const char* kavironColor, const char* colorTerm);

// How characters are sent: UTF-8, or ASCII with the VT100 line-drawing set for
// the box characters (a terminal whose character set is not UTF-8).
enum class GlyphMode { kUtf8, kLineDrawing };

// From the name of the locale's character set (as nl_langinfo(CODESET) gives it):
// UTF-8 in any spelling ("UTF-8", "utf8") gives kUtf8, anything else kLineDrawing.
GlyphMode GlyphModeFrom(const std::string& charset);

// The exact VGA colour of a PC palette index (0xRRGGBB).
uint32_t VgaRgb(int index);
// ANSI colour number (0-7) of a PC colour index 0-7.
int PcToAnsi(int index);

class Renderer {
 public:
  explicit Renderer(ColorMode mode = ColorMode::kAnsi16) : mode_(mode) {}

  void SetColorMode(ColorMode mode);
  ColorMode colorMode() const { return mode_; }
  void SetGlyphMode(GlyphMode glyphs);
  // Size of the terminal; a change redraws everything. A terminal one row short of
  // the screen (80x24 for the PC's 80x25) shows all but the last row when that is
  // blank; smaller than that (or the last row holds something): the part that fits
  // is shown and the last terminal row asks for the size it needs.
  void SetTerminalSize(int rows, int cols);
  // Forget what the terminal shows: the next frame clears and redraws it all.
  void Invalidate() { valid_ = false; }
  // Wrap frames in synchronized-output marks (for terminals that said so).
  void SetSyncOutput(bool on) { sync_ = on; }

  // Appends the bytes that bring the terminal from the last frame to this one.
  // pointerRow/pointerCol: the software mouse pointer's cell (0 when hidden).
  // Returns false (and appends nothing) when the terminal already shows it.
  bool Frame(const VideoMemory& video, int pointerRow, int pointerCol, std::string& out);

  // The SGR sequence for plain console output in attribute attr (no blink).
  std::string ConsoleColours(uint8_t attr) const;

  // How a cell looks on the terminal.
  struct Look {
    uint8_t ch = ' ';
    char16_t wide = 0;       // shown instead of ch (UTF-8 only)
    uint8_t fg = 7, bg = 0;  // PC colour indexes (bg 0-15)
    uint8_t flags = 0;       // kBlink, kBold, kReverse, kUnderline
    bool operator==(const Look&) const = default;
  };
  enum : uint8_t { kBlink = 1, kBold = 2, kReverse = 4, kUnderline = 8 };
  Look LookOf(const Cell& cell, bool blinkMode, bool pointer) const;

 private:
  Look PlainLookOf(const Cell& cell, bool blinkMode, bool pointer) const;
  struct Pen {
    bool known = false;
    Look look;
  };
  void MoveTo(int row, int col, std::string& out);
  void SetPen(const Look& look, std::string& out);
  void Notice(int rowsNeeded, std::string& out);
  // A cell's character; a frame ends with the ASCII set in force.
  void PutGlyph(const Look& look, std::string& out);

  ColorMode mode_;
  GlyphMode glyphs_ = GlyphMode::kUtf8;
  bool lineSet_ = false;  // the line-drawing set is in force
  bool valid_ = false;
  bool sync_ = false;
  int termRows_ = kScreenRows, termCols_ = kScreenCols;
  std::vector<Look> shown_;  // what the terminal shows, cell by cell of the screen
  int curRow_ = 0, curCol_ = 0;  // terminal cursor; 0 = unknown
  Pen pen_;
  int cursorShown_ = -1;         // -1 unknown, 0 hidden, 1 shown
  int cursorShape_ = -1;         // DECSCUSR value last sent
  bool noticeShown_ = false;
  int rowsShown_ = 0;  // the screen's rows the terminal shows; a change redraws all
};

}  // namespace platform
