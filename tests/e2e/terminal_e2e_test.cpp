// The terminal back end as a user's terminal sees it, through termdemo.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/environment.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

struct Demo {
  const test_support::TempDir cwd{"kaviron-e2e"};
  e2e::Terminal t;
  explicit Demo(Env env = {}, std::vector<std::string> args = {},
                int rows = 25, int cols = 80) {
    e2e::Options o;
    o.program = e2e::Bin("termdemo");
    o.args = std::move(args);
    o.cwd = cwd.root;
    o.env = std::move(env);
    o.rows = rows;
    o.cols = cols;
    started = t.Start(o);
    ready = started && t.WaitForText("ready") && t.Settle();
  }
  bool started = false, ready = false;
};

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(TerminalE2E, TrueColourCellsAndGlyphs) {
  Demo d(Env{{"COLORTERM", "truecolor"}});
  ASSERT_TRUE(d.ready) << d.t.ScreenText();
  auto& t = d.t;
  EXPECT_TRUE(t.AltScreen());
  EXPECT_EQ(t.MouseMode(), 3);  // any-motion reports
  EXPECT_EQ(t.RowText(1).substr(0, 16), "KAVIRON termdemo");
  e2e::Cell title = t.CellAt(1, 1);
  EXPECT_EQ(title.fg, 0xFFFFFFu);
  EXPECT_EQ(title.bg, 0x0000AAu);
  EXPECT_EQ(t.RowText(2).substr(0, Utf8(U"☺♦►╔═╗░█α√").size()), Utf8(U"☺♦►╔═╗░█α√"));
  e2e::Cell glyph = t.CellAt(2, 4);
  EXPECT_EQ(glyph.fg, 0xFFFF55u);
  EXPECT_EQ(glyph.bg, 0xAA0000u);
  e2e::Cell bright = t.CellAt(3, 1);  // bit 7 with blink mode off: light green background
  EXPECT_EQ(bright.bg, 0x55FF55u);
  EXPECT_FALSE(bright.blink);
  e2e::Cell corner = t.CellAt(25, 80);  // needs auto-wrap off
  EXPECT_EQ(corner.ch, U'Z');
  EXPECT_EQ(corner.fg, 0x000000u);
  EXPECT_EQ(corner.bg, 0xAAAAAAu);
  EXPECT_EQ(t.CellAt(24, 80).ch, U' ');
  EXPECT_EQ(t.CursorRow(), 4);
  EXPECT_EQ(t.CursorCol(), 1);
  EXPECT_TRUE(t.CursorVisible());
}

