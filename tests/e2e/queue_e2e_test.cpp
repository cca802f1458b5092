// What the user did not aim at a screen never acts in it, tried as a hand would
// in the real shell and kvpad: a double tap of Enter before a delete question, a
// triple click on a menu entry that opens a picker, a long paste at a prompt, in
// kvpad's find prompt and past kvpad's 500 lines, the pointer resting beside a
// pull-down opened from the keyboard, the hand going from a title down to its
// entries, a click on the viewer's up arrow.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/workspace.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

constexpr uint32_t kBlack = 0x000000;

std::string Marked(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// Lines "17300", "16600", "113.7", "line 0" ... up to about size bytes, each ended
// by CR as a terminal pastes them.
std::string ManyLines(size_t size) {
  std::string text = "17300\r16600\r113.7\r";
  for (int n = 0; text.size() < size; ++n) text += "line " + std::to_string(n) + "\r";
  return text;
}

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    log = fs::path(dir) / "standins.log";
  }
  void TearDown() override {
    if (!t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }

  // The shell with CHICAGO.SC1 loaded by keys.
  void StartShell() {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()},
             {"KAVIRON_STANDIN_LOG", log.string()},
             {"KAVIRON_MOUSE", "on"},
             {"KAVIRON_SOUND", "on"}};
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("Files"));
    t.Settle();
    Menu(t, 0, 0);
    Await("CHICAGO.SC1");
    t.Send(keys::kEnter);
    Await("C:\\KAV\\CHICAGO.DAT");
  }
  void StartPad(const std::string& name) {
    e2e::Options o;
    o.program = e2e::Bin("kvpad");
    o.args = {name};
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", "C=" + drive.string()}, {"KAVIRON_SOUND", "on"}};
    ASSERT_TRUE(t.Start(o));
    Await("F1");
  }
  void Await(const std::string& text) {
    ASSERT_TRUE(t.WaitForText(text)) << text << "\n" << t.ScreenText();
    t.Settle();
  }
  // The row where text shows (0: nowhere) and its column.
  std::pair<int, int> Find(const std::string& text) const {
    for (int row = 1; row <= t.rows(); ++row)
      if (const size_t at = t.RowText(row).find(text); at != std::string::npos)
        return {row, static_cast<int>(at) + 1};  // ASCII before it on these rows
    return {0, 0};
  }
  bool AtTheBar() {
    t.SendEsc();
    t.Settle();
    return t.Contains("Files  Text  NavAids") && !t.Exited();
  }

  const test_support::TempDir tree{"kaviron-queue"};
  const std::string dir = tree.root;
  fs::path drive, log;
  e2e::Terminal t;
};

// Enter twice in quick succession: the first picks the report, the second comes
// before the question could be answered and is dropped (with a beep).
TEST_F(Queue, ADoubleEnterNeverAnswersTheDeleteQuestion) {
  std::ofstream(drive / "KAV" / "OLD.RPT") << "a report\r\n";
  StartShell();
  Menu(t, 0, 7);  // Files / Delete Reports
  Await("OLD.RPT");
  const int bells = t.Bells();
  t.Send(keys::kEnter);
  t.Pump(60);
  t.Send(keys::kEnter);
  Await("Delete OLD.RPT");
  t.Pump(1000);
  EXPECT_TRUE(t.Contains("Delete OLD.RPT")) << t.ScreenText();
  EXPECT_TRUE(fs::exists(drive / "KAV" / "OLD.RPT"));
  EXPECT_GT(t.Bells(), bells);
  t.Send("n");
  t.Settle();
  EXPECT_TRUE(fs::exists(drive / "KAV" / "OLD.RPT"));
}

// A quick triple click on Execute / Shell to SHIFTSC: the first click chooses it,
// the other two were aimed at the menu, not at the scenery picker that opens
// under the pointer: nothing runs.
TEST_F(Queue, ATripleClickOnAnEntryChoosesNothingInThePickerItOpens) {
  fs::create_symlink(e2e::Bin("standins/standin"), drive / "FS4" / "SHIFTSC.EXE");
  StartShell();
  t.Send(keys::kRight), t.Send(keys::kRight), t.Send(keys::kRight), t.Send(keys::kRight);
  t.Send(keys::kEnter);
  Await("Shell to SHIFTSC");
  const auto [row, col] = Find("Shell to SHIFTSC");
  ASSERT_GT(row, 0);
  // Toward the entry's right end, where the picker's names come: still inside the
  // pull-down's frame.
  const int at = 52;
  int frame = col;
  while (frame < 80 && !(t.CellAt(row, frame).ch >= U'\u2500' && t.CellAt(row, frame).ch <= U'\u257F'))
    ++frame;
  ASSERT_LT(at, frame) << t.ScreenText();
  for (int i = 0; i < 3; ++i) {
    t.Click(row, at);
    t.Pump(150);
  }
  t.Pump(1000);
  t.Settle();
  EXPECT_FALSE(fs::exists(log)) << Slurp(log);
  EXPECT_TRUE(t.Contains("MEIGSFLD.SC1")) << t.ScreenText();  // the picker is still there
  ASSERT_TRUE(AtTheBar()) << t.ScreenText();
  EXPECT_FALSE(fs::exists(log));
  // A click on a name in it runs SHIFTSC on that scenery, as ever. The bar is still
  // on Execute.
  t.Send(keys::kEnter);
  Await("Shell to SHIFTSC");
  t.Click(row, at);
  Await("MEIGSFLD.SC1");
  t.Pump(500);
  t.Click(row, at);
  EXPECT_TRUE(e2e::WaitForFile(t, log)) << t.ScreenText();
}

