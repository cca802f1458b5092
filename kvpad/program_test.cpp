#include "kvpad/program.h"

#include <sys/stat.h>

#include <functional>

#include "kvpad/pad_test_util.h"
#include "platform/render.h"
#include "tests/support/platform_support.h"

namespace kvpad {
namespace {

using namespace kvpad::testing;

class Program : public test_support::TwoDriveTest {
 protected:
  // Runs the program to its end on the scripted keys.
  int Run(const std::string& commandLine) { return RunKvpad(commandLine, pad); }
  // Runs until the program waits for a key the script does not have.
  void RunUntilIdle(const std::string& commandLine) {
    headless->idleLimitMicros = 500000;
    EXPECT_THROW(RunKvpad(commandLine, pad), platform::HeadlessTimeout);
  }
  void Key(uint8_t scan) { headless->PressKey(0, scan); }
  // The exit question takes no key typed before it was shown: the answer waits for
  // it (the keys before may take a while: each poll lets virtual time pass).
  void Quit(char answer = 'n') {
    headless->PressKey(kEsc).Delay(2'000'000).PressKey(static_cast<uint8_t>(answer));
  }
  static std::string Row(int row) { return ScreenText(row, 1, 80); }
  static bool RowHas(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }

  PadProgram pad;
  platform::HeadlessBackend*& headless = h;
};

TEST_F(Program, EmptyCommandLineShowsTheUsage) {
  EXPECT_EQ(Run("   "), 0);
  EXPECT_EQ(ScreenText(10, 18, 43), " Command Line Data ERROR. Use as follows...");
  EXPECT_EQ(ScreenText(12, 31, 17), "KVPAD {filespec$}");
  EXPECT_EQ(Attr(1, 1), 15);
}

TEST_F(Program, AMissingFileStartsAsOneBlankAndSavesAsSuch) {
  Key(kScanF2);
  Quit();
  EXPECT_EQ(Run("  new.txt"), 0);
  EXPECT_EQ(pad.FileSpec, "NEW.TXT");
  EXPECT_EQ(Read("c/NEW.TXT"), " \r\n");
}

// F2 says how many lines went into the file.
TEST_F(Program, ASaveSaysHowManyLinesItWrote) {
  std::string text;
  for (int i = 1; i <= 71; ++i) text += "line " + std::to_string(i) + "\r\n";
  Write("c/Notes.txt", text + "\r\n\r\n");  // empty lines at the end, unedited: kept
  Key(kScanF2);
  RunUntilIdle("notes.txt");
  EXPECT_TRUE(RowHas(24, "Saved 73 lines")) << Row(24);
  EXPECT_EQ(Read("c/Notes.txt"), text + "\r\n\r\n");

  pad = PadProgram{};
  headless = &platform::UseHeadless();
  Write("c/One.txt", "x\r\n\r\n");
  headless->Type("y");  // edited: the empty line at the end goes
  Key(kScanF2);
  RunUntilIdle("one.txt");
  EXPECT_TRUE(RowHas(24, "Saved 1 line ")) << Row(24);
  EXPECT_EQ(Read("c/One.txt"), "yx\r\n");
}

TEST_F(Program, TheScreenHasTheWindowAndTheKeyHelp) {
  Write("c/Notes.txt", "first line\r\n");
  RunUntilIdle("notes.txt");
  EXPECT_EQ(ScreenText(24, 8, 64), KeyHelp);
  EXPECT_EQ(ScreenText(4, 6, 10), "first line");
  EXPECT_EQ(Attr(4, 6), 112);
  EXPECT_EQ(Char(3, 5), 4);
  EXPECT_EQ(pad.Pad.lines[1], "first line");
}

TEST_F(Program, TheHelpBoxPageMarkIsBlackOnBrightWhite) {
  Write("c/Notes.txt", "first line\r\n");
  Key(kScanF1);
  RunUntilIdle("notes.txt");
  const platform::Cell mark = platform::Video().at(10, 78);
  EXPECT_EQ(mark.ch, 18);
  EXPECT_EQ(mark.attr, 240);
  EXPECT_FALSE(platform::Video().blinkMode);
  const auto look = platform::Renderer().LookOf(mark, platform::Video().blinkMode, false);
  EXPECT_EQ(look.fg, 0);
  EXPECT_EQ(look.bg, 15);
  EXPECT_EQ(look.flags & platform::Renderer::kBlink, 0);
}

// An edited file keeps its line ends (new ones in the style of the file, which is
// LF when most of its line ends are) and loses the empty lines after its text.
TEST_F(Program, AnEditedFileKeepsItsLineEndsButNotTrailingEmptyLines) {
  struct Case {
    std::string before;
    std::string newLine;  // typed on a new line after the last one (Ctrl-PgDn, Enter)
    std::string after;
  } cases[] = {
      {"a\r\n\r\n\r\n", "", "Xa\r\n"},
      {"\r\n\r\n", "", "X\r\n"},
      {"x\ty  \r\n\r\nz\r\n", "", "Xx\ty  \r\n\r\nz\r\n"},
      {"lf only\nend", "", "Xlf only\nend"},
      {"a\r\nb\nc\r\n", "", "Xa\r\nb\nc\r\n"},
      {"", "", "X\r\n"},
      {"one\ntwo\n", "three", "Xone\ntwo\nthree\n"},
      {"one\r\ntwo", "three", "Xone\r\ntwo\r\nthree"},
      {"one\ntwo\r\nthree\n", "four", "Xone\ntwo\r\nthree\nfour\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Write("c/F.TXT", c.before);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    headless->Type("X");
    if (!c.newLine.empty()) {
      Key(kScanCtrlPgDn);
      headless->PressKey(kEnter);
      headless->Type(c.newLine);
    }
    Key(kScanF2);
    Quit();
    Run("f.txt");
    EXPECT_EQ(Read("c/F.TXT"), c.after);
  }
}

// Unedited, a file is written back as it was read, whatever its line ends; colour
// changes and printing restart the window without touching the text.
TEST_F(Program, AnUneditedSaveWritesTheFileBackByteForByte) {
  const std::string files[] = {
      "lf\nonly\n",
      "no final\r\nline end",
      "mixed\r\nends\nhere\r\n\n",
      "empty lines after\r\n\r\n\r\n",
      "\r\n\r\n",
      "\n",
      "",
      "lone\rcr\r\r\nand cr at the end\r",
      "tab\tand trailing blanks   \n",
      "end mark\r\n\x1A",
      "end marks\n\x1A\x1A\x1A",
      "last line\x1A",
      std::string(300, 'w') + "\n" + std::string(80, ' ') + "\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Write("c/F.TXT", file);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    for (uint8_t restart : {kScanF3, kScanF4, kScanF5}) Key(restart);
    Key(kScanF2);
    Quit();
    Run("f.txt");
    EXPECT_EQ(Read("c/F.TXT"), file);
    // Left unedited: nothing is asked and the file stays as it is.
    Write("c/F.TXT", file);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    Quit('y');
    Run("f.txt");
    EXPECT_EQ(Read("c/F.TXT"), file);
    EXPECT_FALSE(test_support::Toned(*headless, 50, 2));
  }
}

TEST_F(Program, OpeningAndSavingUneditedWritesTheSameBytes) {
  // Command lines as the shell appends them (padded to 70), a short line typed in
  // the editor, and a line longer than the margin: none of them is joined.
  auto padded = [](const std::string& t) { return t + std::string(70 - t.size(), ' ') + "\r\n"; };
  const std::string source = padded("title, line one") + padded("msg1, \"RUNWAY 9 IN USE\"") +
                             "short line\r\n" + padded("north, 17300") + padded("east, 16600") +
                             std::string(60, 'x') + " " + std::string(20, 'y') + "\r\n" +
                             padded("vor");
  Write("c/SRC.DAT", source);
  for (uint8_t restart : {kScanF3, kScanF4, kScanF5}) Key(restart);
  Key(kScanF2);
  Quit();
  EXPECT_EQ(Run("src.dat"), 0);
  EXPECT_EQ(Read("c/SRC.DAT"), source);
}

// A source file as the shell writes it (every command padded to 70 columns):
// edits that change a line's length never move text into or out of another
// command; only the user's own join does.
TEST_F(Program, CommandLinesStayApart) {
  auto padded = [](const std::string& t) { return t + std::string(70 - t.size(), ' ') + "\r\n"; };
  const std::string freq = padded("freq, 2000"), ndb = padded("ndb"),
                    north = padded("north, 17100"), east = padded("east, 16650");
  const std::string source = freq + ndb + north + east;
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // a name in braces is a key, anything else typed
    std::string saved;
  } cases[] = {
      {"four Del and a new frequency",
       {"{Right}", "{Right}", "{Right}", "{Right}", "{Right}", "{Right}", "{Del}", "{Del}", "{Del}",
        "{Del}", "385"},
       "freq, 385" + std::string(60, ' ') + "\r\n" + ndb + north + east},
      {"End on a padded line and a digit",
       {"{Down}", "{Down}", "{End}", "5", "{Down}"}, freq + ndb + "north, 171005\r\n" + east},
      {"a digit in the padded line's last column",
       {"{Down}", "{Down}", "{End}", "{End}", "5", "{Down}"},
       freq + ndb + "north, 17100" + std::string(57, ' ') + "5\r\n" + east},
      {"Backspace at column 1 joins, and the wrap breaks the long line again",
       {"{Down}", "{Backspace}", "{Down}"}, "freq, 2000\r\n" + ndb + north + east},
      {"Ctrl-Y and Shift-Ins at the start of another command",
       {"{Down}", "\x19", "{Down}", "{Shift-Ins}", "{Up}"},
       freq + north + "ndb\r\neast, 16650\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("c/SRC.DAT", source);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    for (const std::string& k : c.keys) {
      if (k == "{Right}") Key(kScanRight);
      else if (k == "{Down}") Key(kScanDown);
      else if (k == "{Up}") Key(kScanUp);
      else if (k == "{End}") Key(kScanEnd);
      else if (k == "{Del}") Key(kScanDel);
      else if (k == "{Backspace}") headless->PressKey(kBackspace);
      else if (k == "{Shift-Ins}") headless->PressKey(0, kScanIns, true);
      else headless->Type(k);
    }
    Key(kScanF2);
    Quit();
    EXPECT_EQ(Run("src.dat"), 0);
    EXPECT_EQ(Read("c/SRC.DAT"), c.saved);
  }
}

// Ctrl-F asks on the status row and moves the cursor to the text; Ctrl-G and F6
// go on to the next one, once round the text with a note; a text not there
// sounds the warning tone and says so, the cursor staying.
TEST_F(Program, FindMovesTheCursorToTheText) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += (i % 20 == 0 ? "VOR " : "line ") + std::to_string(i) + "\r\n";
  Write("c/F.DAT", text);
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // "^F" is Ctrl-F, "{F6}" F6, "{Esc}" Esc
    int line, col;
    std::string note;  // on row 24
  } cases[] = {
      {"Ctrl-F", {"^F", "vor", "\r"}, 20, 1, ""},
      {"Ctrl-G", {"^F", "vor", "\r", "^G"}, 40, 1, ""},
      {"F6", {"^F", "vor", "\r", "^G", "{F6}"}, 60, 1, ""},
      {"round", {"^F", "vor", "\r", "^G", "{F6}", "^G"}, 20, 1, "found from the top"},
      {"Ctrl-F again", {"^F", "vor", "\r", "^F", "\r"}, 40, 1, ""},
      {"edited text", {"^F", "line 3", "\b4\r"}, 4, 1, ""},
      {"not found", {"{Down}", "^F", "east", "\r"}, 2, 1, "Not found: east"},
      {"Esc", {"{Down}", "^F", "vor", "{Esc}"}, 2, 1, ""},
      {"Ctrl-G first asks", {"^G", "line 5", "\r"}, 5, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    for (const std::string& k : c.keys) {
      if (k == "^F") headless->PressKey(kCtrlF);
      else if (k == "^G") headless->PressKey(kCtrlG);
      else if (k == "{F6}") Key(kScanF6);
      else if (k == "{Down}") Key(kScanDown);
      else if (k == "{Esc}") headless->PressKey(kEsc);
      else headless->Type(k);
    }
    RunUntilIdle("f.dat");
    EXPECT_EQ(pad.Pad.window.cursor.line, c.line);
    EXPECT_EQ(pad.Pad.window.cursor.col, c.col);
    EXPECT_GE(pad.Pad.window.cursor.line, pad.Pad.window.view.line);
    EXPECT_LT(pad.Pad.window.cursor.line, pad.Pad.window.view.line + pad.Pad.window.Height);
    if (!c.note.empty()) EXPECT_TRUE(RowHas(24, c.note)) << Row(24);
    else EXPECT_EQ(ScreenText(24, 8, 64), KeyHelp);
    EXPECT_EQ(test_support::Toned(*headless, 1600, 0.6), c.note.starts_with("Not found"));
    EXPECT_EQ(pad.Pad.lines[1], "line 1");
  }
}

// Every edit undone, the file is unedited again: F2 and the exit question's Y
// write it back byte for byte.
TEST_F(Program, UndoingEveryEditLeavesTheFileUnedited) {
  const std::string file = "north, 17300\nvor\n\n\x1A";
  for (const char answer : {'\0', 'y'}) {
    Write("c/U.DAT", file);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    headless->Type("X y");
    headless->PressKey(kEnter).PressKey(kCtrlY);
    Key(kScanDown);
    Key(kScanDel);
    headless->PressKey(kCtrlZ).PressKey(kCtrlR);
    for (int i = 0; i < 6; ++i) headless->PressKey(kCtrlZ);
    if (answer) {
      Quit(answer);
    } else {
      Key(kScanF2);
      Quit();
    }
    EXPECT_EQ(Run("u.dat"), 0);
    EXPECT_EQ(Read("c/U.DAT"), file);
    EXPECT_FALSE(pad.Pad.window.Modified);
  }
}

// Ctrl-F offers the text found last, marked: a character typed replaces it,
// Backspace takes it away, a cursor key unmarks it for editing, Enter alone finds
// it again.
TEST_F(Program, TheFindPromptOffersTheLastTextMarked) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += (i % 20 == 0 ? "VOR " : "line ") + std::to_string(i) + "\r\n";
  Write("c/F.DAT", text);
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after the second Ctrl-F; "{Left}" and so on are keys
    std::string found;              // the text looked for
    int line, col;
  } cases[] = {
      {"Enter", {"\r"}, "vor", 40, 1},
      {"a character typed", {"line 33\r"}, "line 33", 33, 1},
      {"Backspace", {"\b", "line 44\r"}, "line 44", 44, 1},
      {"Del", {"{Del}", "line 55\r"}, "line 55", 55, 1},
      {"End", {"{End}", " 4\r"}, "vor 4", 40, 1},
      {"Left", {"{Left}", "\b", "\r"}, "vr", 20, 1},  // not found: the cursor stays
      {"Home", {"{Home}", "{Del}", "{Del}", "\r"}, "r", 20, 3},
      {"Esc", {"x", "{Esc}"}, "vor", 20, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    headless->PressKey(kCtrlF).Type("vor").PressKey(kEnter).PressKey(kCtrlF);
    for (const std::string& k : c.keys) {
      if (k == "{Left}") Key(kScanLeft);
      else if (k == "{End}") Key(kScanEnd);
      else if (k == "{Home}") Key(kScanHome);
      else if (k == "{Del}") Key(kScanDel);
      else if (k == "{Esc}") headless->PressKey(kEsc);
      else headless->Type(k);
    }
    RunUntilIdle("f.dat");
    EXPECT_EQ(pad.FindText, c.found);
    EXPECT_EQ(pad.Pad.window.cursor.line, c.line);
    EXPECT_EQ(pad.Pad.window.cursor.col, c.col);
  }
  // On the screen: the last text marked, then unmarked by an arrow.
  for (const bool arrow : {false, true}) {
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    headless->PressKey(kCtrlF).Type("vor").PressKey(kEnter).PressKey(kCtrlF);
    if (arrow) Key(kScanLeft);
    RunUntilIdle("f.dat");
    EXPECT_EQ(ScreenText(24, 5, 9), "Find: vor");
    EXPECT_EQ(Attr(24, 11), arrow ? 112 : 7);
    EXPECT_EQ(Attr(24, 14), 112);  // the rest of the field
    EXPECT_EQ(platform::Video().cursorCol, arrow ? 13 : 14);
  }
}