// The locale's character set decides: a terminal that is not UTF-8 gets ASCII and
// the VT100 line-drawing set (no byte above 127), the others UTF-8. A locale that is
// not installed is taken by its name.
TEST(TerminalE2E, ALocaleWithoutUtf8GetsAsciiAndLineDrawing) {
  struct Case {
    Env env;
    bool utf8;
  };
  const Case cases[] = {
      {{{"LANG", "C"}}, false},
      {{{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}}, false},
      {{{"LANG", "xx_YY.ISO-8859-1"}}, false},
      {{{"LC_CTYPE", "xx_YY.UTF-8"}, {"LANG", "C"}}, true},
      {{{"LANG", "C.UTF-8"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env[0].first + "=" + c.env[0].second);
    Demo d(c.env);
    ASSERT_TRUE(d.ready) << d.t.ScreenText();
    auto& t = d.t;
    const std::u32string row2 = c.utf8 ? U"☺♦►╔═╗░█α√" : U"o◆>┌─┐▒ av";
    EXPECT_EQ(t.RowText(2).substr(0, Utf8(row2).size()), Utf8(row2));
    EXPECT_EQ(t.CellAt(2, 8).reverse, !c.utf8);  // the full block
    bool ascii = true;
    for (unsigned char ch : t.RawOutput()) ascii = ascii && ch < 0x80;
    EXPECT_EQ(ascii, !c.utf8);
    t.Send("q");
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 0);
    const std::string& raw = t.RawOutput();
    // The terminal is left with the ASCII set in force.
    EXPECT_NE(raw.find("\x1b(B", raw.rfind("\x1b(0") == std::string::npos ? 0 : raw.rfind("\x1b(0")),
              std::string::npos);
  }
}

TEST(TerminalE2E, SixteenColoursBlinkAndMonochrome) {
  {
    Demo d;
    ASSERT_TRUE(d.ready);
    EXPECT_EQ(d.t.CellAt(1, 1).fgIndex, 15);  // PC white = bright white
    EXPECT_EQ(d.t.CellAt(1, 1).bgIndex, 4);   // PC blue = ANSI 4
    EXPECT_EQ(d.t.CellAt(2, 1).fgIndex, 11);  // PC yellow (14) = bright ANSI 3
    EXPECT_EQ(d.t.CellAt(2, 1).bgIndex, 1);   // PC red = ANSI 1
    EXPECT_EQ(d.t.CellAt(3, 1).bgIndex, 10);  // PC light green = bright ANSI 2
  }
  {
    Demo d({}, {"--blink"});
    ASSERT_TRUE(d.ready);
    EXPECT_TRUE(d.t.CellAt(3, 1).blink);
    EXPECT_EQ(d.t.CellAt(3, 1).bgIndex, 2);
  }
  {
    Demo d(Env{{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}});
    ASSERT_TRUE(d.ready);
    e2e::Cell title = d.t.CellAt(1, 1);
    EXPECT_TRUE(title.fgDefault && title.bgDefault);
    EXPECT_TRUE(title.bold);
    EXPECT_FALSE(title.reverse);
    EXPECT_TRUE(d.t.CellAt(25, 80).reverse);  // black on light grey
  }
}

TEST(TerminalE2E, KeysArriveAsPcCodes) {
  Demo d;
  ASSERT_TRUE(d.ready);
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"A", "key 65 30 1"},          {"\x1b[1;5D", "key 0 115 0"}, {"\x1b[6;5~", "key 0 118 0"},
      {"\x1b[Z", "key 0 15 1"},      {"\x03", "key 3 46 0"},       {"\x7f", "key 8 14 0"},
      {"\xc3\xa9", "key 130 0 0"},   {"\x1bOQ", "key 0 60 0"},     {"\x1b[1;2B", "key 0 80 1"},
  };
  for (const Case& c : cases) {
    d.t.Send(c.bytes);
    EXPECT_TRUE(d.t.WaitForText(c.shown, 2000)) << c.shown << "\n" << d.t.RowText(5);
  }
  // Ctrl-C is a key, not a signal.
  EXPECT_FALSE(d.t.Exited());
  d.t.SendEsc();
  ASSERT_TRUE(d.t.WaitExit());
  EXPECT_EQ(d.t.ExitCode(), 0);
  EXPECT_TRUE(d.t.CookedAfterExit());
  EXPECT_FALSE(d.t.AltScreen());
}

TEST(TerminalE2E, OnlyChangedCellsAreSent) {
  Demo d;
  ASSERT_TRUE(d.ready);
  d.t.ResetBytes();
  d.t.Pump(300);
  EXPECT_EQ(d.t.BytesReceived(), 0u) << "idle program wrote";
  d.t.Send("A");
  ASSERT_TRUE(d.t.WaitForText("key 65 30 1"));
  d.t.Settle();
  // "ready" -> "key 65 30 1": eleven cells on one row and the cursor back.
  EXPECT_LT(d.t.BytesReceived(), 60u) << d.t.RawOutput();
}

