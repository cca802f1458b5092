// Block marking with Shift and the cursor keys, the highlight, capture into the
// paste buffer, cutting and pasting.
#include <algorithm>
#include <vector>

#include "kvpad/editor_internal.h"
#include "platform/keys.h"

namespace kvpad {
namespace {

using namespace platform::keys;

// The extended key that a Shifted keypad digit stands for (0: none).
unsigned char KeypadScan(char digit) {
  switch (digit) {
    case '1': return kScanEnd;
    case '2': return kScanDown;
    case '3': return kScanPgDn;
    case '4': return kScanLeft;
    case '6': return kScanRight;
    case '7': return kScanHome;
    case '8': return kScanUp;
    case '9': return kScanPgUp;
    default: return 0;
  }
}

bool IsMarkingKey(const std::string& key) {
  if (key.size() == 1) return KeypadScan(key[0]) != 0;
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case kScanUp: case kScanDown: case kScanLeft: case kScanRight: case kScanHome: case kScanEnd:
    case kScanPgUp: case kScanPgDn: case kScanCtrlLeft: case kScanCtrlRight:
      return true;
    default:
      return false;
  }
}

void StartMarking(Edit& e) {
  auto& s = e.s;
  s.marking = true;
  s.markJustStarted = true;
  s.anchorLine = e.w.cursor.line;
  s.anchorCol = e.w.cursor.col;
  s.anchorTop = e.w.view.line;
  s.anchorFirstCol = e.w.view.col;
  e.w.BlockShown = true;
}

Block CurrentBlock(const Edit& e) {
  const auto& s = e.s;
  const int a = s.anchorLine, ac = s.anchorCol;
  const int l = e.w.cursor.line, c = e.w.cursor.col;
  Block b;
  b.firstLine = std::min(a, l);
  b.lastLine = std::max(a, l);
  if (s.mode == MarkMode::Column || a == l) {
    b.firstCol = std::min(c, ac);
    b.lastCol = std::max(c - 1, ac);
  } else if (l < a) {
    b.firstCol = c;
    b.lastCol = ac;
  } else {
    b.firstCol = ac;
    b.lastCol = c - 1;
  }
  return b;
}

// Text columns of the block on line n as [from, to] (empty when from > to).
void BlockColumns(const Edit& e, const Block& b, int n, int& from, int& to) {
  from = 1;
  to = 0;
  if (n < b.firstLine || n > b.lastLine) return;
  if (e.s.mode == MarkMode::Column || b.firstLine == b.lastLine) {
    from = b.firstCol;
    to = b.lastCol;
  } else if (n == b.firstLine) {
    from = b.firstCol;
    to = 1 << 20;
  } else if (n == b.lastLine) {
    from = 1;
    to = b.lastCol;
  } else {
    from = 1;
    to = 1 << 20;
  }
}

void ClearPasteBuffer(Edit& e) {
  e.w.PasteFirstLine = 0;
  e.s.pasteRows.clear();
  e.s.firstPartial.clear();
  e.s.lastPartial.clear();
  e.s.pasteRowCount = 0;
  e.s.pasteWidth = 0;
  e.s.pasteSize = 0;
}

// Captures a block; false (and the buffer emptied) when it does not fit.
bool CaptureBlock(Edit& e, const Block& b, MarkMode mode) {
  auto& w = e.w;
  auto& s = e.s;
  const int n = b.lastLine - b.firstLine + 1;
  e.s.redrawDue = true;
  auto refuse = [&] {
    w.Status = MemoryLow;
    ClearPasteBuffer(e);
    return false;
  };
  s.firstPartial.clear();
  s.lastPartial.clear();
  s.pasteRows.clear();
  s.pasteEnds.clear();
  if (mode == MarkMode::Column) {
    const int width = std::max(b.lastCol - b.firstCol + 1, 0);
    const long cells = static_cast<long>(width) * n;
    if (cells + ColumnCaptureHeadroom > s.farMemoryFree || cells > MaxColumnCells) return refuse();
    CopyRectToFar(e.lines, b.firstLine, n, b.firstCol, width, s.pasteRows);
    s.pasteRowCount = n;
    s.pasteWidth = width;
    long size = 0;
    for (int i = b.firstLine; i <= b.lastLine; ++i)
      size += std::clamp(e.Length(i) - b.firstCol + 1, 0, width);
    s.pasteSize = size;
  } else {
    const int middle = n - 2;
    if (n == 1) {
      // One line: the block's own characters.
      s.lastPartial = From(e.Line(b.firstLine), b.firstCol).substr(
          0, std::max(b.lastCol - b.firstCol + 1, 0));
    } else {
      s.firstPartial = From(e.Line(b.firstLine), b.firstCol);
      s.lastPartial = Left(e.Line(b.lastLine), b.lastCol);
      s.pasteEnds.assign(s.lineEnds.begin() + b.firstLine, s.lineEnds.begin() + b.lastLine);
    }
    long size = static_cast<long>(s.firstPartial.size() + s.lastPartial.size());
    if (middle > 0) {
      const long middleSize = TotalLen(e.lines, b.firstLine + 1, middle);
      if (middleSize + SentenceCaptureHeadroom > s.farMemoryFree) {
        Beep();
        return refuse();
      }
      LinesToFar(e.lines, b.firstLine + 1, s.pasteRows, middle);
      for (int i = b.firstLine; i <= b.lastLine; ++i) size += e.Length(i);
    }
    s.pasteRowCount = std::max(middle, 0);
    s.pasteWidth = 0;
    s.pasteSize = size;
  }
  w.PasteFirstLine = b.firstLine;
  w.PasteFirstCol = b.firstCol;
  w.PasteLastLine = b.lastLine;
  w.PasteLastCol = b.lastCol;
  w.PasteMode = mode;
  return true;
}

void PasteColumns(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  const int c = w.cursor.col;
  const int width = s.pasteWidth;
  if (s.pasteRowCount == 1) {
    std::string& line = e.CursorLineText();
    if (static_cast<int>(line.size()) < c - 1) line += Blanks(c - 1 - static_cast<int>(line.size()));
    line = TrimRight(Left(line, c - 1) + FarRecord(1, width, s.pasteRows) + From(line, c));
    w.LineCount = std::max(w.LineCount, w.cursor.line);
    ReformatFrom(e, w.cursor.line);
    return;
  }
  for (int k = 1; k <= s.pasteRowCount; ++k) {
    const int t = w.cursor.line + k - 1;
    if (t >= MaxLines) continue;
    if (FreeTextMemory(e) < MemoryReserve) {
      Beep();
      w.Status = MemoryLow;
      break;
    }
    const std::string row = FarRecord(k, width, s.pasteRows);
    const bool blank = IsBlank(row);
    if (e.Length(t) >= c) {
      std::string& line = e.Line(t);
      if (LeadingBlanks(line) >= c + width) {
        if (!blank) line = Left(line, c - 1) + row + From(line, c + width);
        w.LineCount = std::max(w.LineCount, t);
        continue;
      }
      // A blank row still takes its own line, so the rows below keep their places.
      if (!InsertLine(e, t, "")) {
        Beep();
        break;
      }
    }
    if (blank) continue;
    std::string& line = e.Line(t);
    if (static_cast<int>(line.size()) < c - 1) line += Blanks(c - 1 - static_cast<int>(line.size()));
    line = TrimRight(line + row);
    w.LineCount = std::max(w.LineCount, t);
  }
  w.LineCount = LastNonEmpty(e.lines, MaxLines);
}

// The pieces of the block join as the wrap joins lines where the block's line ends
// were soft; where they were hard, the next piece starts a line of its own again.
void PasteSentence(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  std::string& line = e.CursorLineText();
  const std::string tail = From(line, w.cursor.col);
  line = Left(line, w.cursor.col - 1);

  std::vector<std::string> pieces;
  if (w.PasteLastLine > w.PasteFirstLine) {
    pieces.push_back(s.firstPartial);
    for (int k = 1; k <= s.pasteRowCount; ++k) pieces.push_back(FarLine(s.pasteRows, k));
  }
  // The block's end after piece i (the last one comes before the last partial line).
  auto endAfter = [&](size_t i) -> uint8_t {
    return i < s.pasteEnds.size() ? s.pasteEnds[i] : uint8_t{EndSoft};
  };
  int current = w.cursor.line;
  // A line after the current one, which then ends with `end`; the new line ends as
  // the current one did, so the last line of the paste ends as the cursor line did.
  auto startLine = [&](const std::string& text, uint8_t end) {
    if (current >= MaxLines || !InsertLine(e, current + 1, text, e.End(current))) return false;
    e.End(current) = end;
    ++current;
    return true;
  };
  // A join across a soft end gives back the blanks the wrap took out there.
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    // The first piece follows the cursor; an empty or indented one starts a line.
    const uint8_t before = i == 0 ? uint8_t{EndSoft} : endAfter(i - 1);
    const bool joins = IsSoftEnd(before) && !piece.empty() && piece[0] != ' ';
    if (joins || !startLine(piece, before))  // joined, or no line left: on this one
      e.Line(current) += Blanks(i == 0 ? 0 : SoftBlanks(before)) + piece;
  }
  const uint8_t beforeLast = pieces.empty() ? uint8_t{EndSoft} : endAfter(pieces.size() - 1);
  if (IsSoftEnd(beforeLast) || !startLine(s.lastPartial + tail, beforeLast))
    e.Line(current) += Blanks(pieces.empty() ? 0 : SoftBlanks(beforeLast)) + s.lastPartial + tail;
  e.Line(current) = TrimRight(e.Line(current));
  w.LineCount = LastNonEmpty(e.lines, MaxLines);
  // Only the pasted lines: the lines after them stay as they are.
  ReformatAll(e, w.cursor.line, current);
}

}  // namespace

