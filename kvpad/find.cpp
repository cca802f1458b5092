// Finding a text: forward from a place, case-insensitive, once round the text.
#include "kvpad/find.h"

#include <algorithm>

#include "kvpad/editor_internal.h"

namespace kvpad {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first column from `from` on where text starts in the line, or 0.
int FindInLine(const std::string& line, int from, const std::string& text) {
  const auto start = line.begin() + std::min<size_t>(static_cast<size_t>(from - 1), line.size());
  const auto at = std::search(start, line.end(), text.begin(), text.end(),
                              [](char a, char b) { return Folded(a) == Folded(b); });
  return at == line.end() ? 0 : static_cast<int>(at - line.begin()) + 1;
}

}  // namespace

FindResult FindText(const LineArray& lines, int lastLine, int line, int col, const std::string& text) {
  FindResult result;
  if (text.empty() || lastLine < 1) return result;
  line = std::clamp(line, 1, lastLine + 1);
  col = std::max(col, 1);
  // From the place to the end of the text.
  for (int n = line; n <= lastLine; ++n) {
    if (const int at = FindInLine(lines[n], n == line ? col : 1, text)) return {true, false, n, at};
  }
  // Then from the top up to the place: a match that starts before it.
  for (int n = 1; n <= std::min(line, lastLine); ++n) {
    const int at = FindInLine(lines[n], 1, text);
    if (at && (n < line || at < col)) return {true, true, n, at};
  }
  return result;
}

FindResult FindNext(LineArray& PadLines, EditWindow& window, EditorState& state,
                    const std::string& text, bool again) {
  Edit e{PadLines, window, state};
  auto& w = e.w;
  const FindResult found = FindText(e.lines, LastNonEmpty(e.lines, MaxLines), w.cursor.line,
                                    w.cursor.col + (again ? 1 : 0), text);
  if (!found.found) return found;
  // A move: typing after it is a step of its own.
  CloseGroup(e, UndoGroup::Typing);
  CloseGroup(e, UndoGroup::Deleting);
  w.cursor.line = found.line;
  w.cursor.col = found.col;
  KeepCursorInView(e);
  return found;
}

}  // namespace kvpad
