#include "shell/pulldown.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace shell {

using namespace toolkit;
using namespace platform::keys;

namespace {

// The engine's defaults for what the caller left at 0.
void FillInDefaults(MenuArgs& a) {
  if (a.width == 0) a.width = 80;
  if (a.barHotAttr == 0) a.barHotAttr = a.barAttr;
  if (a.entryHotAttr == 0) a.entryHotAttr = a.entryAttr;
}

// The complete bar: a blank, each title between blanks, blanks to the width; and
// the first and last column of each menu's title (element 0 unused).
struct BarLayout {
  std::string text;
  std::vector<std::pair<int, int>> spans;
};

BarLayout LayOutBar(const MenuArgs& a, const MenuTable& table) {
  BarLayout bar{.text = " ", .spans = std::vector<std::pair<int, int>>(table.size())};
  for (size_t m = 1; m < table.size(); ++m) {
    const int start = a.col + static_cast<int>(bar.text.size());
    bar.text += " " + table[m][0] + " ";
    bar.spans[m] = {start, a.col + static_cast<int>(bar.text.size()) - 1};
  }
  bar.text += " ";
  bar.text.resize(a.width, ' ');
  return bar;
}

// The bar's text with each title's first letter in the hot colour, each piece
// through print(text, col, attr): on the screen or into the engine's image.
template <class Print>
void PrintBar(const MenuArgs& a, const MenuTable& table, const BarLayout& bar, Print print) {
  print(bar.text, a.col, a.barAttr);
  for (size_t m = 1; m < table.size(); ++m)
    if (!table[m][0].empty()) print(table[m][0].substr(0, 1), bar.spans[m].first + 1, a.barHotAttr);
}

struct Menu {
  int start = 0, end = 0;  // title span on the bar
  int count = 0;           // number of the last non-empty entry
  int left = 0, right = 0; // frame columns of the pull-down
  CellBuffer picture;
};

// Everything the engine keeps while it runs.
struct Engine {
  Engine(MenuArgs& args, const MenuTable& menuTable) : a(args), table(menuTable) {}
  MenuArgs& a;
  const MenuTable& table;
  std::vector<Menu> menus;  // 1-based
  int menuCount = 0;
  ScreenImage image{};
  int current = 1, open = 0, entry = 0;
  // A pull-down was pulled down and not put away: Left and Right pull down the
  // neighbour (also from a title without entries, which leaves nothing open).
  bool dropped = false;
  CellBuffer underHighlight, underMenu;

  int BottomRow(const Menu& m) const { return a.row + m.count + 2; }
  int EntryRow(int k) const { return a.row + 1 + k; }
  bool EntryEmpty(int m, int k) const {
    return k >= static_cast<int>(table[m].size()) || table[m][k].empty();
  }

  void PointerTo(int row, int col) {
    if (a.mouseFlag) MouseMoveTo(row, col);
  }

  // The menu whose title span holds the column on the bar, or 0.
  int TitleAt(int col) const {
    for (int m = 1; m <= menuCount; ++m)
      if (col >= menus[m].start && col <= menus[m].end) return m;
    return 0;
  }
  // The entry of the open menu on the row between its frame columns, or 0.
  int EntryAt(int row, int col) const {
    const Menu& m = menus[open];
    const int k = row - a.row - 1;
    if (k < 1 || k > m.count || col <= m.left || col >= m.right || EntryEmpty(open, k)) return 0;
    return k;
  }
  bool InsideOpenMenu(int row, int col) const {
    const Menu& m = menus[open];
    return row > a.row && row <= BottomRow(m) && col >= m.left && col <= m.right;
  }