// Esc asks about saving only when the text would be written otherwise than the
// file is: not after F2, nor when every edit was undone.
TEST_F(Program, LeavingAsksOnlyWhenSomethingIsUnsaved) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // "{F2}", "^Z" and "{Down}" are keys
    bool asked;
    std::string file;  // after the answer N
  } cases[] = {
      {"nothing done", {}, false, "old\r\nnext\r\n"},
      {"a move", {"{Down}"}, false, "old\r\nnext\r\n"},
      {"an edit", {"X"}, true, "old\r\nnext\r\n"},
      {"F2 after an edit", {"X", "{F2}"}, false, "Xold\r\nnext\r\n"},
      {"F2 and a move", {"X", "{F2}", "{Down}"}, false, "Xold\r\nnext\r\n"},
      {"an edit after F2", {"X", "{F2}", "Y"}, true, "Xold\r\nnext\r\n"},
      {"an edit undone", {"X", "^Z"}, false, "old\r\nnext\r\n"},
      {"F2, then the edit undone", {"X", "{F2}", "^Z"}, true, "Xold\r\nnext\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("c/E.TXT", "old\r\nnext\r\n");
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    for (const std::string& k : c.keys) {
      if (k == "{F2}") Key(kScanF2);
      else if (k == "{Down}") Key(kScanDown);
      else if (k == "^Z") headless->PressKey(kCtrlZ);
      else headless->Type(k);
    }
    Quit('n');
    EXPECT_EQ(Run("e.txt"), 0);
    EXPECT_EQ(test_support::Toned(*headless, 50, 2), c.asked);
    EXPECT_EQ(RowHas(24, ExitQuestion), c.asked) << Row(24);
    EXPECT_EQ(Read("c/E.TXT"), c.file);
  }
}

