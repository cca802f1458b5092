// The editor on a real pseudo-terminal: open, type across the margin, mark and
// cut with Shift keys and with a mouse drag, save with F2, quit with Esc and N.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/workspace.h"
#include "tests/support/environment.h"

namespace {

using namespace e2e;

class KvpadE2E : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  bool Open(const std::string& arg, bool mouse = true) {
    Options o;
    o.program = Bin("kvpad");
    o.args = {arg};
    o.cwd = dir;
    o.env = {{"KAVIRON_DRIVES", "C=" + dir}};
    if (!mouse) o.env.push_back({"KAVIRON_MOUSE", "off"});
    return t.Start(o) && t.WaitForText("ESC - Quit");
  }
  // ASCII characters of n cells from (row, col).
  std::string Cells(int row, int col, int n) const {
    std::string out;
    for (int c = col; c < col + n; ++c) {
      const char32_t ch = t.CellAt(row, c).ch;
      out += ch < 128 ? static_cast<char>(ch) : '?';
    }
    return out;
  }
  // Sends keys one at a time and lets the screen settle after each.
  void Keys(std::string_view k, int times = 1) {
    for (int i = 0; i < times; ++i) {
      t.Send(k);
      t.Settle(20);
    }
  }

  const test_support::TempDir tree{"kvpad-e2e"};
  const std::string dir = tree.root;
  Terminal t;
};

TEST_F(KvpadE2E, TypeAcrossTheMarginCutBlocksSaveAndQuit) {
  Write("notes.txt", "alpha beta gamma\r\ndelta\r\n");
  ASSERT_TRUE(Open("NOTES.TXT"));
  EXPECT_EQ(t.CellAt(3, 5).ch, U'\u2666');  // frame corner
  EXPECT_EQ(t.CellAt(3, 6).ch, U'\u25BA');  // "►" over column 1
  EXPECT_NE(t.RowText(4).find("alpha beta gamma"), std::string::npos);

  // Type at the end of line 2 until the text wraps onto a new line 3.
  Keys(keys::kDown);
  Keys(keys::kEnd);
  for (int i = 0; i < 13; ++i) t.Send("word ");
  t.Send("last");
  ASSERT_TRUE(t.Settle());
  EXPECT_NE(t.RowText(5).find("delta word"), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(6).find("last"), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(23).find("3:  5"), std::string::npos) << t.RowText(23);

  // Shift-Right six times from line 1 column 1 marks "alpha "; Delete cuts it.
  Keys(keys::kUp, 2);
  Keys(keys::kHome);
  Keys(keys::kHome);
  Keys(keys::kShiftRight, 6);
  EXPECT_EQ(t.CellAt(4, 6).bg, t.CellAt(4, 11).bg);
  EXPECT_NE(t.CellAt(4, 6).bg, t.CellAt(4, 12).bg);  // highlighted cells differ
  Keys(keys::kDel);
  EXPECT_EQ(Cells(4, 6, 12), "beta gamma  ");

  // A mouse drag over "gamma" and Delete cut that too.
  t.MouseDown(4, 11);
  t.Settle(30);
  t.MouseMove(4, 14);
  t.Settle(30);
  t.MouseMove(4, 16);
  t.Settle(30);
  t.MouseUp(4, 16);
  t.Settle(30);
  Keys(keys::kDel);
  EXPECT_EQ(Cells(4, 6, 12), "beta        ");

  // Saved: Esc leaves at once, with nothing to ask.
  Keys(keys::kF2);
  t.SendEsc();
  ASSERT_TRUE(t.WaitExit());
  EXPECT_FALSE(t.Contains("Would you like to SAVE"));
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
  std::string words = "delta";
  for (int i = 0; i < 13; ++i) words += " word";
  EXPECT_EQ(Slurp(dir + "/notes.txt"), "beta\r\n" + words + "\r\nlast\r\n");
}

