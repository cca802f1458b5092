/*
 * Puts cell-based keyboard, mouse, retrace and printer routines over the platform layer, and adds
 * text and fixed-length record helpers. PollInput and WaitInput fetch the lazily filled
 * KeyboardState through Keyboard() and hand it to NextInput. NextInput first reads the button
 * counts the mouse driver kept, then takes platform events, skipping motion and releases. Mouse
 * routines convert driver coordinates to 1-based cells at 8 units per cell. FindField splits text
 * for BaseName and Extension. GetFarRecord, PutFarRecord and SortRecords treat a string as packed
 * records of equal length, and the sort runs a RecordSorter quicksort that keeps its pending parts
 * on an explicit stack.
 */
#include "toolkit/input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "toolkit/state.h"

namespace toolkit {

namespace {

// Fills the shared state on the first call only, so mousePresent keeps the value
// platform::Mouse().available had then; a mouse that appears later is never seen by input polling.
KeyboardState& Keyboard() {
  KeyboardState& k = Toolkit().keyboard;
  if (!k.initialised) {
    // The host keyboard is always an enhanced one, so there is no keyboard service
    // to choose. The driver is found by the mouse reset every program makes at
    // start-up.
    k.initialised = true;
    k.mousePresent = platform::Mouse().available;
  }
  return k;
}

// The next key or, when counted, press of the shown screen (the motion and
// releases before it reach the mouse driver; presses too while they are not
// counted, to be told when they are). false when none is waiting.
bool NextInput(const KeyboardState& k, int mouseEnable, InputEvent& in) {
  // Only with this flag set are counted presses read from the driver and press events asked of
  // TakeEvent; otherwise presses stay with the driver to be counted later.
  const bool presses = k.mousePresent && mouseEnable != 0;
  if (presses) {
    // Presses passed over earlier in this screen, while the mouse was not asked.
    int x = 0, y = 0;
    // Driver units become cells, e.g. x 72, y 32 give column 10, row 5. Counted presses are
    // returned before any waiting key.
    in.left = platform::MouseDriverCounted(0, x, y);
    if (in.left > 0) {
      in.leftRow = y / 8 + 1;
      in.leftCol = x / 8 + 1;
    }
    // The right count is read even after a left press so that one call reports both; no cell is
    // kept for the right button.
    in.right = platform::MouseDriverCounted(1, x, y);
    if (in.left > 0 || in.right > 0) return true;
  }
  platform::Event e;
  // Events that are neither keys, wheel steps nor presses fall through to the continue below and
  // are dropped.
  while (platform::TakeEvent(e, {.presses = presses})) {
    if (e.kind == platform::EventKind::kKey || e.kind == platform::EventKind::kWheel) {
      platform::TookKey(e.key);
      in.ch = e.key.ch;
      in.scan = e.key.scan;
      in.wheel = e.key.wheel;
      // Grey keys report E0h where the standard keys report 0.
      if (in.ch == platform::kGreyKeyPrefix && in.scan != 0) in.ch = 0;
      return true;
    }
    if (e.kind != platform::EventKind::kPress) continue;
    // Button 0 is the left button; an event press counts as exactly 1 and carries its own cell.
    if (e.button == 0) {
      in.left = 1;
      in.leftRow = e.row;
      in.leftCol = e.col;
    } else {
      in.right = 1;
    }
    return true;
  }
  // The event is left at its defaults, all zero, when nothing is waiting.
  return false;
}

}  // namespace

void FlushKeyboard() { platform::FlushKeys(); }

// Reading each button's press count clears it; the counts and positions are thrown away.
void FlushMousePresses() {
  int x = 0, y = 0;
  platform::MouseDriverPresses(0, x, y);
  platform::MouseDriverPresses(1, x, y);
}

InputEvent PollInput(int mouseEnable) {
  const KeyboardState& k = Keyboard();
  InputEvent e;
  // The result of NextInput is not needed: an empty poll returns the all-zero event.
  NextInput(k, mouseEnable, e);
  return e;
}

InputEvent WaitInput(int mouseEnable) {
  const KeyboardState& k = Keyboard();
  InputEvent e;
  while (!NextInput(k, mouseEnable, e)) platform::IdleWait();
  return e;
}

void MouseShow() { platform::MouseDriverShow(); }

void MouseHide() { platform::MouseDriverHide(); }

// Without a mouse row and col keep their old values; otherwise y 195, x 635 give row 25, column
// 80.
void MouseWhere(int& row, int& col) {
  if (!platform::MousePresent()) return;
  int x = 0, y = 0, buttons = 0;
  platform::MouseDriverState(x, y, buttons);
  row = y / 8 + 1;
  col = x / 8 + 1;
}

void MouseMoveTo(int row, int col) {
  // The +3 puts the pointer inside the cell, e.g. (1, 1) goes to (3, 3), which MouseWhere reads
  // back as (1, 1).
  platform::MouseDriverMoveTo((col - 1) * 8 + 3, (row - 1) * 8 + 3);
}

void MouseLimits(const platform::Rect& r) {
  // Each limit is the first unit of its edge cell: top 5, left 10, bottom 20, right 70 give x
  // 72..552 and y 32..152.
  platform::MouseDriverXRange((r.left - 1) * 8, (r.right - 1) * 8);
  platform::MouseDriverYRange((r.top - 1) * 8, (r.bottom - 1) * 8);
}

void MouseButtons(int& leftDown, int& rightDown) {
  if (!platform::MousePresent()) return;
  int x = 0, y = 0, buttons = 0;
  platform::MouseDriverState(x, y, buttons);
  // Bit 0 of the driver's button mask is the left button and bit 1 the right.
  leftDown = (buttons & 1) ? -1 : 0;
  rightDown = (buttons & 2) ? -1 : 0;
}

void WaitRetrace(uint32_t count) {
  // Zero returns before reaching the platform.
  if (count == 0) return;
  platform::WaitRetraceLines(count);
}

int PrinterReady(int port) {
  // Ports outside 1..3 report 0 without asking the platform.
  if (port < 1 || port > 3) return 0;
  return platform::PrinterPortReady(port) ? -1 : 0;
}

void FindField(const std::string& text, const std::string& delimiter, int n, int& start,
               int& length) {
  if (delimiter.empty()) {
    length = -1;
    return;
  }
  const char d = delimiter[0];
  // Only the low 8 bits count: 258 reads as 2, and 0 or 256 match no field, so they give the
  // missing-field result.
  const int wanted = n & 0xFF;
  const int size = static_cast<int>(text.size());
  int field = 1;
  int fieldStart = 0;  // 0-based
  for (;;) {
    const size_t found = text.find(d, fieldStart);
    // The last field runs to the end of the text.
    const int fieldEnd = found == std::string::npos ? size : static_cast<int>(found);
    // For "AB,CD" and field 2: field 1 ends at the comma at 2, field 2 starts at 3 and runs to 5,
    // so start is 4 and length 2.
    if (field == wanted) {
      start = fieldStart + 1;
      length = fieldEnd - fieldStart;
      return;
    }
    if (found == std::string::npos) break;
    fieldStart = fieldEnd + 1;
    ++field;
  }
  // A missing field starts one past the end: "AB,CD" field 3 gives start 6, length 0.
  start = size + 1;
  length = 0;
}

namespace {

// Field n of a file name split at its dots.
std::string NamePart(const std::string& name, int n) {
  int start = 0, length = 0;
  FindField(name, ".", n, start, length);
  // Covers missing and empty parts; "A.B.SC1" yields "A" and "B", as a second dot ends field 2.
  if (length <= 0) return "";
  return name.substr(start - 1, length);
}

}  // namespace

std::string BaseName(const std::string& name) { return NamePart(name, 1); }
std::string Extension(const std::string& name) { return NamePart(name, 2); }

int TrimBlanks(std::string& text, int mode) {
  // Compared as unsigned, so only codes 0..32 are blanks and 255 is not.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  int n = static_cast<int>(text.size());
  if (n == 0) return 0;
  // Bits above the low two are ignored: mode 4 returns the length unchanged.
  if ((mode & 3) == 0) return n;
  // The right end is trimmed first and only shortens n; an all-blank text returns 0 before any
  // move.
  if (mode & 2) {
    while (n > 0 && blank(text[n - 1])) --n;
    if (n == 0) return 0;
  }
  if (mode & 1) {
    int skip = 0;
    while (skip < n && blank(text[skip])) ++skip;
    if (skip > 0) {
      // The kept characters slide to the front; the bytes after n keep their old content and the
      // size does not change.
      std::copy(text.begin() + skip, text.begin() + n, text.begin());
      n -= skip;
    }
  }
  return n;
}

void ShiftLongRight(uint32_t& value, int n) {
  if (n <= 0) return;
  // Shifting a 32-bit value by 32 or more is undefined in C++, so those shifts give 0 explicitly.
  value = n >= 32 ? 0 : value >> n;
}

void GetFarRecord(const std::string& block, int r, std::string& buffer) {
  if (r < 1 || buffer.empty()) return;
  // Record r starts at (r - 1) x buffer size; with 4-byte records, record 3 is at byte 8.
  const size_t at = static_cast<size_t>(r - 1) * buffer.size();
  if (at >= block.size()) return;
  // Only bytes inside the block are copied: a 5-byte buffer at record 3 of a 12-byte block starts
  // at 10 and takes 2 bytes, leaving the rest of the buffer as it was.
  block.copy(buffer.data(), std::min(buffer.size(), block.size() - at), at);
}

void PutFarRecord(std::string& block, int r, const std::string& buffer) {
  if (r < 1 || buffer.empty()) return;
  const size_t at = static_cast<size_t>(r - 1) * buffer.size();
  if (at >= block.size()) return;
  // At most the bytes left in the block are written, so the block never grows.
  block.replace(at, std::min(buffer.size(), block.size() - at), buffer, 0,
                std::min(buffer.size(), block.size() - at));
}

namespace {

// Quicksort over fixed-length records with an explicit stack of pending parts.
class RecordSorter {
 public:
  RecordSorter(std::string& block, int length, int keyOffset, int keyLength)
      : block_(block), length_(length), keyOffset_(keyOffset), keyLength_(keyLength) {}

