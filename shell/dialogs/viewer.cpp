/*
 * Loads text into fixed-width, blank-padded records and shows them in a scrolling framed window.
 * Both loaders reset their outputs through StartLoading and then feed each line to a RecordStore.
 * The store wraps or cuts each line and stops at the capacity, upperBound / width. ScrollViewer
 * saves the screen under the box and draws the frame and the scroll arrows. It then redraws the
 * visible slice through an off-screen image whenever the top record or the left column changes,
 * until Esc.
 */
#include "shell/dialogs/viewer.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/datafiles.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace shell {

using namespace platform::colours;
using namespace toolkit;
using namespace platform::keys;

namespace {

// Stores the lines of a file as records of width characters, up to the capacity.
struct RecordStore {
  // Records go straight into the caller's array. A store is only built after StartLoading has
  // accepted the width, so width is at least 1 here.
  TextLineArray& lines;
  int width, wrap;

  int Capacity() const { return lines.upperBound / width; }
  bool Full() const { return static_cast<int>(lines.records.size()) >= Capacity(); }
  void Store(const std::string& record) {
    // Once full, further records are dropped without notice.
    if (Full()) return;
    lines.records.push_back(record);
    lines.records.back().resize(width, ' ');
  }
  // One line of the file; false once the capacity is full.
  bool Take(std::string line) {
    // stored marks that a long line already gave records, so an exact multiple of width leaves no
    // blank trailing record. For example, 256 characters at width 128 give two records, not three.
    // An empty line still gives one blank record.
    bool stored = false;
    while (static_cast<int>(line.size()) > width) {
      Store(line.substr(0, width));
      stored = true;
      // Without wrap the rest of the line is discarded, so the loop ends after the first record.
      line = wrap ? line.substr(width) : std::string();
    }
    if (!line.empty() || !stored) Store(line);
    // Returning false stops the reader, so a line that meets the capacity is cut where storage
    // ends.
    return !Full();
  }
};

// Clears the records; false when nothing can be stored.
bool StartLoading(int width, TextLineArray& lines, int& count, int& error) {
  lines.records.clear();
  count = 0;
  error = -1;
  // error stays -1 unless a load succeeds. For example, upperBound 127 with width 128 gives
  // capacity 0 and fails here.
  return width > 0 && lines.upperBound / width > 0;
}

}  // namespace

void LoadTextLines(const std::string& fileName, int width, int wrap, TextLineArray& lines,
                   int& count, int& error) {
  if (!StartLoading(width, lines, count, error) || !FileExists(fileName)) return;
  // Reading stops at the capacity: a line longer than the records can hold is cut.
  RecordStore store{lines, width, wrap};
  // kept is the most characters the records can hold, and it is passed to ReadTextLines with the
  // callback. For example, 31000 / 128 gives 242 records, which is 30976 characters.
  const size_t kept = static_cast<size_t>(store.Capacity()) * static_cast<size_t>(width);
  const int rc = platform::dos::ReadTextLines(
      fileName, kept, [&](std::string& line, bool) { return store.Take(std::move(line)); });
  if (rc != 0) {
    // A read error leaves no records, count 0 and error -1.
    lines.records.clear();
    return;
  }
  error = 0;
  count = static_cast<int>(lines.records.size());
}

void LoadInstalledTextLines(const std::string& name, int width, int wrap, TextLineArray& lines,
                            int& count, int& error) {
  if (!StartLoading(width, lines, count, error)) return;
  std::vector<std::string> text;
  // A failed read keeps error at -1. error is set to 0 before storing, so reaching the capacity
  // partway through still counts as success.
  if (platform::ReadInstalledTextLines(name, text) != 0) return;
  error = 0;
  RecordStore store{lines, width, wrap};
  for (std::string& line : text)
    if (!store.Take(std::move(line))) break;
  count = static_cast<int>(lines.records.size());
}

namespace {

// Everything the viewer keeps while it runs.
struct Viewer {
  const TextLineArray& lines;
  int width, count, top, left, bottom, right, textAttr;
  // first is the 1-based record on the top row; col is the 1-based record column at the left edge.
  int first = 1, col = 1;

  int Rows() const { return bottom - top + 1; }
  // The two edge columns of the inside are left out. Inside 5..75 gives 69 text columns, printed
  // from column 6 to column 74.
  int Columns() const { return right - left - 1; }

  void Draw() const {
    // Rows are composed in an image cleared to textAttr and reach the screen in one RestoreRect.
    // The inside's edge columns are copied from the image too, so they come out blank.
    ScreenImage image;
    ClearImage(image, textAttr);
    for (int m = 1; m <= Rows(); ++m) {
      const int r = first + m - 1;
      // Rows past count show blanks, so a short or empty file still fills the window.
      std::string record = r <= count ? lines.records[r - 1] : std::string(width, ' ');
      std::string shown = col <= static_cast<int>(record.size())
                              ? record.substr(col - 1, Columns())
                              : std::string();
      shown.resize(Columns(), ' ');
      PrintInImage(image, shown, top + m - 1, left + 1, textAttr);
    }
    CellBuffer cells;
    CopyImageRect(image, {top, left, bottom, right}, cells);
    RestoreRect(cells, {top, left, bottom, right}, 0, 1);
  }

