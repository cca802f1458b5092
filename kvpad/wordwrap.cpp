// Word wrap: the wrap pass that breaks lines longer than the margin and carries
// the rest on, and the fill pass that pulls words back up from following lines.
// Each pass reads every line it touches once and moves the lines after it at most
// once, so a pass over a whole paragraph costs what the paragraph holds.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "kvpad/editor_internal.h"

namespace kvpad {
namespace {

constexpr char kMark = static_cast<char>(ParagraphMark);

bool RemoveMark(std::string& t) {
  const size_t p = t.find(kMark);
  if (p == std::string::npos) return false;
  t.erase(p, 1);
  return true;
}

int TrimmedLength(std::string_view t) {
  const size_t end = t.find_last_not_of(' ');
  return end == std::string_view::npos ? 0 : static_cast<int>(end + 1);
}

// The line the wrap pass is breaking. What is cut off the front goes to the
// finished lines; the carried rest stays at the back of one buffer, so a long
// tail carried over many lines is not copied again for each of them.
class WrapLine {
 public:
  explicit WrapLine(std::string text) : buf_(std::move(text)) {}

  std::string_view Text() const { return std::string_view(buf_).substr(pos_); }
  int Length() const { return static_cast<int>(buf_.size() - pos_); }

  // Removes the character at position p (1-based), moving the ones before it.
  void Erase(int p) {
    const auto first = buf_.begin() + static_cast<std::ptrdiff_t>(pos_);
    std::copy_backward(first, first + (p - 1), first + p);
    ++pos_;
  }

  // Cuts the first n characters off and returns them.
  std::string Cut(int n) {
    std::string head = buf_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    if (pos_ > 4096 && pos_ * 2 > buf_.size()) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    return head;
  }

  void Append(int blanks, const std::string& text) {
    buf_.append(static_cast<size_t>(std::max(blanks, 0)), ' ');
    buf_ += text;
  }

  std::string Take() {
    buf_.erase(0, pos_);
    pos_ = 0;
    return std::move(buf_);
  }

 private:
  std::string buf_;
  size_t pos_ = 0;
};

// Where the wrap breaks a text longer than the margin M: after the last blank run
// at or before column M + 1 (the run goes with the break). A word longer than the
// margin is cut there.
int BreakAt(std::string_view text, int M) {
  const size_t blank = text.substr(0, static_cast<size_t>(M) + 1).rfind(' ');
  if (blank == std::string_view::npos) return M + 1;
  int b = static_cast<int>(blank) + 1;
  while (b <= static_cast<int>(text.size()) && text[b - 1] == ' ') ++b;
  return b;
}

}  // namespace

int SentenceGap(std::string_view text) {
  if (text.empty()) return 0;
  const char last = text.back();
  if (last == '.' || last == '!' || last == '?') return 2;
  if (last == ' ') return 0;
  return 1;
}

namespace {

// The lines after the one a pass starts on, in the text as it was: each is taken
// once, in order, and the lines the pass made are put back in their place in one
// move.
class Following {
 public:
  Following(Edit& e, int first) : e_(e), first_(first), next_(first + 1) {}

  // The next line the pass has not taken, and its end.
  const std::string& Text() const { return e_.lines[next_]; }
  uint8_t End() const { return e_.s.lineEnds[next_]; }
  TextLine Take() {
    TextLine taken{std::move(e_.lines[next_]), e_.s.lineEnds[next_]};
    ++next_;
    return taken;
  }

  std::string& Text() { return e_.lines[next_]; }
  // Lines taken from after row r and not put back yet.
  int Hole(int r) const { return next_ - r - 1; }

  // Whether a line is left for text carried on from row r (made lines are rows
  // first, first + 1, ...) onto a line of its own; the text's line count grows
  // by it. A line past the text is empty and is taken for it.
  bool LineBelow(int r, int& lineCount) {
    if (!counted_) {
      // Blank lines padded past the count still hold characters: count them in.
      int lastFull = r;
      for (int k = MaxLines; k >= next_; --k) {
        if (!e_.lines[k].empty()) {
          lastFull = k;
          break;
        }
      }
      lineCount = std::max(lineCount, lastFull);
      counted_ = true;
    }
    if (lineCount < r + 1) {
      ++next_;
      lineCount = r + 1;
      return true;
    }
    if (lineCount >= MaxLines) return false;
    lineCount += 1;
    return true;
  }

