// Test fixture: the edit window on the headless back end with the program's
// standard settings (cursor at row 3, column 5; 19 x 70; margin 70; tabs of 4).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kvpad/editwindow.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "tests/support/platform_support.h"

namespace kvpad::testing {

using namespace platform::keys;

using test_support::Attr;
using test_support::Char;
using test_support::ScreenText;

class PadTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    lines.assign(MaxLines + 1, std::string());
  }

  // Lines as a file gives them: every line end hard.
  void SetText(const std::vector<std::string>& text) {
    s.lineEnds.assign(MaxLines + 1, EndHard);
    for (size_t i = 0; i < text.size(); ++i) lines[i + 1] = text[i];
  }
  // Lines first..last end as the word wrap ends them (a paragraph typed here).
  void SoftEnds(int first, int last) {
    for (int n = first; n <= last; ++n) s.lineEnds[n] = EndSoft;
  }

  // Starts the window as the program does (with another right margin if asked).
  void Start(int margin = 70) {
    w.Height = 19;
    w.Width = 70;
    w.RightMargin = margin;
    w.TabWidth = 4;
    if (w.TextAreaAttr == 0) w.TextAreaAttr = 112;
    pad.Open(kFrame);
  }

  // One event from the queue, or a poll of the mouse when none waits.
  Outcome Step() {
    platform::Event in;
    return platform::TakeEvent(in, {.pastes = true}) ? pad.Handle(in) : pad.Poll();
  }

  // Hands the window events until the script is used up and nothing is pending;
  // the outcomes the program would act on are kept in `outcomes`.
  void Run() {
    for (int i = 0; i < 200000; ++i) {
      const Outcome outcome = Step();
      if (outcome == Outcome::Nothing) {
        if (h->script.empty()) return;
        platform::IdleWait();
      } else if (outcome != Outcome::Handled) {
        outcomes.push_back(outcome);
      }
    }
    FAIL() << "the window never settled";
  }

  void Press(uint8_t scan, bool shift = false) { h->PressKey(0, scan, shift); }
  void Ctrl(char letter) { h->PressKey(static_cast<uint8_t>(letter - 'A' + 1)); }
  void Put(int line, int col) {
    w.cursor.line = line;
    w.cursor.col = col;
  }

  // A left-button drag with the mouse: pressed at the first cell, moved through the
  // others, released at the last (the mouse must be on: h->mouseAvailable).
  void MouseDrag(const std::vector<std::pair<int, int>>& cells, int64_t step = 60000) {
    h->MouseMove(cells[0].first, cells[0].second);
    h->MouseDown(cells[0].first, cells[0].second).Delay(step);
    for (size_t i = 1; i < cells.size(); ++i) h->MouseMove(cells[i].first, cells[i].second).Delay(step);
    h->Delay(step).MouseUp(cells.back().first, cells.back().second);
  }

  // The text and what undo puts back with it, for comparing states.
  struct State {
    std::vector<std::string> lines;
    std::vector<uint8_t> ends;
    int cursorLine, cursorCol, topLine, firstCol, rightMargin;
    bool modified;
    int lineCount;
    bool operator==(const State&) const = default;
    friend void PrintTo(const State& st, std::ostream* os) {
      *os << "cursor " << st.cursorLine << "," << st.cursorCol << " top " << st.topLine
          << " first column " << st.firstCol << " margin " << st.rightMargin << " modified "
          << st.modified << " lines " << st.lineCount << ":";
      for (size_t n = 1; n < st.lines.size(); ++n)
        if (!st.lines[n].empty() || st.ends[n] != EndHard)
          *os << "\n  " << n << " [" << int(st.ends[n]) << "] \"" << st.lines[n] << '"';
    }
  };
  State Now() const {
    return {lines, s.lineEnds, w.cursor.line, w.cursor.col, w.view.line, w.view.col, w.RightMargin,
            w.Modified, w.LineCount};
  }

  // The cell showing text line n, column c with the window at its standard place.
  int RowOf(int n) const { return w.ScreenTop + n - w.view.line; }
  int ColOf(int c) const { return w.ScreenLeft + c - w.view.col; }

  // The program's frame: text rows 4-22, columns 6-75.
  static constexpr Rect kFrame{3, 5, 23, 76};
  Editor pad;
  LineArray& lines = pad.lines;
  EditWindow& w = pad.window;
  EditorState& s = pad.state;
  std::vector<Outcome> outcomes;
};

}  // namespace kvpad::testing
