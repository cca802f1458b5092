// What the window does with one key: typing, the editing keys and the cursor moves.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "kvpad/editor_internal.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

namespace kvpad {
namespace {

using namespace platform::keys;

// The characters that end a word for Ctrl-Left and Ctrl-Right: the blank, brackets, the arithmetic
// signs, comma, period, angle brackets and both slashes.
constexpr char kWordDelimiters[] = " ^*()[]-=+,.<>/\\";

// Takes a 1-based column. Any column before 1 or past the line's end counts as a delimiter, so
// word scans stop at the edges of a line. A NUL character is excluded because std::strchr would
// match the string's own terminator.
bool IsDelimiter(const std::string& line, int c) {
  if (c < 1 || c > static_cast<int>(line.size())) return true;
  const char ch = line[c - 1];
  return ch != '\0' && std::strchr(kWordDelimiters, ch) != nullptr;
}

// Takes the next key when it is the same extended key (two typed ahead move two steps).
bool TakeSameKey(unsigned char scan) {
  // Only an extended key (ch 0) with the same scan code and the same shift state as the last key
  // is consumed. Any other key stays in the queue.
  platform::Key next;
  if (!platform::PeekKey(next) || next.ch != 0 || next.scan != scan ||
      next.shift != platform::LastKeyShift())
    return false;
  platform::TryReadKey(next);
  return true;
}

// Writes text at the cursor, cut at the window's right edge.
void WriteAtCursor(Edit& e, const std::string& text, int attr) {
  const ScreenCell at = CursorCell(e.w);
  const Rect area = LayoutOf(e.w).text;
  // A cursor outside the text area writes nothing.
  if (!area.Contains(at.row, at.col)) return;
  // The length keeps the write inside the area: with right edge 75 and the cursor on column 70,
  // six characters are printed.
  PrintAtRC(text.substr(0, area.right - at.col + 1), at.row, at.col, attr);
}

// The length of a line without its trailing blanks.
int TextLength(const std::string& line) {
  // For example, "Hello " gives 5 and an all-blank or empty line gives 0.
  const size_t last = line.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// A column End or Ctrl-PgDn goes to: on a line whose text fits in the window no
// further right than its last column, so the window never scrolls sideways for it.
int ColumnInWindow(const Edit& e, const std::string& line, int col) {
  const auto& w = e.w;
  // Text wider than the window keeps the column unchanged. Otherwise the column is clamped to the
  // last visible column, and never below 1. With view column 1 and width 70, column 71 becomes 70.
  if (TextLength(line) > w.Width) return col;
  return std::min(col, std::max(w.view.col + w.Width - 1, 1));
}

void TypeCharacter(Edit& e, unsigned char k) {
  auto& w = e.w;
  // Resetting to 32 ends a Ctrl-P, so only the one key after it is taken as text.
  e.s.lowestTextCode = 32;
  std::string& line = e.CursorLineText();
  const int L = static_cast<int>(line.size());
  const int c = w.cursor.col;
  if (L > kMaxCol || c > kMaxCol) {
    e.s.keyRefused = true;
    return;
  }
  // Padding with blanks up to the cursor column makes index c-1 valid in both branches below.
  if (L < c) line += Blanks(c - L);
  // Typing below the last line extends the text to the cursor line.
  w.LineCount = std::max(w.LineCount, w.cursor.line);
  const int status = w.Status;
  // Insert only when the cursor is inside the old text. Typing just past the end takes the
  // overwrite branch and writes over the padding blank.
  if (e.s.insert && c <= L) {
    line.insert(line.begin() + (c - 1), static_cast<char>(k));
    WriteAtCursor(e, From(line, c), w.TextAreaAttr);
    ReformatFrom(e, w.cursor.line);
  } else {
    line[c - 1] = static_cast<char>(k);
    WriteAtCursor(e, std::string(1, static_cast<char>(k)), w.TextAreaAttr);
    if (c > w.RightMargin) ReformatFrom(e, w.cursor.line);
  }
  // The beep sounds only when this key newly caused the overflow, not while an earlier one
  // persists.
  if (w.Status == WrapOverflow && status != WrapOverflow) Beep();  // no line left to wrap into
  w.cursor.col += 1;
  KeepCursorInView(e);
  w.Modified = true;
  MarkLineEdited(e);
}

void Backspace(Edit& e) {
  auto& w = e.w;
  // At column 1 the line joins the one above, separated by its sentence gap. For "Hello." and
  // "world", the joined line is "Hello.  world" and the cursor goes to 2 + 6 + 1 = 9.
  if (w.cursor.col == 1) {
    if (w.cursor.line == 1) return;
    std::string& prev = e.Line(w.cursor.line - 1);
    const int g = SentenceGap(prev);
    const int prevLength = static_cast<int>(prev.size());
    prev += Blanks(g) + e.CursorLineText();
    w.cursor.col = g + prevLength + 1;
    w.view.col = std::max(w.cursor.col - w.Width + 1, w.view.col);
    // The user's join takes the end between the lines away; the joined line ends
    // as the cursor line did.
    if (w.cursor.line <= w.LineCount) e.End(w.cursor.line - 1) = e.End(w.cursor.line);
    // Deleting comes before the cursor moves up, while it still names the joined line.
    DeleteLine(e, w.cursor.line);
    w.cursor.line -= 1;
    ScrollStep(e, Toward::Up);
    e.s.redrawDue = true;
    ReformatFrom(e, w.cursor.line);
    KeepCursorInView(e);
    w.Modified = true;
    return;
  }
  // Inside a line: insert mode removes the character and refills from the following text.
  // Overwrite mode shortens the line when on its last character and blanks any earlier character.
  // Past the end, nothing changes. For "abdef" at column 3, overwrite gives "a def".
  w.cursor.col -= 1;
  const int c = w.cursor.col;
  std::string& line = e.CursorLineText();
  const int L = static_cast<int>(line.size());
  if (e.s.insert) {
    if (c <= L) line.erase(c - 1, 1);
    FillFrom(e, w.cursor.line);
  } else if (c == L) {
    line.resize(c - 1);
    MarkLineEdited(e);
  } else if (c < L) {
    line[c - 1] = ' ';
    MarkLineEdited(e);
  }
  w.Modified = true;
  // Scroll one column when the cursor has left the window; otherwise redraw only the cursor row.
  if (w.cursor.col < w.view.col) {
    w.view.col -= 1;
    e.s.redrawDue = true;
  } else {
    RewriteCursorRow(e, KeepAttr);
  }
}

void Enter(Edit& e) {
  auto& w = e.w;
  if (w.cursor.line == MaxLines) {
    e.s.keyRefused = true;
    return;
  }
  // i is the first text column of the cursor line, one past its indent.
  const int i = LeadingBlanks(e.CursorLineText()) + 1;
  const int c = w.cursor.col;
  // A full text refuses the insertion, but the cursor still moves down below.
  if (e.s.insert && w.LineCount >= MaxLines) e.s.keyRefused = true;  // no line left to insert
  if (e.s.insert && w.LineCount < MaxLines) {
    const std::string line = e.CursorLineText();
    // The new line keeps the indent, or less if Enter was pressed inside it. For "    abc def" at
    // column 9, i is 5, giving "    def", and the cursor line becomes "    abc".
    const std::string rest = Blanks(std::min(i, c) - 1) + TrimRight(From(line, c));
    // The new line ends as the cursor line did; the cursor line ends where Enter was.
    if (InsertLine(e, w.cursor.line + 1, rest, e.End(w.cursor.line))) {
      e.End(w.cursor.line) = EndHard;
      e.CursorLineText() = TrimRight(Left(line, c - 1));
      w.Modified = true;
    }
  }
  // Only an unindented, empty line keeps the cursor's column. Otherwise the cursor goes to the
  // indent.
  if (i > 1 || !e.CursorLineText().empty()) w.cursor.col = i;
  w.cursor.line = std::min(w.cursor.line + 1, MaxLines);
  KeepCursorInView(e);
  e.s.redrawDue = true;
}

void Tab(Edit& e) {
  auto& w = e.w;
  const int tw = w.TabWidth;
  const int c = w.cursor.col;
  // The stop is one past the next multiple of the tab width: with width 4, columns 1 to 4 go to 5
  // and column 5 goes to 9. The stop is capped at kMaxCol minus one width.
  const int t = std::min(((c + tw - 1) / tw) * tw + 1, kMaxCol - tw);
  if (t > w.RightMargin) return;
  const int line = w.cursor.line;
  // Blanks are inserted only in insert mode with the cursor inside the text. Beyond the text, the
  // cursor just moves.
  if (e.s.insert && c < e.Length(line) && t > c) {
    e.CursorLineText().insert(c - 1, Blanks(t - c));
    w.Modified = true;
    ReformatFrom(e, line);
  }
  if (w.cursor.line != line) {
    // The wrap carried the cursor along; keep it the same distance on.
    w.cursor.col += t - c;
    KeepCursorInView(e);
    return;
  }
  w.cursor.col = t;
  // Past the window's last column the view moves by one tab width.
  if (t > w.view.col + w.Width - 1) {
    w.view.col += tw;
    e.s.redrawDue = true;
  } else {
    RewriteCursorRow(e, KeepAttr);
  }
}

void ShiftTab(Edit& e) {
  auto& w = e.w;
  const int tw = w.TabWidth;
  const int c = w.cursor.col;
  // This gives the previous stop: with width 4, column 5 goes to 1, 6 to 5, 10 and 13 to 9, and
  // column 1 stays at 1.
  const int t = c <= 1 ? 1 : ((c - 2) / tw) * tw + 1;
  if (e.s.insert && c <= e.Length(w.cursor.line) && t < c) {
    // This removes columns t to c-1. For "ab   cd" at column 5, four characters go and " cd" is
    // left.
    e.CursorLineText().erase(t - 1, c - t);
    w.Modified = true;
    FillFrom(e, w.cursor.line);
  }
  w.cursor.col = t;
  if (t < w.view.col) {
    w.view.col = t;
    e.s.redrawDue = true;
  } else {
    RewriteCursorRow(e, KeepAttr);
  }
}

void Delete(Edit& e) {
  auto& w = e.w;
  std::string& line = e.CursorLineText();
  const int L = static_cast<int>(line.size());
  const int c = w.cursor.col;
  // Past the end, the line is padded to column c-1 and the next line's text is appended without
  // its indent. "abc" at column 5 with "   def" gives "abc def", and at column 4 the two lines
  // join with no blank. The last possible line has no next line to join.
  if (c > L) {
    line += Blanks(c - 1 - L);
    if (w.cursor.line != MaxLines) {
      const std::string& next = e.Line(w.cursor.line + 1);
      line += From(next, LeadingBlanks(next) + 1);
      if (w.cursor.line < w.LineCount) e.End(w.cursor.line) = e.End(w.cursor.line + 1);
      DeleteLine(e, w.cursor.line + 1);
    }
    e.s.redrawDue = true;
    ReformatFrom(e, w.cursor.line);
    FillFrom(e, w.cursor.line);
  } else {
    line.erase(c - 1, 1);
    RewriteCursorRow(e, KeepAttr);
    FillFrom(e, w.cursor.line);
  }
  w.Modified = true;
  MarkLineEdited(e);
}

void WordLeft(Edit& e) {
  auto& w = e.w;
  int c = w.cursor.col;
  do {
    if (c == 1 && w.cursor.line > 1) {
      w.cursor.line -= 1;
      c = std::max(e.Length(w.cursor.line), 1);
      SwitchToSentenceMode(e);
    }
    const std::string& line = e.CursorLineText();
    bool met = false;
    while (c > 1) {
      c -= 1;
      const bool delimiter = IsDelimiter(line, c);
      if (!met) {
        if (!delimiter) met = true;
      } else if (delimiter) {
        c += 1;
        break;
      }
    }
  } while (w.cursor.line > 1 && IsDelimiter(e.CursorLineText(), c));
  w.cursor.col = c;
  KeepCursorInView(e);
}

// The cursor steps right to the end of the current word and on over delimiters to the next word's
// first column. Running off the end moves to column 1 of the next line within the text. The loop
// repeats while that line starts with a delimiter, so empty lines are skipped. At the last line
// the cursor stays past the end.
void WordRight(Edit& e) {
  auto& w = e.w;
  int c = w.cursor.col;
  bool newLine = false;
  do {
    newLine = false;
    const std::string& line = e.CursorLineText();
    const int length = static_cast<int>(line.size());
    bool met = false;
    while (c <= length) {
      c += 1;
      const bool delimiter = IsDelimiter(line, c);
      if (!met) {
        if (delimiter) met = true;
      } else if (!delimiter) {
        break;
      }
    }
    if (c > length && w.cursor.line < w.LineCount) {
      c = 1;
      w.cursor.line += 1;
      SwitchToSentenceMode(e);
      newLine = true;
    }
  } while (newLine && IsDelimiter(e.CursorLineText(), 1));
  w.cursor.col = c;
  KeepCursorInView(e);
}

void CtrlPgDn(Edit& e) {
  auto& w = e.w;
  // Nothing happens for an empty text or when the view already starts within the last window
  // height of all lines.
  if (w.view.line > MaxLines - w.Height || w.LineCount <= 0) return;
  w.cursor.line = w.LineCount;
  const int d = w.LineCount - w.view.line;
  if (d < 1 || d >= w.Height) {
    w.view.line = std::max(w.LineCount - w.Height + 1, 1);
    e.s.redrawDue = true;
  }
  // Just after the text: a command line padded with blanks keeps its start in view.
  const std::string& last = e.Line(w.LineCount);
  w.cursor.col = ColumnInWindow(e, last, TextLength(last) + 1);
  if (w.cursor.col < w.view.col) {
    // A cursor left of the view ends up on the window's right edge. For 80 dashes, column 81 with
    // width 70 puts the view at column 12.
    w.view.col = std::max(1, w.cursor.col - w.Width + 1);
    e.s.redrawDue = true;
  } else if (w.cursor.col > w.view.col + w.Width - 1) {
    w.view.col = w.cursor.col - w.Width + 1;
    e.s.redrawDue = true;
  }
}

void ControlCharacter(Edit& e, unsigned char k) {
  auto& w = e.w;
  switch (k) {
    case kBackspace: Backspace(e); break;
    case kTab: Tab(e); break;
    case kEnter: Enter(e); break;
    case kCtrlN:
      // The empty line goes in at the cursor line, pushing it down. A full text refuses it with a
      // beep.
      if (InsertLine(e, w.cursor.line, "")) w.Modified = true;
      else Beep();
      e.s.redrawDue = true;
      break;
    case kCtrlP:  // the next key is taken as text whatever it is
      e.s.lowestTextCode = 0;
      MarkLineEdited(e);
      break;
    case kCtrlY:
      // Lines past the text are left alone. The row is painted in the highlight attribute before
      // the line goes.
      if (w.cursor.line <= w.LineCount) {
        const Rect area = LayoutOf(w).text;
        const int row = CursorCell(w).row;
        PaintAttr({row, area.left, row, area.right}, e.s.highlightAttr);
        // A wrapped line before it ends as the deleted line did, so no hard end goes.
        if (w.cursor.line > 1 && e.SoftEnd(w.cursor.line - 1))
          e.End(w.cursor.line - 1) = e.End(w.cursor.line);
        DeleteLine(e, w.cursor.line);
        w.Modified = true;
        PadWaitTicks(1);
        e.s.redrawDue = true;
      }
      break;
    case kCtrlZ: Undo(e); break;
    case kCtrlR: Redo(e); break;
    default: break;  // Esc and the other control characters
  }
}

void ExtendedKey(Edit& e, unsigned char scan) {
  auto& w = e.w;
  switch (scan) {
    case kScanF1: HelpBox(e); break;
    case kScanUp:
      // A second identical arrow typed ahead is taken along to move two steps.
      w.cursor.line -= TakeSameKey(kScanUp) ? 2 : 1;
      ScrollStep(e, Toward::Up);
      break;
    case kScanDown:
      w.cursor.line += TakeSameKey(kScanDown) ? 2 : 1;
      ScrollStep(e, Toward::Down);
      break;
    case kScanLeft:
      // At column 1, Left goes to the right margin of the line above, with the view placed so the
      // margin shows.
      if (w.cursor.col > 1) {
        w.cursor.col -= TakeSameKey(kScanLeft) ? 2 : 1;
        ScrollStep(e, Toward::Left);
      } else if (w.cursor.line > 1) {
        w.cursor.col = w.RightMargin;
        w.view.col = std::max(w.RightMargin - w.Width + 1, 1);
        w.cursor.line -= 1;
        ScrollStep(e, Toward::Up);
        e.s.redrawDue = true;
        SwitchToSentenceMode(e);
      }
      break;
    case kScanRight:
      // Right can reach kMaxCol + 1. Passing the right margin goes to column 1 of the next line.
      if (w.cursor.col <= kMaxCol) {
        w.cursor.col += TakeSameKey(kScanRight) ? 2 : 1;
        ScrollStep(e, Toward::Right);
      }
      if (w.cursor.col > w.RightMargin) {
        w.cursor.col = 1;
        w.view.col = 1;
        w.cursor.line += 1;
        ScrollStep(e, Toward::Down);
        e.s.redrawDue = true;
        SwitchToSentenceMode(e);
      }
      break;
    case kScanCtrlLeft: WordLeft(e); break;
    case kScanCtrlRight: WordRight(e); break;
    case kScanHome: {
      const int first = LeadingBlanks(e.CursorLineText()) + 1;
      // Home alternates between the indent and column 1.
      w.cursor.col = w.cursor.col == first ? 1 : first;
      KeepCursorInView(e);
      break;
    }
    case kScanEnd: {
      // Past blank padding first to just after the last character, then to the end.
      const std::string& line = e.CursorLineText();
      const int text = TextLength(line);
      // For "Hello " the first press gives 6, the next gives 6 + 0 + 1 = 7 (no gap after a blank),
      // and the next gives 6 again. "Hello." goes straight to 6 + 2 + 1 = 9.
      if (text < static_cast<int>(line.size()) && w.cursor.col != text + 1)
        w.cursor.col = text + 1;
      else
        w.cursor.col = static_cast<int>(line.size()) + SentenceGap(line) + 1;
      w.cursor.col = ColumnInWindow(e, line, w.cursor.col);
      KeepCursorInView(e);
      break;
    }
    // Ctrl-Home goes to the window's top row and Ctrl-End to its bottom row, without scrolling.
    case kScanCtrlHome: w.cursor.line = w.view.line; break;
    case kScanCtrlEnd: w.cursor.line = std::min(w.view.line + w.Height - 1, MaxLines); break;
    case kScanPgUp:
      if (w.view.line > 1) {
        const int top = std::max(1, w.view.line - w.Height);
        w.cursor.line -= w.view.line - top;
        w.view.line = top;
        e.s.redrawDue = true;
      }
      break;
    case kScanPgDn: {
      // Within two pages of the end, the top is pinned so that the last page fills the window. The
      // cursor is shifted by the same amount and clamped.
      const int top = w.view.line > MaxLines - 2 * w.Height ? MaxLines - w.Height + 1
                                                           : w.view.line + w.Height;
      w.cursor.line = std::clamp(w.cursor.line + top - w.view.line, 1, MaxLines);
      w.view.line = top;
      e.s.redrawDue = true;
      break;
    }
    case kScanCtrlPgUp:
      w.cursor.col = w.cursor.line = w.view.line = w.view.col = 1;
      e.s.redrawDue = true;
      break;
    case kScanCtrlPgDn: CtrlPgDn(e); break;
    case kScanIns:
      e.s.insert = !e.s.insert;
      SetCursorShape(e);
      break;
    case kScanDel: Delete(e); break;
    case kScanShiftTab: ShiftTab(e); break;
    default: break;
  }
}

}  // namespace

bool InsertLine(Edit& e, int n, const std::string& text, uint8_t end) {
  auto& w = e.w;
  // n is 1-based. Returns false when n is out of range or when every line is in use.
  if (n < 1 || n > MaxLines) return false;
  // Blank lines padded past the count still hold characters: count them in.
  w.LineCount = std::max(w.LineCount, LastNonEmpty(e.lines, MaxLines));
  // At or past the end of the text, line n is simply set. Lines in between are left as they are,
  // and the count jumps to n.
  if (w.LineCount < n) {
    e.Line(n) = text;
    e.End(n) = end;
    w.LineCount = n;
    return true;
  }
  if (w.LineCount >= MaxLines) return false;  // every line in use: the last would fall off
  w.LineCount += 1;
  std::string t = text;
  RotateDown(e.lines, n, t, w.LineCount - n);
  auto& ends = e.s.lineEnds;
  // The end at the new last position, which sits past the old text, is rotated to position n, and
  // the ends from n onward shift down in step with the lines.
  std::rotate(ends.begin() + n, ends.begin() + w.LineCount, ends.begin() + w.LineCount + 1);
  ends[n] = end;
  return true;
}

void DeleteLine(Edit& e, int n) {
  auto& w = e.w;
  // A line outside the text is ignored.
  if (n < 1 || n > w.LineCount) return;
  RotateUp(e.lines, n, w.LineCount - n);
  auto& ends = e.s.lineEnds;
  // Moves end n to the last position. That slot is then cleared and given a hard end below, so
  // slots past the count stay blank.
  std::rotate(ends.begin() + n, ends.begin() + n + 1, ends.begin() + w.LineCount + 1);
  e.Line(w.LineCount).clear();
  e.End(w.LineCount) = EndHard;
  w.LineCount -= 1;
}

void MarkLineEdited(Edit& e) {
  e.s.lineEdited = true;
  e.s.editedLine = e.w.cursor.line;
}

// A paste is typed at the cursor in insert mode, its line breaks as Enter, whole
// or not at all: one that does not fit (a line past 256 characters, no line left
// for it or for its wrap) leaves the text as it was and counts as a refused key.
void InsertPaste(Edit& e) {
  // The exchange empties the pending paste so it is handled once.
  const EditorState::Pasted paste = std::exchange(e.s.paste, {});
  if (paste.tooLong) {
    e.s.keyRefused = true;
    return;
  }
  // A character with no mapping refuses the whole paste with a notice naming its code point,
  // without marking the key refused.
  if (paste.unmapped != 0) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(paste.unmapped));
    e.s.notice = std::string("Not pasted: ") + code + " has no character here";
    Beep();
    return;
  }
  // These copies of the lines, the window state and the line ends are restored on refusal, so a
  // paste goes in whole or not at all.
  const LineArray lines = e.lines;
  const EditWindow window = e.w;
  const std::vector<uint8_t> ends = e.s.lineEnds;
  const bool insert = e.s.insert;
  e.s.insert = true;
  // Clearing the flag stops an earlier refusal from ending the paste at once. Comparing with the
  // old status means only an overflow new to the paste counts.
  e.s.keyRefused = false;
  const int status = e.w.Status;
  bool refused = false;
  for (const char c : paste.text) {
    if (c == '\n') Enter(e);
    else TypeCharacter(e, static_cast<unsigned char>(c));
    refused = e.s.keyRefused || (e.w.Status == WrapOverflow && status != WrapOverflow);
    if (refused) break;
  }
  e.s.insert = insert;
  if (refused) {
    e.lines = lines;
    e.w = window;
    e.s.lineEnds = ends;
    e.s.keyRefused = true;
  }
  e.s.redrawDue = true;
}

void ProcessKey(Edit& e, const Input& in) {
  if (in.kind == Input::Kind::Paste) {
    InsertPaste(e);
    return;
  }
  if (in.kind != Input::Kind::Key || in.key.empty()) return;
  const std::string& key = in.key;
  if (key.size() == 1) {
    const auto k = static_cast<unsigned char>(key[0]);
    // Single-byte codes at or above lowestTextCode are typed, and lower ones are editing keys.
    // After Ctrl-P, every code is typed.
    if (k >= e.s.lowestTextCode) TypeCharacter(e, k);
    else ControlCharacter(e, k);
    return;
  }
  // Longer key strings carry the scan code in their second byte.
  ExtendedKey(e, static_cast<unsigned char>(key[1]));
}

}  // namespace kvpad
