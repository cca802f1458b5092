#include "kvpad/pad_test_util.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;

constexpr int64_t kStep = 60000;  // virtual microseconds between pointer events

class MouseTest : public PadTest {
 protected:
  void SetUp() override {
    PadTest::SetUp();
    h->mouseAvailable = true;
    PadMouseReset();
  }
  void Numbered(int count) {
    for (int i = 1; i <= count; ++i) lines[i] = "line " + std::to_string(i);
  }
  // Press at the first cell, move through the others, release at the last.
  void Drag(std::vector<std::pair<int, int>> cells, int64_t hold = kStep) {
    h->MouseMove(cells[0].first, cells[0].second);
    h->MouseDown(cells[0].first, cells[0].second).Delay(kStep);
    for (size_t i = 1; i < cells.size(); ++i) h->MouseMove(cells[i].first, cells[i].second).Delay(kStep);
    h->Delay(hold).MouseUp(cells.back().first, cells.back().second);
  }
};

// Where the window is and what it shows.
struct View {
  int topLine, firstCol, cursorLine, cursorCol, screenTop, screenLeft, height, width;
  bool operator==(const View&) const = default;
  friend void PrintTo(const View& v, std::ostream* os) {
    *os << "top " << v.topLine << " first column " << v.firstCol << " cursor " << v.cursorLine
        << "," << v.cursorCol << " window " << v.screenTop << "," << v.screenLeft << " "
        << v.height << "x" << v.width;
  }
};

// Each part of the frame pressed and held, then let go: the part is drawn where it
// is pressed, the press starts that part's drag and does at once what it does at
// once, and the release ends the drag.
TEST_F(MouseTest, EachPartOfTheFrameActsOnItsPress) {
  // The window at its standard place (text on rows 4-22, columns 6-75) over 100
  // lines, scrolled to line 21 and column 60, the cursor on line 30, column 90 and
  // the margin at 120: the vertical thumb is on row 9, the horizontal one on
  // column 59 and the margin icon on column 66.
  const View before{21, 60, 30, 90, 4, 6, 19, 70};
  struct Case {
    const char* part;
    int row, col;
    unsigned char shown;  // the character there before the press
    DragMode drag;        // while held
    RepeatTarget repeat;
    View after;           // while held
  } cases[] = {
      {"text", 9, 13, '6', DragMode::Mark, RepeatTarget::None, {21, 60, 26, 67, 4, 6, 19, 70}},
      {"up arrow", 4, 76, 24, DragMode::Arrow, RepeatTarget::LineUp,
       {20, 60, 30, 90, 4, 6, 19, 70}},
      {"down arrow", 22, 76, 25, DragMode::Arrow, RepeatTarget::LineDown,
       {22, 60, 30, 90, 4, 6, 19, 70}},
      {"vertical thumb", 9, 76, 8, DragMode::VerticalThumb, RepeatTarget::None, before},
      {"track above the vertical thumb (PgUp)", 5, 76, 176, DragMode::Arrow,
       RepeatTarget::VerticalTrack, {2, 60, 11, 90, 4, 6, 19, 70}},
      {"track below the vertical thumb (PgDn)", 21, 76, 176, DragMode::Arrow,
       RepeatTarget::VerticalTrack, {40, 60, 49, 90, 4, 6, 19, 70}},
      {"left border", 10, 5, 179, DragMode::Move, RepeatTarget::None, before},
      {"top-left corner", 3, 5, 4, DragMode::ResizeTopLeft, RepeatTarget::None, before},
      {"ruler", 3, 8, 194, DragMode::Move, RepeatTarget::None, before},
      {"margin icon", 3, 66, 17, DragMode::Margin, RepeatTarget::None, before},
      {"top-right corner (zoom)", 3, 76, 18, DragMode::None, RepeatTarget::None,
       {21, 60, 30, 90, 3, 2, 21, 78}},
      {"bottom-left corner", 23, 5, 192, DragMode::None, RepeatTarget::None, before},
      {"line number (pages left)", 23, 6, ' ', DragMode::Arrow, RepeatTarget::HorizontalTrack,
       {21, 1, 30, 20, 4, 6, 19, 70}},
      {"left arrow", 23, 14, 27, DragMode::Arrow, RepeatTarget::ColumnLeft,
       {21, 59, 30, 90, 4, 6, 19, 70}},
      {"horizontal thumb", 23, 59, 8, DragMode::HorizontalThumb, RepeatTarget::None, before},
      {"track right of the horizontal thumb (pages right, to margin - width)", 23, 74, 176,
       DragMode::Arrow, RepeatTarget::HorizontalTrack, {21, 50, 30, 50, 4, 6, 19, 70}},
      {"right arrow", 23, 75, 26, DragMode::Arrow, RepeatTarget::ColumnRight,
       {21, 61, 30, 90, 4, 6, 19, 70}},
      {"bottom-right corner", 23, 76, 4, DragMode::ResizeLowerRight, RepeatTarget::None, before},
      {"outside the frame", 1, 1, ' ', DragMode::None, RepeatTarget::None, before},
  };
  auto view = [&] {
    return View{w.view.line, w.view.col, w.cursor.line, w.cursor.col,
                w.ScreenTop, w.ScreenLeft, w.Height, w.Width};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    for (int i = 1; i <= 100; ++i) lines[i] = std::string(60, '.') + "line " + std::to_string(i);
    w = EditWindow{};
    s = EditorState{};
    Start(120);
    Put(30, 90);
    w.view.line = 21;
    w.view.col = 60;
    s.redrawDue = true;
    Run();
    ASSERT_EQ(view(), before);
    EXPECT_EQ(Char(c.row, c.col), c.shown);

    h->MouseMove(c.row, c.col).MouseDown(c.row, c.col);
    Run();
    EXPECT_EQ(s.drag, c.drag);
    EXPECT_EQ(s.repeat, c.repeat);
    EXPECT_EQ(view(), c.after);
    EXPECT_FALSE(s.marking);

    h->MouseUp(c.row, c.col);
    Run();
    EXPECT_EQ(s.drag, DragMode::None);
    EXPECT_EQ(s.repeat, RepeatTarget::None);
  }
}