  // Each stack entry is a byte offset of its first record and a record count; count must not
  // exceed the records in the block.
  void Sort(long count) {
    struct Pending {
      long start, count;
    };
    std::vector<Pending> stack;
    stack.push_back({0, count});
    while (!stack.empty()) {
      const Pending part = stack.back();
      if (part.count < 2) {
        stack.pop_back();
        continue;
      }
      const long first = part.start;
      const long last = first + (part.count - 1) * length_;
      const long mid = first + (part.count / 2) * length_;
      // After these three compare-and-swaps first <= mid <= last by key, so mid holds the median
      // of three.
      if (Compare(Key(mid), Key(last)) > 0) Swap(mid, last);
      if (Compare(Key(first), Key(last)) > 0) Swap(first, last);
      if (Compare(Key(first), Key(mid)) > 0) Swap(first, mid);
      // The pivot key is copied because swaps move bytes under Key(mid).
      const std::string pivot(Key(mid), keyLength_);

      long i = first, j = last;
      do {
        while (Compare(Key(i), pivot.data()) < 0) i += length_;
        while (Compare(Key(j), pivot.data()) > 0) j -= length_;
        if (i < j) Swap(i, j);
        if (i <= j) {
          // The bound checks keep i and j on records of this part when they cross at its ends.
          if (i + length_ <= last) i += length_;
          if (j - length_ >= first) j -= length_;
        }
      } while (i < j);

      // The left part runs from first to j and the right part from i to last, with count 0 when
      // the pointer passed the part's end.
      const Pending left{first, j >= first ? (j - first) / length_ + 1 : 0};
      const Pending right{i, i <= last ? (last - i) / length_ + 1 : 0};
      // The smaller part goes on top so that it is sorted first; on a tie the
      // right part counts as the larger.
      if (left.count <= right.count) {
        // The current entry is overwritten instead of popped, so the larger part waits under the
        // smaller.
        stack.back() = right;
        stack.push_back(left);
      } else {
        stack.back() = left;
        stack.push_back(right);
      }
    }
  }

