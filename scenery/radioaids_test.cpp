/*
 * Drives the radio operations through the WithSource fixture: scripted entries, Esc and key
 * presses are queued, then the operation runs and the appended command lines are compared.
 * RunCases takes an operation and cases of name, script and expected lines; cases that reach
 * ErrorBeep carry a fourth element, {1600}. When a script runs out while a field is waiting, the
 * operation throws HeadlessTimeout, which lets a test stop mid-dialog and inspect the screen. Esc
 * and empty answers are checked at each step, to show which lines stay and which are never
 * written.
 */
#include "scenery/radioaids.h"

#include <gtest/gtest.h>


#include "scenery/operations_test_support.h"
#include "scenery/operations.h"
#include "workbench/menutable.h"

namespace scenery {
namespace {

using fixtures::Case;
using fixtures::RunCases;
using fixtures::WithSource;

// North 17000 and east 21000 at the position prompts.
void Position(WithSource& t) {
  // Both values fall inside the checks of AskCoordinateLines, so these two entries always produce
  // kPosition.
  t.Enter("17000");
  t.Enter("21000");
}
const std::vector<std::string> kPosition = {"north, 17000", "east, 21000"};

// The left vector is taken by value, so appending to it leaves kPosition itself unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RadioAids, VorAndNdb) {
  // The "empty north" case shows that an empty north skips the position yet still asks the
  // frequency, so only freq and vor are written.
  RunCases(InstallVor, {
      {"VOR 113.7", [](WithSource& t) { Position(t); t.Enter("113.7"); },
       kPosition + std::vector<std::string>{"freq, 113.7", "vor"}},
      {"empty frequency", [](WithSource& t) { Position(t); t.Enter(""); }, kPosition},
      {"Esc at the frequency", [](WithSource& t) { Position(t); t.Esc(); }, kPosition},
      // The operation ends at the Esc: the frequency is not asked.
      {"Esc at east", [](WithSource& t) { t.Enter("17000"); t.Esc(); }, {"north, 17000"}},
      {"Esc at north", [](WithSource& t) { t.Esc(); }, {}},
      {"empty north: no position, the frequency still written",
       [](WithSource& t) { t.Enter(""); t.Enter("113.7"); }, {"freq, 113.7", "vor"}},
      {"six characters at most", [](WithSource& t) { Position(t); t.Enter("113.700"); },
       kPosition + std::vector<std::string>{"freq, 113.70", "vor"}},
  });
  RunCases(InstallNdb, {
      {"NDB 350", [](WithSource& t) { Position(t); t.Enter("350"); },
       kPosition + std::vector<std::string>{"freq, 350", "ndb"}},
  });
}

// Each frequency at and beyond its band's edges: inside it is written as typed;
// outside the field says the band and asks (the error beep): Y writes it, N gives
// the field back with it to be mended, Esc ends the operation after the position.
TEST(RadioAids, FrequenciesOutsideTheirBandAreAskedAbout) {
  // The answers to the out-of-band question: y writes the value, n returns it to the field for
  // mending.
  const auto yes = [](WithSource& t) { t.h.PressKey('y'); };
  const auto no = [](WithSource& t) { t.h.PressKey('n'); };
  const auto vor = [](std::string f) { return kPosition + std::vector<std::string>{"freq, " + f, "vor"}; };
  // 108.00 and 117.95 lie on the VOR band edges and are written without a question. 107.95 and 118
  // lie just outside and are asked about.
  RunCases(InstallVor, {
      {"108.00", [](WithSource& t) { Position(t); t.Enter("108.00"); }, vor("108.00")},
      {"117.95", [](WithSource& t) { Position(t); t.Enter("117.95"); }, vor("117.95")},
      {"107.95, Y", [yes](WithSource& t) { Position(t); t.Enter("107.95"); yes(t); }, vor("107.95"), {1600}},
      {"118, N, mended", [no](WithSource& t) { Position(t); t.Enter("118"); no(t); t.Enter("\b\b\b113.7"); },
       vor("113.7"), {1600}},
      {"1137, Esc", [](WithSource& t) { Position(t); t.Enter("1137"); t.Esc(); }, kPosition, {1600}},
  });
  RunCases(InstallNdb, {
      {"190", [](WithSource& t) { Position(t); t.Enter("190"); },
       kPosition + std::vector<std::string>{"freq, 190", "ndb"}},
      {"1799", [](WithSource& t) { Position(t); t.Enter("1799"); },
       kPosition + std::vector<std::string>{"freq, 1799", "ndb"}},
      {"189, Y", [yes](WithSource& t) { Position(t); t.Enter("189"); yes(t); },
       kPosition + std::vector<std::string>{"freq, 189", "ndb"}, {1600}},
      {"1800, Esc", [](WithSource& t) { Position(t); t.Enter("1800"); t.Esc(); }, kPosition, {1600}},
  });
  // The full COM line sequence for a frequency and range, with one message "HI".
  const auto com = [](std::string f, std::string range) {
    return kPosition + std::vector<std::string>{"freq, " + f, "units, NM", "range, " + range,
                                                "msg1, \"HI\"", "com, "};
  };
  // One message and two empty fields, so exactly msg1 is written.
  const auto messages = [](WithSource& t) { t.Enter("HI"); t.Enter(""); t.Enter(""); };
  RunCases(RadioCom, {
      // The field takes six characters: 136.975 cannot be typed whole.
      {"136.97", [messages](WithSource& t) { Position(t); t.Enter("136.97"); t.Enter(""); messages(t); },
       com("136.97", "10")},
      {"999.9, Y", [yes, messages](WithSource& t) {
         Position(t); t.Enter("999.9"); yes(t); t.Enter(""); messages(t); }, com("999.9", "10"), {1600}},
      {"range 0, N, mended", [no, messages](WithSource& t) {
         // A range of 0 is asked about too. N returns "0" to the field, and "\b5" replaces it, so
         // range 5 is written.
         Position(t); t.Enter("118"); t.Enter("0"); no(t); t.Enter("\b5"); messages(t); },
       com("118", "5"), {1600}},
      {"range 0, Esc", [](WithSource& t) { Position(t); t.Enter("118"); t.Enter("0"); t.Esc(); },
       kPosition, {1600}},
  });
  RunCases(InstallAtis, {
      {"137, Esc", [](WithSource& t) { Position(t); t.Enter("137"); t.Esc(); }, kPosition, {1600}},
  });
}

TEST(RadioAids, TheQuestionSaysTheBand) {
  WithSource w;
  Position(w);
  // The script stops while the question is showing, so the screen still holds it when the throw
  // comes back.
  w.Enter("999.9");  // the script ends at the question
  EXPECT_THROW(RadioCom(w.s), platform::HeadlessTimeout);
  const std::string row = test_support::Text(13);
  // The question names the band of the kind asked, taken from the same band that AskFrequency
  // checked against.
  EXPECT_NE(row.find(" COM 118.00-136.975 MHz: write anyway? Y/N "), std::string::npos) << row;
  EXPECT_EQ(test_support::Attr(13, row.find("COM") + 1), toolkit::MakeAttribute(12, 15));
}

TEST(RadioAids, ComTraffic) {
  // 62 is kMessageLength, the longest text the message field takes.
  const std::string m62(62, 'm');
  RunCases(RadioCom, {
      {"122.8, empty range, HELLO",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter(""); t.Enter("HELLO"); t.Enter(""); t.Enter(""); },
       kPosition + std::vector<std::string>{"freq, 122.8", "units, NM", "range, 10",
                                            "msg1, \"HELLO\"", "com, "}},
      {"three messages, trimmed",
       [](WithSource& t) {
         Position(t); t.Enter("118"); t.Enter("25");
         // "  ONE  " is written trimmed, and the quotes inside "TWO, \"2\"" are kept as typed
         // within the outer quotes.
         t.Enter("  ONE  "); t.Enter("TWO, \"2\""); t.Enter("THREE");
       },
       kPosition + std::vector<std::string>{"freq, 118", "units, NM", "range, 25", "msg1, \"ONE\"",
                                            "msg2, \"TWO, \"2\"\"", "msg3, \"THREE\"", "com, "}},
      {"message 1 empty, 2 filled: no messages, the command still written",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter("5"); t.Enter(""); t.Enter("TWO"); t.Enter(""); },
       kPosition + std::vector<std::string>{"freq, 122.8", "units, NM", "range, 5", "com, "}},
      {"message 2 empty: message 3 not written",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter("5"); t.Enter("A"); t.Enter(""); t.Enter("C"); },
       kPosition + std::vector<std::string>{"freq, 122.8", "units, NM", "range, 5", "msg1, \"A\"", "com, "}},
      {"no message at all: nothing after the position",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter("5"); t.Enter(""); t.Enter(""); t.Enter(""); },
       kPosition},
      {"Esc at the range: nothing written, no message asked",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Esc(); }, kPosition},
      {"Esc at a message: nothing written, no other message asked",
       [](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter(""); t.Enter("HELLO"); t.Esc(); },
       kPosition},
      {"empty frequency", [](WithSource& t) { Position(t); t.Enter(""); }, kPosition},
      // The longest message that fits a command line whole, closing quote included.
      {"a message of 62 characters fits; more cannot be typed",
       [m62](WithSource& t) { Position(t); t.Enter("122.8"); t.Enter(""); t.Enter(m62 + "xy"); t.Enter(""); t.Enter(""); },
       kPosition + std::vector<std::string>{"freq, 122.8", "units, NM", "range, 10",
                                            "msg1, \"" + m62 + "\"", "com, "}},
  });
}

