// Word wrap: the wrap pass that breaks lines longer than the margin and carries
// the rest on, and the fill pass that pulls words back up from following lines.
#include <algorithm>

#include "kvpad/editor_internal.h"

namespace kvpad {
namespace {

bool HoldsBlank(const std::string& t) { return t.find(' ') != std::string::npos; }

// Removes the first paragraph mark of t; true when there was one.
bool RemoveMark(std::string& t) {
  const size_t p = t.find(static_cast<char>(ParagraphMark));
  if (p == std::string::npos) return false;
  t.erase(p, 1);
  return true;
}

}  // namespace

int SentenceGap(const std::string& text) {
  if (text.empty()) return 0;
  const char last = text.back();
  if (last == '.' || last == '!' || last == '?') return 2;
  if (last == ' ') return 0;
  return 1;
}

void ReformatFrom(Edit& e, int n) {
  auto& w = e.w;
  const int M = w.RightMargin;
  int r = n;
  for (;;) {
    std::string& line = e.Line(r);
    const int lengthBefore = static_cast<int>(line.size());
    if (lengthBefore <= M) break;

    int b = 0;
    const size_t mark = line.find(static_cast<char>(ParagraphMark));
    if (mark != std::string::npos && static_cast<int>(mark) + 1 <= M + 1) {
      b = static_cast<int>(mark) + 1;
      line.erase(mark, 1);
    } else {
      int s = FindBack(M + 1, line, " ");
      if (s == 0) s = M + 1;  // a word longer than the margin is cut there
      b = s;
      while (b <= static_cast<int>(line.size()) && line[b - 1] == ' ') ++b;
    }

    if (b > lengthBefore) {  // only blanks follow the break
      if (r + 1 > MaxLines) {
        w.Status = WrapOverflow;
        break;
      }
      ++r;
      continue;
    }
    if (r + 1 > MaxLines) {
      w.Status = WrapOverflow;
      break;
    }
    const std::string carried = From(line, b);
    const int gap = SentenceGap(line);
    std::string& next = e.Line(r + 1);
    if (next.empty() || next[0] == static_cast<char>(ParagraphMark) || next[0] == ' ') {
      if (!InsertLine(e, r + 1, carried)) {
        // No line left for the carried text: it stays where it is.
        w.Status = WrapOverflow;
        break;
      }
    } else {
      next = carried + Blanks(gap) + next;
    }
    ++r;
    if (r - 1 == w.CursorLine && w.CursorCol >= b) {
      w.CursorCol = w.CursorCol - b + 1;
      // The page of Width columns that holds the cursor.
      w.FirstCol = ((w.CursorCol - 1) / w.Width) * w.Width + 1;
      w.CursorLine = std::min(r, MaxLines);
      w.TopLine = std::max(w.TopLine, w.CursorLine - w.Height + 1);
    }
    e.Line(r - 1) = TrimRight(Left(e.Line(r - 1), b - 1));
    e.s.redrawDue = true;
  }
  if (r >= 1 && r <= MaxLines && RemoveMark(e.Line(r))) e.s.redrawDue = true;
}

int FillFrom(Edit& e, int n) {
  auto& w = e.w;
  const int M = w.RightMargin;
  const int oldMargin = e.s.lastWrapMargin;
  int r = n;
  for (;;) {
    if (r >= w.LineCount || IsBlank(e.Line(r))) break;
    std::string next = e.Line(r + 1);
    RemoveMark(next);
    if (!next.empty() && (next[0] == ' ' || next[0] == '\0')) break;

    const std::string& line = e.Line(r);
    const int g = SentenceGap(line);
    const int length = static_cast<int>(line.size());
    const int nextLength = static_cast<int>(next.size());
    auto room = [&](int m) { return m - length - g + 1; };
    // space counts one column past what fits (where a word's end needs a blank),
    // so a whole next line must be shorter than it.
    auto fit = [&](int space) {
      if (space <= 0) return 0;
      if (nextLength < space) return nextLength;
      const int q = next[space - 1] == ' ' ? space : FindBack(space, next, " ");
      if (q == 0) return 0;
      return static_cast<int>(TrimRight(Left(next, q)).size());
    };

    if (r == n && M > oldMargin) {
      const int f = fit(room(oldMargin));
      if (f > 0 && HoldsBlank(Left(next, f - 1))) break;  // the paragraph was not filled
    }
    const int f = fit(room(M));
    if (f == 0) {
      ++r;
      continue;
    }
    if (r == n && M <= oldMargin && (f == nextLength || HoldsBlank(Left(next, f - 1)))) break;

    e.Line(r) += Blanks(g) + Left(next, f);
    std::string rest = From(next, f + 1);
    rest = From(rest, LeadingBlanks(rest) + 1);
    e.Line(r + 1) = rest;
    e.s.redrawDue = true;
    if (rest.empty()) {
      DeleteLine(e, r + 1);
      if (r > w.LineCount) break;
    } else {
      ++r;
    }
  }
  return r;
}

void ReformatAll(Edit& e, int n) {
  int r = std::max(n, 1);
  while (r <= e.w.LineCount && r <= MaxLines) {
    if (e.Line(r).empty()) {
      ++r;
      continue;
    }
    ReformatFrom(e, r);
    int stop = FillFrom(e, r);
    // The fill pass walks over lines without wrapping them: a line it left with
    // text past the margin starts the next round.
    for (int k = r + 1; k <= stop; ++k) {
      if (static_cast<int>(TrimRight(e.Line(k)).size()) > e.w.RightMargin) {
        stop = k - 1;
        break;
      }
    }
    r = stop + 1;
  }
}

}  // namespace kvpad