  // Puts the made lines in place of the line the pass started on and the lines it
  // took. Only empty lines past the count fall off the end; line ends past the
  // count stay where they are, as an inserted line leaves them.
  void Splice(std::vector<TextLine> made, int lineCount) {
    auto& lines = e_.lines;
    auto& ends = e_.s.lineEnds;
    const int inserted = first_ + static_cast<int>(made.size()) - next_;
    if (inserted > 0) {
      std::move_backward(lines.begin() + next_, lines.begin() + (MaxLines + 1 - inserted),
                         lines.begin() + (MaxLines + 1));
      const int oldCount = std::min(lineCount - inserted, MaxLines - inserted);
      if (oldCount >= next_)
        std::move_backward(ends.begin() + next_, ends.begin() + (oldCount + 1),
                           ends.begin() + (oldCount + inserted + 1));
    }
    for (size_t k = 0; k < made.size(); ++k) {
      lines[first_ + static_cast<int>(k)] = std::move(made[k].text);
      ends[first_ + static_cast<int>(k)] = made[k].end;
    }
  }

  // Puts the made lines in place of the line the pass started on and the lines it
  // took, and moves the lines after them up to close the gap; the count goes
  // down by as many lines.
  void Close(std::vector<TextLine> made, int& lineCount) {
    auto& lines = e_.lines;
    auto& ends = e_.s.lineEnds;
    const int r = first_ + static_cast<int>(made.size()) - 1;
    for (size_t k = 0; k < made.size(); ++k) {
      lines[first_ + static_cast<int>(k)] = std::move(made[k].text);
      ends[first_ + static_cast<int>(k)] = made[k].end;
    }
    const int hole = Hole(r);
    if (hole <= 0) return;
    const int lastLine = lineCount;
    std::move(lines.begin() + next_, lines.begin() + lastLine + 1, lines.begin() + r + 1);
    std::move(ends.begin() + next_, ends.begin() + lastLine + 1, ends.begin() + r + 1);
    for (int k = lastLine - hole + 1; k <= lastLine; ++k) {
      lines[k].clear();
      ends[k] = EndHard;
    }
    lineCount -= hole;
  }

