/*
 * Turns one frame's cell looks into terminal bytes in three steps that share a TermState: Diff
 * compares the wanted grid with the shown one and cuts the changed cells of each row into runs of
 * one pen; Emit draws those runs grouped by pen and copies each drawn cell into the shown grid;
 * PlaceCursor then sets the cursor's shape, place and visibility. TermState holds what the
 * terminal is known to have (cursor cell, pen, character set, cursor state), with row or column 0
 * meaning unknown, so each step writes only what differs from it. Diff must run before Emit, and
 * PlaceCursor after, since drawing moves the cursor.
 */
#include "platform/render_steps.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/render.h"

namespace platform {
namespace {

constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// Maps the low three bits of a PC colour index to the ANSI colour number; for example index 4
// gives kAnsi[4] = 1, so foreground 31, and index 12 gives 90 + 1 = 91.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Unchanged cells on the cursor's row that may be written again rather than
// jumped over: a forward move over more costs fewer bytes than they do.
constexpr int kMaxRewrite = 4;

// Digits are gathered least significant first and appended in reverse, so 205 fills buf with "502"
// and appends "205"; zero writes "0".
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

}  // namespace

// The mask keeps any index inside the table: 17 reads entry 1.
uint32_t VgaRgb(int index) { return kVga[index & 15]; }

void AppendSgrColour(std::string& out, int index, bool background, ColorMode colors) {
  if (colors == ColorMode::kMono) return;
  if (colors == ColorMode::kTrueColor) {
    const uint32_t rgb = kVga[index & 15];
    out += background ? "48;2;" : "38;2;";
    AppendNumber(out, static_cast<int>((rgb >> 16) & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(rgb & 0xFF));
    return;
  }
  // Indexes 8 to 15 take the bright codes (90 and up, 100 and up).
  const int base = background ? (index < 8 ? 40 : 100) : (index < 8 ? 30 : 90);
  AppendNumber(out, base + kAnsi[index & 7]);
}

namespace render {

// A run ends at the first unchanged cell or the first changed cell whose pen differs from the
// run's first cell. For example, changed columns 3 to 5 in one pen and column 6 in another give
// two runs. Columns in runs are 1-based.
std::vector<Run> Diff(const Grid& now, const Grid& shown, int rows, int cols) {
  std::vector<Run> runs;
  for (int r = 1; r <= rows; ++r) {
    const Look* want = &now.at(r, 1);
    const Look* held = &shown.at(r, 1);
    int c = 0;
    while (c < cols) {
      if (want[c] == held[c]) {
        ++c;
        continue;
      }
      const int start = c;
      const Look& pen = want[c];
      while (c < cols && !(want[c] == held[c]) && SamePen(want[c], pen)) ++c;
      runs.push_back({.row = r, .col = start + 1, .length = c - start});
    }
  }
  return runs;
}

// A move right on the same row with a known column uses the shorter forward move (ESC[3C from
// column 10 to 13, a bare ESC[C for one). Any other move is absolute, with 1s left out: (4,1)
// gives ESC[4H and (1,1) gives ESC[H.
void MoveTo(TermState& term, int row, int col, std::string& out) {
  if (row == term.row && col == term.col) return;
  out += "\x1b[";
  if (row == term.row && term.col > 0 && col > term.col) {
    const int n = col - term.col;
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
  term.row = row;
  term.col = col;
}

// With an unknown pen, the sequence starts with a reset and sets both colours. Otherwise only the
// flags and colours that changed are sent, e.g. bold going off alone gives ESC[22m.
void SetPen(TermState& term, const Look& look, ColorMode colors, std::string& out) {
  if (term.penKnown && SamePen(term.pen, look)) return;
  const bool all = !term.penKnown;
  out += "\x1b[";
  bool first = true;
  auto next = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (all) {
    out += '0';
    first = false;
  }
  // After the reset every flag is off, so each flag the look wants must be turned on.
  const uint8_t was = all ? 0 : term.pen.flags;
  struct Flag {
    uint8_t bit;
    int on, off;
  };
  static constexpr Flag kFlags[] = {
      {Look::kBold, 1, 22}, {Look::kUnderline, 4, 24}, {Look::kBlink, 5, 25}, {Look::kReverse, 7, 27}};
  for (const Flag& f : kFlags) {
    const bool on = look.flags & f.bit, before = was & f.bit;
    if (on == before) continue;
    next();
    AppendNumber(out, on ? f.on : f.off);
  }
  if (colors != ColorMode::kMono) {
    if (all || term.pen.fg != look.fg) {
      next();
      AppendSgrColour(out, look.fg, false, colors);
    }
    if (all || term.pen.bg != look.bg) {
      next();
      AppendSgrColour(out, look.bg, true, colors);
    }
  }
  out += 'm';
  term.penKnown = true;
  term.pen = look;
}

// Without UTF-8, the VT100 set is switched only when the glyph's set differs from the one in
// force, which term.lineSet tracks.
void PutGlyph(TermState& term, const Look& look, GlyphMode glyphs, std::string& out) {
  if (glyphs == GlyphMode::kUtf8) {
    if (look.wide != 0) AppendUtf8(out, look.wide);
    else out += Cp437ToUtf8(look.ch);
    return;
  }
  const AsciiGlyph g = Cp437ToAscii(look.ch);
  if (g.lineDrawing != term.lineSet) {
    out += g.lineDrawing ? "\x1b(0" : "\x1b(B";
    term.lineSet = g.lineDrawing;
  }
  out += g.ch;
}

namespace {

// Writes again the cells between the cursor and col on its row when the terminal
// shows them in the pen in force and that costs no more than moving over them
// (counting the set switches the next character then needs).
void RewriteGap(int row, int col, const Grid& now, const Grid& shown, const Style& style, TermState& term,
                std::string& out) {
  // Only a short gap to the right of a known cursor on the same row, with a known pen, can be
  // rewritten.
  if (!term.penKnown || term.row != row || term.col <= 0 || term.col >= col || col - term.col > kMaxRewrite)
    return;
  for (int k = term.col; k < col; ++k)
    if (!(shown.at(row, k) == now.at(row, k)) || !SamePen(shown.at(row, k), term.pen)) return;
  const Look& next = now.at(row, col);
  std::string rewrite, move;
  TermState byRewrite = term, byMove = term;
  for (int k = term.col; k < col; ++k) PutGlyph(byRewrite, shown.at(row, k), style.glyphs, rewrite);
  PutGlyph(byRewrite, next, style.glyphs, rewrite);
  MoveTo(byMove, row, col, move);
  PutGlyph(byMove, next, style.glyphs, move);
  // The next glyph is counted in both ways because a rewrite can leave the wrong character set and
  // force a switch. A tie favours the rewrite.
  if (rewrite.size() > move.size()) return;
  for (int k = term.col; k < col; ++k) PutGlyph(term, shown.at(row, k), style.glyphs, out);
  // PutGlyph does not advance term.col, so it is set here; DrawRun's MoveTo then writes nothing.
  term.col = col;
}

void DrawRun(const Run& run, const Grid& now, Grid& shown, const Style& style, TermState& term, std::string& out) {
  RewriteGap(run.row, run.col, now, shown, style, term, out);
  MoveTo(term, run.row, run.col, out);
  SetPen(term, now.at(run.row, run.col), style.colors, out);
  for (int c = run.col; c < run.col + run.length; ++c) {
    PutGlyph(term, now.at(run.row, c), style.glyphs, out);
    shown.at(run.row, c) = now.at(run.row, c);
  }
  // Without auto-wrap the cursor stays on the last column: where, is not relied on.
  const int after = run.col + run.length;
  // A run ending on the terminal's last column leaves the cursor position unknown, so the next
  // move is absolute.
  if (after <= style.termCols) {
    term.col = after;
  } else {
    term.row = term.col = 0;
  }
}

}  // namespace

void Emit(const std::vector<Run>& runs, const Grid& now, Grid& shown, const Style& style, TermState& term,
          std::string& out) {
  // Runs sharing a pen are drawn together in their original order, so each pen is set once per
  // frame.
  struct Group {
    Look pen;
    std::vector<size_t> runs;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Look& pen = now.at(runs[i].row, runs[i].col);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return SamePen(x.pen, pen); });
    if (g == groups.end()) g = groups.insert(groups.end(), Group{.pen = pen});
    g->runs.push_back(i);
  }
  if (term.penKnown) {
    auto inForce = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return SamePen(x.pen, term.pen); });
    // The group in the pen already in force goes first, which saves one SGR.
    if (inForce != groups.end()) std::rotate(groups.begin(), inForce, inForce + 1);
  }
  for (const Group& g : groups)
    for (size_t i : g.runs) DrawRun(runs[i], now, shown, style, term, out);
  // The ASCII set is restored so that later output, such as the notice, is not in line drawing.
  if (term.lineSet) {
    out += "\x1b(B";
    term.lineSet = false;
  }
}

void PlaceCursor(const CursorWant& want, TermState& term, std::string& out) {
  if (!want.on) {
    if (term.cursorShown != 0) out += "\x1b[?25l";
    term.cursorShown = 0;
    return;
  }
  // The shape is sent as ESC[n q only when it changes. Showing and hiding also follow
  // term.cursorShown, so a frame with nothing new appends nothing.
  if (want.shape != term.cursorShape) {
    out += "\x1b[";
    AppendNumber(out, want.shape);
    out += " q";
    term.cursorShape = want.shape;
  }
  MoveTo(term, want.row, want.col, out);
  if (term.cursorShown != 1) out += "\x1b[?25h";
  term.cursorShown = 1;
}

}  // namespace render
}  // namespace platform
