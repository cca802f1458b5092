#include "platform/render.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"

namespace platform {
namespace {

// Cells changed in one frame above which the cursor is hidden while drawing.
constexpr int kHideCursorCells = 80;

int Luma(int index) {
  const uint32_t c = VgaRgb(index);
  return static_cast<int>(((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114);
}

// A wide character a terminal takes as a character: no control, no half of a pair.
bool Sendable(char16_t wide) { return wide >= 0xA0 && (wide < 0xD800 || wide > 0xDFFF); }

// The part of the screen the terminal shows.
struct View {
  int rows = 0, cols = 0;  // the screen's rows and columns shown
  int rowsNeeded = 0;      // the terminal rows that show all that matters
  bool tooSmall = false;   // the terminal's last row asks for more
};

// A blank last row (nothing but blanks, whatever their colour) may be left out.
View ViewOf(const VideoMemory& video, int termRows, int termCols, GlyphMode glyphs) {
  bool lastRowBlank = true;
  for (int c = 1; c <= video.cols && lastRowBlank; ++c) {
    const Cell& cell = video.at(video.rows, c);
    const bool wide = glyphs == GlyphMode::kUtf8 && Sendable(cell.wide);
    lastRowBlank = (cell.ch == ' ' || cell.ch == 0) && !wide;
  }
  View v;
  v.rowsNeeded = lastRowBlank ? video.rows - 1 : video.rows;
  v.tooSmall = termRows < v.rowsNeeded || termCols < video.cols;
  v.rows = std::min(video.rows, v.tooSmall ? termRows - 1 : termRows);
  v.cols = std::min(video.cols, termCols);
  return v;
}

}  // namespace

ColorMode ColorModeFrom(const char* noColor, const char* kavironColor, const char* colorTerm) {
  if ((noColor && *noColor) || (kavironColor && std::strcmp(kavironColor, "mono") == 0)) return ColorMode::kMono;
  if (colorTerm && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return ColorMode::kTrueColor;
  return ColorMode::kAnsi16;
}

GlyphMode GlyphModeFrom(const std::string& charset) {
  std::string name;
  for (char c : charset)
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name == "utf8" ? GlyphMode::kUtf8 : GlyphMode::kLineDrawing;
}

void Renderer::SetColorMode(ColorMode mode) {
  if (mode != mode_) valid_ = false;
  mode_ = mode;
}

void Renderer::SetGlyphMode(GlyphMode glyphs) {
  if (glyphs != glyphs_) valid_ = false;
  glyphs_ = glyphs;
}

void Renderer::SetTerminalSize(int rows, int cols) {
  if (rows != termRows_ || cols != termCols_) valid_ = false;
  termRows_ = std::max(rows, 1);
  termCols_ = std::max(cols, 1);
}

Renderer::Look Renderer::LookOf(const Cell& cell, bool blinkMode, bool pointer) const {
  Look look = PlainLookOf(cell, blinkMode, pointer);
  // Without UTF-8 the full block is a blank in reverse.
  if (glyphs_ != GlyphMode::kUtf8 && look.ch == kFullBlock) {
    look.ch = ' ';
    look.flags ^= kReverse;
  }
  return look;
}

Renderer::Look Renderer::PlainLookOf(const Cell& cell, bool blinkMode, bool pointer) const {
  uint8_t attr = cell.attr;
  // The driver's text pointer: screen mask 77h, cursor mask 77h (colours inverted,
  // bright and blink bits cleared).
  if (pointer) attr = static_cast<uint8_t>((attr & 0x77) ^ 0x77);
  Look look;
  look.ch = cell.ch;
  if (glyphs_ == GlyphMode::kUtf8 && Sendable(cell.wide)) look.wide = cell.wide;
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  bool high = attr & 0x80;
  if (mode_ == ColorMode::kMono) {
    // Monochrome adapter: normal, bright, underline (foreground 1 on black),
    // reverse (light background), invisible (foreground = background).
    if (high && blinkMode) look.flags |= kBlink;
    if (high && !blinkMode) bg += 8;
    if ((fg & 7) == 1 && bg == 0) look.flags |= kUnderline;
    if ((fg & 7) == (bg & 7) && (fg & 8) == (bg & 8) && !pointer) look.ch = ' ', look.wide = 0;
    else if (Luma(bg) > Luma(fg)) look.flags |= kReverse;
    if (fg & 8) look.flags |= kBold;
    look.fg = kLightGrey;
    look.bg = kBlack;
    return look;
  }
  if (high) {
    if (blinkMode) look.flags |= kBlink;
    else bg += 8;
  }
  look.fg = static_cast<uint8_t>(fg);
  look.bg = static_cast<uint8_t>(bg);
  return look;
}

void Renderer::LooksOf(const VideoMemory& video, int rows, int cols, int pointerRow, int pointerCol) {
  if (now_.rows != video.rows || now_.cols != video.cols) now_.Reset(video.rows, video.cols, Look{});
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      now_.at(r, c) = LookOf(video.at(r, c), video.blinkMode, r == pointerRow && c == pointerCol);
}

void Renderer::Notice(const std::string& text, std::string& out) {
  render::MoveTo(term_, termRows_, 1, out);
  out += "\x1b[0;7m";
  out += text;
  out += "\x1b[0m";
  term_.penKnown = false;
  term_.row = term_.col = 0;
}

bool Renderer::Frame(const VideoMemory& video, int pointerRow, int pointerCol, std::string& out) {
  const View view = ViewOf(video, termRows_, termCols_, glyphs_);
  // A change of the screen's size, or the notice coming or going: every row again.
  if (shown_.rows != video.rows || shown_.cols != video.cols || view.rows != rowsShown_) valid_ = false;
  rowsShown_ = view.rows;
  LooksOf(video, view.rows, view.cols, pointerRow, pointerCol);

  std::string body;
  if (!valid_) {
    body += glyphs_ == GlyphMode::kUtf8 ? "\x1b[0m\x1b[2J" : "\x1b[0m\x1b(B\x1b[2J";
    shown_.Reset(video.rows, video.cols, render::kUnknown);
    term_.row = term_.col = 0;
    term_.penKnown = false;
    term_.lineSet = false;
    notice_.clear();
    valid_ = true;
  }
  const std::vector<render::Run> runs = render::Diff(now_, shown_, view.rows, view.cols);
  int changed = 0;
  for (const render::Run& run : runs) changed += run.length;
  if (changed > kHideCursorCells && term_.cursorShown != 0) {
    body += "\x1b[?25l";
    term_.cursorShown = 0;
  }
  render::Emit(runs, now_, shown_, {.colors = mode_, .glyphs = glyphs_, .termCols = termCols_}, term_, body);

  if (view.tooSmall) {
    std::string notice = " Please make the terminal at least " + std::to_string(video.cols) + "x" +
                         std::to_string(view.rowsNeeded) + " (it is " + std::to_string(termCols_) + "x" +
                         std::to_string(termRows_) + " now) ";
    notice.resize(static_cast<size_t>(termCols_), ' ');
    if (notice != notice_) {
      Notice(notice, body);
      notice_ = std::move(notice);
    }
  }

  const bool cursorOn = video.cursorVisible && video.cursorRow >= 1 && video.cursorRow <= view.rows &&
                        video.cursorCol >= 1 && video.cursorCol <= view.cols;
  render::PlaceCursor({.on = cursorOn,
                       .row = video.cursorRow,
                       .col = video.cursorCol,
                       .shape = video.cursorStart <= 3 ? 1 : 3},  // blinking block / underline
                      term_, body);
  if (body.empty()) return false;
  if (sync_) out += "\x1b[?2026h";
  out += body;
  if (sync_) out += "\x1b[?2026l";
  return true;
}

std::string Renderer::ConsoleColours(uint8_t attr) const {
  std::string out = "\x1b[0";
  if (mode_ != ColorMode::kMono) {
    out += ';';
    AppendSgrColour(out, attr & 15, false, mode_);
    out += ';';
    AppendSgrColour(out, (attr >> 4) & 7, true, mode_);
  }
  out += 'm';
  return out;
}

}  // namespace platform
