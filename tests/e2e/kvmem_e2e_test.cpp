// The memory manager kvmem on a pseudo-terminal: EDIT writes the three numbers of
// CONFIG.AD1 and nothing else; the terminal is usable afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/workspace.h"
#include "tests/support/environment.h"
#include "tests/support/samples.h"

namespace {

using namespace e2e;

TEST(KvmemE2E, EditWritesTheSettings) {
  const test_support::TempDir tree("kvmem-e2e");
  const std::string dir = tree.root;
  std::filesystem::create_directory(dir + "/FS4");
  std::ofstream(dir + "/KAVIRON.CFG", std::ios::binary) << test_support::ConfigText("C:\\FS4\\", "C:\\", "C:\\");
  // The name fills 12 bytes and the filler 10, so the three 16-bit little-endian numbers start at
  // offset 22: 0x2710 is 10000 and 0x4E20 is 20000, as the screen shows them below.
  std::string config = "LAKESHOR.SC1" + std::string(10, '\x55') +
                       std::string("\x10\x27\x20\x4E\x0A\x00", 6) + "tail";
  std::ofstream(dir + "/FS4/CONFIG.AD1", std::ios::binary) << config;
  // A 9000-byte scenery file, whose size appears as STATIC 9000 beside the name.
  std::ofstream(dir + "/FS4/LAKESHOR.SC1", std::ios::binary) << std::string(9000, 'x');

  Terminal t;
  Options o;
  o.program = Bin("kvmem");
  o.cwd = dir;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"KAVIRON_MOUSE", "off"}};
  ASSERT_TRUE(t.Start(o));
  ASSERT_TRUE(t.WaitForText("EDIT  LOAD")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("[ Path = C:\\FS4\\ ]"));
  EXPECT_TRUE(t.Contains("STATIC  9000")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("STATIC   10000")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("DYNAMIC  20000"));

  t.Send("e");
  ASSERT_TRUE(t.WaitForText("Set STATIC memory to..."));
  t.Send("65535\r");
  ASSERT_TRUE(t.WaitForText("Set DYNAMIC memory to..."));
  t.Send("300\r");
  ASSERT_TRUE(t.WaitForText("Set OBJECTS active to..."));
  t.Send("7\r");
  ASSERT_TRUE(t.WaitForText("STATIC   65535")) << t.ScreenText();
  EXPECT_TRUE(t.WaitForText("OBJECTS  7"));
  EXPECT_TRUE(t.WaitForText("EDIT  LOAD"));
  t.SendEsc();
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  // The terminal must be back in cooked mode, off the alternate screen.
  EXPECT_TRUE(t.CookedAfterExit());
  EXPECT_FALSE(t.AltScreen());

  // 65535, 300 and 7 become FF FF, 2C 01 and 07 00; every other byte, the tail included, must stay
  // as written.
  config.replace(22, 6, std::string("\xFF\xFF\x2C\x01\x07\x00", 6));
  EXPECT_EQ(Slurp(dir + "/FS4/CONFIG.AD1"), config);
}

}  // namespace
