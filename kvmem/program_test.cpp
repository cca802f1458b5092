/*
 * Drives the whole program through a scripted recording backend over a temporary drive. Each test
 * writes KAVIRON.CFG and files under FS4, queues keys, clicks and delays, runs RunKvmem, and then
 * checks the bytes of CONFIG.AD1, the screen text, the tones and which text was ever shown. Input
 * must be queued before Run, and the script must end the program, since Run expects every queued
 * event to be used.
 */
#include "kvmem/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/keys.h"
#include "tests/support/test_support.h"

namespace kvmem {
namespace {

using test_support::EverShown;
using test_support::SampleAd1;
using test_support::Text;
using test_support::Toned;
using namespace platform::keys;

// Members are built in declaration order: a fresh temporary drive, then the backend state
// FreshState returns, then an empty MemState. Tests that loop over cases reset m and clear h's
// records themselves.
class KvmemTest : public ::testing::Test {
 public:
  void SetUp() override {
    // ConfigText points at the FS4 directory, shown in the path panel as C:\FS4\. Creating FS4
    // here lets WriteFile put CONFIG.AD1 and scenery files under it.
    drive.Write("KAVIRON.CFG", test_support::ConfigText());
    std::filesystem::create_directory(drive.Path("FS4"));
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    drive.Write("FS4/" + name, bytes);
  }
  void WriteConfig(const std::string& bytes) { WriteFile("CONFIG.AD1", bytes); }
  std::string Config() const { return drive.Read("FS4/CONFIG.AD1"); }
  // Runs the program; the script must end it.
  void Run() {
    ASSERT_NO_THROW(RunKvmem(m));
    // Any leftover key, click or delay fails the test.
    EXPECT_TRUE(h.ScriptEmpty());
  }
  // Runs the program while files may not grow past limit bytes: a write beyond
  // fails part-way.
  void RunWithFileSizeLimit(unsigned long long limit) {
    test_support::FileSizeLimit small(limit);
    // Unlike Run, this does not require the script to be used up.
    EXPECT_NO_THROW(RunKvmem(m));
  }
  void Enter() { h.PressKey(kEnter, kScanEnter); }
  void Esc() { h.PressKey(kEsc, kScanEsc); }
  void TypeField(const std::string& digits) {
    h.Type(digits);
    Enter();
  }

  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  MemState m;
};

// B.SC1 and B.DY1 are the largest of their kinds, so 3000 and 700 appear on the left. On the
// right, SampleAd1's Static word 00 00 reads as 65536, with NumberText's leading blank.
TEST_F(KvmemTest, ShowsCurrentSettingsAndTheLargestRequirements) {
  WriteConfig(SampleAd1());
  WriteFile("A.SC1", std::string(100, 'a'));
  WriteFile("B.SC1", std::string(3000, 'b'));
  WriteFile("C.SC1", std::string(50, 'c'));
  WriteFile("B.DY1", std::string(700, 'd'));
  // Esc at the menu quits, so the file must come out unchanged.
  Esc();
  Run();
  EXPECT_EQ(Text(3, 20, 59), " KAVIRON A&SD Scenery Memory Management ");
  EXPECT_EQ(Text(6, 6, 25), "\xC9[ Path = C:\\FS4\\ ]\xCD");
  EXPECT_EQ(Text(8, 9, 32), "Largest ASD requirements");
  EXPECT_EQ(Text(8, 44, 59), "Current Settings");
  EXPECT_EQ(Text(9, 44, 63), "NAME    OLDNAME.SC1 ");
  EXPECT_EQ(Text(10, 9, 20), "STATIC  3000");
  EXPECT_EQ(Text(11, 9, 20), "DYNAMIC 700 ");
  EXPECT_EQ(Text(10, 44, 59), "STATIC   65536  ");
  EXPECT_EQ(Text(11, 44, 58), "DYNAMIC  5000  ");
  EXPECT_EQ(Text(12, 44, 56), "OBJECTS  10  ");
  EXPECT_EQ(Text(18, 20, 60).find("Do you want to EDIT or LOAD ?"), 5u);
  EXPECT_EQ(Text(20, 35, 44), "EDIT  LOAD");
  EXPECT_EQ(Text(23, 32, 47), " ESCape to QUIT ");
  EXPECT_EQ(Config(), SampleAd1());
}

// With no scenery files, LargestSize finds nothing and both sizes show 0.
TEST_F(KvmemTest, NoDynamicFilesShowZero) {
  WriteConfig(SampleAd1());
  Esc();
  Run();
  EXPECT_EQ(Text(10, 9, 17), "STATIC  0");
  EXPECT_EQ(Text(11, 9, 17), "DYNAMIC 0");
}

// The typed values go to Static, Dynamic and Objects in that order. The file is then read and
// shown again, and Esc at the menu quits.
TEST_F(KvmemTest, EditChangesExactlyTheThreeNumbers) {
  WriteConfig(SampleAd1());
  h.PressKey('e');
  TypeField("65535");
  TypeField("300");
  TypeField("7");
  Esc();
  Run();
  std::string expected = SampleAd1();
  // Index 22 is byte 23: 65535 stores FF FF, 300 stores 2C 01, and 7 stores 07 00.
  expected.replace(22, 6, std::string("\xFF\xFF\x2C\x01\x07\x00", 6));
  EXPECT_EQ(Config(), expected);
  // Read and shown again.
  EXPECT_EQ(Text(10, 44, 59), "STATIC   65535  ");
  EXPECT_EQ(Text(11, 44, 57), "DYNAMIC  300  ");
  EXPECT_EQ(Text(12, 44, 55), "OBJECTS  7  ");
  EXPECT_TRUE(EverShown(h, 19, 22, "Set STATIC memory to..."));
  EXPECT_TRUE(EverShown(h, 21, 22, "Set OBJECTS active to..."));
  // The absence of the 1600 Hz tone of length 1, which a failed write sounds, shows the write
  // succeeded.
  EXPECT_FALSE(Toned(h, 1600, 1));
}

// Refused input is dropped, so the fields receive 12, 12345 and 0.
TEST_F(KvmemTest, EditFieldsTakeFiveDigitsOnly) {
  WriteConfig(SampleAd1());
  h.PressKey('E');
  h.Type("12a");  // the letter is refused with a beep
  Enter();
  h.Type("123456");  // so is the sixth digit
  Enter();
  TypeField("0");
  Esc();
  Run();
  int refusals = 0;
  // Refusal beeps are told apart from the program's 1600 Hz tones by frequency.
  for (const auto& t : h.tones) refusals += t.frequency != 1600;
  EXPECT_EQ(refusals, 2);
  // 12 is 0C 00, 12345 is 39 30, and 0 is 00 00.
  EXPECT_EQ(Config().substr(22, 6), std::string("\x0C\x00\x39\x30\x00\x00", 6));
}

// Each case leaves EDIT before all three fields are done, and the Esc after it quits at the menu.
TEST_F(KvmemTest, EscapeOrAnEmptyFieldWritesNothing) {
  const std::vector<std::pair<const char*, std::function<void(KvmemTest&)>>> cases = {
      {"Esc in the second field",
       [](KvmemTest& t) {
         t.TypeField("100");
         t.h.Type("2");
         t.Esc();
       }},
      {"empty first field", [](KvmemTest& t) { t.Enter(); }},
      {"empty third field",
       [](KvmemTest& t) {
         t.TypeField("1");
         t.TypeField("2");
         t.Enter();
       }},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    h.tones.clear();
    h.shown.clear();
    WriteConfig(SampleAd1());
    // m is reset so values from the previous round do not carry over.
    m = MemState{};
    h.PressKey('e');
    keys(*this);
    Esc();
    Run();
    EXPECT_EQ(Config(), SampleAd1());
    // Back at the menu over the settings as they were; the EDIT box is gone.
    EXPECT_EQ(Text(10, 44, 59), "STATIC   65536  ");
    EXPECT_EQ(Text(20, 35, 44), "EDIT  LOAD");
    EXPECT_EQ(Text(19, 22, 44).find("Set"), std::string::npos);
  }
}

// Adding ten per cent to 12000 bytes gives Static 13200, stored as 90 33. With no BIG.DY1, the
// Dynamic word stays 00 00 and a notice on row 12 says so.
TEST_F(KvmemTest, LoadWithoutDynamicFileKeepsTheDynamicValue) {
  WriteConfig(SampleAd1().replace(24, 2, std::string(2, '\0')));  // dynamic 0 = 65536
  WriteFile("BIG.SC1", std::string(12000, 'x'));
  h.PressKey('l');
  Enter();  // the only name in the picker
  Esc();
  Run();
  std::string expected = SampleAd1();
  expected.replace(0, 12, "BIG.SC1     ");
  expected.replace(22, 6, std::string("\x90\x33\x00\x00\x14\x00", 6));  // 13200, 0, 20
  EXPECT_EQ(Config(), expected);
  EXPECT_TRUE(EverShown(h, 12, 21, "Dynamics left unchanged"));
  // A 1600 Hz tone of length 0.6 comes with that notice.
  EXPECT_TRUE(Toned(h, 1600, 0.6));
  EXPECT_EQ(Text(9, 44, 63), "NAME    BIG.SC1     ");
  EXPECT_EQ(Text(12, 44, 56), "OBJECTS  20  ");
}

// Both sizes get ten per cent added before rounding: 2000 becomes 2200 (98 08), and 501 becomes
// 551.1, stored as 551 (27 02). The picker starts on AAA.SC1, so one Down is needed.
TEST_F(KvmemTest, LoadWithDynamicFileAddsTenPerCentToBoth) {
  WriteConfig(SampleAd1());
  WriteFile("AAA.SC1", std::string(1000, 'x'));
  WriteFile("TOWN.SC1", std::string(2000, 'x'));
  WriteFile("TOWN.DY1", std::string(501, 'x'));
  h.PressKey('N');  // N chooses LOAD too
  h.PressKey(0, kScanDown);  // to TOWN.SC1
  Enter();
  Esc();
  Run();
  std::string expected = SampleAd1();
  expected.replace(0, 12, "TOWN.SC1    ");
  expected.replace(22, 6, std::string("\x98\x08\x27\x02\x14\x00", 6));  // 2200, 551, 20
  EXPECT_EQ(Config(), expected);
  EXPECT_FALSE(EverShown(h, 12, 21, "Dynamics left unchanged"));
}

// With no .SC1 file, LOAD returns to the menu on its own and only the final Esc is queued. With
// one, the first Esc cancels the picker.
TEST_F(KvmemTest, LoadWithoutSceneryOrCancelledWritesNothing) {
  for (bool withScenery : {false, true}) {
    SCOPED_TRACE(withScenery);
    WriteConfig(SampleAd1());
    if (withScenery) WriteFile("ONE.SC1", "x");
    m = MemState{};
    h.PressKey('l');
    if (withScenery) Esc();
    Esc();
    Run();
    EXPECT_EQ(Config(), SampleAd1());
    EXPECT_EQ(Text(20, 35, 44), "EDIT  LOAD");
  }
}

// exitShown marks runs that end on a key that is no choice, which puts Exit on row 18. In every
// case the file must stay unchanged.
TEST_F(KvmemTest, MenuKeysAndClicks) {
  struct Case {
    const char* name;
    std::function<void(KvmemTest&)> script;
    bool exitShown;
  };
  // The buttons span rows 20-22, with EDIT at columns 35-38 and LOAD at 41-44. Clicks at (21,40)
  // and (10,36) miss both, so the menu waits until the key x.
  const std::vector<Case> cases = {
      {"Enter ends", [](KvmemTest& t) { t.Enter(); }, false},
      {"Esc ends", [](KvmemTest& t) { t.Esc(); }, false},
      {"X shows Exit and ends", [](KvmemTest& t) { t.h.PressKey('X'); }, true},
      {"a right click ends", [](KvmemTest& t) { t.h.Click(5, 5, 1); }, false},
      {"a click beside the buttons waits",
       [](KvmemTest& t) { t.h.Click(21, 40).Click(10, 36).PressKey('x'); }, true},
      {"a click on LOAD opens the picker",
       [](KvmemTest& t) {
         t.WriteFile("ONE.SC1", "x");
         // Row 22, column 44 lies on LOAD. Esc closes the picker, and q at the menu is no choice,
         // so Exit is shown.
         t.h.Click(22, 44).PressKey(kEsc, kScanEsc).PressKey('q');
       },
       true},
      {"a click on EDIT opens the fields",
       [](KvmemTest& t) {
         // Esc leaves the fields, the delay lets the menu come back, and the right click then
         // quits.
         t.h.Click(20, 35).PressKey(kEsc, kScanEsc).Delay(100000).Click(5, 5, 1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfig(SampleAd1());
    m = MemState{};
    h.mouseAvailable = true;
    h.Delay(10000);  // the menu is shown
    c.script(*this);
    Run();
    EXPECT_EQ(Text(18, 38, 41) == "Exit", c.exitShown);
    EXPECT_EQ(Config(), SampleAd1());
  }
}

// ChooseButton is called on its own at row 20 and answers from the queued script.
TEST_F(KvmemTest, ChooseButtonRules) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> script;
    Choice result;
  };
  // A click between the buttons or below row 22 does not answer, so the next key or press on a
  // button does. An extended key matches no letter.
  const std::vector<Case> cases = {
      {"E", [](auto& s) { s.PressKey('e'); }, Choice::kEdit},
      {"L", [](auto& s) { s.PressKey('L'); }, Choice::kLoad},
      {"Y", [](auto& s) { s.PressKey('y'); }, Choice::kEdit},
      {"N", [](auto& s) { s.PressKey('n'); }, Choice::kLoad},
      {"Esc", [](auto& s) { s.PressKey(kEsc, kScanEsc); }, Choice::kQuit},
      {"Enter", [](auto& s) { s.PressKey(kEnter, kScanEnter); }, Choice::kQuit},
      {"right button", [](auto& s) { s.Click(1, 1, 1); }, Choice::kQuit},
      {"other key: no choice", [](auto& s) { s.PressKey('z'); }, Choice::kNone},
      {"extended key: no choice", [](auto& s) { s.PressKey(0, kScanUp); }, Choice::kNone},
      {"left button", [](auto& s) { s.Click(21, 38); }, Choice::kEdit},
      {"right button's frame", [](auto& s) { s.Click(22, 41); }, Choice::kLoad},
      {"beside, then on a row below", [](auto& s) { s.Click(20, 39).Click(23, 36).MouseMove(20, 44).MouseDown(20, 44); },
       Choice::kLoad},
      {"beside, then a key that is no choice", [](auto& s) { s.Click(20, 39).PressKey('z'); },
       Choice::kNone},
      {"beside, then a choice", [](auto& s) { s.Click(20, 39).PressKey('l'); }, Choice::kLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    fresh.Delay(10000);  // the buttons are shown
    c.script(fresh);
    // The preset kEdit shows that ChooseButton itself returned kNone in those cases.
    Choice result = Choice::kEdit;
    ASSERT_NO_THROW(result = ChooseButton(20, 0x0F));
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(fresh.ScriptEmpty());
  }
}

// A 10-byte file shows its name with two trailing blanks and numbers of 8224. Writing then grows
// it to 28 bytes: blanks up to byte 12, zero bytes up to 22, then 1, 2 and 3.
TEST_F(KvmemTest, AShortFileIsShownAndGrowsWithDefinedBytes) {
  WriteConfig("ABCDEFGHIJ");
  h.PressKey('e');
  h.shown.clear();
  TypeField("1");
  TypeField("2");
  TypeField("3");
  Esc();
  Run();
  // As first shown: the name's missing bytes and the numbers are blanks.
  ASSERT_FALSE(h.shown.empty());
  // shown was cleared before Run, so front() is the first screen of this run, drawn before EDIT
  // wrote anything.
  EXPECT_EQ(Text(h.shown.front(), 9, 44, 63), "NAME    ABCDEFGHIJ  ");
  EXPECT_EQ(Text(h.shown.front(), 10, 44, 58), "STATIC   8224  ");
  EXPECT_EQ(Config(), std::string("ABCDEFGHIJ  \0\0\0\0\0\0\0\0\0\0\x01\0\x02\0\x03\0", 28));
}

// Both EDIT and LOAD must leave SampleAd1 intact when the write stops at the size limit, and must
// sound the 1600 Hz failure tone.
TEST_F(KvmemTest, AWriteFailingPartWayLeavesTheFileUntouched) {
  WriteFile("BIG.SC1", std::string(12000, 'x'));
  WriteFile("BIG.DY1", std::string(100, 'x'));
  const std::vector<std::pair<const char*, std::function<void(KvmemTest&)>>> cases = {
      {"EDIT",
       [](KvmemTest& t) {
         t.h.PressKey('e');
         t.TypeField("1");
         t.TypeField("2");
         t.TypeField("3");
       }},
      {"LOAD",
       [](KvmemTest& t) {
         t.h.PressKey('l');
         t.Enter();
       }},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    WriteConfig(SampleAd1());
    m = MemState{};
    h.tones.clear();
    keys(*this);
    Esc();
    // A write of byte 27 on fails.
    RunWithFileSizeLimit(26);
    EXPECT_EQ(Config(), SampleAd1());
    EXPECT_TRUE(Toned(h, 1600, 1));
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(drive.Path("FS4"))) {
      (void)e;
      ++files;
    }
    // The three files are CONFIG.AD1, BIG.SC1 and BIG.DY1. Any further one would be left over from
    // the write.
    EXPECT_EQ(files, 3);
  }
}

// The 10-byte file would have to grow to 28 bytes, which the 20-byte limit refuses, so it keeps
// exactly its 10 bytes.
TEST_F(KvmemTest, AShortFileFailingPartWayKeepsItsLength) {
  WriteConfig("ABCDEFGHIJ");
  h.PressKey('e');
  TypeField("1");
  TypeField("2");
  TypeField("3");
  Esc();
  RunWithFileSizeLimit(20);
  EXPECT_EQ(Config(), "ABCDEFGHIJ");
  EXPECT_TRUE(Toned(h, 1600, 1));
}

TEST_F(KvmemTest, EditAndLoadChangeTheFileItself) {
  // The add-on's file may have other names: every one of them sees the change.
  WriteFile("TOWN.SC1", std::string(1000, 'x'));
  WriteConfig(SampleAd1());
  const std::string file = drive.Path("FS4/CONFIG.AD1"), other = drive.Path("SAVED.AD1");
  // The second hard link sees the new bytes only if the file is written in place. The unchanged
  // inode and the link count of 2 confirm this.
  ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  h.PressKey('e');
  TypeField("1");
  TypeField("2");
  TypeField("3");
  h.PressKey('l');
  Enter();
  Esc();
  Run();
  std::string expected = SampleAd1();
  expected.replace(0, 12, "TOWN.SC1    ");
  // 1000 plus ten per cent gives 1100 (4C 04). There is no TOWN.DY1, so Dynamic keeps the 2 typed
  // in EDIT.
  expected.replace(22, 6, std::string("\x4C\x04\x02\x00\x14\x00", 6));  // 1100, 2 as typed, 20
  EXPECT_EQ(Config(), expected);
  EXPECT_EQ(drive.Read("SAVED.AD1"), expected);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
}

// Each action sounds its own tone when CONFIG.AD1 is read-only, leaves it unchanged, and returns
// to the menu.
TEST_F(KvmemTest, AReadOnlyFileIsNotWritten) {
  WriteFile("BIG.SC1", std::string(12000, 'x'));
  struct Case {
    const char* name;
    std::function<void(KvmemTest&)> keys;
    int frequency;
    double ticks;
  };
  const std::vector<Case> cases = {
      {"EDIT",
       [](KvmemTest& t) {
         t.h.PressKey('e');
         t.TypeField("1");
         t.TypeField("2");
         t.TypeField("3");
       },
       60, 2},
      {"LOAD",
       [](KvmemTest& t) {
         t.h.PressKey('l');
         t.Enter();
       },
       600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous round left the file read-only, so it is removed before being written again.
    std::filesystem::remove(drive.Path("FS4/CONFIG.AD1"));
    WriteConfig(SampleAd1());
    chmod(drive.Path("FS4/CONFIG.AD1").c_str(), 0444);
    m = MemState{};
    h.tones.clear();
    c.keys(*this);
    Esc();
    Run();
    EXPECT_EQ(Config(), SampleAd1());
    EXPECT_TRUE(Toned(h, c.frequency, c.ticks));
    EXPECT_EQ(Text(20, 35, 44), "EDIT  LOAD");
  }
}

// Without KAVIRON.CFG only a tone sounds and the title row stays blank. With KAVIRON.CFG present
// but no CONFIG.AD1 in FS4, the message is drawn and held for StartUp's two-second wait.
TEST_F(KvmemTest, MissingFilesEndTheProgram) {
  std::filesystem::remove(drive.Path("KAVIRON.CFG"));
  Run();
  EXPECT_TRUE(Toned(h, 1600, 0.6));
  EXPECT_EQ(Text(3, 21, 60), std::string(40, ' '));

  drive.Write("KAVIRON.CFG", "C:\\FS4\\\r\n");
  h.tones.clear();
  const auto start = h.now;
  Run();
  EXPECT_TRUE(Toned(h, 1600, 1));
  EXPECT_EQ(Text(10, 27, 52), " No CONFIG.AD1 file found ");
  EXPECT_EQ(Text(11, 22, 57), " Are you in the MSFS 4.0 directory? ");
  EXPECT_EQ(Text(12, 27, 51), " Have you installed A&SD?");
  EXPECT_GE(h.now - start, 1900000);
}

}  // namespace
}  // namespace kvmem