  void HighlightTitle() {
    const Menu& m = menus[current];
    SaveRect(underHighlight, {a.row, m.start, a.row, m.end});
    PaintRect({a.row, m.start, a.row, m.end}, a.barHiAttr);
  }
  void UnhighlightTitle() {
    const Menu& m = menus[current];
    RestoreRect(underHighlight, {a.row, m.start, a.row, m.end});
  }
  void HighlightEntry() {
    const Menu& m = menus[open];
    int r = EntryRow(entry);
    SaveRect(underHighlight, {r, m.left + 1, r, m.right - 1});
    PaintRect({r, m.left + 1, r, m.right - 1}, a.entryHiAttr);
  }
  void UnhighlightEntry() {
    const Menu& m = menus[open];
    int r = EntryRow(entry);
    RestoreRect(underHighlight, {r, m.left + 1, r, m.right - 1});
  }

  // The pointer goes anywhere (a terminal's pointer cannot be kept on the bar or
  // in a pull-down); the highlight follows it only over what it is on.
  void PointerToBar() { PointerTo(a.row, menus[current].start); }

  // Keys wrap from the last menu to the first and back; the pointer is put on the
  // new title.
  void StepMenu(int delta) {
    int next = current + delta;
    if (next > menuCount) next = 1;
    if (next < 1) next = menuCount;
    SetMenu(next);
    PointerTo(a.row, menus[current].start);
  }
  void SetMenu(int m) {
    UnhighlightTitle();
    current = m;
    HighlightTitle();
  }

  // Returns false when the menu has no pull-down (no entries, or entry 1 empty).
  bool Open() {
    Menu& m = menus[current];
    if (m.count == 0 || EntryEmpty(current, 1)) return false;
    open = current;
    SaveRect(underMenu, {a.row + 1, m.left, BottomRow(m), m.right});
    RestoreRect(m.picture, {a.row + 1, m.left, BottomRow(m), m.right});
    entry = 1;
    HighlightEntry();
    PointerTo(EntryRow(1), m.left);
    return true;
  }

  void StepEntry(int delta) {
    const Menu& m = menus[open];
    int next = entry;
    do {
      next += delta;
      if (next > m.count) next = 1;
      if (next < 1) next = m.count;
    } while (EntryEmpty(open, next));
    SetEntry(next);
    PointerTo(EntryRow(entry), m.left);
  }
  void SetEntry(int k) {
    UnhighlightEntry();
    entry = k;
    HighlightEntry();
  }
  // The next entry after the current one whose text starts with the letter (any
  // case), round from the last to the first; the current one only when no other
  // does; 0 when none.
  int EntryWithLetter(int letter) const {
    const Menu& m = menus[open];
    for (int i = 1; i <= m.count; ++i) {
      const int k = (entry - 1 + i) % m.count + 1;
      if (!EntryEmpty(open, k) && StartsWith(table[open][k], letter)) return k;
    }
    return 0;
  }
  // The same along the bar's titles from the current one.
  int TitleWithLetter(int letter) const {
    for (int i = 1; i <= menuCount; ++i) {
      const int m = (current - 1 + i) % menuCount + 1;
      if (StartsWith(table[m][0], letter)) return m;
    }
    return 0;
  }
  static bool StartsWith(const std::string& text, int letter) {
    return !text.empty() && Upper(static_cast<unsigned char>(text[0])) == Upper(letter);
  }
  static int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

  // Left or Right with a pull-down down: the neighbour comes down in its place.
  void StepPulledDown(int delta) {
    if (open) Close();
    StepMenu(delta);
    dropped = true;
    Open();
  }

  // The next entry from the current one toward delta, without wrapping; 0 if none.
  int NeighbourEntry(int delta) const {
    const Menu& m = menus[open];
    for (int k = entry + delta; k >= 1 && k <= m.count; k += delta)
      if (!EntryEmpty(open, k)) return k;
    return 0;
  }

  void Close() {
    const Menu& m = menus[open];
    RestoreRect(underMenu, {a.row + 1, m.left, BottomRow(m), m.right});
    CellBuffer bar;
    CopyImageRect(image, {1, a.col, 1, a.col + a.width - 1}, bar);
    RestoreRect(bar, {a.row, a.col, a.row, a.col + a.width - 1});
    open = 0;
    entry = 0;
    dropped = false;
    HighlightTitle();
    PointerToBar();
  }

