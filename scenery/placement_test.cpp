/*
 * Tests the placement dialogs with scripted keys. Each RunCases entry gives a case name, the keys,
 * the lines expected to be appended to the source file and, where present, the tones expected,
 * 1600 for each refusal. A script that ends while a prompt still waits makes the operation throw
 * HeadlessTimeout, so a test can read the screen as it stood.
 */
#include <gtest/gtest.h>


#include "platform/keyboard.h"
#include "scenery/operations_test_support.h"
#include "scenery/operations.h"
#include "workbench/menutable.h"

namespace scenery {
namespace {

using fixtures::Case;
using fixtures::RunCases;
using fixtures::WithSource;

// A refused heading beeps and asks again with an empty field. An empty answer at any point writes
// nothing.
TEST(Placement, HeadingAcceptsOneTo360AsTyped) {
  RunCases(AskHeading, {
      {"360", [](WithSource& t) { t.Enter("360"); }, {"heading, 360"}},
      {"090 is written as typed", [](WithSource& t) { t.Enter("090"); }, {"heading, 090"}},
      {"a fraction", [](WithSource& t) { t.Enter("1.5"); }, {"heading, 1.5"}},
      {"three characters at most", [](WithSource& t) { t.Enter("3605"); }, {"heading, 360"}},
      {"0, then empty", [](WithSource& t) { t.Enter("0"); t.Enter(""); }, {}, {1600}},
      // The field is empty again after a refusal: 400 then 9 gives 9, not 4009.
      {"400, then 9", [](WithSource& t) { t.Enter("400"); t.Enter("9"); }, {"heading, 9"}, {1600}},
      {"361, -5 and a lone dot", [](WithSource& t) { t.Enter("361"); t.Enter("-5"); t.Enter("."); t.Enter("45"); },
       {"heading, 45"}, {1600, 1600, 1600}},
      {"empty", [](WithSource& t) { t.Enter(""); }, {}},
      {"Esc", [](WithSource& t) { t.h.Type("90"); t.Esc(); }, {}},
  });
}

TEST(Placement, HeadingBox) {
  WithSource w;
  w.h.Type("12");  // the script ends in the field
  // The throw ends AskHeading in the middle of entry, so its title and the prompt holding the
  // typed "12" can be read. Text's column range is inclusive: 21 to 44 covers the 24 characters
  // compared.
  EXPECT_THROW(AskHeading(w.s), platform::HeadlessTimeout);
  EXPECT_EQ(test_support::Text(15, 20, 28), "[0-360\xF8 ]");
  EXPECT_EQ(test_support::Text(16, 21, 44), "Enter HEADING 0-360  12_");
  EXPECT_EQ(test_support::Attr(16, 21), toolkit::MakeAttribute(0, 15));
}

TEST(Placement, CoordinatesNorthThenEast) {
  // Esc or an empty answer after the north keeps the north line already written and writes no
  // east.
  RunCases(AskCoordinates, {
      {"north and east", [](WithSource& t) { t.Enter("17000"); t.Enter("21000.5"); },
       {"north, 17000", "east, 21000.5"}},
      {"north, then Esc", [](WithSource& t) { t.Enter("170"); t.Esc(); }, {"north, 170"}},
      {"north, then empty", [](WithSource& t) { t.Enter("170"); t.Enter(""); }, {"north, 170"}},
      {"empty north", [](WithSource& t) { t.Enter(""); }, {}},
      {"Esc at north", [](WithSource& t) { t.Esc(); }, {}},
  });
}

// A position outside the simulator's world is asked about before it is written:
// Y writes it; N (and Enter) give the prompt back with it to be mended; Esc ends
// the operation. The edges of the world are written without a question.
TEST(Placement, PositionsOutsideTheWorldAreAskedAbout) {
  // PressKey sends one raw key with no Enter after it, for the Y/N answer.
  const auto key = [](WithSource& t, char k) { t.h.PressKey(static_cast<uint8_t>(k)); };
  RunCases(AskCoordinates, {
      {"the world's corners", [](WithSource& t) { t.Enter("0"); t.Enter("65535"); },
       {"north, 0", "east, 65535"}},
      {"north 47146 in the west", [](WithSource& t) { t.Enter("47146"); t.Enter("60000"); },
       {"north, 47146", "east, 60000"}},
      {"north 99999999, Y", [key](WithSource& t) { t.Enter("99999999"); key(t, 'y'); t.Enter("61000"); },
       {"north, 99999999", "east, 61000"}, {1600}},
      {"north -1, N, mended", [key](WithSource& t) {
         // After N the field comes back still holding "-1", so two backspaces clear it before
         // "17000" is typed.
         t.Enter("-1"); key(t, 'n'); t.Enter("\b\b17000"); t.Enter("16600"); },
       {"north, 17000", "east, 16600"}, {1600}},
      {"north 70000, Enter is N, then Esc", [](WithSource& t) {
         // The empty Enter answers the question as N. The Esc at the returned prompt then ends the
         // operation with nothing written.
         t.Enter("70000"); t.Enter(""); t.Esc(); }, {}, {1600}},
      {"north 70000, Esc at the question", [](WithSource& t) { t.Enter("70000"); t.Esc(); },
       {}, {1600}},
      {"east 65536, Esc: the north stays", [](WithSource& t) {
         // The refused east leaves "north, 17000" in the file, because each line is appended as
         // soon as it is accepted.
         t.Enter("17000"); t.Enter("65536"); t.Esc(); }, {"north, 17000"}, {1600}},
      {"north past the western pole needs an eastern east", [key](WithSource& t) {
         // North 50000 with east 16600 is questioned although each value lies within 0-65535, so
         // the check depends on the pair. Five backspaces clear "16600" before "61000" is
         // accepted.
         t.Enter("50000"); t.Enter("16600"); key(t, 'n'); t.Enter("\b\b\b\b\b61000"); },
       {"north, 50000", "east, 61000"}, {1600}},
  });
}

TEST(Placement, TheQuestionSaysTheLimits) {
  WithSource w;
  w.Enter("17000");
  w.Enter("99999");  // the script ends at the question
  EXPECT_THROW(AskCoordinates(w.s), platform::HeadlessTimeout);
  // The question on row 13 names the range of the value being asked, here the east.
  EXPECT_NE(test_support::Text(13).find(" East 0-65535: write anyway? Y/N "), std::string::npos)
      << test_support::Text(13);
  // The north was appended before the east was typed, so it stays in the file although the
  // operation never finished.
  EXPECT_EQ(w.Appended(), WithSource::Lines({"north, 17000"}));
}

TEST(Placement, CoordinatesAskNoEastAfterAFailedAppend) {
  WithSource w;
  // This file does not exist, so appending the north fails with "Open Failed" and the operation
  // stops before its second prompt.
  w.s.EditFile = "C:\\KAV\\GONE.DAT";
  w.Enter("170");
  w.Enter("200");
  EXPECT_NO_THROW(AskCoordinates(w.s));
  EXPECT_TRUE(w.Shown(20, 34, "Open Failed"));
  // "200" is still in the key queue, unread.
  EXPECT_TRUE(platform::KeyWaiting());  // the east value was never asked for
  EXPECT_FALSE(w.Shown(10, 10, "Enter MSFS East position"));
  // The failed append does not create the file either.
  EXPECT_FALSE(std::filesystem::exists(w.drive.Path("KAV/GONE.DAT")));
}

TEST(Placement, DeviationDotsAndRange) {
  RunCases(AskDeviation, {
      {"12", [](WithSource& t) { t.Enter("12"); }, {"fsnorth, 12"}},
      {"empty", [](WithSource& t) { t.Enter(""); }, {}},
      {"Esc", [](WithSource& t) { t.Esc(); }, {}},
  });
  // SetDotSpacing writes both of its lines even for an empty answer, with blanks trimmed. Esc
  // writes neither.
  RunCases(SetDotSpacing, {
      {"50", [](WithSource& t) { t.Enter("50"); }, {"dayoff, ", "dots, 50,"}},
      {"empty is written too", [](WithSource& t) { t.Enter(""); }, {"dayoff, ", "dots, ,"}},
      {"blanks are trimmed", [](WithSource& t) { t.Enter(" 7  "); }, {"dayoff, ", "dots, 7,"}},
      {"Esc: two error beeps", [](WithSource& t) { t.Esc(); }, {}, {1600, 1600}},
  });
  // A zero range is questioned the way an out-of-world position is: Y writes it, and N returns the
  // field for mending.
  RunCases(SetRanging, {
      {"5", [](WithSource& t) { t.Enter("5"); }, {"range, 5"}},
      {"empty", [](WithSource& t) { t.Enter(""); }, {"range, "}},
      {"0, Y", [](WithSource& t) { t.Enter("0"); t.h.PressKey('Y'); }, {"range, 0"}, {1600}},
      {"0, N, mended", [](WithSource& t) { t.Enter("0"); t.h.PressKey('N'); t.Enter("\b5"); },
       {"range, 5"}, {1600}},
      {"Esc: two error beeps", [](WithSource& t) { t.Esc(); }, {}, {1600, 1600}},
  });
}

TEST(Placement, PromptsAndBoxes) {
  // Each entry gives the row and first column of the text expected while the field holds a typed
  // "1". The underscores after it show the field's remaining width.
  struct Box { const char* name; shell::Operation op; int row, col; const char* text; } boxes[] = {
      {"deviation", AskDeviation, 16, 21, "Enter deviation in FS Units  1__"},
      {"deviation title", AskDeviation, 15, 20, "[ Relative ]"},
      {"dots", SetDotSpacing, 10, 12, "Set DOT spacing to  1_____"},
      {"range", SetRanging, 10, 12, "Set RANGE to  1_____"},
      {"north", AskCoordinates, 10, 10, "Enter MSFS North position  1_________"},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    WithSource w;
    w.h.Type("1");
    EXPECT_THROW(b.op(w.s), platform::HeadlessTimeout);
    // Text's end column is inclusive, hence the minus one.
    EXPECT_EQ(test_support::Text(b.row, b.col, b.col + static_cast<int>(strlen(b.text)) - 1), b.text);
  }
}

TEST(Placement, NothingLoaded) {
  for (shell::Operation op : {AskHeading, AskCoordinates, AskDeviation,
                              SetDotSpacing, SetRanging}) {
    WithSource w;
    w.s.LoadState = shell::Loaded::kNothing;
    // With nothing loaded, each operation returns without reading a key: it shows its message and
    // appends nothing.
    EXPECT_NO_THROW(op(w.s));
    EXPECT_TRUE(w.Shown(20, 29, "Sorry, Nothing Loaded"));
    EXPECT_TRUE(w.Appended().empty());
  }
}

}  // namespace
}  // namespace scenery