// 100 KB of lines pasted at the VOR's North prompt: the field takes the first
// line; the rest drives nothing (no menu, no other scenery, no file).
TEST_F(Queue, ALongPasteAtAPromptGivesItsFirstLineAndNothingElse) {
  StartShell();
  const auto before = Slurp(drive / "KAV" / "CHICAGO.DAT");
  Menu(t, 2, 2);  // NavAids / VOR Freq/Location
  Await("North");
  ASSERT_TRUE(t.Paste(Marked(ManyLines(100 * 1024))));
  t.Pump(500);
  t.Settle();
  const auto [row, col] = Find("North");
  ASSERT_GT(row, 0) << t.ScreenText();
  EXPECT_NE(t.RowText(row).find("17300"), std::string::npos) << t.ScreenText();
  EXPECT_FALSE(t.Contains("line 1")) << t.ScreenText();
  EXPECT_EQ(Slurp(drive / "KAV" / "CHICAGO.DAT"), before);
  t.SendEsc();
  t.Settle();
  EXPECT_EQ(Slurp(drive / "KAV" / "CHICAGO.DAT"), before);
  EXPECT_TRUE(t.Contains("C:\\KAV\\CHICAGO.DAT"));
}

// kvpad: three lines pasted into the Ctrl-F prompt find the first and type nothing
// into the text; ten lines pasted where the text is full (500 lines) are refused
// whole with the note, nothing glued onto the file's lines.
TEST_F(Queue, KvpadTakesAPasteWholeOrNotAtAll) {
  {
    std::ofstream f(drive / "KAV" / "FIND.DAT", std::ios::binary);
    f << "alpha\r\nbeta\r\ngamma\r\n";
  }
  StartPad("FIND.DAT");
  t.Send(keys::Ctrl('f'));
  Await("Find");
  ASSERT_TRUE(t.Paste(Marked("gamma\ntwo\nthree")));
  t.Settle();
  t.Send(keys::kEnter);
  t.Settle();
  t.Send(keys::kF2);
  t.Settle();
  EXPECT_EQ(Slurp(drive / "KAV" / "FIND.DAT"), "alpha\r\nbeta\r\ngamma\r\n");
  EXPECT_FALSE(t.Contains("two")) << t.ScreenText();
  t.SendEsc();
  t.Pump(300);
  t.Send("n");
  ASSERT_TRUE(t.WaitExit()) << t.ScreenText();

  std::string full;
  for (int n = 1; n <= 500; ++n) full += "line " + std::to_string(n) + "\r\n";
  std::ofstream(drive / "KAV" / "FULL.DAT", std::ios::binary) << full;
  StartPad("FULL.DAT");
  t.Send(keys::kEnd);
  std::string ten;
  for (int n = 1; n <= 10; ++n) ten += "pasted " + std::to_string(n) + "\n";
  ASSERT_TRUE(t.Paste(Marked(ten)));
  EXPECT_TRUE(t.WaitForText("Text full")) << t.ScreenText();
  t.Send(keys::kF2);
  t.Settle();
  EXPECT_EQ(Slurp(drive / "KAV" / "FULL.DAT"), full);
  t.SendEsc();
  t.Pump(300);
  t.Send("n");
  ASSERT_TRUE(t.WaitExit()) << t.ScreenText();
}

// Files opened from the keyboard with the pointer resting far right of the
// pull-down, level with Quit: the highlight stays on the first entry, and Enter
// chooses it (the shell does not end). Then a click on Files and the hand going
// straight down across the pull-down's top frame: the menu stays open and the
// highlight follows onto the entry under the pointer.
TEST_F(Queue, ThePointerActsOnlyOverWhatItIsOn) {
  StartShell();
  t.MouseMove(11, 60);
  t.Settle();
  t.Send(keys::kEnter);
  Await("Select Scenery");
  t.MouseMove(11, 61);  // a nudge
  t.Pump(500);
  EXPECT_EQ(t.CellAt(3, 4).bg, kBlack) << t.ScreenText();
  EXPECT_NE(t.CellAt(11, 4).bg, kBlack);
  t.SendEsc();
  t.Settle();

  t.Click(1, 4);
  Await("Select Scenery");
  t.MouseMoves({{2, 5}});
  t.Pump(100);
  t.MouseMoves({{3, 5}, {4, 5}});
  t.Pump(500);
  EXPECT_TRUE(t.Contains("Select Scenery")) << t.ScreenText();
  EXPECT_EQ(t.CellAt(4, 4).bg, kBlack) << t.ScreenText();
  t.SendEsc();
  t.Settle();
  ASSERT_TRUE(AtTheBar());
}

// The viewer: a left click on its up arrow scrolls up, anywhere else down.
TEST_F(Queue, AClickOnTheViewersUpArrowScrollsUp) {
  {
    std::ofstream dat(drive / "KAV" / "CHICAGO.DAT", std::ios::binary | std::ios::app);
    for (int n = 1; n <= 40; ++n) dat << "; note " << n << "\r\n";
  }
  StartShell();
  Menu(t, 1, 0);  // Text / View Current
  Await("Use arrow keys");
  const std::string first = t.RowText(5);
  t.Click(10, 30);  // down one
  t.Settle();
  const std::string second = t.RowText(5);
  ASSERT_NE(second, first);
  t.Click(10, 30);
  t.Settle();
  ASSERT_NE(t.RowText(5), second);
  t.Click(14, 76);  // the up arrow
  t.Settle();
  EXPECT_EQ(t.RowText(5), second) << t.ScreenText();
  t.SendEsc();
  t.Settle();
}

}  // namespace