// The margin icon dragged from 70 to 35 and back, a column at a time: the text is
// as it was, F2 writes the file byte for byte.
TEST_F(Program, AMarginDraggedInAndBackSavesTheFileAsItWas) {
  auto padded = [](const std::string& t) { return t + std::string(70 - t.size(), ' ') + "\r\n"; };
  const std::string dashes = std::string(70, '-') + "\r\n";
  const std::string source =
      dashes + "Name:  C:\\KAV\\MEIGSFLD.DAT  -  KAVIRON/Varnholt - 06-01-1991 / 10:00:0\r\n" +
      dashes + padded("               Scenery Title, Center & Current Size") +
      padded("~ TITLE       - MEIGS FIELD") + dashes + padded("north, 17190") +
      padded("msg1, \"MEIGS INFORMATION ALPHA,  WIND CALM\"") + padded("atis,");
  Write("c/M.DAT", source);
  headless->mouseAvailable = true;
  // The margin icon is on the ruler (row 3) over column 70: screen column 75.
  headless->MouseMove(3, 75).MouseDown(3, 75).Delay(60000);
  for (int col = 74; col >= 40; --col) headless->MouseMove(3, col).Delay(60000);
  for (int col = 41; col <= 75; ++col) headless->MouseMove(3, col).Delay(60000);
  headless->MouseUp(3, 75).Delay(60000);
  Key(kScanF2);
  Quit();
  EXPECT_EQ(Run("m.dat"), 0);
  EXPECT_EQ(pad.Pad.window.RightMargin, 70);
  EXPECT_TRUE(pad.Pad.window.Modified);  // the drag went through the text
  EXPECT_EQ(Read("c/M.DAT"), source);
}