// 70 characters are typed and the field keeps 62. The line is 7 characters of "msg1, \"" plus 62
// plus the closing quote, which makes 70.
TEST(RadioAids, LongestMessageFillsTheCommandLineExactly) {
  WithSource w;
  Position(w);
  w.Enter("122.8");
  w.Enter("");
  w.Enter(std::string(70, 'z'));
  w.Enter("");
  w.Enter("");
  RadioCom(w.s);
  const auto lines = w.Appended();
  // The seven lines are north, east, freq, units, range, msg1 and com, so msg1 sits at index 5.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "msg1, \"" + std::string(62, 'z') + "\"");
  EXPECT_EQ(lines[5].size(), 70u);
}

TEST(RadioAids, Atis) {
  // Every ATIS case here types 127.5, so the expected lines share this head.
  const auto tail = [](std::vector<std::string> middle) {
    return kPosition + std::vector<std::string>{"freq, 127.5"} + middle;
  };
  RunCases(InstallAtis, {
      {"runway NE 9, then empty; identifier abc in capitals",
       [](WithSource& t) {
         // The first entry after the frequency is the identifier, "abc", then runway NE 9. The
         // empty entry ends the runways, 15 is the range, and then three messages follow.
         Position(t); t.Enter("127.5"); t.Enter("abc"); t.Enter("9"); t.Enter("");
         t.Enter("15"); t.Enter("WIND CALM"); t.Enter(""); t.Enter("");
       },
       tail({"id, \"ABC\"", "rwyne, 9", "units, NM", "range, 15", "msg1, \"WIND CALM\"", "atis, "})},
      {"four runways, a refused 37",
       [](WithSource& t) {
         // 37 beeps and the SE field is asked again. 13, 22 and 31 fill SE, SW and NW, the loop
         // ends after four, and the empty entry leaves the range at 10.
         Position(t); t.Enter("127.5"); t.Enter("KILO"); t.Enter("4"); t.Enter("37"); t.Enter("13");
         t.Enter("22"); t.Enter("31"); t.Enter(""); t.Enter("A"); t.Enter("B"); t.Enter("");
       },
       tail({"id, \"KILO\"", "rwyne, 4", "rwyse, 13", "rwysw, 22", "rwynw, 31", "units, NM",
             "range, 10", "msg1, \"A\"", "msg2, \"B\"", "atis, "}),
       {1600}},
      {"no runway, empty identifier",
       [](WithSource& t) {
         // The first empty entry is the identifier, the second ends the runways at NE, and the
         // third takes the default range.
         Position(t); t.Enter("127.5"); t.Enter(""); t.Enter(""); t.Enter(""); t.Enter("M"); t.Enter(""); t.Enter("");
       },
       tail({"id, \"\"", "units, NM", "range, 10", "msg1, \"M\"", "atis, "})},
      {"message 1 empty and 2 filled",
       [](WithSource& t) {
         Position(t); t.Enter("127.5"); t.Enter("X"); t.Enter(""); t.Enter(""); t.Enter(""); t.Enter("TWO"); t.Enter("");
       },
       tail({"id, \"X\"", "units, NM", "range, 10", "atis, "})},
      {"Esc at the identifier: error beep",
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Esc(); }, kPosition, {1600}},
      {"Esc at a runway: nothing more asked or written",
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("X"); t.Enter("9"); t.Esc(); },
       kPosition},
      {"Esc at the range",
       [](WithSource& t) { Position(t); t.Enter("127.5"); t.Enter("X"); t.Enter(""); t.Esc(); },
       kPosition},
      {"Esc at north ends it there", [](WithSource& t) { t.Esc(); }, {}},
  });
}

