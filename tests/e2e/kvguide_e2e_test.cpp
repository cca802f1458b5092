// The help viewer kvguide on a pseudo-terminal: a keyword chosen with the mouse or
// by its letter, its topic from the delivered KAVIRON.HLP, "More Help ?" answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/support/environment.h"
#include "tests/support/samples.h"

namespace {

using namespace e2e;

TEST(KvguideE2E, ATopicChosenByMouse) {
  const test_support::TempDir tree("kvguide-e2e");
  const std::string dir = tree.root;
  // KelPath holds no help file: the copy delivered beside the programs is read.
  std::filesystem::create_directory(dir + "/KAV");
  std::ofstream(dir + "/KAVIRON.CFG", std::ios::binary) << test_support::ConfigText("C:\\FS4\\", "C:\\KAV\\", "C:\\");

  Terminal t;
  Options o;
  o.program = Bin("kvguide");
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("[Function]")) << t.ScreenText();
  ASSERT_TRUE(t.Settle());
  EXPECT_NE(t.RowText(4).find(" BUILDING "), std::string::npos) << t.RowText(4);

  // Over the list, a click on COLOR moves the highlight there; a second one chooses it.
  t.MouseMove(5, 13);
  t.Settle();
  t.Click(6, 13);
  t.Settle();
  t.MouseMove(6, 14);
  t.Settle();
  t.Click(6, 14);
  ASSERT_TRUE(t.WaitForText("COLOR - the colours of an object")) << t.ScreenText();
  EXPECT_NE(t.RowText(8).find("COLOR - the colours"), std::string::npos) << t.RowText(8);
  EXPECT_TRUE(t.Contains("ESCape to QUIT"));

  t.SendEsc();
  ASSERT_TRUE(t.WaitForText("More Help ?")) << t.ScreenText();
  t.Send("n");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_TRUE(t.CookedAfterExit());
  EXPECT_FALSE(t.AltScreen());
}

// A keyword's letter moves the highlight to the next keyword starting with it
// (CENTER, COLOR, CUSTOM), with a mouse there or none; Enter chooses.
TEST(KvguideE2E, TopicsChosenByTheirLetters) {
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "with a mouse" : "without a mouse");
    const test_support::TempDir tree("kvguide-e2e");
    const std::string dir = tree.root;
    std::filesystem::create_directory(dir + "/KAV");
    std::ofstream(dir + "/KAVIRON.CFG", std::ios::binary)
        << test_support::ConfigText("C:\\FS4\\", "C:\\KAV\\", "C:\\");
    Terminal t;
    Options o;
    o.program = Bin("kvguide");
    o.cwd = dir;
    o.env = {{"KAVIRON_DRIVES", "C=" + dir}};
    if (!mouse) o.env.push_back({"KAVIRON_MOUSE", "off"});
    ASSERT_TRUE(t.Start(o));
    ASSERT_TRUE(t.WaitForText("[Function]")) << t.ScreenText();
    ASSERT_TRUE(t.Settle());
    t.Send("ccc");
    t.Send(keys::kEnter);
    ASSERT_TRUE(t.WaitForText("CUSTOM - a command of the scenery compiler")) << t.ScreenText();
    t.Settle();
    t.SendEsc();
    ASSERT_TRUE(t.WaitForText("More Help ?")) << t.ScreenText();
    t.Settle();
    t.Send("y");
    ASSERT_TRUE(t.WaitForText("[Function]")) << t.ScreenText();
    t.Settle();
    t.Send("v");
    t.Send(keys::kEnter);
    ASSERT_TRUE(t.WaitForText("VOR - install a VOR transmitter")) << t.ScreenText();
    t.Settle();
    t.SendEsc();
    ASSERT_TRUE(t.WaitForText("More Help ?")) << t.ScreenText();
    t.Send("n");
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 0);
  }
}

}  // namespace
