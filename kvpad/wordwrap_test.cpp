#include "kvpad/editor_internal.h"
#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;

class Wrap : public PadTest {
 protected:
  // The passes on their own, with margin m and the margin of the last full wrap.
  Edit Text(const std::vector<std::string>& text, int m, int oldMargin) {
    lines.assign(MaxLines + 1, std::string());
    SetText(text);
    w = EditWindow{};
    w.Height = 19;
    w.Width = 70;
    w.RightMargin = m;
    w.LineCount = LastNonEmpty(lines, MaxLines);
    w.CursorLine = w.CursorCol = w.TopLine = w.FirstCol = 1;
    s.lastWrapMargin = oldMargin;
    return Edit{lines, w, s};
  }
  std::vector<std::string> Lines() const {
    return {lines.begin() + 1, lines.begin() + 1 + LastNonEmpty(lines, MaxLines)};
  }
};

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
      // A sentence end gets two blanks; a line pulled up whole goes.
      {{"one two.", "three four five six", "x"}, 15, 20, {"one two.  three", "four five six x"}},
  };
  for (const auto& c : cases) {
    Edit e = Text(c.before, c.margin, c.oldMargin);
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

}  // namespace
}  // namespace kvpad
