// Word wrap: the wrap pass that breaks lines longer than the margin and carries
// the rest on, and the fill pass that pulls words back up from following lines.
// Each pass reads every line it touches once and moves the lines after it at most
// once, so a pass over a whole paragraph costs what the paragraph holds.
#include <algorithm>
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

// Lines n .. r-1 are finished and wait in `done`, line r is `line`, and the
// array from index `next` on holds lines r+1 and after; lines are inserted by
// letting r run ahead of next, and everything is put back in one move at the end.
// Each line goes with its end. Text is carried across a soft end only; before a
// hard end the carried text gets a line of its own, which ends as line r did.
void ReformatFrom(Edit& e, int n) {
  auto& w = e.w;
  auto& lines = e.lines;
  auto& ends = e.s.lineEnds;
  const int M = w.RightMargin;
  int r = n;
  if (n >= 1 && n <= MaxLines && e.Length(n) > M) {
    WrapLine line(std::move(lines[n]));
    uint8_t lineEnd = ends[n];
    std::vector<std::string> done;
    std::vector<uint8_t> doneEnds;
    int next = n + 1;
    bool counted = false;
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
        w.Status = WrapOverflow;
        break;
      }
      if (b > lengthBefore) {  // only blanks follow the break: the line keeps them
        done.push_back(line.Take());
        doneEnds.push_back(lineEnd);
        lineEnd = ends[next];
        line = WrapLine(std::move(lines[next++]));
        ++r;
        continue;
      }

      // The blanks between line r and the next go back in where the two join.
      const int gap = SoftBlanks(lineEnd);
      std::string& following = lines[next];
      const bool join = IsSoftEnd(lineEnd) &&
                        !(following.empty() || following[0] == kMark || following[0] == ' ');
      if (!join) {
        // The carried text goes onto a line of its own before line r + 1.
        if (!counted) {
          // Blank lines padded past the count still hold characters: count them in.
          int last = r;
          for (int k = MaxLines; k >= next; --k) {
            if (!lines[k].empty()) {
              last = k;
              break;
            }
          }
          w.LineCount = std::max(w.LineCount, last);
          counted = true;
        }
        if (w.LineCount < r + 1) {
          ++next;  // line r + 1 is past the text and empty: it takes the carried text
          w.LineCount = r + 1;
        } else if (w.LineCount >= MaxLines) {
          // No line left for the carried text: it stays where it is.
          w.Status = WrapOverflow;
          break;
        } else {
          w.LineCount += 1;
        }
      }
      ++r;
      if (r - 1 == w.cursor.line && w.cursor.col >= b) {
        w.cursor.col = w.cursor.col - b + 1;
        // The page of Width columns that holds the cursor.
        w.view.col = ((w.cursor.col - 1) / w.Width) * w.Width + 1;
        w.cursor.line = std::min(r, MaxLines);
        w.view.line = std::max(w.view.line, w.cursor.line - w.Height + 1);
      }
      std::string cut = line.Cut(b - 1);
      // The blanks at the break go into the line's end.
      const int blanks = std::min(static_cast<int>(cut.size()) - TrimmedLength(cut), kMostSoftBlanks);
      cut.resize(cut.size() - static_cast<size_t>(blanks));
      done.push_back(std::move(cut));
      doneEnds.push_back(SoftEndOf(blanks));
      if (join) {
        line.Append(gap, following);
        lineEnd = ends[next];
        ++next;
      }
      e.s.redrawDue = true;
    }

    const int inserted = r + 1 - next;
    if (inserted > 0) {
      // Only empty lines past the count fall off the end.
      std::move_backward(lines.begin() + next, lines.begin() + (MaxLines + 1 - inserted),
                         lines.begin() + (MaxLines + 1));
      // Line ends past the count stay where they are, as an inserted line leaves them.
      const int oldCount = std::min(w.LineCount - inserted, MaxLines - inserted);
      if (oldCount >= next)
        std::move_backward(ends.begin() + next, ends.begin() + (oldCount + 1),
                           ends.begin() + (oldCount + inserted + 1));
    }
    for (size_t k = 0; k < done.size(); ++k) {
      lines[n + static_cast<int>(k)] = std::move(done[k]);
      ends[n + static_cast<size_t>(k)] = doneEnds[k];
    }
    lines[r] = line.Take();
    ends[r] = lineEnd;
  }
  if (r >= 1 && r <= MaxLines && RemoveMark(lines[r])) e.s.redrawDue = true;
}

// Lines pulled up whole leave a hole between line r (at index r) and line r + 1
// (at index next); the hole moves along with r and is closed once at the end.
// The pass stops at a hard end: it pulls up only what the wrap carried down.
int FillFrom(Edit& e, int n) {
  auto& w = e.w;
  auto& lines = e.lines;
  auto& ends = e.s.lineEnds;
  const int M = w.RightMargin;
  const int oldMargin = e.s.lastWrapMargin;
  // No room is wider than the wider margin: the next line is looked at up to there.
  const size_t headSize = static_cast<size_t>(std::max({M, oldMargin, 0})) + 1;
  int r = n;
  int next = n + 1;
  auto lineCount = [&] { return w.LineCount - (next - r - 1); };
  auto advance = [&] {
    ++r;
    if (next != r) {
      lines[r] = std::move(lines[next]);
      lines[next].clear();
      ends[r] = ends[next];
      ends[next] = EndHard;
    }
    ++next;
  };
  for (;;) {
    // An empty line with a soft end is the indentation the wrap left before a long word.
    if (r >= lineCount() || !IsSoftEnd(ends[r])) break;

    // The next line without its first paragraph mark.
    std::string& following = lines[next];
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

    const std::string& line = lines[r];
    // The blanks the wrap took out between the two lines.
    const int g = SoftBlanks(ends[r]);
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

    if (r == n && M > oldMargin) {
      const int f = fit(room(oldMargin));
      if (f > 0 && holdsBlank(f)) break;  // the paragraph was not filled
    }
    const int f = fit(room(M));
    if (f == 0) {
      advance();
      continue;
    }
    if (r == n && M <= oldMargin && (f == nextLength || holdsBlank(f))) break;

    if (markAt != std::string::npos) following.erase(markAt, 1);
    lines[r] += Blanks(g) + following.substr(0, static_cast<size_t>(f));
    // The blanks after the part pulled up go into line r's end.
    size_t cut = static_cast<size_t>(f);
    int blanks = 0;
    while (cut < following.size() && following[cut] == ' ' && blanks < kMostSoftBlanks) {
      ++cut;
      ++blanks;
    }
    following.erase(0, cut);
    e.s.redrawDue = true;
    if (following.empty()) {
      ends[r] = ends[next];  // pulled up whole: the line goes, line r ends as it did
      ends[next] = EndHard;
      ++next;
      if (r > lineCount()) break;
    } else {
      ends[r] = SoftEndOf(blanks);
      advance();
    }
  }

  const int hole = next - r - 1;
  if (hole > 0) {
    const int last = w.LineCount;
    std::move(lines.begin() + next, lines.begin() + last + 1, lines.begin() + r + 1);
    std::move(ends.begin() + next, ends.begin() + last + 1, ends.begin() + r + 1);
    for (int k = last - hole + 1; k <= last; ++k) {
      lines[k].clear();
      ends[k] = EndHard;
    }
    w.LineCount -= hole;
  }
  return r;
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
