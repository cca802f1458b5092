// The boxes of DOS program runs: progress with the seconds elapsed, and the report
// that stays until a key or a click.
#include "dialogs/dosruns.h"

#include <gtest/gtest.h>

#include "platform/command.h"
#include "platform/dosbox.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/run_watch.h"
#include "platform/video.h"
#include "platform/keys.h"
#include "tests/support/test_support.h"

namespace shell {
namespace {

using namespace platform::keys;
using test_support::Text;

class DosRunBoxes : public ::testing::Test {
 protected:
  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
};

TEST_F(DosRunBoxes, ProgressShowsTheProgramAndTheSecondsElapsed) {
  struct Case {
    platform::RunKind kind;
    const char* name;
    const char* shown;
  } cases[] = {
      {platform::RunKind::kDosProgram, "KEL03.EXE", "KEL03.EXE running in DOSBox: 0 s"},
      {platform::RunKind::kPrintJob, "lpr", "Printing through lpr: 0 s"},
      {platform::RunKind::kPrintFile, "kav.prn", "Printing to kav.prn: 0 s"},
  };
  for (const Case& c : cases) {
    ShowRunProgress(c.kind, c.name, 0);
    EXPECT_EQ(Text(14, 19, 19), "\xC9");
    EXPECT_NE(Text(15).find(c.shown), std::string::npos) << Text(15);
    EXPECT_NE(Text(16).find("Esc stops it"), std::string::npos);
  }
  // A longer number leaves nothing of the shorter one behind.
  ShowRunProgress(platform::RunKind::kDosProgram, "KEL03.EXE", 128);
  ShowRunProgress(platform::RunKind::kDosProgram, "KEL03.EXE", 9);
  EXPECT_EQ(Text(15, 20, 60), "    KEL03.EXE running in DOSBox: 9 s     ");
}

// A print job's command shows the same box while it runs; the box goes with it.
TEST_F(DosRunBoxes, APrintJobsBoxShowsWhileItRunsAndGoesAfter) {
  InstallRunBoxes();
  test_support::FillPattern();
  const platform::VideoMemory before = platform::Video();
  {
    platform::EscWatch watch(platform::RunKind::kPrintJob, "lpr");
    EXPECT_FALSE(watch());
    EXPECT_NE(Text(15).find("Printing through lpr: 0 s"), std::string::npos) << Text(15);
    EXPECT_NE(Text(16).find("Esc stops it"), std::string::npos);
    h.PressKey(kEsc);
    EXPECT_TRUE(watch());
  }
  EXPECT_TRUE(platform::Video().cells == before.cells) << Text(15);
}

TEST_F(DosRunBoxes, ReportStaysUntilAKeyOrAClick) {
  const std::vector<std::string> lines = {"KEL03.EXE was stopped after 4 s.",
                                          "Output in C:\\KAV\\KEL03.LOG:", "line one",
                                          std::string(75, 'x')};
  struct Case {
    const char* what;
    std::function<void(test_support::RecordingBackend&)> script;
  } cases[] = {
      {"a key", [](auto& b) { b.Delay(3'000'000).PressKey('x'); }},
      {"a click", [](auto& b) { b.Delay(3'000'000).Click(5, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& fresh = test_support::FreshState<test_support::RecordingBackend>();
    fresh.mouseAvailable = true;
    platform::MouseDriverReset();
    c.script(fresh);
    ShowRunReport(lines);
    EXPECT_GE(fresh.now, 3'000'000) << "waited for the user";
    EXPECT_TRUE(fresh.ScriptEmpty());
    EXPECT_FALSE(platform::KeyWaiting()) << "the key that closed it is used up";
    ASSERT_FALSE(fresh.tones.empty());
    EXPECT_EQ(fresh.tones.front().frequency, 2000);
    // Six rows (four lines, a blank one, the prompt) around row 13; lines cut to 70.
    EXPECT_EQ(Text(10, 6, 37), "KEL03.EXE was stopped after 4 s.");
    EXPECT_EQ(Text(11, 6, 32), "Output in C:\\KAV\\KEL03.LOG:");
    EXPECT_EQ(Text(13, 6, 76), std::string(70, 'x') + " ");
    EXPECT_NE(Text(15).find("Press a key"), std::string::npos);
  }
}

// What the command interpreter reports reaches the user through these boxes.
TEST_F(DosRunBoxes, TheCommandInterpreterReportsThroughThem) {
  drive.Write("KEL03.EXE", std::string("MZ\x90\x00", 4));
  setenv("KAVIRON_DOSBOX", "off", 1);  // the drives put the environment back
  InstallRunBoxes();
  h.Delay(100'000).PressKey(kEnter);  // keys typed before the box do not close it
  EXPECT_EQ(platform::RunCommandLine("KEL03.EXE X.DAT").error, platform::kNoDosBox);
  EXPECT_TRUE(h.ScriptEmpty());
  const std::string first = "KEL03.EXE is a DOS program: DOSBox is needed to run it.";
  const std::string last = "Install it with:  apt-get install dosbox";
  EXPECT_EQ(Text(11, 6, 5 + static_cast<int>(first.size())), first);
  EXPECT_EQ(Text(13, 6, 5 + static_cast<int>(last.size())), last);
}

}  // namespace
}  // namespace shell