void SwitchToSentenceMode(Edit& e) { e.s.mode = MarkMode::Sentence; }

void EndMarking(Edit& e) {
  e.s.marking = false;
  e.s.markJustStarted = false;
}

bool Capture(Edit& e) { return CaptureBlock(e, e.s.block, e.s.mode); }

void PaintHighlight(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  if (s.markJustStarted) {
    s.mode = w.cursor.line == s.anchorLine ? MarkMode::Column : MarkMode::Sentence;
    s.markJustStarted = false;
  }
  s.block = CurrentBlock(e);
  const Rect area = LayoutOf(w).text;
  const int L = area.left, R = area.right;
  for (int row = area.top; row <= area.bottom; ++row) {
    int from = 0, to = 0;
    BlockColumns(e, s.block, w.view.line + row - area.top, from, to);
    const int x1 = std::max(from, w.view.col) - w.view.col + L;
    const int x2 = std::min(to, w.view.col + w.Width - 1) - w.view.col + L;
    if (x1 > x2) {
      PaintAttr({row, L, row, R}, w.TextAreaAttr);
      continue;
    }
    if (x1 > L) PaintAttr({row, L, row, x1 - 1}, w.TextAreaAttr);
    PaintAttr({row, x1, row, x2}, s.highlightAttr);
    if (x2 < R) PaintAttr({row, x2 + 1, row, R}, w.TextAreaAttr);
  }
}