TEST_F(MouseTest, AClickInTheTextPlacesTheCursor) {
  Numbered(5);
  Start();
  h->Click(6, 10);
  Run();
  EXPECT_EQ(w.cursor.line, 3);
  EXPECT_EQ(w.cursor.col, 5);
  EXPECT_FALSE(s.marking);
}

TEST_F(MouseTest, DraggingUpOrDownFirstMarksASentenceBlock) {
  SetText({"abcdefghij", "klmnopqrst", "uvwxyz0123", "456789"});
  Start();
  Drag({{5, 8}, {7, 8}, {7, 12}});
  Run();
  EXPECT_TRUE(s.marking);
  EXPECT_EQ(s.mode, MarkMode::Sentence);
  EXPECT_EQ(w.cursor.line, 4);
  EXPECT_EQ(w.cursor.col, 7);
  EXPECT_EQ(Attr(5, 8), 7);
  EXPECT_EQ(Attr(5, 7), 112);
  EXPECT_EQ(Attr(7, 11), 7);
  EXPECT_EQ(Attr(7, 12), 112);
  Press(kScanDel);
  Run();
  EXPECT_EQ(lines[2], "kl");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(w.LineCount, 2);
}

TEST_F(MouseTest, DraggingSidewaysFirstMarksAColumnAndAPressCaptures) {
  SetText({"abcdefghij", "klmnopqrst", "uvwxyz0123"});
  Start();
  Drag({{4, 8}, {4, 10}, {5, 10}});
  Run();
  EXPECT_EQ(s.mode, MarkMode::Column);
  EXPECT_EQ(Attr(5, 8), 7);
  EXPECT_EQ(Attr(5, 10), 112);
  h->Click(6, 6);  // a press while marking captures the block
  Run();
  EXPECT_FALSE(s.marking);
  EXPECT_EQ(s.pasteRows, "cdmn");
  EXPECT_EQ(w.cursor.line, 3);
  EXPECT_EQ(w.cursor.col, 1);
}

