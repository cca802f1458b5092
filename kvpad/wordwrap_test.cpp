#include <random>

#include "kvpad/editor_internal.h"
#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;

class Wrap : public PadTest {
 protected:
  // The passes on their own, with margin m and the margin of the last full wrap.
  // Every line ends as `end` but the empty ones (made by Enter) and the lines past
  // the text: they end hard.
  Edit Text(const std::vector<std::string>& text, int m, int oldMargin, uint8_t end = EndSoft) {
    lines.assign(MaxLines + 1, std::string());
    SetText(text);
    s.lineEnds.assign(MaxLines + 1, EndHard);
    for (size_t i = 1; i <= text.size(); ++i) s.lineEnds[i] = text[i - 1].empty() ? uint8_t{EndHard} : end;
    w = EditWindow{};
    w.Height = 19;
    w.Width = 70;
    w.RightMargin = m;
    w.LineCount = LastNonEmpty(lines, MaxLines);
    w.cursor.line = w.cursor.col = w.view.line = w.view.col = 1;
    s.lastWrapMargin = oldMargin;
    return Edit{lines, w, s};
  }
  std::vector<std::string> Lines() const {
    return {lines.begin() + 1, lines.begin() + 1 + LastNonEmpty(lines, MaxLines)};
  }
};

// The passes as the rules read, one line operation at a time (each inserted or
// deleted line moves every line after it): the reference for the passes above.
namespace by_line {

bool HoldsBlank(const std::string& t) { return t.find(' ') != std::string::npos; }

bool RemoveMark(std::string& t) {
  const size_t p = t.find(static_cast<char>(ParagraphMark));
  if (p == std::string::npos) return false;
  t.erase(p, 1);
  return true;
}

void ReformatFrom(Edit& e, int n) {
  auto& w = e.w;
  const int M = w.RightMargin;
  int r = n;
  for (;;) {
    std::string& line = e.Line(r);
    const int lengthBefore = static_cast<int>(line.size());
    if (lengthBefore <= M) break;

    int b = 0;
    const size_t mark = line.find(static_cast<char>(ParagraphMark));
    if (mark != std::string::npos && static_cast<int>(mark) + 1 <= M + 1) {
      b = static_cast<int>(mark) + 1;
      line.erase(mark, 1);
    } else {
      int s = FindBack(M + 1, line, " ");
      if (s == 0) s = M + 1;  // a word longer than the margin is cut there
      b = s;
      while (b <= static_cast<int>(line.size()) && line[b - 1] == ' ') ++b;
    }

    if (b > lengthBefore) {  // only blanks follow the break
      if (r + 1 > MaxLines) {
        w.Status = WrapOverflow;
        break;
      }
      ++r;
      continue;
    }
    if (r + 1 > MaxLines) {
      w.Status = WrapOverflow;
      break;
    }
    const std::string carried = From(line, b);
    // The blanks the wrap took out at line r's end go back in where it joins.
    const int gap = SoftBlanks(e.End(r));
    std::string& next = e.Line(r + 1);
    // Across a hard end nothing is carried: the text gets a line of its own.
    if (!e.SoftEnd(r) || next.empty() || next[0] == static_cast<char>(ParagraphMark) ||
        next[0] == ' ') {
      if (!InsertLine(e, r + 1, carried, e.End(r))) {
        // No line left for the carried text: it stays where it is.
        w.Status = WrapOverflow;
        break;
      }
    } else {
      next = carried + Blanks(gap) + next;
    }
    ++r;
    if (r - 1 == w.cursor.line && w.cursor.col >= b) {
      w.cursor.col = w.cursor.col - b + 1;
      // The page of Width columns that holds the cursor.
      w.view.col = ((w.cursor.col - 1) / w.Width) * w.Width + 1;
      w.cursor.line = std::min(r, MaxLines);
      w.view.line = std::max(w.view.line, w.cursor.line - w.Height + 1);
    }
    // Line r - 1 ends at the break, which keeps the blanks it took out.
    const std::string kept = Left(e.Line(r - 1), b - 1);
    const int blanks =
        std::min(static_cast<int>(kept.size() - TrimRight(kept).size()), kMostSoftBlanks);
    e.Line(r - 1) = Left(kept, static_cast<int>(kept.size()) - blanks);
    e.End(r - 1) = SoftEndOf(blanks);
    e.s.redrawDue = true;
  }
  if (r >= 1 && r <= MaxLines && RemoveMark(e.Line(r))) e.s.redrawDue = true;
}

int FillFrom(Edit& e, int n) {
  auto& w = e.w;
  const int M = w.RightMargin;
  const int oldMargin = e.s.lastWrapMargin;
  int r = n;
  for (;;) {
    if (r >= w.LineCount || !e.SoftEnd(r)) break;
    std::string next = e.Line(r + 1);
    RemoveMark(next);
    if (!next.empty() && (next[0] == ' ' || next[0] == '\0')) break;

    const std::string& line = e.Line(r);
    const int g = SoftBlanks(e.End(r));
    const int length = static_cast<int>(line.size());
    const int nextLength = static_cast<int>(next.size());
    const int nextText = static_cast<int>(TrimRight(next).size());
    // Line r is a word the wrap cut at the margin.
    const bool cutWord = g == 0 && line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
    auto room = [&](int m) { return m - length - g + 1; };
    // space counts one column past what fits (where a word's end needs a blank),
    // so the text of a whole next line must be shorter than it (its trailing
    // blanks come along); the rest of a cut word is cut again at the margin.
    auto fit = [&](int space) {
      if (space <= 0) return 0;
      if (nextText < space) return nextLength;
      const int q = next[space - 1] == ' ' ? space : FindBack(space, next, " ");
      if (q == 0) return cutWord ? space - 1 : 0;
      return static_cast<int>(TrimRight(Left(next, q)).size());
    };

    if (r == n && M > oldMargin) {
      const int f = fit(room(oldMargin));
      if (f > 0 && HoldsBlank(Left(next, f - 1))) break;  // the paragraph was not filled
    }
    const int f = fit(room(M));
    if (f == 0) {
      ++r;
      continue;
    }
    if (r == n && M <= oldMargin && (f == nextLength || HoldsBlank(Left(next, f - 1)))) break;

    e.Line(r) += Blanks(g) + Left(next, f);
    std::string rest = From(next, f + 1);
    // The blanks between the two parts go into line r's end.
    int blanks = 0;
    while (blanks < static_cast<int>(rest.size()) && rest[blanks] == ' ' && blanks < kMostSoftBlanks)
      ++blanks;
    rest = From(rest, blanks + 1);
    e.Line(r + 1) = rest;
    e.s.redrawDue = true;
    if (rest.empty()) {
      e.End(r) = e.End(r + 1);
      DeleteLine(e, r + 1);
      if (r > w.LineCount) break;
    } else {
      e.End(r) = SoftEndOf(blanks);
      ++r;
    }
  }
  return r;
}

// A paragraph goes on across a soft end up to a line that starts one: empty, or
// starting with a blank or a mark.
bool GoesOn(Edit& e, int r) {
  if (r >= e.w.LineCount || !e.SoftEnd(r)) return false;
  const std::string& next = e.Line(r + 1);
  return !next.empty() && next[0] != ' ' && next[0] != '\0' &&
         next[0] != static_cast<char>(ParagraphMark);
}

// Each paragraph joined into its first line, a line at a time, and wrapped again.
void ReformatAll(Edit& e, int n) {
  auto& w = e.w;
  int r = std::max(n, 1);
  while (r <= w.LineCount && r <= MaxLines) {
    if (e.Line(r).empty() && !e.SoftEnd(r)) {
      ++r;
      continue;
    }
    // The cursor goes along with its text (numbered as before the joins); a cursor
    // after the paragraph keeps its line number.
    int at = r;
    while (GoesOn(e, r)) {
      const std::string next = e.Line(r + 1);
      const int gap = SoftBlanks(e.End(r));
      if (w.cursor.line == ++at) {
        w.cursor.line = r;
        w.cursor.col = e.Length(r) + gap + std::min(w.cursor.col, static_cast<int>(next.size()) + 1);
      }
      e.Line(r) += Blanks(gap) + next;
      e.End(r) = e.End(r + 1);
      DeleteLine(e, r + 1);
    }
    if (at > r) e.s.redrawDue = true;
    by_line::ReformatFrom(e, r);
    while (GoesOn(e, r)) ++r;
    ++r;
  }
}

}  // namespace by_line