 private:
  // record is a byte offset, not an index.
  const char* Key(long record) const { return block_.data() + record + keyOffset_; }

  int Compare(const char* a, const char* b) const {
    for (int k = 0; k < keyLength_; ++k) {
      // Signed bytes put 128..255 before 0..127, e.g. \x80 < \xFF < \x01 < 'A' < \x7F.
      const auto x = static_cast<signed char>(a[k]);
      const auto y = static_cast<signed char>(b[k]);
      if (x != y) return x < y ? -1 : 1;
    }
    return 0;
  }

  void Swap(long a, long b) {
    if (a == b) return;
    std::swap_ranges(block_.begin() + a, block_.begin() + a + length_, block_.begin() + b);
  }

  std::string& block_;
  int length_;
  int keyOffset_;
  int keyLength_;
};

}  // namespace

void SortRecords(std::string& block, int recordLength, int keyFirst, int keyLast, int count) {
  // A count below 2 has nothing to order.
  if (recordLength <= 0 || count < 2) return;
  // Keys stay inside their record and records inside the block.
  keyFirst = std::max(keyFirst, 1);
  keyLast = std::min(keyLast, recordLength);
  if (keyLast < keyFirst) return;
  // A partial record at the end of the block is never touched, and count is cut to the whole
  // records: "DCBA" with length 2 sorts only 2.
  const long fitting = static_cast<long>(block.size()) / recordLength;
  RecordSorter sorter(block, recordLength, keyFirst - 1, keyLast - keyFirst + 1);
  sorter.Sort(std::min<long>(count, fitting));
}

}  // namespace toolkit
