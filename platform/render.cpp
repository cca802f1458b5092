#include "platform/render.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/palette.h"

namespace platform {
namespace {

constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cells changed in one frame above which the cursor is hidden while drawing.
constexpr int kHideCursorCells = 80;
// Unchanged cells in a row that are rewritten rather than jumped over.
constexpr int kMaxRewrite = 4;

int Luma(int index) {
  uint32_t c = kVga[index & 15];
  return static_cast<int>(((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114);
}

void AppendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  if (n == 0) buf[len++] = '0';
  while (n > 0) {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  while (len > 0) out += buf[--len];
}

void AppendRgb(std::string& out, uint32_t rgb) {
  AppendNumber(out, static_cast<int>((rgb >> 16) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>(rgb & 0xFF));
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

uint32_t VgaRgb(int index) { return kVga[index & 15]; }
int PcToAnsi(int index) { return kAnsi[index & 7]; }

void Renderer::SetColorMode(ColorMode mode) {
  if (mode != mode_) valid_ = false;
  mode_ = mode;
}

void Renderer::SetGlyphMode(GlyphMode glyphs) {
  if (glyphs != glyphs_) valid_ = false;
  glyphs_ = glyphs;
}

void Renderer::PutGlyph(const Look& look, std::string& out) {
  if (glyphs_ == GlyphMode::kUtf8) {
    if (look.wide != 0) AppendUtf8(out, look.wide);
    else out += Cp437ToUtf8(look.ch);
    return;
  }
  const AsciiGlyph g = Cp437ToAscii(look.ch);
  if (g.lineDrawing != lineSet_) {
    out += g.lineDrawing ? "\x1b(0" : "\x1b(B";
    lineSet_ = g.lineDrawing;
  }
  out += g.ch;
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
  if (glyphs_ == GlyphMode::kUtf8) look.wide = cell.wide;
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

void Renderer::MoveTo(int row, int col, std::string& out) {
  if (row == curRow_ && col == curCol_) return;
  out += "\x1b[";
  if (row == curRow_ && curCol_ > 0 && col > curCol_) {
    int n = col - curCol_;
    if (n > 1) AppendNumber(out, n);
    out += 'C';
  } else if (row > 1 || col > 1) {
    AppendNumber(out, row);
    if (col > 1) {
      out += ';';
      AppendNumber(out, col);
    }
    out += 'H';
  } else {
    out += 'H';
  }
  curRow_ = row;
  curCol_ = col;
}

void Renderer::SetPen(const Look& look, std::string& out) {
  if (pen_.known && pen_.look.fg == look.fg && pen_.look.bg == look.bg && pen_.look.flags == look.flags) return;
  std::string params;
  auto add = [&](auto&& fn) {
    if (!params.empty()) params += ';';
    fn();
  };
  bool all = !pen_.known;
  if (all) params += '0';
  uint8_t was = all ? 0 : pen_.look.flags;
  struct Flag {
    uint8_t bit;
    int on, off;
  };
  static constexpr Flag kFlags[] = {{kBold, 1, 22}, {kUnderline, 4, 24}, {kBlink, 5, 25}, {kReverse, 7, 27}};
  for (const Flag& f : kFlags) {
    bool now = look.flags & f.bit, before = was & f.bit;
    if (now != before) add([&] { AppendNumber(params, now ? f.on : f.off); });
  }
  if (mode_ != ColorMode::kMono) {
    if (all || pen_.look.fg != look.fg) {
      add([&] {
        if (mode_ == ColorMode::kTrueColor) {
          params += "38;2;";
          AppendRgb(params, kVga[look.fg]);
        } else {
          AppendNumber(params, (look.fg < 8 ? 30 : 90) + kAnsi[look.fg & 7]);
        }
      });
    }
    if (all || pen_.look.bg != look.bg) {
      add([&] {
        if (mode_ == ColorMode::kTrueColor) {
          params += "48;2;";
          AppendRgb(params, kVga[look.bg]);
        } else {
          AppendNumber(params, (look.bg < 8 ? 40 : 100) + kAnsi[look.bg & 7]);
        }
      });
    }
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_.known = true;
  pen_.look = look;
}

void Renderer::Notice(int rowsNeeded, std::string& out) {
  std::string text = " Please make the terminal at least 80x";
  AppendNumber(text, rowsNeeded);
  text += " (it is ";
  AppendNumber(text, termCols_);
  text += 'x';
  AppendNumber(text, termRows_);
  text += " now) ";
  text.resize(static_cast<size_t>(termCols_), ' ');
  MoveTo(termRows_, 1, out);
  out += "\x1b[0;7m";
  out += text;
  out += "\x1b[0m";
  pen_.known = false;
  curRow_ = curCol_ = 0;
}

bool Renderer::Frame(const VideoMemory& video, int pointerRow, int pointerCol, std::string& out) {
  size_t start = out.size();
  const int screenRows = video.rows, screenCols = video.cols;
  const int cells = screenRows * screenCols;
  if (shown_.size() != static_cast<size_t>(cells)) {
    shown_.assign(static_cast<size_t>(cells), Look{});
    valid_ = false;
  }
  // A blank last row (nothing but blanks, whatever their colour) may be left out.
  bool lastRowBlank = true;
  for (int c = 1; c <= screenCols && lastRowBlank; ++c) {
    const uint8_t ch = video.cells[(screenRows - 1) * screenCols + (c - 1)].ch;
    lastRowBlank = ch == ' ' || ch == 0;
  }
  const int rowsNeeded = lastRowBlank ? screenRows - 1 : screenRows;
  bool tooSmall = termRows_ < rowsNeeded || termCols_ < screenCols;
  int rows = tooSmall ? std::min(screenRows, termRows_ - 1) : std::min(screenRows, termRows_);
  int cols = std::min(screenCols, termCols_);
  if (rows != rowsShown_) {  // the notice comes or goes: every row again
    rowsShown_ = rows;
    valid_ = false;
  }

  std::vector<Look> looks(static_cast<size_t>(cells));
  int changed = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      int i = (r - 1) * screenCols + (c - 1);
      looks[i] = LookOf(video.cells[i], video.blinkMode, r == pointerRow && c == pointerCol);
      if (!valid_ || !(looks[i] == shown_[i])) ++changed;
    }
  }

  bool cursorOn = video.cursorVisible && video.cursorRow >= 1 && video.cursorRow <= rows &&
                  video.cursorCol >= 1 && video.cursorCol <= cols;
  int shape = video.cursorStart <= 3 ? 1 : 3;  // blinking block / blinking underline
  bool cursorMoved = cursorOn && (curRow_ != video.cursorRow || curCol_ != video.cursorCol);
  if (valid_ && changed == 0 && !cursorMoved && (cursorOn ? 1 : 0) == cursorShown_ &&
      (!cursorOn || shape == cursorShape_))
    return false;

  std::string body;
  if (!valid_) {
    body += glyphs_ == GlyphMode::kUtf8 ? "\x1b[0m\x1b[2J" : "\x1b[0m\x1b(B\x1b[2J";
    pen_.known = false;
    curRow_ = curCol_ = 0;
    noticeShown_ = false;
  }
  if (changed > kHideCursorCells && cursorShown_ != 0) {
    body += "\x1b[?25l";
    cursorShown_ = 0;
  }
  // Cells are drawn pen by pen (the pen in use first, then in order of first
  // appearance), so a frame that touches a few scattered cells in two colours
  // changes colours once rather than at every cell; cursor moves are cheaper.
  std::vector<bool> pending(static_cast<size_t>(cells));
  int left = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      int i = (r - 1) * screenCols + (c - 1);
      if (!valid_ || !(looks[i] == shown_[i])) {
        pending[i] = true;
        ++left;
      }
    }
  }
  auto samePen = [](const Look& a, const Look& b) { return a.fg == b.fg && a.bg == b.bg && a.flags == b.flags; };
  while (left > 0) {
    int first = -1;
    for (int i = 0; i < cells && first < 0; ++i)
      if (pending[i] && pen_.known && samePen(looks[i], pen_.look)) first = i;
    for (int i = 0; i < cells && first < 0; ++i)
      if (pending[i]) first = i;
    const Look pen = looks[first];
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        int i = (r - 1) * screenCols + (c - 1);
        if (!pending[i] || !samePen(looks[i], pen)) continue;
        // Jump here, or rewrite a short stretch of cells already right in this pen.
        if (curRow_ == r && curCol_ > 0 && curCol_ < c && c - curCol_ <= kMaxRewrite && pen_.known) {
          bool rewrite = true;
          for (int k = curCol_; k < c && rewrite; ++k) {
            const int j = (r - 1) * screenCols + (k - 1);
            rewrite = !pending[j] && samePen(shown_[j], pen_.look);
          }
          if (rewrite) {
            for (int k = curCol_; k < c; ++k) PutGlyph(shown_[(r - 1) * screenCols + (k - 1)], body);
            curCol_ = c;
          }
        }
        MoveTo(r, c, body);
        SetPen(looks[i], body);
        PutGlyph(looks[i], body);
        shown_[i] = looks[i];
        pending[i] = false;
        --left;
        // Without auto-wrap the cursor stays on the last column.
        curCol_ = c < termCols_ ? c + 1 : 0;
        if (curCol_ == 0) curRow_ = 0;
      }
    }
  }
  if (lineSet_) {
    body += "\x1b(B";
    lineSet_ = false;
  }
  if (tooSmall && !noticeShown_) {
    Notice(rowsNeeded, body);
    noticeShown_ = true;
  }
  valid_ = true;

  if (cursorOn) {
    if (shape != cursorShape_) {
      body += "\x1b[";
      AppendNumber(body, shape);
      body += " q";
      cursorShape_ = shape;
    }
    MoveTo(video.cursorRow, video.cursorCol, body);
    if (cursorShown_ != 1) {
      body += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    body += "\x1b[?25l";
    cursorShown_ = 0;
  }
  if (body.empty()) return false;
  if (sync_) out += "\x1b[?2026h";
  out += body;
  if (sync_) out += "\x1b[?2026l";
  return out.size() > start;
}

}  // namespace platform

namespace platform {

std::string Renderer::ConsoleColours(uint8_t attr) const {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string out = "\x1b[0";
  if (mode_ == ColorMode::kTrueColor) {
    out += ";38;2;";
    AppendRgb(out, kVga[fg]);
    out += ";48;2;";
    AppendRgb(out, kVga[bg]);
  } else if (mode_ == ColorMode::kAnsi16) {
    out += ';';
    AppendNumber(out, (fg < 8 ? 30 : 90) + kAnsi[fg & 7]);
    out += ';';
    AppendNumber(out, 40 + kAnsi[bg]);
  }
  out += 'm';
  return out;
}

}  // namespace platform
