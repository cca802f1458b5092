#include "kvpad/editwindow.h"

#include <algorithm>

#include "kvpad/editor_internal.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"

namespace kvpad {
namespace {

using namespace platform::colours;
using namespace platform::keys;

constexpr int kRulerLength = 260;
constexpr int kBarAttr = kBlackOnLightGrey;
constexpr int kNumberAttr = MakeAttribute(kWhite, kCyan);
constexpr int kColonAttr = MakeAttribute(kBlack, kCyan);

constexpr int kCursorBottom = 12;  // the cursor's last scan line in a character cell
constexpr char kDiamond = 4;
constexpr char kUpDown = 18;
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightArrow = 26;
constexpr char kLeftArrow = 27;
constexpr char kThumb = 8;
constexpr char kMarginStart = 16;
constexpr char kMarginEnd = 17;
const char kShade = static_cast<char>(176);
const char kVertical = static_cast<char>(179);
const char kCorner = static_cast<char>(192);
const char kTee = static_cast<char>(194);
const char kCross = static_cast<char>(197);

std::string BaseRuler() {
  std::string r(kRulerLength, kTee);
  for (int p = 1; p <= kRulerLength; ++p) {
    if ((p - 1) % 10 == 0) r[p - 1] = static_cast<char>('0' + ((p - 1) / 10) % 10);
    else if (p % 10 == 6) r[p - 1] = kCross;
  }
  return r;
}

std::string RightAligned(int n, int width) {
  std::string t = std::to_string(n);
  if (static_cast<int>(t.size()) > width) t = t.substr(t.size() - width);
  return Blanks(width - static_cast<int>(t.size())) + t;
}

void Put(ScreenCell p, char ch, int attr) { PrintAtRC(std::string(1, ch), p.row, p.col, attr); }

// ShowLines from a given cell, leaving the text cursor where it was.
void ShowLinesAt(Edit& e, int row, int col, int first, int rows, int firstCol, int width,
                 int attr) {
  auto& v = platform::Video();
  const int keepRow = v.cursorRow, keepCol = v.cursorCol;
  v.cursorRow = row;
  v.cursorCol = col;
  ShowLines(e.lines, first, rows, firstCol, width, attr);
  v.cursorRow = keepRow;
  v.cursorCol = keepCol;
}

// Writes into part of the text area the text that belongs there, in the text's colour.
void ShowText(Edit& e, const Rect& part) {
  const auto& w = e.w;
  const Rect text = LayoutOf(w).text;
  ShowLinesAt(e, part.top, part.left, w.view.line + part.top - text.top, part.bottom - part.top + 1,
              w.view.col + part.left - text.left, part.right - part.left + 1, w.TextAreaAttr);
}

void RestoreFromCopy(Edit& e, Rect r) {
  r.top = std::max(r.top, 1);
  r.left = std::max(r.left, 1);
  r.bottom = std::min(r.bottom, platform::kScreenRows);
  r.right = std::min(r.right, platform::kScreenCols);
  if (r.top > r.bottom || r.left > r.right || !e.s.haveScreenCopy) return;
  RestoreStrip(e.s.screenCopy, r, platform::kScreenCols,
               (r.top - 1) * platform::kScreenCols + (r.left - 1));
}

// Puts back the background wherever the old frame is not covered by the new one.
void UncoverOldFrame(Edit& e, const Rect& now) {
  if (!e.s.frameDrawn) return;
  const Rect& old = e.s.frame;
  RestoreFromCopy(e, {old.top, old.left, std::min(old.bottom, now.top - 1), old.right});
  RestoreFromCopy(e, {std::max(old.top, now.bottom + 1), old.left, old.bottom, old.right});
  const int top = std::max(old.top, now.top), bottom = std::min(old.bottom, now.bottom);
  RestoreFromCopy(e, {top, old.left, bottom, std::min(old.right, now.left - 1)});
  RestoreFromCopy(e, {top, std::max(old.left, now.right + 1), bottom, old.right});
}

std::string HorizontalBar(const FrameLayout& f) {
  return kLeftArrow + std::string(std::max(f.HorizontalTrackCells(), 0), kShade) + kRightArrow;
}

// The line and column in the bottom border: four and three places, as "lll:cccc"
// in the same eight cells for a column past 999, and further right over the scroll
// bar for one that does not fit even then (a line of 10,000 characters or more).
void WritePosition(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  const FrameLayout f = LayoutOf(w);
  const int row = f.position.row, L = f.position.col;
  std::string line = std::to_string(w.cursor.line), col = std::to_string(w.cursor.col);
  if (col.size() <= 3) {
    line = RightAligned(w.cursor.line, 4);
    col = RightAligned(w.cursor.col, 3);
  } else if (line.size() + 1 + col.size() < PositionCells) {
    line = Blanks(static_cast<int>(PositionCells - 1 - col.size() - line.size())) + line;
  }
  const int cells = static_cast<int>(line.size() + 1 + col.size());
  if (s.positionCells > std::max(cells, PositionCells)) {
    // A longer field covered part of the scroll bar: put the bar back.
    PrintAtRC(HorizontalBar(f), f.horizontalBar.top, f.horizontalBar.left, kBarAttr);
    if (s.hThumbShown >= 0) Put(f.HorizontalThumbAt(s.hThumbShown), kThumb, kBarAttr);
  }
  PrintAtRC(line, row, L, kNumberAttr);
  PrintAtRC(":", row, L + static_cast<int>(line.size()), kColonAttr);
  PrintAtRC(col, row, L + static_cast<int>(line.size()) + 1, kNumberAttr);
  s.positionCells = cells;
}

}  // namespace

void BuildShownRuler(Edit& e) {
  if (e.s.baseRuler.empty()) e.s.baseRuler = BaseRuler();
  e.s.shownRuler = e.s.baseRuler;
  e.s.shownRuler[1] = kMarginStart;
  const int m = std::clamp(e.w.RightMargin, 1, kRulerLength - 1);
  e.s.shownRuler[m] = kMarginEnd;
}

void WriteRuler(Edit& e) {
  const auto& w = e.w;
  const Rect ruler = LayoutOf(w).ruler;
  PrintAtRC(e.s.shownRuler.substr(std::min<size_t>(w.view.col, e.s.shownRuler.size()), w.Width)
                .append(Blanks(w.Width))
                .substr(0, w.Width),
            ruler.top, ruler.left, kBarAttr);
  e.s.firstColShown = w.view.col;
}

int VerticalThumb(const Edit& e) {
  return LayoutOf(e.w).VerticalThumb(e.w.cursor.line, e.w.LineCount);
}

int HorizontalThumb(const Edit& e) {
  return LayoutOf(e.w).HorizontalThumb(e.w.cursor.col, e.w.RightMargin);
}

void DrawWindow(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  const FrameLayout f = LayoutOf(w);
  UncoverOldFrame(e, f.frame);

  MouseHide();
  Put(f.topLeft, kDiamond, s.frameAttr);
  Put(f.topRight, kUpDown, s.frameAttr);
  WriteRuler(e);
  for (int row = f.text.top; row <= f.text.bottom; ++row) {
    Put({row, f.leftBorder.left}, kVertical, s.frameAttr);
    Put({row, f.verticalBar.left}, kShade, kBarAttr);
  }
  ShowText(e, f.text);
  Put(f.upArrow, kUpArrow, kBarAttr);
  Put(f.downArrow, kDownArrow, kBarAttr);
  Put(f.bottomLeft, kCorner, s.frameAttr);
  Put(f.colon, ':', kColonAttr);
  PrintAtRC(HorizontalBar(f), f.horizontalBar.top, f.horizontalBar.left, kBarAttr);
  Put(f.bottomRight, kDiamond, s.frameAttr);
  MouseShow();

  s.frame = f.frame;
  s.frameDrawn = true;
  s.redrawDue = false;
  s.lineShown = s.colShown = s.firstColShown = s.vThumbShown = s.hThumbShown = -1;
  s.positionCells = PositionCells;
  s.firstColShown = w.view.col;
  w.cursor.line = std::min(w.cursor.line, w.view.line + w.Height - 1);
  w.cursor.col = std::min(w.cursor.col, w.view.col + w.Width - 1);
}

void KeepCursorInView(Edit& e) {
  auto& w = e.w;
  const int fc = w.view.col, tl = w.view.line;
  if (w.cursor.col >= w.view.col + w.Width) w.view.col = w.cursor.col - w.Width + 1;
  else if (w.cursor.col < w.view.col) w.view.col = std::max(1, w.cursor.col - w.Width + 1);
  if (w.cursor.line >= w.view.line + w.Height) w.view.line = w.cursor.line - w.Height + 1;
  else if (w.cursor.line < w.view.line) w.view.line = w.cursor.line;
  if (fc != w.view.col || tl != w.view.line) e.s.redrawDue = true;
}

void PlaceCursor(Edit& e) {
  auto& v = platform::Video();
  const ScreenCell at = CursorCell(e.w);
  v.cursorRow = std::clamp(at.row, 1, platform::kScreenRows);
  v.cursorCol = std::clamp(at.col, 1, platform::kScreenCols);
  v.cursorVisible = true;
}

void SetCursorShape(Edit& e) {
  auto& v = platform::Video();
  // Insert: a thin line at the bottom of the cell; overwrite: the full cell.
  v.cursorStart = e.s.insert ? kCursorBottom - 1 : 0;
  v.cursorEnd = kCursorBottom;
}

void RewriteCursorRow(Edit& e, int attr) {
  const auto& w = e.w;
  const Rect area = LayoutOf(w).text;
  const int row = CursorCell(w).row;
  if (!area.Contains(row, area.left)) return;  // the cursor's line is not in view
  ShowLinesAt(e, row, area.left, w.cursor.line, 1, w.view.col, w.Width, attr);
}

void Redraw(Edit& e) {
  auto& w = e.w;
  auto& s = e.s;
  const FrameLayout f = LayoutOf(w);
  if (s.lineEdited && w.cursor.line != s.editedLine) {
    if (s.editedLine >= 1 && s.editedLine <= MaxLines) {
      std::string& line = e.Line(s.editedLine);
      const size_t end = line.find_last_not_of(' ') + 1;  // 0 when all blank
      if (end < line.size()) {
        line.resize(end);
        w.Modified = true;
      }
    }
    s.lineEdited = false;
  }
  if (s.redrawDue || (!s.marking && w.BlockShown)) {
    platform::Video().cursorVisible = false;
    MouseHide();
    ShowText(e, f.text);
    MouseShow();
    s.redrawDue = false;
    if (!s.marking) w.BlockShown = false;
  }
  const bool positionMoved = w.cursor.line != s.lineShown || w.cursor.col != s.colShown;
  if (w.cursor.line != s.lineShown) {
    const int v = VerticalThumb(e);
    if (s.vThumbShown >= 0) Put(f.VerticalThumbAt(s.vThumbShown), kShade, kBarAttr);
    Put(f.VerticalThumbAt(v), kThumb, kBarAttr);
    s.vThumbShown = v;
    s.lineShown = w.cursor.line;
  }
  if (w.cursor.col != s.colShown) {
    const int h = HorizontalThumb(e);
    if (s.hThumbShown >= 0) Put(f.HorizontalThumbAt(s.hThumbShown), kShade, kBarAttr);
    Put(f.HorizontalThumbAt(h), kThumb, kBarAttr);
    s.hThumbShown = h;
    s.colShown = w.cursor.col;
  }
  if (positionMoved) WritePosition(e);
  if (w.view.col != s.firstColShown) WriteRuler(e);
  PlaceCursor(e);
}

void ScrollStep(Edit& e, Toward way) {
  auto& w = e.w;
  int d = 0;  // lines or columns to scroll by
  switch (way) {
    case Toward::Up:
      w.cursor.line = std::max(w.cursor.line, 1);
      d = w.view.line - w.cursor.line;
      break;
    case Toward::Down:
      w.cursor.line = std::min(w.cursor.line, MaxLines);
      d = w.cursor.line - w.view.line - w.Height + 1;
      break;
    case Toward::Left:
      w.cursor.col = std::max(w.cursor.col, 1);
      d = w.view.col - w.cursor.col;
      break;
    case Toward::Right:
      w.cursor.col = std::min(w.cursor.col, kMaxCol);
      d = w.cursor.col - w.view.col - w.Width + 1;
      break;
  }
  if (d <= 0) return;
  const bool vertical = way == Toward::Up || way == Toward::Down;
  if (vertical) w.view.line += way == Toward::Up ? -d : d;
  else w.view.col += way == Toward::Left ? -d : d;
  if (d >= (vertical ? w.Height : w.Width)) {
    e.s.redrawDue = true;
    return;
  }
  // The cells that stay move; only what comes into view is written. It comes in
  // the text's colour, as a full redraw writes it: the cells a scroll leaves keep
  // the colour of what moved away from them (a block's highlight), and a marked
  // block's highlight is painted again after every key anyway.
  const Rect text = LayoutOf(w).text;
  Rect comes = text;
  MouseHide();
  switch (way) {
    case Toward::Up:
      ScrollRectDown(text, d);
      comes.bottom = text.top + d - 1;
      break;
    case Toward::Down:
      ScrollRectUp(text, d);
      comes.top = text.bottom - d + 1;
      break;
    case Toward::Left:
      ScrollRectRight(text, d);
      comes.right = text.left + d - 1;
      break;
    case Toward::Right:
      ScrollRectLeft(text, d);
      comes.left = text.right - d + 1;
      break;
  }
  ShowText(e, comes);
  MouseShow();
}

long FreeTextMemory(Edit& e) {
  long used = static_cast<long>(e.s.firstPartial.size() + e.s.lastPartial.size());
  for (size_t i = 1; i < e.lines.size(); ++i) used += static_cast<long>(e.lines[i].size());
  return e.s.textMemory - used;
}

void MemoryGuard(Edit& e) {
  // The host's strings never fragment, so there is nothing to compact.
  if (FreeTextMemory(e) < MemoryReserve) {
    Beep();
    e.w.Status = MemoryLow;
  }
}

namespace {

// Processes a key (none when the window opens or nothing came) and brings the
// screen up to date.
void TakeKey(Edit& e, const Input& in) {
  PlaceCursor(e);
  ProcessKey(e, in);
  if (in.IsCharacter()) MemoryGuard(e);
  Redraw(e);
  if (e.s.marking && !in.Empty()) PaintHighlight(e);
}

void OpenWindow(Edit& e, const Rect& frame) {
  auto& w = e.w;
  auto& s = e.s;
  w.Status = StatusNormal;
  s.lastWrapMargin = w.RightMargin;
  w.TabWidth = std::max(w.TabWidth, 1);
  s.lowestTextCode = 32;
  s.baseRuler = BaseRuler();

  auto& v = platform::Video();
  v.cursorVisible = false;
  v.cursorStart = kCursorBottom - 1;
  v.cursorEnd = kCursorBottom;

  // The frame's top-left corner stays; the frame is cut to the screen.
  w.ScreenTop = frame.top + 1;
  w.ScreenLeft = frame.left + 1;
  w.Height = std::min(std::max(frame.bottom - frame.top - 1, MinHeight),
                      platform::kScreenRows - frame.top - 1);
  w.Width = std::min(std::max(frame.right - frame.left - 1, MinWidth),
                     platform::kScreenCols - 1 - frame.left);

  // A restart first gives the old frame's place its background back, so the new
  // copy of the screen holds no frame of ours.
  if (s.frameDrawn) {
    RestoreFromCopy(e, s.frame);
    s.frameDrawn = false;
  }
  SaveCells(s.screenCopy, {1, 1, platform::kScreenRows, platform::kScreenCols});
  s.haveScreenCopy = true;

  s.drag = DragMode::None;
  s.repeat = RepeatTarget::None;
  w.view.line = std::max(w.view.line, 1);
  w.cursor.line = std::clamp(w.cursor.line, 1, MaxLines);
  w.view.col = std::max(w.view.col, 1);
  w.cursor.col = std::max(w.cursor.col, 1);
  KeepCursorInView(e);

  // The text is shown as it is: a start never rewraps it (command lines of a
  // source file must stay apart). The margin icon wraps the whole text.
  w.LineCount = LastNonEmpty(e.lines, MaxLines);
  w.RightMargin = std::clamp(w.RightMargin, kMinMargin, kMaxCol);
  s.lastWrapMargin = w.RightMargin;

  BuildShownRuler(e);
  int fg = 0, bg = 0;
  SplitAttr(fg, bg, w.TextAreaAttr);
  s.frameAttr = fg < 8 ? w.TextAreaAttr + 8 : w.TextAreaAttr;
  s.highlightAttr = w.TextAreaAttr == kBlackOnLightGrey ? kLightGreyOnBlack : kBlackOnLightGrey;

  DrawWindow(e);
  SetCursorShape(e);
  StartHistory(e);
  TakeKey(e, {});
}

// The keys that terminals keep for themselves (F1, Shift-Ins, Ctrl-PgUp and Ctrl-PgDn)
// are also on control keys that every terminal passes on: Ctrl-K, Ctrl-V, Ctrl-U and
// Ctrl-D. After Ctrl-P a control key is text.
platform::Key AlternativeKey(EditorState& s, const platform::Key& k) {
  if (k.ch == 0 || k.ch >= s.lowestTextCode) return k;
  switch (k.ch) {
    case kCtrlK: return {.scan = kScanF1};
    case kCtrlV: s.shiftKey = true; return {.scan = kScanIns, .shift = true};
    case kCtrlU: return {.scan = kScanCtrlPgUp};
    case kCtrlD: return {.scan = kScanCtrlPgDn};
    default: return k;
  }
}

std::string KeyText(const platform::Key& k) {
  if (k.ch != 0) return std::string(1, static_cast<char>(k.ch));
  return ExtendedKeyText(k.scan);
}

// What the key did goes into the undo history: typed characters on one line as
// one step, so too the characters deleted on one line; every other edit (a join of
// two lines among them) as a step of its own.
EditRecord KeyRecord(const Edit& e, const Input& in) {
  const auto& w = e.w;
  EditRecord record{.before = CurrentView(e)};
  const std::string& key = in.key;
  const bool typed = in.IsCharacter() && static_cast<unsigned char>(key[0]) >= e.s.lowestTextCode;
  if (typed) {
    record.group = UndoGroup::Typing;
    record.closeGroup = key[0] == ' ';  // a blank ends the word
  } else {
    // Backspace at column 1 and Del past the line's end join lines.
    const bool backspace = in.Is(std::string(1, kBackspace)) && w.cursor.col > 1;
    const bool del = in.Is(ExtendedKeyText(kScanDel)) &&
                     w.cursor.col <= static_cast<int>(e.lines[w.cursor.line].size());
    if (backspace || del) record.group = UndoGroup::Deleting;
  }
  // A move may take the trailing blanks off the line edited last.
  record.mayTrim = !in.IsCharacter() && !in.Is(ExtendedKeyText(kScanDel)) &&
                   !in.Is(ExtendedKeyText(kScanShiftTab));
  return record;
}

// Processes a key: what it did goes into the undo history. Any other key ends the
// typing or deleting; a key that is no drag of the mouse, the drag.
void Process(Edit& e, const Input& in) {
  const EditRecord record = KeyRecord(e, in);
  for (const UndoGroup group : {UndoGroup::Typing, UndoGroup::Deleting})
    if (!in.Empty() && record.group != group) CloseGroup(e, group);
  if (!in.Empty() && in.kind != Input::Kind::Mouse) CloseGroup(e, UndoGroup::Margin);
  TakeKey(e, in);
  RecordEdit(e, record);
}

// A key, a paste or what the mouse did, before it is processed: the block marked
// so far is captured or cut as it asks. The margin icon dragged, a block cut or
// pasted: steps of their own.
void Arrive(Edit& e, Input& in, bool fromKeyboard, EditRecord polled) {
  if (e.s.drag == DragMode::Margin) polled.group = UndoGroup::Margin;
  else CloseGroup(e, UndoGroup::Margin);
  BlockChecks(e, in, fromKeyboard);
  RecordEdit(e, polled);
}

// The keys that are the program's to act on. After Ctrl-P a control key is text.
Outcome OutcomeOf(const EditorState& s, const Input& in) {
  const bool command = s.lowestTextCode > kCtrlF;
  if (in.Is(ExtendedKeyText(kScanF2))) return Outcome::Save;
  if (in.Is(ExtendedKeyText(kScanF3))) return Outcome::NextColours;
  if (in.Is(ExtendedKeyText(kScanF4))) return Outcome::PreviousColours;
  if (in.Is(ExtendedKeyText(kScanF5))) return Outcome::Print;
  if (command && in.Is(std::string(1, kCtrlF))) return Outcome::Find;
  if ((command && in.Is(std::string(1, kCtrlG))) || in.Is(ExtendedKeyText(kScanF6)))
    return Outcome::FindAgain;
  if (in.Is(std::string(1, kEsc))) return Outcome::Leave;
  return in.Empty() ? Outcome::Nothing : Outcome::Handled;
}

}  // namespace

void Editor::Open(const Rect& frame) {
  Edit e{lines, window, state};
  OpenWindow(e, frame);
}

Outcome Editor::Handle(const platform::Event& event) {
  Edit e{lines, window, state};
  EditRecord polled{.before = CurrentView(e)};
  state.shiftKey = false;
  Input in;
  if (event.kind == platform::EventKind::kPaste) {
    state.paste = {.text = event.text, .tooLong = event.tooLong, .unmapped = event.unmapped};
    in.kind = Input::Kind::Paste;
  } else {
    platform::TookKey(event.key);
    in = Input::OfKey(KeyText(AlternativeKey(state, event.key)));
  }
  Arrive(e, in, true, polled);
  const Outcome outcome = OutcomeOf(state, in);
  // Find asks on the status row first: the window never sees its key.
  if (outcome != Outcome::Find && outcome != Outcome::FindAgain) Process(e, in);
  return outcome;
}

Outcome Editor::Poll() {
  Edit e{lines, window, state};
  EditRecord polled{.before = CurrentView(e)};
  state.shiftKey = false;
  Input in;
  PollMouse(e, in);
  Arrive(e, in, false, polled);
  Process(e, in);
  return in.Empty() ? Outcome::Nothing : Outcome::Handled;
}

}  // namespace kvpad