  // The highlight follows the pointer one step a call, only over what the pointer
  // is on: along the bar while it is on a title, up or down the open menu while it
  // is on its entries (never past the entry under it, never round from the last to
  // the first). With a menu open, the pointer on another title closes it; on its own
  // title, its frame or beside it nothing happens, so the hand can go from the title
  // down to the entries. Returns whether it moved and may have more to go.
  bool TrackMouse() {
    int r = 0, c = 0;
    MouseWhere(r, c);
    if (!open) {
      const int target = r == a.row ? TitleAt(c) : 0;
      if (target == 0 || target == current) return false;
      SetMenu(target > current ? current + 1 : current - 1);
      return true;
    }
    if (r == a.row) {
      const int title = TitleAt(c);
      if (title != 0 && title != open) Close();
      return false;
    }
    const Menu& m = menus[open];
    if (r < EntryRow(1) || r > EntryRow(m.count) || c <= m.left || c >= m.right) return false;
    const int delta = r > EntryRow(entry) ? 1 : r < EntryRow(entry) ? -1 : 0;
    const int next = delta == 0 ? 0 : NeighbourEntry(delta);
    if (next == 0 || (delta > 0 ? EntryRow(next) > r : EntryRow(next) < r)) return false;
    SetEntry(next);
    return true;
  }

  // A left press at its own cell: an entry of the open menu is chosen; a title
  // opens its menu (or is chosen when it has none); elsewhere in the open menu's
  // box nothing happens; anywhere else it closes the open menu as Esc does.
  // Returns whether the engine is done.
  bool Press(int row, int col, MenuChoice& choice) {
    if (open) {
      if (const int k = EntryAt(row, col)) {
        SetEntry(k);
        choice = {open, k};
        return true;
      }
      if (InsideOpenMenu(row, col)) return false;
      Close();
    }
    const int m = row == a.row ? TitleAt(col) : 0;
    if (m == 0) return false;
    SetMenu(m);
    if (Open()) return false;
    choice = {current, 0};
    return true;
  }

  void Setup();
  void MakePicture(int m);
};

void Engine::Setup() {
  FillInDefaults(a);
  menuCount = static_cast<int>(table.size()) - 1;
  menus.assign(menuCount + 1, Menu{});
  const BarLayout bar = LayOutBar(a, table);
  for (int m = 1; m <= menuCount; ++m) {
    menus[m].start = bar.spans[m].first;
    menus[m].end = bar.spans[m].second;
  }
  a.barText = bar.text;

  for (int m = 1; m <= menuCount; ++m) MakePicture(m);
  ClearImage(image, a.barAttr);
  PrintBar(a, table, bar, [this](const std::string& text, int col, int attr) {
    PrintInImage(image, text, 1, col, attr);
  });
}

void Engine::MakePicture(int m) {
  Menu& menu = menus[m];
  int last = std::min<int>(a.maxEntries, static_cast<int>(table[m].size()) - 1);
  size_t longest = 0;
  for (int k = 1; k <= last; ++k) {
    longest = std::max(longest, table[m][k].size());
    if (!table[m][k].empty()) menu.count = k;
  }
  menu.left = menu.start;
  menu.right = menu.left + static_cast<int>(longest) + 3;
  if (menu.count == 0) return;

  const int width = menu.right - menu.left + 1;  // frame to frame
  const int height = menu.count + 2;
  const auto [fg, bg] = SplitAttribute(a.boxAttr);
  ClearImage(image, a.barAttr);
  DrawBoxInImage(image, {.top = 2, .left = 2, .bottom = height - 1, .right = width - 1,
                         .style = a.boxStyle, .fg = fg, .bg = bg});
  static const char kTees[5][2] = {{' ', ' '}, {'\xC3', '\xB4'}, {'\xC7', '\xB6'},
                                   {'\xC7', '\xB6'}, {'\xC3', '\xB4'}};
  const int teeStyle = (a.boxStyle >= 0 && a.boxStyle <= 4) ? a.boxStyle : 0;
  for (int k = 1; k <= menu.count; ++k) {
    const std::string& text = table[m][k];
    if (text.empty()) {
      std::string line = std::string(1, kTees[teeStyle][0]) +
                         std::string(width - 2, '\xC4') +
                         std::string(1, kTees[teeStyle][1]);
      PrintInImage(image, line, 1 + k, 1, a.boxAttr);
    } else {
      PrintInImage(image, text, 1 + k, 3, a.entryAttr);
      PrintInImage(image, text.substr(0, 1), 1 + k, 3, a.entryHotAttr);
    }
  }
  CopyImageRect(image, {1, 1, height, width}, menu.picture);
}

}  // namespace