TEST(SentenceGapTest, Ends) {
  EXPECT_EQ(SentenceGap(""), 0);
  EXPECT_EQ(SentenceGap("end."), 2);
  EXPECT_EQ(SentenceGap("why?"), 2);
  EXPECT_EQ(SentenceGap("go!"), 2);
  EXPECT_EQ(SentenceGap("word "), 0);
  EXPECT_EQ(SentenceGap("word"), 1);
  EXPECT_EQ(SentenceGap("a,"), 1);
}

TEST_F(Wrap, FillPullsUpWhatFitsButLeavesUnfilledParagraphs) {
  using V = std::vector<std::string>;
  struct Case {
    V before;
    int margin, oldMargin;
    V after;
    int blanks = 1;  // what the first line's end holds
  } cases[] = {
      // One word fits: pulled up.
      {{"aaaa bbbb cccc", "dd eeeeeeeeeeeeeeee"}, 20, 20, {"aaaa bbbb cccc dd", "eeeeeeeeeeeeeeee"}},
      // The whole next line would fit: the paragraph was not filled, left alone.
      {{"aaaa bbbb cccc", "dd ee"}, 20, 20, {"aaaa bbbb cccc", "dd ee"}},
      // Indented and empty next lines start new paragraphs.
      {{"aaaa", "  bb cc"}, 20, 20, {"aaaa", "  bb cc"}},
      {{"aaaa", "", "bb"}, 20, 20, {"aaaa", "", "bb"}},
      // A wider margin refills a paragraph that was filled to the old one...
      {{"aaaa bbbb cccc dd", "eeee ffff gggg"}, 30, 20, {"aaaa bbbb cccc dd eeee ffff", "gggg"}},
      // ...and leaves one of short lines as it is.
      {{"aa bb", "cc dd ee"}, 30, 20, {"aa bb", "cc dd ee"}},
      // A next line pulled up whole never takes a line past the margin.
      {{"aaaa bbbb cccc dddd", "eeee ffff gggg", "hhhhhh"}, 20, 20,
       {"aaaa bbbb cccc dddd", "eeee ffff gggg", "hhhhhh"}},
      {{"aaaa bbbb cccc dddd", "eeee ffff gggg", "hhhhh"}, 20, 20,
       {"aaaa bbbb cccc dddd", "eeee ffff gggg hhhhh"}},
      // The blanks the wrap took out come back; a line pulled up whole goes.
      {{"one two.", "three four five six", "x"}, 15, 20, {"one two.  three", "four five six x"}, 2},
      {{"DAT  -", "KAVIRON report"}, 20, 10, {"DAT  -  KAVIRON", "report"}, 2},
      // A word cut at the margin: a wider one takes more of it, without a blank.
      {{"aaaaaaaaaa", "aaaaa bb"}, 15, 10, {"aaaaaaaaaaaaaaa", "bb"}, 0},
      {{"aaaaaaaaaa", "aaaaaaaaaa bb"}, 15, 10, {"aaaaaaaaaaaaaaa", "aaaaa bb"}, 0},
      {{"----------", "-----"}, 20, 10, {"---------------"}, 0},
  };
  for (const auto& c : cases) {
    Edit e = Text(c.before, c.margin, c.oldMargin);
    s.lineEnds[1] = SoftEndOf(c.blanks);
    FillFrom(e, 1);
    EXPECT_EQ(Lines(), c.after) << c.before[0];
  }
}

