// Turns video memory into terminal output: only the cells that changed since the
// last frame, few cursor moves, CP437 as UTF-8 with a cell's wide character as
// itself (or, for a terminal that is not
// UTF-8, as ASCII and the VT100 line-drawing set), the PC palette as 24-bit or 16
// ANSI colours (or monochrome), the cursor and the software mouse pointer.
// Pure: it produces bytes; the terminal back end writes them. A frame is three
// steps (render_steps.h): diff, emit, cursor.
#pragma once
#include <cstdint>
#include <string>

#include "platform/render_steps.h"
#include "platform/video.h"

namespace platform {

// Picks the colour mode from the environment values (nullptr when unset):
// NO_COLOR or KAVIRON_COLOR=mono give monochrome, COLORTERM truecolor/24bit 24-bit.
ColorMode ColorModeFrom(const char* noColor, const char* kavironColor, const char* colorTerm);

// From the name of the locale's character set (as nl_langinfo(CODESET) gives it):
// UTF-8 in any spelling ("UTF-8", "utf8") gives kUtf8, anything else kLineDrawing.
GlyphMode GlyphModeFrom(const std::string& charset);

// The exact VGA colour of a PC palette index (0xRRGGBB).
uint32_t VgaRgb(int index);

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

  // How a cell looks on the terminal. A wide character that is a control character
  // or half of a surrogate pair is not sent: the cell's CP437 character is.
  using Look = CellLook;
  enum : uint8_t {
    kBlink = CellLook::kBlink,
    kBold = CellLook::kBold,
    kReverse = CellLook::kReverse,
    kUnderline = CellLook::kUnderline
  };
  Look LookOf(const Cell& cell, bool blinkMode, bool pointer) const;

 private:
  Look PlainLookOf(const Cell& cell, bool blinkMode, bool pointer) const;
  // The screen's cells as the terminal is to show them (rows x cols of them).
  void LooksOf(const VideoMemory& video, int rows, int cols, int pointerRow, int pointerCol);
  void Notice(const std::string& text, std::string& out);

  ColorMode mode_;
  GlyphMode glyphs_ = GlyphMode::kUtf8;
  bool valid_ = false;
  bool sync_ = false;
  int termRows_ = kScreenRows, termCols_ = kScreenCols;
  render::Grid now_;    // this frame's looks
  render::Grid shown_;  // what the terminal shows, cell by cell of the screen
  render::TermState term_;
  std::string notice_;  // the notice on the terminal's last row, "" for none
  int rowsShown_ = 0;   // the screen's rows the terminal shows; a change redraws all
};

}  // namespace platform