namespace {

// A key that is a letter, digit or sign (not a blank, not a control key).
bool Printable(int ch) { return ch > ' ' && ch != 127; }

MenuChoice RunEngine(Engine& e) {
  MenuArgs& args = e.a;
  e.Setup();
  e.current = args.current >= 1 && args.current <= e.menuCount ? args.current : 1;
  e.HighlightTitle();
  // Keys typed ahead act in the menus; presses made before the bar was there were
  // aimed at something else.
  platform::ShownScreen screen;
  if (args.mouseFlag) MouseLimits({1, 1, ScreenRows(), 80});
  e.PointerToBar();

  for (;;) {
    const InputEvent in = PollInput(args.mouseFlag);
    const int ch = in.ch, scan = in.scan, left = in.left, right = in.right;
    const bool following = args.mouseFlag && e.TrackMouse();
    if (ch == 0 && scan == 0 && left == 0 && right == 0) {
      if (following) platform::IdleWaitForTick();
      else platform::IdleWait();
      continue;
    }
    if (args.onFirstInput) std::exchange(args.onFirstInput, {})();
    if (ch == kEsc && !e.open) return {0, 0};
    if (ch == 0 && std::ranges::find(args.keys, scan) != args.keys.end()) return {0, 0, scan};
    if (scan == kScanDown && e.open) e.StepEntry(1);
    else if (scan == kScanUp && e.open) e.StepEntry(-1);
    else if ((scan == kScanRight || scan == kScanLeft) && ch == 0) {
      const int delta = scan == kScanRight ? 1 : -1;
      if (e.open || e.dropped) e.StepPulledDown(delta);
      else e.StepMenu(delta);
    } else if (ch == kEnter && e.open) return {e.open, e.entry};
    else if (ch == kEnter && !e.open) {
      if (!e.Open()) return {e.current, 0};
    } else if (Printable(ch) && e.open) {
      if (const int k = e.EntryWithLetter(ch)) {
        e.SetEntry(k);
        e.PointerTo(e.EntryRow(k), e.menus[e.open].left);
      }
    } else if (Printable(ch) && !e.open) {
      if (const int m = e.TitleWithLetter(ch)) {
        e.SetMenu(m);
        if (!e.Open()) return {e.current, 0};
      }
    } else if (left > 0) {
      MenuChoice choice;
      if (e.Press(in.leftRow, in.leftCol, choice)) return choice;
    } else if (right > 0 && e.open) e.Close();
    else if (ch == kEsc && e.open) e.Close();
  }
}

}  // namespace

void DrawMenuBar(MenuArgs& args, const MenuTable& menuTable) {
  FillInDefaults(args);
  const BarLayout bar = LayOutBar(args, menuTable);
  args.barText = bar.text;
  PrintBar(args, menuTable, bar, [&args](const std::string& text, int col, int attr) {
    PrintAt(text, args.row, col, attr);
  });
}

MenuChoice PullDownMenu(MenuArgs& args, const MenuTable& menuTable) {
  Engine e{args, menuTable};
  if (e.table.size() < 2) return {};
  const MenuChoice choice = RunEngine(e);
  args.current = e.current;
  return choice;
}

}  // namespace shell
