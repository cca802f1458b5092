#include "dialogs/viewer.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "dialogs/dialogs.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/listcontrol.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;
using namespace platform::keys;

void LoadTextLines(const std::string& fileName, int width, int wrap, TextLineArray& lines,
                   int& count, int& error) {
  lines.records.clear();
  count = 0;
  error = -1;
  if (width <= 0 || lines.upperBound / width <= 0 || !FileExists(fileName)) return;
  TextPages text;
  if (OpenTextPages(fileName, width, wrap != 0, text) != 0) return;
  // Reading stops at the capacity.
  if (!ReadRecords(text, 1, lines.upperBound / width, lines.records)) {
    lines.records.clear();
    return;
  }
  error = 0;
  count = static_cast<int>(lines.records.size());
}

namespace {

constexpr int kStatusWidth = 60;     // the status line at least
constexpr int kFindLength = 40;      // characters of a text to find
constexpr int kProgressTicks = 9;    // half a second before a long walk shows itself
constexpr int64_t kToTheEnd = INT64_MAX;

// The status line: the hint, or for a while a prompt or a notice in its place.
struct StatusLine {
  int row = 0, left = 0, width = 0, attr = 0;
  CellBuffer saved;  // the hint
  bool replaced = false;

  void Start(const std::string& hint, int hintRow, int hintAttr) {
    row = hintRow;
    attr = hintAttr;
    width = std::max(static_cast<int>(hint.size()), kStatusWidth);
    left = (80 - width) / 2;
    if (!hint.empty()) CenterText(row, hint, attr);
    SaveRect(saved, {row, left, row, left + width - 1});
  }
  void Clear() {
    PrintAt(std::string(width, ' '), row, left, attr);
    replaced = true;
  }
  void Show(const std::string& text) {
    Clear();
    const std::string shown = text.substr(0, width);
    PrintAt(shown, row, left + (width - static_cast<int>(shown.size())) / 2, attr);
  }
  void Restore() {
    if (!replaced) return;
    RestoreRect(saved, {row, left, row, left + width - 1});
    replaced = false;
  }
};

// Everything the viewer keeps while it runs.
struct Viewer {
  TextPages& text;
  int top, left, bottom, right, textAttr, foundAttr;
  StatusLine status;
  int64_t first = 1;  // first shown record
  int col = 1;        // first shown column
  std::vector<std::string> page;  // the shown records
  int64_t found = 0;  // the record found last, highlighted
  std::string sought;

  // A walk through the file that lasts: after half a second its progress shows,
  // and a key stops it (Esc is taken; any other key is left to act afterwards).
  const char* walking = "";
  int ticks = 0;
  uint32_t lastTick = 0;
  int lastPercent = -1;

  int Rows() const { return bottom - top + 1; }
  int Columns() const { return right - left - 1; }

  void Draw() const {
    ScreenImage image;
    ClearImage(image, textAttr);
    for (int m = 1; m <= Rows(); ++m) {
      const std::string record =
          m <= static_cast<int>(page.size()) ? page[m - 1] : std::string(text.width, ' ');
      std::string shown = col <= static_cast<int>(record.size())
                              ? record.substr(col - 1, Columns())
                              : std::string();
      shown.resize(Columns(), ' ');
      PrintInImage(image, shown, top + m - 1, left + 1, textAttr);
      if (found != 0 && first + m - 1 == found)
        PaintImageRect(image, {top + m - 1, left + 1, top + m - 1, right - 1}, foundAttr);
    }
    CellBuffer cells;
    CopyImageRect(image, {top, left, bottom, right}, cells);
    RestoreRect(cells, {top, left, bottom, right});
  }

  void StartWalk(const char* what) {
    walking = what;
    ticks = 0;
    lastTick = platform::TickCount();
    lastPercent = -1;
  }
  bool Step(int64_t offset) {
    const uint32_t now = platform::TickCount();
    if (now != lastTick) {
      lastTick = now;
      ++ticks;
    }
    // Keys typed meanwhile are read in (nothing is shown yet).
    if (ticks < kProgressTicks) {
      platform::KeyArrived();
      return true;
    }
    const int percent =
        text.size > 0 ? static_cast<int>(std::min<int64_t>(offset * 100 / text.size, 100)) : 100;
    if (percent != lastPercent) {
      status.Show(std::string(walking) + "... " + std::to_string(percent) + "%   Esc stops");
      lastPercent = percent;
    }
    if (!platform::KeyWaiting()) return true;
    platform::Key key;
    if (platform::PeekKey(key) && key.ch == kEsc) platform::TryReadKey(key);
    return false;
  }
  void EndWalk() {
    if (lastPercent >= 0) status.Restore();
    walking = "";
  }