// The script ends inside the first message field, so every earlier box and the summary are still
// on screen when the operation throws.
TEST(RadioAids, BoxesSummariesAndPhonetics) {
  WithSource w;
  Position(w);
  w.Enter("127.5");
  w.Enter("abc");
  w.Enter("9");
  w.Enter("");
  w.Enter("");
  w.h.Type("WIND");  // the script ends in the first message field
  EXPECT_THROW(InstallAtis(w.s), platform::HeadlessTimeout);
  EXPECT_TRUE(w.ShownIn(4, 16, "Enter the coordinates for the radio transmitter.",
                        toolkit::MakeAttribute(15, 44)));
  EXPECT_TRUE(w.Shown(10, 10, "Enter MSFS North position  17000"));
  EXPECT_TRUE(w.Shown(10, 10, " Enter ATIS frequency  127.5_"));
  EXPECT_TRUE(w.Shown(10, 10, " Enter ATIS/COM phonetic ID  abc_____"));
  EXPECT_TRUE(w.Shown(17, 4, "[   International Phonetics   ]"));
  EXPECT_TRUE(w.ShownIn(18, 4, " A=ALPHA  B=BRAVO   C=CHARLIE", toolkit::MakeAttribute(0, 43)));
  EXPECT_TRUE(w.Shown(21, 4, " V=VICTOR W=WHISKEY X=X-RAY     Y=YANKEE  Z=ZULU"));
  EXPECT_TRUE(w.Shown(7, 10, "[ 1-36 ]"));
  EXPECT_TRUE(w.Shown(8, 12, " Enter NE Runway  "));
  EXPECT_TRUE(w.Shown(11, 12, "       NW Runway"));
  EXPECT_TRUE(w.Shown(8, 29, "    9_"));
  EXPECT_TRUE(w.Shown(9, 10, "[ Defaults to 10 NM ]"));
  EXPECT_TRUE(w.Shown(10, 10, " Radio range in Naut Miles  ____"));
  const int summary = toolkit::MakeAttribute(0, 46);
  EXPECT_TRUE(w.Shown(2, 10, "[ ATIS ]"));
  EXPECT_TRUE(w.ShownIn(3, 12, "FREQUENCY: freq, 127.5", summary));
  EXPECT_TRUE(w.ShownIn(4, 12, "RANGE    : range, 10", summary));
  EXPECT_TRUE(w.ShownIn(5, 12, "ATIS ID  : id, \"ABC\"", summary));
  EXPECT_TRUE(w.ShownIn(6, 12, "RUNWAY   : rwyne, 9", summary));
  // The message boxes; the field of 62 characters starts two columns into the box.
  EXPECT_TRUE(w.Shown(10, 8, "[ Message 1 ]"));
  EXPECT_TRUE(w.Shown(18, 8, "[ Message 3 ]"));
  // The field runs from column 10: "WIND" plus 58 blanks makes its 62 characters, with two box
  // columns on each side.
  EXPECT_EQ(test_support::Text(11, 8, 73), "  WIND" + std::string(58, '_') + "  ");
  EXPECT_EQ(test_support::Attr(11, 10), toolkit::MakeAttribute(0, 15));
  // Only the position lines are written until the messages are answered.
  EXPECT_TRUE(w.Appended() == WithSource::Lines(kPosition));  // nothing more yet

  WithSource c;
  Position(c);
  c.Enter("122.8");
  c.Enter("");
  c.Enter(" HI ");  // shown again trimmed, from column 8
  EXPECT_THROW(RadioCom(c.s), platform::HeadlessTimeout);
  EXPECT_TRUE(c.Shown(3, 10, "[ COM ]"));
  EXPECT_TRUE(c.Shown(4, 12, "FREQUENCY: freq, 122.8"));
  EXPECT_TRUE(c.Shown(5, 12, "RANGE    : range, 10"));
  // " HI " is drawn again trimmed from column 8, over the cleared field.
  EXPECT_EQ(test_support::Text(11, 8, 12), "HI   ");
}

TEST(RadioAids, NothingLoaded) {
  // Each operation must refuse before the position banner appears, and it must not throw.
  for (shell::Operation op : {InstallVor, InstallNdb, RadioCom, InstallAtis}) {
    WithSource w;
    w.s.LoadState = shell::Loaded::kNothing;
    EXPECT_NO_THROW(op(w.s));
    EXPECT_TRUE(w.Shown(20, 29, "Sorry, Nothing Loaded"));
    EXPECT_FALSE(w.Shown(4, "radio transmitter"));
  }
}

}  // namespace
}  // namespace scenery
