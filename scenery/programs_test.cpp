/*
 * Tests program starting. ChangeToDirCommands is checked as a pure function; the operations are
 * then run on a workspace whose spawn hook records each start's arguments instead of running
 * anything. The TwoDrives fixture maps drives C and D to host directories and records the current
 * drive and directory at each start. That lets tests check where a utility ran and that the
 * shell's directory is current again afterwards.
 */
#include "scenery/programs.h"

#include <cstdlib>
#include <filesystem>

#include "platform/dosfs.h"
#include "platform/video.h"
#include "scenery/commandfiles.h"
#include "scenery/operations_test_support.h"
#include "scenery/operations.h"
#include "workbench/menutable.h"

namespace scenery {
namespace {

using fixtures::kEnter;
using fixtures::kEsc;

// A drive prefix longer than one letter, such as "EVIL", gives no drive command, leaving "\X\" to
// become "CD\X". "C:FS4\" on drive C keeps "FS4" without a leading backslash, so it becomes "CD
// FS4". A root or an empty path gives "CD" alone once its trailing backslash is removed.
TEST(ChangeToDir, CommandsForDriveAndDirectory) {
  using V = std::vector<std::string>;
  struct Case {
    const char* path;
    char current;
    V commands;
  } cases[] = {
      {"D:\\FS4\\", 'C', {"D:", "CD\\FS4"}},
      {"C:\\KAV\\", 'C', {"CD\\KAV"}},
      {"c:\\kav\\", 'C', {"CD\\kav"}},
      {"C:\\", 'C', {"CD"}},
      {"C:\\FS4", 'D', {"C:", "CD\\FS4"}},
      {"C:\\FS4\\SUB\\", 'C', {"CD\\FS4\\SUB"}},
      // Only the interpreter's own commands, whatever the path holds.
      {"FS4\\", 'C', {"CD FS4"}},
      {"C:FS4\\", 'C', {"CD FS4"}},
      {"EVIL:\\X\\", 'C', {"CD\\X"}},
      {"", 'C', {"CD"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeToDirCommands(c.path, c.current), c.commands) << c.path;
}

class Programs : public fixtures::Workspace {
 protected:
  // The blink mode a started program leaves behind.
  void SetUp() override {
    Workspace::SetUp();
    // Every start leaves blink mode on, so finding it off after a start shows that RunProgram
    // reset it.
    h.onSpawn = [](const platform::StartedProgram&) {
      platform::Video().blinkMode = true;
      return 0;
    };
  }
};

// The outside editor starts from the shell's directory; the system's own programs
// never do: a file of their name there is not run (they come from beside the
// shell's executable, which this test program is not).
TEST_F(Programs, OnlyTheOutsideEditorStartsFromTheShellsDirectory) {
  // An empty argv means the operation must not start the program, even with a file of that name in
  // the shell's directory.
  struct Case {
    shell::Operation operation;
    const char* file;
    std::vector<std::string> argv;  // empty: not started
  } cases[] = {
      {RunQEdit, "KAV/Q.EXE", {"Q.EXE", "C:\\KAV\\CHICAGO.DAT"}},
      {RunEditor, "KAV/KVPAD.EXE", {}},
      {RunEditor, "KAV/kvpad", {}},
      {RunMemoryManager, "KAV/kvmem", {}},
      {RunGuide, "KAV/KVGUIDE.EXE", {}},
      {RunMap, "KAV/kvmap", {}},
  };
  Loaded("CHICAGO");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    h.started.clear();
    // Missing: the error beep only.
    h.tones.clear();
    // Without the file, each operation starts nothing and gives only the 1600 beep.
    c.operation(s);
    EXPECT_TRUE(h.started.empty());
    EXPECT_EQ(Tones(), std::vector<int>{1600});

    Program(c.file);
    h.tones.clear();
    c.operation(s);
    // The system's own programs are still refused, with the same beep, although a file of their
    // name now exists in KAV.
    if (c.argv.empty()) {
      EXPECT_TRUE(h.started.empty());
      EXPECT_EQ(Tones(), std::vector<int>{1600});
    } else {
      ASSERT_EQ(h.started.size(), 1u);
      EXPECT_EQ(h.started[0].argv, c.argv);
      // Q.EXE runs with the shell's directory current on the host and the source file's full name
      // as its argument.
      EXPECT_EQ(h.started[0].hostCwd, drive.Path("KAV"));
      EXPECT_FALSE(platform::Video().blinkMode);
    }
    // Removing the file makes the next case begin with it missing again.
    std::filesystem::remove(drive.Path(c.file));
  }
}

// No scenery is loaded here, so each operation stops at "Sorry, Nothing Loaded" before it looks
// for its program.
TEST_F(Programs, TheEditorsAndTheMapNeedALoadedScenery) {
  Program("KAV/KVPAD.EXE");
  Program("KAV/Q.EXE");
  Program("KAV/KVMAP.EXE");
  for (shell::Operation operation : {RunEditor, RunQEdit, RunMap}) {
    h.shown.clear();
    operation(s);
    EXPECT_TRUE(Shown(20, "Sorry, Nothing Loaded"));
  }
  EXPECT_TRUE(h.started.empty());
}

TEST_F(Programs, AProgramThatCannotStartIsReported) {
  struct Case {
    const char* name;
    std::string bytes;
    std::filesystem::perms perms;
    const char* message;
  } cases[] = {
      {"not executable", "#!/bin/true\n", std::filesystem::perms::owner_read, "Q.EXE Not Executable"},
      {"a DOS program", std::string("MZ\x90\0", 4), std::filesystem::perms::owner_all,
       "Q.EXE Needs DOSBox"},
  };
  Loaded("CHICAGO");
  // With DOSBox off, a file that is found but cannot start is reported with StartFailure's reason,
  // and no start is recorded.
  setenv("KAVIRON_DOSBOX", "off", 1);  // a host without DOSBox
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drive.Write("KAV/Q.EXE", c.bytes);
    std::filesystem::permissions(drive.Path("KAV/Q.EXE"), c.perms);
    RunQEdit(s);
    EXPECT_TRUE(Shown(20, c.message));
    EXPECT_TRUE(h.started.empty());
  }
}

// Drive C holds the shell's directory C:\KAV\, drive D the simulator's D:\FS4\.
class TwoDrives : public Programs {
 protected:
  void SetUp() override {
    Programs::SetUp();
    std::filesystem::create_directories(drive.Path("D/FS4"));
    // C is the workspace root and D is its D subdirectory.
    setenv("KAVIRON_DRIVES", ("C=" + drive.root + ";D=" + drive.Path("D")).c_str(), 1);
    platform::ResetState();
    s.FsPath = "D:\\FS4\\";
    // The hook records the drive and directory at the moment of each start, which shows that
    // ChangeToDir ran before the program.
    h.onSpawn = [this](const platform::StartedProgram& p) {
      where.push_back(std::string(1, platform::dos::CurrentDrive()) + ":\\" +
                      platform::dos::CurrentDir());
      (void)p;
      return 0;
    };
  }
  std::string Here() const {
    return std::string(1, platform::dos::CurrentDrive()) + ":\\" + platform::dos::CurrentDir();
  }
  std::vector<std::string> where;  // drive and directory at each start
};

TEST_F(TwoDrives, UtilitiesRunInTheSimulatorsDirectoryThenInKelPaths) {
  struct Case {
    shell::Operation operation;
    const char* program;
    const char* chosen;
    const char* prompt;
    int row;
  } cases[] = {
      {RunShiftsc, "SHIFTSC.EXE", "TOWN.SC1", "SHIFTSC In What Scenery?", 8},
      {RunPlanar, "PLANAR.EXE", "TOWN.SC1", "PLANAR In What Scenery?", 8},
      {RunPadmend, "PADMEND.EXE", "TOWN.SCN", "PADMEND In What Scenery?", 10},
  };
  Scenery("D/FS4/TOWN.SC1");
  drive.Write("D/FS4/TOWN.SCN", "scn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Program(std::string("D/FS4/") + c.program);
    h.started.clear();
    where.clear();
    // Enter in the picker takes the file matching the utility's pattern, TOWN.SC1 or TOWN.SCN.
    h.PressKey(kEnter);
    c.operation(s);
    ASSERT_EQ(h.started.size(), 1u);
    EXPECT_EQ(h.started[0].argv, (std::vector<std::string>{c.program, c.chosen}));
    // The utility runs in the simulator's directory, recorded without its trailing backslash, and
    // C:\KAV is current again afterwards.
    EXPECT_EQ(where, std::vector<std::string>{"D:\\FS4"});
    EXPECT_EQ(Here(), "C:\\KAV");
    EXPECT_TRUE(Shown(c.row, 12, c.prompt));
    EXPECT_FALSE(platform::Video().blinkMode);
    EXPECT_EQ(s.Result.text, std::string(c.program) + " ran on D:\\FS4\\" + c.chosen);
  }
}

TEST_F(TwoDrives, MissingUtilitiesAndNoChoice) {
  Scenery("D/FS4/TOWN.SC1");
  // Esc in the picker ends RunShiftsc with nothing started and no directory change.
  h.PressKey(kEsc);
  RunShiftsc(s);
  EXPECT_TRUE(h.started.empty());

  // PLANAR.EXE is missing from D:\FS4, so NotFound's one-tick 1600 tone and its message follow the
  // pick, and the directory never leaves C:\KAV.
  h.PressKey(kEnter);
  RunPlanar(s);
  ASSERT_FALSE(h.tones.empty());
  EXPECT_EQ(h.tones[0].frequency, 1600);
  EXPECT_DOUBLE_EQ(h.tones[0].ticks, 1);
  EXPECT_TRUE(Shown(20, "PLANAR.EXE Not Found"));
  EXPECT_EQ(s.Result.text, "PLANAR.EXE is not in D:\\FS4\\: nothing run");
  EXPECT_TRUE(h.started.empty());
  EXPECT_EQ(Here(), "C:\\KAV");
}

TEST_F(TwoDrives, TheSimulatorReplacesTheShellInItsDirectory) {
  // RunSimulator adds the missing trailing backslash before it checks for FS4.EXE, even when the
  // file is absent.
  s.FsPath = "D:\\FS4";
  RunSimulator(s);
  EXPECT_EQ(s.FsPath, "D:\\FS4\\");
  EXPECT_TRUE(Shown(20, "FS4.EXE Not Found"));
  EXPECT_TRUE(Shown(20, "Check KAVIRON Setup"));
  EXPECT_TRUE(h.started.empty());

  Program("D/FS4/FS4.EXE");
  // With the file present, the headless ReplaceShell records a start marked as replaced and throws
  // HeadlessReplaced instead of returning.
  EXPECT_THROW(RunSimulator(s), platform::HeadlessReplaced);
  ASSERT_EQ(h.started.size(), 1u);
  EXPECT_TRUE(h.started[0].replaced);
  EXPECT_EQ(h.started[0].argv, std::vector<std::string>{"FS4.EXE"});
  EXPECT_EQ(where, std::vector<std::string>{"D:\\FS4"});
}

TEST_F(TwoDrives, ASimulatorThatCannotStartIsReportedAndTheShellGoesOn) {
  setenv("KAVIRON_DOSBOX", "off", 1);  // a host without DOSBox
  // An "MZ" file cannot start with DOSBox off, so ReplaceShell returns after showing the reason,
  // and RunSimulator changes back to C:\KAV.
  Program("D/FS4/FS4.EXE", "MZ");
  RunSimulator(s);
  EXPECT_TRUE(Shown(20, "FS4.EXE Needs DOSBox"));
  EXPECT_TRUE(h.started.empty());
  EXPECT_EQ(Here(), "C:\\KAV");
}

// The compiler runs with KelPath's directory current, and the shell's directory is
// current again afterwards.
TEST_F(TwoDrives, TheCompilerRunsInKelPathsDirectory) {
  // The compiler and the source file are both in D:\KEL. KEL03.EXE gets the file by its bare name,
  // and its start records D:\KEL as current.
  std::filesystem::create_directories(drive.Path("D/KEL"));
  s.KelPath = "D:\\KEL\\";
  drive.Write("D/KEL/CHICAGO.DAT", "");
  s.LoadState = shell::Loaded::kScenery;
  s.EditFileName = "CHICAGO.DAT";
  s.EditFile = "D:\\KEL\\CHICAGO.DAT";
  Program("D/KEL/KEL03.EXE");
  SaveAndCreate(s);
  ASSERT_EQ(h.started.size(), 1u);
  EXPECT_EQ(h.started[0].argv, (std::vector<std::string>{"KEL03.EXE", "CHICAGO.DAT"}));
  EXPECT_EQ(where, std::vector<std::string>{"D:\\KEL"});
  EXPECT_EQ(Here(), "C:\\KAV");

  // Found but not runnable: said, not silent.
  std::filesystem::permissions(drive.Path("D/KEL/KEL03.EXE"), std::filesystem::perms::owner_read);
  GenerateReport(s);
  // The count stays at one: the read-only KEL03.EXE is found but not started, and the reason is
  // shown.
  EXPECT_EQ(h.started.size(), 1u);
  EXPECT_TRUE(Shown(20, "KEL03.EXE Not Executable"));
  EXPECT_EQ(Here(), "C:\\KAV");
}

}  // namespace
}  // namespace scenery