TEST_F(Program, AfterCtrlPTheFindKeysAreText) {
  Write("c/F.TXT", "abc\r\n");
  headless->PressKey(kCtrlP).PressKey(kCtrlF).PressKey(kCtrlP).PressKey(kCtrlG);
  RunUntilIdle("f.txt");
  EXPECT_EQ(pad.Pad.lines[1], "\x06\x07" "abc");
}

// The prompt shows the text being edited in its field on the status row.
TEST_F(Program, TheFindPromptIsOnTheStatusRow) {
  Write("c/F.TXT", "abc\r\n");
  headless->PressKey(kCtrlF);
  headless->Type("north");
  Key(kScanHome);
  RunUntilIdle("f.txt");
  EXPECT_EQ(ScreenText(24, 5, 11), "Find: north");
  EXPECT_EQ(Attr(24, 11), 112);
  EXPECT_EQ(platform::Video().cursorRow, 24);
  EXPECT_EQ(platform::Video().cursorCol, 11);
}

TEST_F(Program, ExitAnswers) {
  struct Case {
    std::vector<uint8_t> answer;
    bool saved;
  } cases[] = {
      {{'y'}, true}, {{'Y'}, true}, {{'n'}, false}, {{13}, false},
      {{'x', 'q', 'y'}, true}, {{27}, false},
  };
  for (const auto& c : cases) {
    Write("c/E.TXT", "old\r\n");
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    headless->Type("X").PressKey(kEsc).Delay(100'000);
    for (uint8_t k : c.answer) headless->PressKey(k);
    EXPECT_EQ(Run("e.txt"), 0);
    EXPECT_EQ(Read("c/E.TXT"), c.saved ? "Xold\r\n" : "old\r\n") << int(c.answer[0]);
    EXPECT_FALSE(platform::Video().cursorVisible);
    ASSERT_FALSE(headless->tones.empty());
    EXPECT_EQ(headless->tones.back().frequency, 50);
  }
}

TEST_F(Program, ColourKeysCycle) {
  for (int i = 0; i < 126; ++i) Key(kScanF3);
  Quit();
  Run("c.txt");
  EXPECT_EQ(pad.Pad.window.TextAreaAttr, 112);

  pad = PadProgram{};
  headless = &platform::UseHeadless();
  for (int i = 0; i < 15; ++i) Key(kScanF3);
  RunUntilIdle("c.txt");
  EXPECT_EQ(pad.Pad.window.TextAreaAttr, 1);
  EXPECT_EQ(Attr(4, 6), 1);

  pad = PadProgram{};
  headless = &platform::UseHeadless();
  for (int i = 0; i < 15; ++i) Key(kScanF3);
  Key(kScanF4);
  RunUntilIdle("c.txt");
  EXPECT_EQ(pad.Pad.window.TextAreaAttr, 127);
}

TEST_F(Program, ARestartPutsTheWindowBackButKeepsTheCursor) {
  Write("c/R.TXT", "abc\r\ndef\r\n");
  headless->mouseAvailable = true;
  headless->PressKey(0, kScanDown).PressKey(0, kScanRight);
  headless->Click(3, 76);  // zoom
  Key(kScanF3);
  RunUntilIdle("r.txt");
  EXPECT_EQ(pad.Pad.window.Height, 19);
  EXPECT_EQ(pad.Pad.window.Width, 70);
  EXPECT_EQ(pad.Pad.window.ScreenTop, 4);
  EXPECT_EQ(pad.Pad.window.RightMargin, 70);
  EXPECT_EQ(pad.Pad.window.cursor.line, 2);
  EXPECT_EQ(pad.Pad.window.cursor.col, 2);
  EXPECT_EQ(ScreenText(24, 8, 64), KeyHelp);
}

TEST_F(Program, PrintingSendsTheStoredFile) {
  Write("c/P.TXT", "stored\r\nsecond\r\n");
  headless->Type("unsaved ");
  Key(kScanF5);
  Quit();
  Run("p.txt");
  EXPECT_EQ(headless->printed, "stored\r\nsecond\r\n");

  // A file longer than the editor holds is printed whole, LF line ends as CR LF.
  std::string big, printed;
  for (int i = 0; i < 40000; ++i) {
    big += "report line " + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
    printed += "report line " + std::to_string(i) + "\r\n";
  }
  Write("c/BIG.RPT", big + "no end");
  pad = PadProgram{};
  headless = &platform::UseHeadless();
  Key(kScanF5);
  Quit();
  Run("big.rpt");
  EXPECT_EQ(headless->printed, printed + "no end\r\n");

  pad = PadProgram{};
  headless = &platform::UseHeadless();
  Key(kScanF5);
  Quit();
  Run("missing.txt");
  EXPECT_EQ(headless->printed, "");
  ASSERT_EQ(headless->tones.size(), 1u);  // nothing unsaved: no exit question
  EXPECT_EQ(headless->tones[0].frequency, 50);
  EXPECT_EQ(headless->tones[0].ticks, 2);
}

TEST_F(Program, APrinterNotReadySaysSoAndEditingGoesOn) {
  Write("c/P.TXT", "stored\r\n");
  headless->printerReady = false;
  Key(kScanF5);
  RunUntilIdle("p.txt");
  EXPECT_TRUE(RowHas(24, "Printer not ready")) << Row(24);
  pad = PadProgram{};
  headless = &platform::UseHeadless();
  headless->printerReady = false;
  Key(kScanF5);
  headless->Type("more");
  Key(kScanF2);
  Quit();
  Run("p.txt");
  EXPECT_EQ(Read("c/P.TXT"), "morestored\r\n");
}

TEST_F(Program, ANoteGoneOnceDoesNotComeBackFromUnderTheWindow) {
  Write("c/P.TXT", "stored\r\n");
  headless->printerReady = false;
  headless->mouseAvailable = true;
  Key(kScanF5);     // a note on row 24, and the window restarted
  Key(kScanRight);  // the next key takes the note away
  // The window moved down over row 24 by its top border and back again.
  constexpr int kStep = 100000;
  headless->MouseMove(3, 20).MouseDown(3, 20).Delay(kStep);
  headless->MouseMove(4, 20).Delay(kStep).MouseMove(3, 20).Delay(kStep).MouseUp(3, 20);
  RunUntilIdle("p.txt");
  EXPECT_EQ(Char(3, 5), 4);
  EXPECT_EQ(ScreenText(24, 8, 64), KeyHelp);
}

TEST_F(Program, ANoteHalfUnderANarrowWindowIsClearedBesideIt) {
  const std::string path = Write("c/RO.TXT", "read only\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  headless->mouseAvailable = true;
  constexpr int kStep = 100000;
  // Narrowed to columns 5-40 by the lower-right corner; a failed save; then the
  // window dragged down by its top border over the note on row 24.
  headless->MouseMove(23, 76).MouseDown(23, 76).Delay(kStep);
  headless->MouseMove(23, 40).Delay(kStep).MouseUp(23, 40).Delay(kStep);
  Key(kScanF2);
  headless->Delay(kStep).MouseMove(3, 20).MouseDown(3, 20).Delay(kStep);
  headless->MouseMove(4, 20).Delay(kStep).MouseUp(4, 20);
  RunUntilIdle("ro.txt");
  EXPECT_EQ(Char(24, 5), 192);
  EXPECT_EQ(Char(24, 40), 4);
  EXPECT_EQ(ScreenText(24, 41, 31), std::string(KeyHelp).substr(33)) << Row(24);
}

TEST_F(Program, AFailedSaveKeepsTheFileAndTheText) {
  const std::string path = Write("c/RO.TXT", "read only\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  headless->Type("new text");
  Key(kScanF2);
  RunUntilIdle("ro.txt");
  EXPECT_TRUE(RowHas(24, "Not saved: access denied")) << Row(24);
  EXPECT_EQ(Read("c/RO.TXT"), "read only\r\n");
  EXPECT_EQ(pad.Pad.lines[1], "new text ");

  // Asked at the exit, a failed save does not end the program either.
  pad = PadProgram{};
  headless = &platform::UseHeadless();
  headless->Type("abc");
  Quit('y');
  RunUntilIdle("nodir\\x.txt");
  EXPECT_TRUE(RowHas(24, "Not saved: path not found")) << Row(24);
  EXPECT_EQ(pad.Pad.lines[1], "abc ");
}

// What does not fit the 500 lines of up to 256 characters is said on the status
// row, with one tone for all the keys of a paste, not one for each.
TEST_F(Program, KeysBeyondTheTextsRoomAreSaidOnceForAPaste) {
  std::string full;
  for (int i = 1; i <= 500; ++i) full += "line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::function<void(platform::HeadlessBackend&)> keys;
    int tones;
  } cases[] = {
      {"Enters pasted into 500 lines", full,
       [](platform::HeadlessBackend& b) { for (int i = 0; i < 30; ++i) b.PressKey(kEnter); }, 1},
      {"characters pasted onto a line of 256", std::string(256, 'a') + "\r\n",
       [](platform::HeadlessBackend& b) { b.PressKey(0, kScanEnd).Delay(100'000).Type("0123456789"); },
       1},
      {"two pastes: a tone each", std::string(256, 'a') + "\r\n",
       [](platform::HeadlessBackend& b) {
         b.PressKey(0, kScanEnd).Delay(100'000).Type("01234").Delay(100'000).Type("56789");
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    Write("c/FULL.TXT", c.text);
    c.keys(*headless);
    RunUntilIdle("full.txt");
    EXPECT_TRUE(RowHas(24, TextFullNote)) << Row(24);
    int tones = 0;
    for (const auto& t : headless->tones) tones += t.frequency == 1600 ? 1 : 0;
    EXPECT_EQ(tones, c.tones);
    EXPECT_EQ(headless->tones.size(), static_cast<size_t>(c.tones)) << "no other beep";
  }
}

TEST_F(Program, AFileOfMoreThan500LinesIsNeverSavedOver) {
  std::string big;
  for (int i = 1; i <= 600; ++i) big += "line " + std::to_string(i) + "\r\n";
  Write("c/BIG.TXT", big);
  RunUntilIdle("big.txt");
  EXPECT_TRUE(RowHas(24, "first 500 lines")) << Row(24);
  EXPECT_EQ(pad.Pad.lines[500], "line 500");

  pad = PadProgram{};
  headless = &platform::UseHeadless();
  headless->Type("x");
  Key(kScanF2);
  Quit('y');
  Quit('n');
  EXPECT_EQ(Run("big.txt"), 0);
  EXPECT_EQ(Read("c/BIG.TXT"), big);
}

TEST_F(Program, AFileLargerThanTheTextMemoryIsNeverSavedOver) {
  const std::string text = "0123456789\r\nabcdefghij\r\nKLMNOPQRST\r\n";
  Write("c/M.TXT", text);
  pad.Pad.state.textMemory = 25;
  headless->Type("x");
  Key(kScanF2);
  RunUntilIdle("m.txt");
  EXPECT_EQ(pad.Pad.lines[2], "abcdefghij");
  EXPECT_EQ(pad.Pad.lines[3], "");
  EXPECT_TRUE(RowHas(24, "Not saved: the file does not fit")) << Row(24);
  EXPECT_EQ(Read("c/M.TXT"), text);
}

// Ctrl-Z ends the text; a save of a file with more after it would drop that, so
// it is refused. Ctrl-Z at the end, or padding of Ctrl-Z, is no text.
TEST_F(Program, AFileThatGoesOnAfterCtrlZIsNeverSavedOver) {
  struct Case {
    std::string file;
    bool refused;
  } cases[] = {
      {"a\r\nb\r\n\x1A" "after z\r\n", true},
      {"a\r\n\x1A\x1A\x1A\n", true},
      {"a\r\nb\r\n\x1A", false},
      {"a\r\n\x1A\x1A\x1A\x1A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write("c/Z.TXT", c.file);
    pad = PadProgram{};
    headless = &platform::UseHeadless();
    Key(kScanF2);
    RunUntilIdle("z.txt");
    EXPECT_EQ(pad.Pad.lines[1], "a");
    EXPECT_EQ(RowHas(24, "Not saved: the file goes on after its end mark"), c.refused) << Row(24);
    EXPECT_EQ(Read("c/Z.TXT"), c.file);
  }
}

TEST_F(Program, EmptyLinesAfterTheTextDoNotCountTowardThe500) {
  std::string text;
  for (int i = 1; i <= 500; ++i) text += "t " + std::to_string(i) + "\r\n";
  Write("c/F.TXT", text + "\r\n\r\n");
  headless->Type("X");
  Key(kScanF2);
  Quit('y');
  EXPECT_EQ(Run("f.txt"), 0);
  EXPECT_EQ(Read("c/F.TXT"), "X" + text);
}

}  // namespace
}  // namespace kvpad