TEST_F(MouseTest, DraggingOnTheBottomFrameScrollsWhileMarking) {
  Numbered(100);
  Start();
  Drag({{22, 10}, {23, 10}}, 500000);
  Run();
  EXPECT_TRUE(s.marking);
  EXPECT_GE(w.view.line, 6);
  EXPECT_LE(w.view.line, 14);
  EXPECT_EQ(w.cursor.line, w.view.line + w.Height - 1);
  EXPECT_EQ(ScreenText(22, 6, 4), "line");
}

TEST_F(MouseTest, ZoomAndTheSmallestWindow) {
  Numbered(5);
  Start();
  h->Click(3, 76);
  Run();
  EXPECT_EQ(w.ScreenTop, 3);
  EXPECT_EQ(w.ScreenLeft, 2);
  EXPECT_EQ(w.Height, 21);
  EXPECT_EQ(w.Width, 78);
  EXPECT_EQ(Char(2, 1), 4);
  EXPECT_EQ(Char(2, 80), 18);
  EXPECT_EQ(Char(24, 1), 192);
  EXPECT_EQ(Char(24, 80), 4);

  // Dragging the lower-right corner far up and left stops at 3 x 11.
  Drag({{24, 80}, {12, 40}, {2, 1}});
  Run();
  EXPECT_EQ(w.Height, 3);
  EXPECT_EQ(w.Width, 11);
  EXPECT_EQ(Char(w.ScreenTop - 1, w.ScreenLeft - 1), 4);
  EXPECT_EQ(Char(w.ScreenTop + w.Height, w.ScreenLeft + w.Width), 4);
  EXPECT_EQ(Char(20, 60), ' ');  // the old frame's place has its background back
}

TEST_F(MouseTest, AWindowReachingPastTheLastLineKeepsTheCursorOnIt) {
  Start();
  for (int i = 0; i < 30; ++i) Press(kScanPgDn);
  Run();
  ASSERT_EQ(w.view.line, MaxLines - 18);
  h->Click(3, 76);  // zoom: two rows more than there are lines left
  Run();
  ASSERT_EQ(w.Height, 21);
  h->Click(23, 10);
  Run();
  EXPECT_EQ(w.cursor.line, MaxLines);
  Drag({{22, 10}, {23, 12}});
  Run();
  EXPECT_EQ(w.cursor.line, MaxLines);
  h->Type("z");
  Run();
  EXPECT_EQ(lines[MaxLines], std::string(10, ' ') + "z");
  EXPECT_EQ(lines.size(), static_cast<size_t>(MaxLines + 1));
}

TEST_F(MouseTest, AMarkInAWindowScrolledPastColumn255StaysInTheWindow) {
  Start();
  lines[1] = std::string(400, 'a');  // longer than a wrap can leave it, as after a full text
  Put(1, 1);
  Press(kScanEnd);
  Run();
  ASSERT_GT(w.view.col, 255);
  Drag({{4, 10}, {4, 20}});
  Run();
  EXPECT_GE(w.cursor.col, w.view.col);
  EXPECT_LT(w.cursor.col, w.view.col + w.Width);
}

TEST_F(MouseTest, ResizeFromTheTopLeftCorner) {
  Start();
  Drag({{3, 5}, {10, 20}});
  Run();
  EXPECT_EQ(w.ScreenTop, 11);
  EXPECT_EQ(w.ScreenLeft, 21);
  EXPECT_EQ(w.ScreenTop + w.Height, 23);  // the lower right corner stays
  EXPECT_EQ(w.ScreenLeft + w.Width, 76);
}