  // LastTop puts the last record on the bottom row, or gives 1 when everything fits. For example,
  // 40 records in 14 rows give 27.
  int LastTop() const { return std::max(count - Rows() + 1, 1); }
};

}  // namespace

void ScrollViewer(const ViewerArgs& view) {
  const auto& [lines, width, count, inside, frameStyle, boxAttr, textAttr, titleColour, title] =
      view;
  const auto [top, left, bottom, right] = inside;
  // count is clamped to the records actually stored, so a larger count from the caller never
  // indexes past them.
  Viewer v{lines, width, std::min<int>(count, static_cast<int>(lines.records.size())),
           top, left, bottom, right, textAttr};
  SetBlinkMode(0);
  CellBuffer saved;
  // The saved rectangle reaches one cell beyond the inside and takes in the frame. The shadow lies
  // outside it, so the shadow stays after the final restore.
  SaveRect(saved, {top - 1, left - 1, bottom + 1, right + 1}, 0, 0);
  // The box attribute is split into the foreground and background that DrawBox takes, and bit 7
  // adds 16 to the foreground. For example, 0x9F gives foreground 31 and background 1.
  const int fg = (boxAttr & 15) + ((boxAttr & 0x80) ? 16 : 0);
  const int bg = (boxAttr >> 4) & 7;
  DrawBox({.top = top, .left = left, .bottom = bottom, .right = right, .style = frameStyle,
           .fg = fg, .bg = bg, .shadow = -2, .titleColour = titleColour, .title = title});
  // The arrows sit on the right frame column, on rows bottom - 4 and bottom - 3.
  PrintAt("\x18", bottom - 4, right + 1, textAttr, 0, 1);
  PrintAt("\x19", bottom - 3, right + 1, textAttr, 0, 1);
  v.Draw();

  const int mouse = MouseReset();
  for (;;) {
    const InputEvent in = PollInput(mouse);
    int ch = in.ch, scan = in.scan;
    if (ch == 0 && scan == 0) {
      // With no key pressed, a left click scrolls down one line and a right click scrolls up one.
      // With neither, the loop idles.
      if (in.left > 0) scan = kScanDown;
      else if (in.right > 0) scan = kScanUp;
      else {
        platform::IdleWait();
        continue;
      }
    }
    if (ch == kEsc) break;
    const bool extended = ch == 0;
    const int oldFirst = v.first, oldCol = v.col;
    // Each movement accepts an extended key or its control-letter equivalent. A key that moves
    // nothing skips the redraw.
    if ((extended && scan == kScanUp) || ch == kCtrlE) {
      if (v.first >= 2) --v.first;
    } else if ((extended && scan == kScanDown) || ch == kCtrlX) {
      // Down only moves while the bottom row is still before the last record.
      if (v.first + v.Rows() - 1 < v.count) ++v.first;
    } else if ((extended && scan == kScanLeft) || ch == kCtrlS) {
      if (v.col > 1) --v.col;
    } else if ((extended && scan == kScanRight) || ch == kCtrlD) {
      // Right stops once the last record column is on screen. With width 128 and 69 columns, col
      // rises to 60 at most.
      if (v.col + v.Columns() - 1 < width) ++v.col;
    } else if ((extended && scan == kScanPgUp) || ch == kCtrlR) {
      // PgUp goes back a full page, or to record 1 when fewer rows lie above.
      v.first = v.first > v.Rows() ? v.first - v.Rows() : 1;
    } else if ((extended && scan == kScanPgDn) || ch == kCtrlC) {
      // PgDn moves a full page only while the new top is still before count; otherwise it jumps to
      // LastTop. With 40 records, top 15 goes to 29, and 29 goes to 27 because 43 is not before
      // 40.
      v.first = v.first + v.Rows() < v.count ? v.first + v.Rows() : v.LastTop();
    } else if (extended && (scan == kScanHome || scan == kScanCtrlHome)) {
      v.first = 1;
    } else if (extended && (scan == kScanEnd || scan == kScanCtrlEnd)) {
      v.first = v.LastTop();
    }
    if (v.first != oldFirst || v.col != oldCol) v.Draw();
  }
  RestoreRect(saved, {top - 1, left - 1, bottom + 1, right + 1}, 0, 0);
}

void ViewTextLines(DialogState& d) {
  // The hint lies outside the saved rectangle, so it stays after the viewer closes.
  CenterText(22, " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ", d.HintAttr);
  ScrollViewer({.lines = d.TextLines, .width = 128, .count = d.TextLineCount,
                .inside = {5, 5, 18, 75}, .boxAttr = d.BoxAttr, .textAttr = d.ListAttr,
                .titleColour = kBlue});
  // Replacing the array frees the records and sets upperBound to 0, so upperBound must be set
  // again before the next load.
  d.TextLines = TextLineArray{};
}

}  // namespace shell