 private:
  Edit& e_;
  int first_, next_;
  bool counted_ = false;
};

// What the wrap made of a line and the text it carried on.
struct Wrapped {
  std::vector<TextLine> lines;    // from the line the wrap started on
  bool overflow = false;          // no line left for carried text: the rest stays
  bool changed = false;           // a line was broken or lost its mark
  std::optional<TextPos> cursor;  // where a cursor on the text went with it
};

// Breaks `start` (row `first` of the text) and the text it carries on at margin M.
// The carried text joins the next line across a soft end (the blanks the end held
// go back in); before a hard end it gets a line of its own, which ends as the
// broken line did. A line whose rest is only blanks is left whole and the wrap
// goes on with the next one.
Wrapped Wrap(TextLine start, int first, int M, TextPos cursor, Following& rest, int& lineCount) {
  Wrapped out;
  WrapLine line(std::move(start.text));
  uint8_t lineEnd = start.end;
  int r = first;
  for (;;) {
    const int lengthBefore = line.Length();
    if (lengthBefore <= M) break;

    int b = 0;
    const std::string_view head = line.Text().substr(0, static_cast<size_t>(M) + 1);
    const size_t mark = head.find(kMark);
    if (mark != std::string_view::npos) {
      b = static_cast<int>(mark) + 1;
      line.Erase(b);
    } else {
      b = BreakAt(line.Text(), M);
    }

    if (r + 1 > MaxLines) {
      out.overflow = true;
      break;
    }
    if (b > lengthBefore) {  // only blanks follow the break: the line keeps them
      out.lines.push_back({line.Take(), lineEnd});
      TextLine next = rest.Take();
      lineEnd = next.end;
      line = WrapLine(std::move(next.text));
      ++r;
      continue;
    }

    const int gap = SoftBlanks(lineEnd);
    const std::string& following = rest.Text();
    const bool join = IsSoftEnd(lineEnd) &&
                      !(following.empty() || following[0] == kMark || following[0] == ' ');
    if (!join && !rest.LineBelow(r, lineCount)) {
      out.overflow = true;
      break;
    }
    ++r;
    if (r - 1 == cursor.line && cursor.col >= b) {
      cursor = {r, cursor.col - b + 1};
      out.cursor = cursor;
    }
    std::string cut = line.Cut(b - 1);
    // The blanks at the break go into the line's end.
    const int blanks = std::min(static_cast<int>(cut.size()) - TrimmedLength(cut), kMostSoftBlanks);
    cut.resize(cut.size() - static_cast<size_t>(blanks));
    out.lines.push_back({std::move(cut), SoftEndOf(blanks)});
    if (join) {
      TextLine next = rest.Take();
      line.Append(gap, next.text);
      lineEnd = next.end;
    }
    out.changed = true;
  }
  std::string last = line.Take();
  if (RemoveMark(last)) out.changed = true;
  out.lines.push_back({std::move(last), lineEnd});
  return out;
}

}  // namespace

void ReformatFrom(Edit& e, int n) {
  auto& w = e.w;
  if (n < 1 || n > MaxLines) return;
  if (e.Length(n) <= w.RightMargin) {
    if (RemoveMark(e.Line(n))) e.s.redrawDue = true;
    return;
  }
  Following rest(e, n);
  TextLine start{std::move(e.Line(n)), e.End(n)};
  Wrapped made = Wrap(std::move(start), n, w.RightMargin, w.cursor, rest, w.LineCount);
  rest.Splice(std::move(made.lines), w.LineCount);
  if (made.overflow) w.Status = WrapOverflow;
  if (made.changed) e.s.redrawDue = true;
  if (made.cursor) {
    w.cursor = *made.cursor;
    // The page of Width columns that holds the cursor.
    w.view.col = ((w.cursor.col - 1) / w.Width) * w.Width + 1;
    w.view.line = std::max(w.view.line, w.cursor.line - w.Height + 1);
  }
}

namespace {

// What the fill pass made of a line and the lines after it.
struct Filled {
  std::vector<TextLine> lines;  // from the line the pass started on
  bool changed = false;
};

// Pulls words up into `start` (row `first` of a text of lineCount lines) from the
// lines after it, each across a soft end, as much as fits at margin M; a line
// pulled up whole goes. The pass stops at a hard end: it pulls up only what the
// wrap carried down. oldMargin is the margin of the last full wrap.
Filled Fill(TextLine start, int first, int M, int oldMargin, Following& rest, int lineCount) {
  Filled out;
  TextLine cur = std::move(start);
  // No room is wider than the wider margin: the next line is looked at up to there.
  const size_t headSize = static_cast<size_t>(std::max({M, oldMargin, 0})) + 1;
  auto row = [&] { return first + static_cast<int>(out.lines.size()); };
  auto count = [&] { return lineCount - rest.Hole(row()); };
  auto advance = [&] {
    out.lines.push_back(std::move(cur));
    cur = rest.Take();
  };
  for (;;) {
    const int r = row();
    // An empty line with a soft end is the indentation the wrap left before a long word.
    if (r >= count() || !IsSoftEnd(cur.end)) break;

    // The next line without its first paragraph mark.
    std::string& following = rest.Text();
    const size_t markAt = following.find(kMark);
    const int nextLength =
        static_cast<int>(following.size()) - (markAt != std::string::npos ? 1 : 0);
    std::string head = following.substr(0, headSize + 1);
    if (markAt <= headSize) head.erase(markAt, 1);
    if (head.size() > headSize) head.resize(headSize);
    if (!head.empty() && (head[0] == ' ' || head[0] == '\0')) break;

    // The next line's text without the mark and its trailing blanks.
    int nextText = 0;
    for (size_t i = following.size(); i-- > 0;) {
      if (following[i] != ' ' && i != markAt) {
        nextText = static_cast<int>(i) + (markAt < i ? 0 : 1);
        break;
      }
    }

    const std::string& line = cur.text;
    // The blanks the wrap took out between the two lines.
    const int g = SoftBlanks(cur.end);
    const int length = static_cast<int>(line.size());
    // A word the wrap cut at the margin ends the line: its rest is cut again.
    const bool cutWord = g == 0 && line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
    auto room = [&](int m) { return m - length - g + 1; };
    // space counts one column past what fits (where a word's end needs a blank),
    // so the text of a whole next line must be shorter than it; its trailing
    // blanks come along, as the wrap leaves them on a line.
    auto fit = [&](int space) {
      if (space <= 0) return 0;
      if (nextText < space) return nextLength;
      const int q = head[space - 1] == ' ' ? space : FindBack(space, head, " ");
      if (q == 0) return cutWord ? space - 1 : 0;
      return TrimmedLength(std::string_view(head).substr(0, static_cast<size_t>(q)));
    };
    // The first f - 1 characters of the next line hold a blank.
    auto holdsBlank = [&](int f) {
      if (f - 1 > nextText) return true;
      return std::string_view(head).substr(0, static_cast<size_t>(std::max(f - 1, 0))).find(' ') !=
             std::string_view::npos;
    };

    if (r == first && M > oldMargin) {
      const int f = fit(room(oldMargin));
      if (f > 0 && holdsBlank(f)) break;  // the paragraph was not filled
    }
    const int f = fit(room(M));
    if (f == 0) {
      advance();
      continue;
    }
    if (r == first && M <= oldMargin && (f == nextLength || holdsBlank(f))) break;

    if (markAt != std::string::npos) following.erase(markAt, 1);
    cur.text += Blanks(g) + following.substr(0, static_cast<size_t>(f));
    // The blanks after the part pulled up go into line r's end.
    size_t cut = static_cast<size_t>(f);
    int blanks = 0;
    while (cut < following.size() && following[cut] == ' ' && blanks < kMostSoftBlanks) {
      ++cut;
      ++blanks;
    }
    following.erase(0, cut);
    out.changed = true;
    if (following.empty()) {
      cur.end = rest.Take().end;  // pulled up whole: the line goes, line r ends as it did
      if (r > count()) break;
    } else {
      cur.end = SoftEndOf(blanks);
      advance();
    }
  }
  out.lines.push_back(std::move(cur));
  return out;
}

}  // namespace

int FillFrom(Edit& e, int n) {
  auto& w = e.w;
  if (n < 1 || n > MaxLines) return n;
  Following rest(e, n);
  Filled made = Fill({std::move(e.Line(n)), e.End(n)}, n, w.RightMargin, e.s.lastWrapMargin,
                     rest, w.LineCount);
  const int stop = n + static_cast<int>(made.lines.size()) - 1;
  rest.Close(std::move(made.lines), w.LineCount);
  if (made.changed) e.s.redrawDue = true;
  return stop;
}

namespace {

// The paragraph of line r goes on in the next line: line r's end is soft and the
// next line is no start of one (empty, or starting with a blank or a mark).
bool GoesOn(const Edit& e, int r) {
  if (r >= e.w.LineCount || !e.SoftEnd(r)) return false;
  const std::string& next = e.lines[r + 1];
  return !next.empty() && next[0] != ' ' && next[0] != '\0' && next[0] != kMark;
}

// Joins the paragraph that starts at line r (its lines up to the first end that is
// not soft, none after line `last`) into line r, each soft end's blanks put back;
// a cursor on it goes along with its text.
void JoinParagraph(Edit& e, int r, int last) {
  auto& w = e.w;
  auto& lines = e.lines;
  auto& ends = e.s.lineEnds;
  int p = r;
  while (p < last && GoesOn(e, p)) ++p;
  if (p == r) return;
  std::string joined = std::move(lines[r]);
  for (int k = r + 1; k <= p; ++k) {
    joined.append(static_cast<size_t>(SoftBlanks(ends[k - 1])), ' ');
    if (w.cursor.line == k) {
      w.cursor.col = static_cast<int>(joined.size()) + std::min(w.cursor.col, e.Length(k) + 1);
      w.cursor.line = r;
    }
    joined += lines[k];
  }
  lines[r] = std::move(joined);
  ends[r] = ends[p];
  const int gone = p - r;
  std::move(lines.begin() + p + 1, lines.begin() + w.LineCount + 1, lines.begin() + r + 1);
  std::move(ends.begin() + p + 1, ends.begin() + w.LineCount + 1, ends.begin() + r + 1);
  for (int k = w.LineCount - gone + 1; k <= w.LineCount; ++k) {
    lines[k].clear();
    ends[k] = EndHard;
  }
  w.LineCount -= gone;
  e.s.redrawDue = true;
}

}  // namespace

// Each paragraph is joined and wrapped again: the same text at the same margin
// always breaks the same way, so a margin moved and moved back gives it back.
void ReformatAll(Edit& e, int n, int last) {
  auto& w = e.w;
  int r = std::max(n, 1);
  // Lines the passes insert or remove move the last line with them.
  const int countBefore = w.LineCount;
  auto lastLine = [&] { return std::min(last + w.LineCount - countBefore, MaxLines); };
  while (r <= w.LineCount && r <= lastLine()) {
    if (e.Line(r).empty() && !e.SoftEnd(r)) {
      ++r;
      continue;
    }
    JoinParagraph(e, r, lastLine());
    ReformatFrom(e, r);
    while (r < lastLine() && GoesOn(e, r)) ++r;
    ++r;
  }
}

}  // namespace kvpad