TEST_F(MouseTest, MovingTheWindowByItsTopBorder) {
  Start();
  // The frame keeps to rows 2 to 24: one row further down at most.
  Drag({{3, 30}, {10, 32}});
  Run();
  EXPECT_EQ(w.ScreenTop, 5);
  EXPECT_EQ(w.ScreenLeft, 8);
  EXPECT_EQ(Char(4, 7), 4);
  EXPECT_EQ(Char(24, 7), 192);
  EXPECT_EQ(Char(3, 5), ' ');
  // And up and left to row 2 and column 1.
  Drag({{4, 30}, {1, 10}});
  Run();
  EXPECT_EQ(w.ScreenTop, 3);
  EXPECT_EQ(w.ScreenLeft, 2);
  EXPECT_EQ(Char(2, 1), 4);
}

TEST_F(MouseTest, HoldingTheDownArrowRepeatsAfterAPause) {
  Numbered(100);
  Start();
  h->MouseMove(22, 76).MouseDown(22, 76).Delay(1000000).MouseUp(22, 76);
  std::vector<int64_t> times;
  int top = w.view.line;
  for (int i = 0; i < 100000 && !h->script.empty(); ++i) {
    const Outcome outcome = Step();
    if (w.view.line != top) {
      top = w.view.line;
      times.push_back(h->now);
    }
    if (outcome == Outcome::Nothing) platform::IdleWait();
  }
  ASSERT_GE(times.size(), 10u);
  const double pause = (times[1] - times[0]) / 1e6;
  EXPECT_GE(pause, 0.27);
  EXPECT_LE(pause, 0.34);
  for (size_t i = 2; i < times.size(); ++i) {
    const double gap = (times[i] - times[i - 1]) / 1e6;
    EXPECT_GE(gap, 0.045);
    EXPECT_LE(gap, 0.065);
  }
  EXPECT_EQ(static_cast<int>(times.size()), w.view.line - 1);
}

TEST_F(MouseTest, ScrollBarThumbAndTrack) {
  Numbered(100);
  Start();
  Drag({{5, 76}, {13, 76}});
  Run();
  EXPECT_EQ(w.cursor.line, 51);
  EXPECT_EQ(w.view.line, 51);
  EXPECT_EQ(ScreenText(4, 6, 7), "line 51");
  h->Click(4, 76);  // the up arrow
  Run();
  EXPECT_EQ(w.view.line, 50);
  h->Click(20, 76);  // the track below the thumb pages down
  Run();
  EXPECT_EQ(w.view.line, 69);
}

TEST_F(MouseTest, DraggingTheMarginIconRewrapsTheText) {
  SetText({std::string(30, 'a') + " " + std::string(20, 'b') + " " + std::string(10, 'c')});
  Start();
  ASSERT_EQ(Char(3, 75), 17);
  Drag({{3, 75}, {3, 60}, {3, 45}});
  Run();
  EXPECT_EQ(w.RightMargin, 40);
  EXPECT_EQ(Char(3, 45), 17);
  EXPECT_EQ(Char(3, 75), '7');
  EXPECT_EQ(lines[1], std::string(30, 'a'));
  EXPECT_EQ(lines[2], std::string(20, 'b') + " " + std::string(10, 'c'));
  EXPECT_TRUE(w.Modified);
  // Back to the old place: the paragraph fills out to the wider margin again.
  Drag({{3, 45}, {3, 60}, {3, 75}});
  Run();
  EXPECT_EQ(w.RightMargin, 70);
  EXPECT_EQ(lines[1], std::string(30, 'a') + " " + std::string(20, 'b') + " " + std::string(10, 'c'));
  EXPECT_EQ(lines[2], "");
}

}  // namespace
}  // namespace kvpad