TEST_F(Wrap, WrapStartsANewLineBeforeAParagraph) {
  Edit e = Text({"aaaa bbbb cccc dddd eeee", "\x14next", "more"}, 20, 20);
  ReformatFrom(e, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee", "\x14next", "more"}));
  Edit plain = Text({"aaaa bbbb cccc dddd eeee", "next"}, 20, 20);
  ReformatFrom(plain, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee next"}));
}

// Text is carried and pulled across the ends the wrap made, never across a hard
// one (a line end of the file or typed with Enter).
TEST_F(Wrap, PassesStopAtHardEnds) {
  using V = std::vector<std::string>;
  using E = std::vector<uint8_t>;
  struct Case {
    bool fill;
    V before;
    E ends;
    V after;
    E endsAfter;
  } cases[] = {
      {false, {"aaaa bbbb cccc dddd eeee", "next"}, {EndCrLf, EndCrLf},
       {"aaaa bbbb cccc dddd", "eeee", "next"}, {EndSoft, EndCrLf, EndCrLf}},
      {false, {"aaaa bbbb cccc dddd eeee", "next"}, {EndSoft, EndLf},
       {"aaaa bbbb cccc dddd", "eeee next"}, {EndSoft, EndLf}},
      // A long carried tail breaks again inside what the wrap made.
      {false, {"aa bb cc dd ee ff gg hh ii jj kk ll mm", "x"}, {EndNone, EndHard},
       {"aa bb cc dd ee ff gg", "hh ii jj kk ll mm", "x"}, {EndSoft, EndNone, EndHard}},
      {true, {"aaaa bbbb cccc", "dd eeeeeeeeeeeeeeee"}, {EndHard, EndHard},
       {"aaaa bbbb cccc", "dd eeeeeeeeeeeeeeee"}, {EndHard, EndHard}},
      {true, {"aaaa bbbb cccc", "dd eeeeeeeeeeeeeeee"}, {EndSoft, EndLf},
       {"aaaa bbbb cccc dd", "eeeeeeeeeeeeeeee"}, {EndSoft, EndLf}},
      // The second line's end is hard: the third line is not pulled up.
      {true, {"aaaa bbbb cccc dddd", "eeee ffff", "gg"}, {EndSoft, EndHard, EndHard},
       {"aaaa bbbb cccc dddd", "eeee ffff", "gg"}, {EndSoft, EndHard, EndHard}},
      {true, {"aaaa bbbb cccc dddd", "eeee ffff", "gg"}, {EndSoft, EndSoft, EndNone},
       {"aaaa bbbb cccc dddd", "eeee ffff gg"}, {EndSoft, EndNone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before[0]);
    Edit e = Text(c.before, 20, 20);
    std::copy(c.ends.begin(), c.ends.end(), s.lineEnds.begin() + 1);
    if (c.fill) FillFrom(e, 1);
    else ReformatFrom(e, 1);
    EXPECT_EQ(Lines(), c.after);
    EXPECT_EQ(E(s.lineEnds.begin() + 1, s.lineEnds.begin() + 1 + c.endsAfter.size()), c.endsAfter);
  }
}

// The margin icon dragged in and back, a column at a time or in one jump: a source
// file comes back as it was (its blank runs, a word longer than the line cut and
// joined again without a blank, the padding of its commands), and so does a
// paragraph typed here.
TEST_F(Wrap, AMarginThereAndBackGivesTheTextBack) {
  auto padded = [](const std::string& t) { return t + std::string(70 - t.size(), ' '); };
  const std::vector<std::string> source = {
      std::string(70, '-'),
      "Name:  C:\\KAV\\MEIGSFLD.DAT  -  KAVIRON/Varnholt - 06-01-1991 / 10:00:0",
      padded("               Scenery Title, Center & Current Size"),
      std::string(70, ' '),
      padded("~ TITLE       - MEIGS FIELD"),
      padded("north, 17300"),
      padded("msg1, \"MEIGS INFORMATION ALPHA,  WIND CALM\""),
      "; C:\\FS4\\SCENERY\\LIBRARIES\\GREATLAKES\\CHICAGO-NORTH.LIB    the library",
      "    " + std::string(50, '=') + " indented",
      "",
      "The wind. It blows  hard over the lake, and the field lies low by the water's "
      "edge; pilots know it.  A very-long-compound-word-that-goes-on-and-on-and-on-for-"
      "ever ends it.",
  };
  std::vector<int> inAndBack;
  for (int m = 69; m >= 35; --m) inAndBack.push_back(m);
  for (int m = 36; m <= 70; ++m) inAndBack.push_back(m);
  std::vector<int> toTen;
  for (int m = 69; m >= 10; --m) toTen.push_back(m);
  for (int m = 11; m <= 70; ++m) toTen.push_back(m);
  const std::vector<int> paths[] = {inAndBack, {35, 70}, toTen, {10, 70}, {35, 50, 20, 70}};
  for (const auto& path : paths) {
    SCOPED_TRACE(::testing::Message() << path.size() << " moves");
    Edit e = Text(source, 70, 70, EndCrLf);
    ReformatAll(e, 1);  // the paragraph as typed: wrapped at 70
    const std::vector<std::string> before = Lines();
    const std::vector<uint8_t> ends(s.lineEnds.begin(), s.lineEnds.begin() + MaxLines + 1);
    ASSERT_EQ(before.size(), source.size() + 2);  // the paragraph takes three lines
    for (const int m : path) {
      w.RightMargin = m;
      ReformatAll(e, 1);
      s.lastWrapMargin = m;
      if (m == 35) {
        // In the narrow window, no blank inside a word and none lost.
        EXPECT_EQ(Lines()[0], std::string(35, '-'));
        EXPECT_EQ(Lines()[1], std::string(35, '-'));
        EXPECT_EQ(SoftBlanks(s.lineEnds[1]), 0);
        EXPECT_EQ(Lines()[2], "Name:  C:\\KAV\\MEIGSFLD.DAT  -");
        EXPECT_EQ(SoftBlanks(s.lineEnds[3]), 2);
        EXPECT_EQ(Lines()[3], "KAVIRON/Varnholt - 06-01-1991 /");
      }
    }
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(std::vector<uint8_t>(s.lineEnds.begin(), s.lineEnds.begin() + MaxLines + 1), ends);
  }
}

TEST_F(Wrap, TheLastLineKeepsWhatCannotBeCarried) {
  Edit e = Text({}, 20, 20);
  lines[MaxLines] = "aaaa bbbb cccc dddd eeee";
  w.LineCount = MaxLines;
  ReformatFrom(e, MaxLines);
  EXPECT_EQ(lines[MaxLines], "aaaa bbbb cccc dddd eeee");
  EXPECT_EQ(w.Status, WrapOverflow);
}

TEST_F(Wrap, ReformatAllRewrapsEveryParagraph) {
  Edit e = Text({"aaaa bbbb cccc dddd eeee ffff", "", "gggg hhhh iiii jjjj kkkk"}, 20, 20);
  ReformatAll(e, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee ffff", "",
                                               "gggg hhhh iiii jjjj", "kkkk"}));
  EXPECT_EQ(w.LineCount, 5);

  // A long line after a full one is wrapped too, though the fill pass steps over it.
  Edit after = Text({"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh iiii jjjj kkkk", "llll"}, 20, 20);
  ReformatAll(after, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh",
                                               "iiii jjjj kkkk llll"}));
}