  // The window from record `to` on; false (nothing changes) when the walk to it
  // was stopped.
  bool Show(int64_t to) {
    std::vector<std::string> records;
    StartWalk("Reading");
    const bool read = ReadRecords(text, to, Rows(), records);
    EndWalk();
    if (!read) return false;
    page = std::move(records);
    first = to;
    Draw();
    return true;
  }
  // Records up to n (see RecordsUpTo), -1 when the walk was stopped.
  int64_t Counted(int64_t n) {
    StartWalk("Reading");
    const int64_t counted = RecordsUpTo(text, n);
    EndWalk();
    return counted;
  }
  int64_t LastTop(int64_t count) const { return std::max<int64_t>(count - Rows() + 1, 1); }

  void Down() {
    if (Counted(first + Rows()) == first + Rows()) Show(first + 1);
  }
  void PageDown() {
    const int64_t counted = Counted(first + Rows() + 1);
    if (counted < 0) return;
    Show(counted == first + Rows() + 1 ? first + Rows() : LastTop(counted));
  }
  void ToEnd() {
    const int64_t count = Counted(kToTheEnd);
    if (count >= 0) Show(LastTop(count));
  }

  // The text to find, asked on the status line; false when none was given.
  bool AskText() {
    status.Clear();
    const std::optional<std::string> typed =
        EnterField({.prompt = "Find:", .row = status.row, .col = status.left + 1,
                    .length = std::min(kFindLength, status.width - 8), .mode = -1,
                    .attr = status.attr}).text;
    status.Restore();
    if (!typed || typed->empty()) return false;
    sought = *typed;
    return true;
  }

  // The next record holding the sought text, from the one after the record found
  // last (while it is in the window) or from the window's first record.
  void FindNext() {
    const bool inWindow = found >= first && found < first + Rows();
    const int64_t start = found != 0 && inWindow ? found + 1 : first;
    StartWalk("Searching");
    FoundText hit = FindInRecords(text, start, kToTheEnd, sought);
    bool wrapped = false;
    if (hit.record == 0 && start > 1) {
      hit = FindInRecords(text, 1, start, sought);
      wrapped = hit.record > 0;
    }
    EndWalk();
    if (hit.record < 0) {
      status.Show("Search stopped");
      return;
    }
    if (hit.record == 0) {
      platform::Tone(1600, 0.6);
      status.Show("Not found: " + sought);
      return;
    }
    found = hit.record;
    // The match in view: its line at the top (the last page at the end), its
    // characters within the columns shown.
    int64_t to = first;
    if (found < first || found >= first + Rows()) {
      const int64_t counted = Counted(found + Rows() - 1);
      to = counted < 0 ? found : std::min(found, LastTop(counted));
    }
    const int end = hit.column + static_cast<int>(sought.size()) - 1;
    if (hit.column < col || end > col + Columns() - 1)
      col = end <= Columns() ? 1 : std::clamp(end - Columns() + 1, 1, std::max(text.width - Columns() + 1, 1));
    if (to == first || !Show(to)) Draw();
    if (wrapped) status.Show("Passed the end: found from the top");
  }
};

// The colours of the text, swapped.
int FoundAttr(int textAttr) {
  const int fg = textAttr & 15;
  const int bg = ((textAttr >> 4) & 7) + ((textAttr & 0x80) ? 8 : 0);
  return MakeAttribute(bg, fg);
}

}  // namespace