void Cut(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  const int fl = w.PasteFirstLine, fc = w.PasteFirstCol;
  const int ll = w.PasteLastLine, lc = w.PasteLastCol;
  if (w.PasteMode == MarkMode::Column) {
    for (int n = fl; n <= ll; ++n) e.Line(n) = TrimRight(Left(e.Line(n), fc - 1) + From(e.Line(n), lc + 1));
  } else {
    e.Line(fl) = Left(e.Line(fl), fc - 1) + From(e.Line(ll), lc + 1);
    // The user's cut takes the ends inside the block away.
    if (ll > fl) e.End(fl) = e.End(ll);
    for (int n = fl + 1; n <= ll; ++n) {
      if (fl + 1 <= w.LineCount) DeleteLine(e, fl + 1);
      else e.Line(n).clear();
    }
  }
  w.LineCount = LastNonEmpty(e.lines, MaxLines);
  w.cursor.line = fl;
  w.cursor.col = std::max(fc, 1);
  w.view.line = std::min(s.anchorTop, w.cursor.line);
  w.view.col = std::min(s.anchorFirstCol, w.cursor.col);
  ReformatFrom(e, w.cursor.line);
  FillFrom(e, w.cursor.line);
  KeepCursorInView(e);
  w.Modified = true;
  s.redrawDue = true;
}

void Paste(Edit& e) {
  auto& w = e.w;
  if (FreeTextMemory(e) - MemoryReserve <= e.s.pasteSize) {
    Beep();
    w.Status = MemoryLow;
    return;
  }
  if (w.PasteFirstLine == 0) return;
  if (w.PasteMode == MarkMode::Column) PasteColumns(e);
  else PasteSentence(e);
  w.Modified = true;
  e.s.redrawDue = true;
}

void BlockChecks(Edit& e, Input& in, bool fromKeyboard) {
  auto& w = e.w;
  auto& s = e.s;
  if (in.Empty()) return;
  const Input used{.kind = Input::Kind::Used};
  const bool isKey = in.kind == Input::Kind::Key;
  const bool mouse = in.kind == Input::Kind::Mouse;

  // Ctrl-T: the cursor keys after it mark as with Shift (which some terminals keep
  // for themselves with PgUp, PgDn, Left and Right), up to any other key.
  if (fromKeyboard && in.Is(std::string(1, kCtrlT)) && s.lowestTextCode > kCtrlT && !s.markKeys) {
    s.markKeys = true;
    in = used;
    return;
  }
  const bool markingKey = isKey && IsMarkingKey(in.key);
  const bool latched = s.markKeys && markingKey && in.key.size() == 2;
  if (!latched && !mouse) s.markKeys = false;
  const bool shift = fromKeyboard && (ShiftDown() || s.shiftKey || latched);
  if (shift && markingKey) {
    if (!s.marking) StartMarking(e);
    if (in.IsCharacter()) in.key = ExtendedKeyText(KeypadScan(in.key[0]));
    return;
  }

  if (s.marking) {
    if (in.Is(std::string(1, kEsc))) {
      EndMarking(e);
      in = used;
      return;
    }
    if (in.Is(ExtendedKeyText(kScanF1)) || mouse) return;
    const bool cutting = in.Is(ExtendedKeyText(kScanDel)) || (in.Is(".") && shift);
    const bool captured = Capture(e);
    EndMarking(e);
    if (!captured) in = {};
    else if (cutting) {
      Cut(e);
      in = used;
    }
    return;
  }

  if (in.Is(std::string(1, kCtrlY)) && s.lowestTextCode > kCtrlY && w.cursor.line <= w.LineCount) {
    const int n = w.cursor.line;
    CaptureBlock(e, Block{n, 1, n, e.Length(n)}, MarkMode::Column);
    return;
  }
  if ((in.Is(ExtendedKeyText(kScanIns)) || in.Is("0")) && shift) {
    Paste(e);
    in = used;
  }
}

}  // namespace kvpad