// Random texts of up to 500 lines (paragraphs of words and sentences, long words,
// indented and empty lines, paragraph marks, trailing blanks, blank lines past the
// count, soft and hard line ends), every margin change: each pass gives what the
// line-by-line passes give.
TEST_F(Wrap, PassesGiveWhatTheLineByLinePassesGive) {
  std::mt19937 random(20261213);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int margins[] = {10, 11, 20, 40, 70, 120, 254, 255};
  const std::string mark(1, static_cast<char>(ParagraphMark));
  for (int round = 0; round < 400; ++round) {
    const int width = margins[pick(0, 7)];
    const int count = pick(0, 3) == 0 ? MaxLines : pick(1, MaxLines);
    std::vector<std::string> text;
    std::string line;
    while (static_cast<int>(text.size()) < count) {
      // One draw after the other: argument order would differ between compilers.
      const size_t size = static_cast<size_t>(pick(0, 30) == 0 ? pick(20, 300) : pick(1, 9));
      std::string word(size, static_cast<char>('a' + pick(0, 25)));
      const int kind = pick(0, 99);
      if (kind < 8) word += '.';
      else if (kind < 10) word = mark + word;
      else if (kind < 11) word += std::string(static_cast<size_t>(pick(1, 80)), ' ');
      else if (kind < 12) word += '\0';
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width + pick(-5, 5)) {
        text.push_back(line);
        line.clear();
        const int start = pick(0, 99);
        if (start < 3) text.push_back("");
        else if (start < 6) line = std::string(static_cast<size_t>(pick(1, 6)), ' ');
      }
      if (!line.empty() && line.back() != ' ') line += ' ';
      line += word;
    }
    text.resize(static_cast<size_t>(count));
    // Mostly lines the wrap made; the others end as a file or Enter left them.
    std::vector<uint8_t> ends;
    const uint8_t hardEnds[] = {EndHard, EndCrLf, EndLf, EndNone};
    const int softShare = pick(0, 3) == 0 ? 0 : pick(50, 100);
    for (int i = 0; i < count; ++i)
      ends.push_back(pick(1, 100) <= softShare ? SoftEndOf(pick(0, 9) == 0 ? pick(0, 3) : 1)
                                               : hardEnds[pick(0, 3)]);

    const int margin = margins[pick(0, 7)];
    const int oldMargin = pick(0, 1) == 0 ? margin : margins[pick(0, 7)];
    const int n = pick(0, 1) == 0 ? 1 : pick(1, count);
    const int pass = round % 3;
    auto run = [&](bool byLine, LineArray& out, EditWindow& window, EditorState& state) {
      Edit e = Text(text, margin, oldMargin);
      std::copy(ends.begin(), ends.end(), s.lineEnds.begin() + 1);
      if (round % 7 == 0) lines[std::min(count + 2, MaxLines)] = "   ";  // padded past the count
      if (round % 5 == 0) w.LineCount = std::max(count - pick(0, 3), 0);
      w.cursor.line = std::clamp(n + pick(-1, 3), 1, MaxLines);
      w.cursor.col = pick(1, 256);
      w.view.line = std::max(w.cursor.line - pick(0, 18), 1);
      int stop = 0;
      if (pass == 0) byLine ? by_line::ReformatFrom(e, n) : ReformatFrom(e, n);
      if (pass == 1) stop = byLine ? by_line::FillFrom(e, n) : FillFrom(e, n);
      if (pass == 2) byLine ? by_line::ReformatAll(e, n) : ReformatAll(e, n);
      out = lines;
      window = w;
      state = s;
      return stop;
    };
    std::mt19937 setup = random;
    LineArray wantLines, gotLines;
    EditWindow want, got;
    EditorState wantState, gotState;
    const int wantStop = run(true, wantLines, want, wantState);
    random = setup;  // the same setup for both
    const int gotStop = run(false, gotLines, got, gotState);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", pass " << pass << ", margin "
                                      << oldMargin << " -> " << margin << ", line " << n);
    ASSERT_EQ(gotLines, wantLines);
    ASSERT_EQ(gotState.lineEnds, wantState.lineEnds);
    EXPECT_EQ(gotStop, wantStop);
    EXPECT_EQ(got.LineCount, want.LineCount);
    EXPECT_EQ(got.Status, want.Status);
    EXPECT_EQ(got.cursor.line, want.cursor.line);
    EXPECT_EQ(got.cursor.col, want.cursor.col);
    EXPECT_EQ(got.view.col, want.view.col);
    EXPECT_EQ(got.view.line, want.view.line);
    EXPECT_EQ(gotState.redrawDue, wantState.redrawDue);
  }
}

}  // namespace
}  // namespace kvpad