// Every way of ending leaves the terminal usable: cooked mode, main screen,
// cursor shown, mouse reports off.
TEST(TerminalE2E, TerminalRestoredOnEveryExitPath) {
  struct Case {
    const char* name;
    int signal;       // sent from outside, or 0
    const char* key;  // typed, or nullptr
    int endSignal;    // how the program ended (0: exit)
    int exitCode;
  } cases[] = {
      {"SIGTERM", SIGTERM, nullptr, SIGTERM, -1}, {"SIGHUP", SIGHUP, nullptr, SIGHUP, -1},
      {"SIGINT", SIGINT, nullptr, SIGINT, -1},    {"SIGQUIT", SIGQUIT, nullptr, SIGQUIT, -1},
      {"SIGUSR1", SIGUSR1, nullptr, SIGUSR1, -1}, {"SIGUSR2", SIGUSR2, nullptr, SIGUSR2, -1},
      {"SIGALRM", SIGALRM, nullptr, SIGALRM, -1}, {"SIGPIPE", SIGPIPE, nullptr, SIGPIPE, -1},
      {"SIGXCPU", SIGXCPU, nullptr, SIGXCPU, -1}, {"SIGXFSZ", SIGXFSZ, nullptr, SIGXFSZ, -1},
      {"SIGVTALRM", SIGVTALRM, nullptr, SIGVTALRM, -1}, {"SIGPROF", SIGPROF, nullptr, SIGPROF, -1},
      {"SIGRTMIN", SIGRTMIN, nullptr, SIGRTMIN, -1},
      {"SIGSEGV", SIGSEGV, nullptr, SIGSEGV, -1}, {"SIGBUS", SIGBUS, nullptr, SIGBUS, -1},
      {"abort", 0, "a", SIGABRT, -1},            {"exit(3)", 0, "x", 0, 3},
      {"normal", 0, "q", 0, 0},                  {"replaced by another program", 0, "r", 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Demo d;
    ASSERT_TRUE(d.ready);
    d.t.Send("h");  // cursor hidden while it runs
    ASSERT_TRUE(d.t.WaitForText("key 104"));
    d.t.Settle();
    EXPECT_FALSE(d.t.CursorVisible());
    if (c.signal) d.t.Signal(c.signal);
    if (c.key) d.t.Send(c.key);
    ASSERT_TRUE(d.t.WaitExit());
    EXPECT_EQ(d.t.TermSignal(), c.endSignal);
    EXPECT_EQ(d.t.ExitCode(), c.exitCode);
    EXPECT_TRUE(d.t.CookedAfterExit());
    EXPECT_FALSE(d.t.AltScreen());
    EXPECT_TRUE(d.t.CursorVisible());
    EXPECT_EQ(d.t.MouseMode(), 0);
    // A replacing program inherits the console colours (white on black).
    if (c.exitCode != 5) {
      EXPECT_TRUE(d.t.DefaultPen());
    }
  }
}

TEST(TerminalE2E, ToneRingsTheBellOnceUnlessSilenced) {
  for (const char* sound : {"on", "off"}) {
    Demo d(Env{{"KAVIRON_SOUND", sound}});
    ASSERT_TRUE(d.ready);
    d.t.Send("b");
    ASSERT_TRUE(d.t.WaitForText("key 98"));
    d.t.Settle();
    EXPECT_EQ(d.t.Bells(), std::string(sound) == "on" ? 1 : 0) << sound;
  }
}

TEST(TerminalE2E, SmallTerminalShowsNoticeUntilResized) {
  Demo d({}, {}, 20, 60);
  ASSERT_TRUE(d.ready);
  EXPECT_NE(d.t.RowText(20).find("80x25"), std::string::npos) << d.t.ScreenText();
  EXPECT_EQ(d.t.RowText(1).substr(0, 16), "KAVIRON termdemo");
  d.t.Resize(25, 80);
  d.t.Pump(100);
  d.t.Settle();
  EXPECT_EQ(d.t.RowText(20).find("80x25"), std::string::npos) << d.t.ScreenText();
  EXPECT_EQ(d.t.CellAt(25, 80).ch, U'Z');
  d.t.Send("q");
  EXPECT_TRUE(d.t.WaitExit());
}

TEST(TerminalE2E, MouseReportsAndPointer) {
  Demo d(Env{{"COLORTERM", "truecolor"}});
  ASSERT_TRUE(d.ready);
  d.t.Click(10, 20);
  EXPECT_TRUE(d.t.WaitForText("mouse 10 20")) << d.t.RowText(7);
  d.t.Send("m");  // pointer shown: drawn inverted, not in video memory
  d.t.MouseMove(1, 1);
  ASSERT_TRUE(d.t.WaitForText("mouse 1 1 0"));
  d.t.Settle();
  e2e::Cell under = d.t.CellAt(1, 1);  // white on blue -> black on brown
  EXPECT_EQ(under.ch, U'K');
  EXPECT_EQ(under.fg, 0x000000u);
  EXPECT_EQ(under.bg, 0xAA5500u);
  d.t.MouseMove(1, 2);
  ASSERT_TRUE(d.t.WaitForText("mouse 1 2 0"));
  d.t.Settle();
  EXPECT_EQ(d.t.CellAt(1, 1).bg, 0x0000AAu);  // the old cell is back
  // Wheel: three Down keys.
  d.t.Wheel(5, 5, false);
  EXPECT_TRUE(d.t.WaitForText("key 0 80 0"));
}

TEST(TerminalE2E, StartedProgramGetsTheTerminalAndScreenComesBack) {
  Demo d;
  ASSERT_TRUE(d.ready);
  d.t.Send("s");
  ASSERT_TRUE(d.t.WaitForText("spawn 0 7"));
  d.t.Settle();
  EXPECT_TRUE(d.t.AltScreen());
  EXPECT_EQ(d.t.RowText(1).substr(0, 16), "KAVIRON termdemo");
  EXPECT_NE(d.t.RawOutput().find("child"), std::string::npos);
  // Raw mode again: a Ctrl-C still is a key.
  d.t.Send("\x03");
  EXPECT_TRUE(d.t.WaitForText("key 3 46 0"));
  d.t.Send("q");
  ASSERT_TRUE(d.t.WaitExit());
  EXPECT_TRUE(d.t.CookedAfterExit());
  EXPECT_TRUE(d.t.DefaultPen());  // not the console colours of the started program
}

TEST(TerminalE2E, ContinueAfterStopTakesTheTerminalBack) {
  Demo d;
  ASSERT_TRUE(d.ready);
  d.t.Signal(SIGSTOP);
  d.t.Pump(100);
  // What a job-control shell does meanwhile: the terminal back in cooked mode.
  termios cooked = d.t.Modes();
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  cooked.c_iflag |= ICRNL;
  d.t.SetModes(cooked);
  ASSERT_TRUE(d.t.Modes().c_lflag & ICANON);
  d.t.Signal(SIGCONT);
  d.t.Pump(100);
  d.t.Settle();
  d.t.Send("\x03");
  EXPECT_TRUE(d.t.WaitForText("key 3 46 0"));
  EXPECT_FALSE(d.t.Exited());
  EXPECT_EQ(d.t.RowText(1).substr(0, 16), "KAVIRON termdemo");
}

// A terminating signal that comes before, during or after a stop and continue ends
// the program with the terminal as it was found, whatever order the handlers run in.
// The signals go out back to back, so the later ones arrive while the program is
// still leaving or taking back the terminal for the earlier ones; each sequence is
// tried a few times.
TEST(TerminalE2E, TerminalRestoredWhenEndedAroundAStop) {
  struct Case {
    const char* name;
    std::vector<int> signals;
    int endSignal;
    int rounds;
  } cases[] = {
      {"SIGTERM while stopped", {SIGSTOP, SIGTERM, SIGCONT}, SIGTERM, 3},
      {"SIGTERM just after SIGCONT", {SIGSTOP, SIGCONT, SIGTERM}, SIGTERM, 3},
      {"SIGTERM among SIGCONTs", {SIGCONT, SIGCONT, SIGTERM, SIGCONT, SIGCONT}, SIGTERM, 3},
      // The harness's program is in an orphaned group, where the stop itself is
      // dropped: SIGTERM lands while the terminal is being taken back.
      {"SIGTERM just after SIGTSTP", {SIGTSTP, SIGTERM, SIGCONT}, SIGTERM, 12},
      {"SIGHUP while stopped, two SIGCONTs", {SIGSTOP, SIGHUP, SIGCONT, SIGCONT}, SIGHUP, 3},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      Demo d;
      ASSERT_TRUE(d.ready);
      for (int sig : c.signals) d.t.Signal(sig);
      ASSERT_TRUE(d.t.WaitExit());
      EXPECT_EQ(d.t.TermSignal(), c.endSignal);
      EXPECT_TRUE(d.t.CookedAfterExit());
      EXPECT_FALSE(d.t.AltScreen());
      EXPECT_TRUE(d.t.CursorVisible());
      EXPECT_EQ(d.t.MouseMode(), 0);
    }
  }
}

}  // namespace