void ScrollViewer(const ViewerArgs& view) {
  const auto [top, left, bottom, right] = view.inside;
  Viewer v{view.text, top, left, bottom, right, view.textAttr, FoundAttr(view.textAttr)};
  SetBlinkMode(0);
  v.status.Start(view.hint, view.hintRow, view.hintAttr);
  CellBuffer saved;
  SaveRect(saved, {top - 1, left - 1, bottom + 1, right + 1});
  const auto [fg, bg] = SplitAttribute(view.boxAttr);
  DrawBox({.top = top, .left = left, .bottom = bottom, .right = right, .style = view.frameStyle,
           .fg = fg, .bg = bg, .shadow = -2, .titleColour = view.titleColour, .title = view.title});
  PrintAt("\x18", bottom - 4, right + 1, view.textAttr);
  PrintAt("\x19", bottom - 3, right + 1, view.textAttr);
  view.text.keepGoing = [&v](int64_t offset) { return v.Step(offset); };
  if (!v.Show(1)) v.Draw();

  const int mouse = MouseReset();
  platform::ShownScreen screen;
  // The arrows on the right frame act as Up and Down (held, they repeat); a left
  // press anywhere else scrolls down, a right press up.
  const int upRow = bottom - 4, downRow = bottom - 3, arrowCol = right + 1;
  const platform::Takes takes{.presses = mouse != 0, .motion = mouse != 0};
  bool prefix = false;   // Ctrl-P came
  NavKey held = NavKey::kNone;  // the arrow the left button holds
  int heldRow = 0;              // ... its row; it repeats while the pointer is on it
  bool onHeld = false;
  ArrowRepeat repeat;
  for (;;) {
    platform::Event e;
    NavKey nav = NavKey::kNone;
    bool find = false, findNext = false;
    if (platform::TakeEvent(e, takes)) {
      if (e.kind == platform::EventKind::kKey || e.kind == platform::EventKind::kWheel) {
        platform::TookKey(e.key);
        nav = NavKeyOf(e.key, prefix);
        find = nav == NavKey::kNone && e.key.ch == kCtrlF;
        findNext = nav == NavKey::kNone && (e.key.ch == kCtrlG || (e.key.ch == 0 && e.key.scan == kScanF6));
      } else if (e.kind == platform::EventKind::kPress && e.button == 1) {
        nav = NavKey::kUp;
      } else if (e.kind == platform::EventKind::kPress && e.button == 0) {
        const bool onArrow = e.col == arrowCol && (e.row == upRow || e.row == downRow);
        nav = onArrow && e.row == upRow ? NavKey::kUp : NavKey::kDown;
        held = onArrow ? nav : NavKey::kNone;
        heldRow = e.row;
        onHeld = true;
        repeat.Pressed(platform::TickCount());
      } else if (e.kind == platform::EventKind::kRelease && e.button == 0) {
        held = NavKey::kNone;
        continue;
      } else if (e.kind == platform::EventKind::kMotion) {
        onHeld = e.row == heldRow && e.col == arrowCol;
        continue;
      } else {
        continue;
      }
    } else if (held != NavKey::kNone) {
      if (!repeat.Due(platform::TickCount()) || !onHeld) {
        platform::IdleWaitForTick();
        continue;
      }
      nav = held;
    } else {
      platform::IdleWait();
      continue;
    }
    v.status.Restore();
    if (nav == NavKey::kEsc) break;
    const int oldCol = v.col;
    switch (nav) {
      case NavKey::kUp:
        if (v.first >= 2) v.Show(v.first - 1);
        break;
      case NavKey::kDown: v.Down(); break;
      case NavKey::kLeft:
        if (v.col > 1) --v.col;
        break;
      case NavKey::kRight:
        if (v.col + v.Columns() - 1 < v.text.width) ++v.col;
        break;
      case NavKey::kPageUp: v.Show(v.first > v.Rows() ? v.first - v.Rows() : 1); break;
      case NavKey::kPageDown: v.PageDown(); break;
      case NavKey::kHome: v.Show(1); break;
      case NavKey::kEnd: v.ToEnd(); break;
      default:
        // Ctrl-F asks for a text; Ctrl-G and F6 find the next (asking first when
        // nothing was sought yet).
        if (find || (findNext && v.sought.empty())) {
          if (v.AskText()) v.FindNext();
        } else if (findNext) {
          v.FindNext();
        }
        break;
    }
    if (v.col != oldCol) v.Draw();
  }
  view.text.keepGoing = nullptr;
  RestoreRect(saved, {top - 1, left - 1, bottom + 1, right + 1});
}

void ViewTextPages(DialogState& d, TextPages& text) {
  ScrollViewer({.text = text, .inside = {5, 5, 18, 75}, .boxAttr = d.BoxAttr,
                .textAttr = d.ListAttr, .titleColour = kBlue, .hintRow = 22,
                .hint = " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ",
                .hintAttr = d.HintAttr});
}

}  // namespace shell