// A source file as the user sees it: Ctrl-PgDn keeps the commands' first letters in
// view; the margin icon dragged to column 35 breaks the long lines (the dash line
// without a blank in it) and dragged back to 70 gives the file back byte for byte.
TEST_F(KvpadE2E, AMarginDraggedInAndBackGivesTheFileBack) {
  const std::string dashes = std::string(70, '-');
  auto padded = [](const std::string& line) { return line + std::string(70 - line.size(), ' ') + "\r\n"; };
  const std::string source = dashes + "\r\nName:  C:\\KAV\\MEIGSFLD.DAT  -  KAVIRON/Varnholt - " +
                             "06-01-1991 / 10:00:0\r\n" + dashes + "\r\n" +
                             padded("~ TITLE       - MEIGS FIELD") + padded("north, 17190") +
                             padded("vor");
  Write("MEIGS.DAT", source);
  ASSERT_TRUE(Open("MEIGS.DAT"));
  Keys("\x1b[6;5~");  // Ctrl-PgDn
  EXPECT_EQ(Cells(8, 6, 5), "north") << t.ScreenText();
  EXPECT_EQ(Cells(9, 6, 4), "vor ");
  EXPECT_NE(t.RowText(23).find("6:  4"), std::string::npos) << t.RowText(23);
  Keys("\x1b[5;5~");  // Ctrl-PgUp

  // The margin icon sits on the ruler over column 70.
  t.MouseDown(3, 75);
  t.Settle(30);
  for (int col = 74; col >= 40; --col) {
    t.MouseMove(3, col);
    t.Settle(20);
  }
  t.Settle(300);  // the last rewrap drawn, however loaded the machine
  EXPECT_EQ(Cells(4, 6, 36), std::string(35, '-') + " ") << t.ScreenText();
  EXPECT_EQ(Cells(5, 6, 36), std::string(35, '-') + " ");
  EXPECT_EQ(Cells(6, 6, 29), "Name:  C:\\KAV\\MEIGSFLD.DAT  -");
  EXPECT_EQ(Cells(7, 6, 31), "KAVIRON/Varnholt - 06-01-1991 /");
  for (int col = 41; col <= 75; ++col) {
    t.MouseMove(3, col);
    t.Settle(20);
  }
  t.MouseUp(3, 75);
  t.Settle(300);
  EXPECT_EQ(Cells(4, 6, 70), dashes) << t.ScreenText();
  EXPECT_EQ(Cells(5, 6, 70), "Name:  C:\\KAV\\MEIGSFLD.DAT  -  KAVIRON/Varnholt - 06-01-1991 / 10:00:0");

  Keys(keys::kF2);
  t.SendEsc();
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(Slurp(dir + "/MEIGS.DAT"), source);
}

TEST_F(KvpadE2E, EscAndYesSavesANewFile) {
  ASSERT_TRUE(Open("new.txt", false));
  t.Send("hello");
  t.Settle();
  t.SendEsc();
  ASSERT_TRUE(t.WaitForText("Would you like to SAVE"));
  // An answer that comes while the question is still being put is dropped with a
  // beep (on a loaded machine it can): then it is given again.
  int bells = t.Bells();
  t.Send("y");
  while (!t.WaitExit() && t.Bells() > bells) {
    bells = t.Bells();
    t.Send("y");
  }
  ASSERT_TRUE(t.Exited()) << t.ScreenText();
  EXPECT_EQ(Slurp(dir + "/NEW.TXT"), "hello \r\n");
}

// Lines of a paste, n of them, each "line N" and letters to 33 characters.
std::vector<std::string> PastedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back(("line " + std::to_string(i) + " abcdefghijabcdefghijabcdefghij").substr(0, 33));
  return lines;
}
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

// A paste far longer than the key buffer arrives whole: nothing typed is dropped.
TEST_F(KvpadE2E, APasteOfTenThousandCharactersIsSavedWhole) {
  ASSERT_TRUE(Open("PASTE.TXT"));
  const auto lines = PastedLines(300);
  const std::string paste = Joined(lines, "\r");
  ASSERT_GE(paste.size(), 10'000u);
  ASSERT_TRUE(t.Paste(paste));
  ASSERT_TRUE(t.Settle(200, 30000));
  EXPECT_NE(t.RowText(23).find("301:  1"), std::string::npos) << t.RowText(23);
  t.Send(keys::kF2);
  t.Settle(200);
  EXPECT_EQ(Slurp(dir + "/PASTE.TXT"), Joined(lines, "\r\n"));
  EXPECT_FALSE(t.Contains("Text full"));
}

// Beyond what kvpad holds a paste is not lost in silence: the lines up to line 500
// are there whole, and kvpad says that its text is full.
TEST_F(KvpadE2E, APastePastFiveHundredLinesSaysTheTextIsFull) {
  ASSERT_TRUE(Open("PASTE.TXT"));
  const auto lines = PastedLines(600);
  ASSERT_TRUE(t.Paste(Joined(lines, "\r")));
  ASSERT_TRUE(t.Settle(200, 30000));
  EXPECT_TRUE(t.Contains("Text full: kvpad holds 500 lines of up to 256 characters"))
      << t.ScreenText();
  t.Send(keys::kF2);
  t.Settle(200);
  const std::string saved = Slurp(dir + "/PASTE.TXT");
  const std::string first = Joined({lines.begin(), lines.begin() + 499}, "\r\n");
  EXPECT_EQ(saved.substr(0, first.size()), first);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 500);
}

TEST_F(KvpadE2E, NoFileNameShowsTheUsage) {
  Options o;
  o.program = Bin("kvpad");
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("Command Line Data ERROR. Use as follows..."));
  EXPECT_TRUE(t.Contains("KVPAD {filespec$}"));
  EXPECT_FALSE(t.Exited());
  t.Send("x");  // the usage stays until a key (or a few seconds)
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
}

}  // namespace
