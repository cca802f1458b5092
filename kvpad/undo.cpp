// Undo and redo. The history keeps the text as the last step left it; after each
// action the lines that differ from it (the shortest stretch, lines moved down or
// up by an insert or a delete counted once) make a step, or are added to the last
// step while its group goes on. Undo puts a step's old lines back with the cursor,
// the window's place, the margin and the modified flag of that moment.
#include <algorithm>

#include "kvpad/editor_internal.h"

namespace kvpad {
namespace {

constexpr double kTypingPause = 1.0;  // seconds: typing or deleting after a pause is a new step
constexpr size_t kLineCost = 32;       // what a kept line costs besides its characters
constexpr size_t kStepCost = 128;

// The last line of a text that holds characters or an end of its own.
int Extent(const LineArray& lines, const std::vector<uint8_t>& ends) {
  for (int n = MaxLines; n >= 1; --n)
    if (!lines[n].empty() || ends[n] != EndHard) return n;
  return 0;
}

// Lines first .. first + oldCount - 1 of the history's text became lines
// first .. first + newCount - 1 of the editor's.
struct Change {
  int first = 1, oldCount = 0, newCount = 0;
  bool Any() const { return oldCount > 0 || newCount > 0; }
};

Change Compare(const Edit& e) {
  const auto& h = e.s.history;
  const int oldExtent = Extent(h.lines, h.ends);
  const int newExtent = Extent(e.lines, e.s.lineEnds);
  auto same = [&](int oldLine, int newLine) {
    return h.ends[oldLine] == e.s.lineEnds[newLine] && h.lines[oldLine] == e.lines[newLine];
  };
  const int shorter = std::min(oldExtent, newExtent);
  int head = 0;
  while (head < shorter && same(head + 1, head + 1)) ++head;
  int tail = 0;
  while (tail < shorter - head && same(oldExtent - tail, newExtent - tail)) ++tail;
  return {head + 1, oldExtent - tail - head, newExtent - tail - head};
}

size_t StepBytes(const UndoStep& step) {
  size_t bytes = kStepCost + (step.before.size() + step.after.size()) * (kLineCost + 1);
  for (const auto& line : step.before) bytes += line.size();
  for (const auto& line : step.after) bytes += line.size();
  return bytes;
}

template <typename T>
std::vector<T> Slice(const std::vector<T>& v, int first, int count) {
  return std::vector<T>(v.begin() + first, v.begin() + first + count);
}

// The history's text becomes the editor's from line `first` on.
void Follow(Edit& e, int first) {
  auto& h = e.s.history;
  std::copy(e.lines.begin() + first, e.lines.end(), h.lines.begin() + first);
  std::copy(e.s.lineEnds.begin() + first, e.s.lineEnds.end(), h.ends.begin() + first);
  h.margin = e.w.RightMargin;
}

// Lines first .. first + count - 1 become `lines` (with their ends); the lines
// after them move up or down.
void Replace(Edit& e, int first, int count, const std::vector<std::string>& lines,
             const std::vector<uint8_t>& ends) {
  LineArray text(e.lines.begin(), e.lines.begin() + first);
  std::vector<uint8_t> textEnds(e.s.lineEnds.begin(), e.s.lineEnds.begin() + first);
  text.insert(text.end(), lines.begin(), lines.end());
  textEnds.insert(textEnds.end(), ends.begin(), ends.end());
  text.insert(text.end(), std::make_move_iterator(e.lines.begin() + first + count),
              std::make_move_iterator(e.lines.end()));
  textEnds.insert(textEnds.end(), e.s.lineEnds.begin() + first + count, e.s.lineEnds.end());
  // Only empty lines past the text fall off the end, or come in after it.
  text.resize(MaxLines + 1);
  textEnds.resize(MaxLines + 1, EndHard);
  e.lines = std::move(text);
  e.s.lineEnds = std::move(textEnds);
}

void Restore(Edit& e, const UndoView& view) {
  auto& w = e.w;
  const bool margin = w.RightMargin != view.rightMargin;
  w.cursor.line = view.cursorLine;
  w.cursor.col = view.cursorCol;
  w.view.line = view.topLine;
  w.view.col = view.firstCol;
  w.RightMargin = view.rightMargin;
  e.s.lastWrapMargin = view.lastWrapMargin;
  w.Modified = view.modified;
  w.LineCount = view.lineCount;
  if (margin) {
    BuildShownRuler(e);
    WriteRuler(e);
  }
  // The line edited last is as the step left it: no blanks are taken off it later.
  e.s.lineEdited = false;
  KeepCursorInView(e);
  e.s.redrawDue = true;
}

void Drop(UndoHistory& h, std::vector<UndoStep>& steps) {
  for (const auto& step : steps) h.bytes -= step.bytes;
  steps.clear();
}

// The oldest steps go while the history holds more than its limit.
void KeepToLimit(Edit& e) {
  auto& h = e.s.history;
  bool dropped = false;
  while (h.bytes > e.s.undoLimit && h.undo.size() > 1) {
    h.bytes -= h.undo.front().bytes;
    h.undo.pop_front();
    dropped = true;
  }
  if (dropped && !h.limitSaid) {
    e.s.notice = "Undo keeps the last " + std::to_string(e.s.undoLimit >> 20) +
                 " MiB of edits: the oldest are gone";
    h.limitSaid = true;
  }
}

// The last step takes a change that follows it: its old lines are the history's
// lines around the change with the step's own old lines in place of its new ones.
void Extend(Edit& e, UndoStep& step, const Change& c) {
  const auto& h = e.s.history;
  const int stepEnd = step.first + static_cast<int>(step.after.size());
  const int first = std::min(step.first, c.first);
  const int end = std::max(stepEnd, c.first + c.oldCount);  // in the history's text
  std::vector<std::string> before(h.lines.begin() + first, h.lines.begin() + step.first);
  std::vector<uint8_t> beforeEnds(h.ends.begin() + first, h.ends.begin() + step.first);
  before.insert(before.end(), step.before.begin(), step.before.end());
  beforeEnds.insert(beforeEnds.end(), step.beforeEnds.begin(), step.beforeEnds.end());
  before.insert(before.end(), h.lines.begin() + stepEnd, h.lines.begin() + end);
  beforeEnds.insert(beforeEnds.end(), h.ends.begin() + stepEnd, h.ends.begin() + end);
  const int newCount = end - first - c.oldCount + c.newCount;
  step.first = first;
  step.before = std::move(before);
  step.beforeEnds = std::move(beforeEnds);
  step.after = Slice(e.lines, first, newCount);
  step.afterEnds = Slice(e.s.lineEnds, first, newCount);
}

// Only trailing blanks went off one line.
bool OnlyTrimmed(const Edit& e, const Change& c) {
  if (c.oldCount != 1 || c.newCount != 1) return false;
  const std::string& old = e.s.history.lines[c.first];
  const std::string& now = e.lines[c.first];
  return e.s.history.ends[c.first] == e.s.lineEnds[c.first] && now.size() < old.size() &&
         old.compare(0, now.size(), now) == 0 &&
         old.find_first_not_of(' ', now.size()) == std::string::npos;
}

}  // namespace

UndoView CurrentView(const Edit& e) {
  const auto& w = e.w;
  return {.cursorLine = w.cursor.line,
          .cursorCol = w.cursor.col,
          .topLine = w.view.line,
          .firstCol = w.view.col,
          .rightMargin = w.RightMargin,
          .lastWrapMargin = e.s.lastWrapMargin,
          .modified = w.Modified,
          .lineCount = w.LineCount};
}

void StartHistory(Edit& e) {
  auto& h = e.s.history;
  if (h.ready) return;
  h.lines = e.lines;
  h.ends = e.s.lineEnds;
  h.margin = e.w.RightMargin;
  h.ready = true;
}

void CloseGroup(Edit& e, UndoGroup group) {
  auto& h = e.s.history;
  if (!h.undo.empty() && h.undo.back().group == group) h.undo.back().group = UndoGroup::None;
}

void RecordEdit(Edit& e, const EditRecord& record) {
  auto& h = e.s.history;
  if (!h.ready) return;
  const Change c = Compare(e);
  if (!c.Any() && h.margin == e.w.RightMargin) return;
  const double now = SecondsNow();
  // The last step is the one the text came from (nothing undone since).
  UndoStep* last = h.redo.empty() && !h.undo.empty() ? &h.undo.back() : nullptr;
  bool extend = false;
  if (last && record.group != UndoGroup::None && last->group == record.group) {
    // Keys on one line without a pause between them.
    extend = record.group == UndoGroup::Margin ||
             (last->groupLine == record.before.cursorLine && now - last->lastTime <= kTypingPause &&
              now >= last->lastTime);
  } else if (last && record.mayTrim && record.group == UndoGroup::None) {
    const int stepEnd = last->first + static_cast<int>(last->after.size());
    extend = OnlyTrimmed(e, c) && c.first >= last->first && c.first < stepEnd;
  }
  if (extend) {
    h.bytes -= last->bytes;
    Extend(e, *last, c);
  } else {
    Drop(h, h.redo);
    CloseGroup(e, UndoGroup::Typing);
    CloseGroup(e, UndoGroup::Deleting);
    CloseGroup(e, UndoGroup::Margin);
    UndoStep step;
    step.first = c.first;
    step.before = Slice(h.lines, c.first, c.oldCount);
    step.beforeEnds = Slice(h.ends, c.first, c.oldCount);
    step.after = Slice(e.lines, c.first, c.newCount);
    step.afterEnds = Slice(e.s.lineEnds, c.first, c.newCount);
    step.beforeView = record.before;
    h.undo.push_back(std::move(step));
    last = &h.undo.back();
  }
  // A step that only trims keeps the view it had after its edit.
  if (!(extend && record.mayTrim && record.group == UndoGroup::None))
    last->afterView = CurrentView(e);
  last->afterView.lineCount = e.w.LineCount;
  last->afterView.modified = e.w.Modified;
  last->group = record.closeGroup ? UndoGroup::None : record.group;
  last->groupLine = e.w.cursor.line;
  last->lastTime = now;
  last->bytes = StepBytes(*last);
  h.bytes += last->bytes;
  Follow(e, std::min(c.first, MaxLines));
  KeepToLimit(e);
}

void Undo(Edit& e) {
  auto& h = e.s.history;
  if (!h.ready || h.undo.empty()) {
    Beep();
    return;
  }
  UndoStep step = std::move(h.undo.back());
  h.undo.pop_back();
  step.group = UndoGroup::None;
  Replace(e, step.first, static_cast<int>(step.after.size()), step.before, step.beforeEnds);
  Restore(e, step.beforeView);
  Follow(e, step.first);
  h.redo.push_back(std::move(step));
}

void Redo(Edit& e) {
  auto& h = e.s.history;
  if (!h.ready || h.redo.empty()) {
    Beep();
    return;
  }
  UndoStep step = std::move(h.redo.back());
  h.redo.pop_back();
  Replace(e, step.first, static_cast<int>(step.before.size()), step.after, step.afterEnds);
  Restore(e, step.afterView);
  Follow(e, step.first);
  h.undo.push_back(std::move(step));
}

}  // namespace kvpad
