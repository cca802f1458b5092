// DOS programs of our own (standins/dos) in the real DOSBox, started by the real
// shell on a pseudo-terminal: the compiler and View Reports, a utility on drive D,
// Esc on a program that never ends, DOSBox ended with the shell, a command tail DOS
// cannot take, no DOSBox, and the simulator in place of the shell.
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/workspace.h"

namespace fs = std::filesystem;

namespace {

using e2e::Menu;
using e2e::Slurp;
namespace keys = e2e::keys;

// The fields of /proc/<pid>/stat after the command name (state, ppid, ...); empty
// when the process is gone.
std::vector<std::string> ProcStat(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::vector<std::string> fields;
  if (!std::getline(stat, line)) return fields;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(line.substr(close + 1));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// Children of a process, from /proc.
std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> pids;
  DIR* proc = opendir("/proc");
  if (!proc) return pids;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
    const auto fields = pid > 0 ? ProcStat(pid) : std::vector<std::string>{};
    if (fields.size() > 1 && std::stol(fields[1]) == parent) pids.push_back(pid);
  }
  closedir(proc);
  return pids;
}
int ChildCount(pid_t parent) { return static_cast<int>(Children(parent).size()); }

// A process's nice value.
int Nice(pid_t pid) {
  const auto fields = ProcStat(pid);
  return fields.size() > 16 ? std::stoi(fields[16]) : 99;
}

// Ended (at most a zombie) within five seconds.
bool Ends(pid_t pid) {
  for (int waited = 0; waited < 5000; waited += 50) {
    const auto fields = ProcStat(pid);
    if (fields.empty() || fields[0] == "Z") return true;
    usleep(50'000);
  }
  return false;
}

class DosPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::MakeWorkspace(dir));
    drive = fs::path(dir) / "C";
    tmp = fs::path(dir) / "tmp";
    fs::create_directories(tmp);
    if (!fs::exists(e2e::Bin("dos/KEL03.EXE"))) FAIL() << "the DOS test programs were not built (nasm)";
  }
  void TearDown() override {
    if (!t.Exited()) {
      t.Signal(SIGTERM);
      t.WaitExit();
    }
  }

  // A DOS test program (bin/dos/NAME.EXE) installed under a name.
  void Install(const std::string& program, const fs::path& as) {
    fs::remove(as);
    fs::create_directories(as.parent_path());
    fs::copy_file(e2e::Bin("dos/" + program), as);
  }

  void Start(std::vector<std::pair<std::string, std::string>> env = {}) {
    e2e::Options o;
    o.program = e2e::Bin("kaviron");
    o.cwd = (drive / "KAV").string();
    o.env = {{"KAVIRON_DRIVES", drives.empty() ? "C=" + drive.string() : drives},
             {"KAVIRON_MOUSE", "off"},
             {"KAVIRON_DOSBOX_VIDEO", "none"},
             {"TMPDIR", tmp.string()}};
    o.env.insert(o.env.end(), env.begin(), env.end());
    ASSERT_TRUE(t.Start(o));
    Await("Files");
  }
  void Await(const std::string& text, int maxMs = 10000) {
    ASSERT_TRUE(t.WaitForText(text, maxMs)) << t.ScreenText();
    t.Settle();
  }
  void SelectChicago() {
    Menu(t, 0, 0);
    Await("CHICAGO.SC1");
    t.Send(keys::kEnter);
    t.Settle(300);
  }

  // Starts the shell with a compiler that never ends and runs it in DOSBox; gives
  // the shell's process id.
  pid_t RunHangingCompiler() {
    Install("HANG.EXE", drive / "KAV" / "KEL03.EXE");
    Start();
    SelectChicago();
    Menu(t, 4, 0);  // Execute / Save & Create NEW
    Await("KEL03.EXE running in DOSBox: 2 s");
    return t.Pid();
  }

  // Runs a program that never ends in DOSBox, then ends the shell by sig.
  void EndShellWhileDosBoxRuns(int sig) {
    const pid_t shell = RunHangingCompiler();
    const std::vector<pid_t> dosbox = Children(shell);
    ASSERT_EQ(dosbox.size(), 1u);
    EXPECT_EQ(Nice(dosbox[0]), Nice(shell)) << "DOSBox keeps the shell's priority";
    t.Signal(sig);
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.TermSignal(), sig);
    const bool ended = Ends(dosbox[0]);
    if (!ended) kill(dosbox[0], SIGKILL);
    EXPECT_TRUE(ended) << "DOSBox outlived the shell";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's private directory is removed";
  }

  const test_support::TempDir tree{"kaviron-dos"};
  const std::string dir = tree.root;
  fs::path drive, tmp;
  std::string drives;
  e2e::Terminal t;
};

TEST_F(DosPrograms, SaveAndCreateRunsTheDosCompilerAndViewReportsShowsItsReport) {
  Install("KEL03.EXE", drive / "KAV" / "KEL03.EXE");
  Start();
  SelectChicago();
  Await("C:\\KAV\\CHICAGO.DAT");
  Menu(t, 4, 0);  // Execute / Save & Create NEW
  Await("KEL03.EXE running in DOSBox");
  EXPECT_TRUE(t.Contains("Running KEL03 with CHICAGO.DAT"));
  EXPECT_TRUE(t.Contains("Esc stops it"));
  ASSERT_TRUE(e2e::WaitForFile(t, drive / "KAV" / "CHICAGO.RPT", 15000)) << t.ScreenText();
  // The shell's screen again, without the boxes.
  for (int waited = 0; waited < 10000 && t.Contains("running in DOSBox"); waited += 50) t.Pump(50);
  t.Settle();
  EXPECT_FALSE(t.Contains("running in DOSBox")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("C:\\KAV\\CHICAGO.DAT"));
  EXPECT_EQ(Slurp(drive / "KAV" / "CHICAGO.RPT"), " CHICAGO.DAT\r\n");
  EXPECT_EQ(Slurp(drive / "KAV" / "KEL03.LOG"), "KEL03 test compiler: report written\r\n");
  EXPECT_TRUE(fs::is_empty(tmp)) << "the run's private directory is removed";

  Menu(t, 1, 3);  // Text / View Reports
  Await("CHICAGO.RPT");
  t.Send(keys::kEnter);
  Await("ESCape to EXIT");
  EXPECT_TRUE(t.Contains(" CHICAGO.DAT")) << t.ScreenText();
}

TEST_F(DosPrograms, ShellToShiftscRunsOnDriveDInItsDirectory) {
  const fs::path d = fs::path(dir) / "D";
  fs::create_directories(d / "Fs4");
  ASSERT_TRUE(e2e::MakeScenery(d / "Fs4" / "TOWN.SC1", "TOWN", 17000, 17000, 4000));
  Install("UTIL.EXE", d / "Fs4" / "SHIFTSC.EXE");
  drives = "C=" + drive.string() + ";D=" + d.string();
  std::ofstream(drive / "KAV" / "KAVIRON.CFG", std::ios::binary) << test_support::ConfigText("D:\\FS4\\", "C:\\KAV\\", "C:\\LIB\\");
  Start();
  Menu(t, 4, 3);  // Execute / Shell to SHIFTSC
  Await("TOWN.SC1");
  t.Send(keys::kEnter);
  ASSERT_TRUE(e2e::WaitForFile(t, d / "Fs4" / "UTILRUN.TXT", 15000)) << t.ScreenText();
  for (int waited = 0; waited < 10000 && t.Contains("running in DOSBox"); waited += 50) t.Pump(50);
  EXPECT_EQ(Slurp(d / "Fs4" / "UTILRUN.TXT"), " TOWN.SC1\r\nD:\\FS4\r\n");
  EXPECT_EQ(Slurp(d / "Fs4" / "SHIFTSC.LOG"), "Test utility: UTILRUN.TXT written\r\n");
}

// DOSBox never outlives the shell, whether the shell is asked to end or killed,
// and nothing of the run stays in the temporary directory.
TEST_F(DosPrograms, DosBoxEndsWithTheShellOnSigterm) { EndShellWhileDosBoxRuns(SIGTERM); }
TEST_F(DosPrograms, DosBoxEndsWithTheShellOnSigkill) { EndShellWhileDosBoxRuns(SIGKILL); }

TEST_F(DosPrograms, EscStopsADosProgramThatNeverEnds) {
  const pid_t shell = RunHangingCompiler();
  EXPECT_EQ(ChildCount(shell), 1) << "DOSBox runs";
  t.SendEsc();
  Await("KEL03.EXE was stopped after");
  EXPECT_TRUE(t.Contains("Output in C:\\KAV\\KEL03.LOG:"));
  EXPECT_TRUE(t.Contains("Test program: waiting forever"));
  EXPECT_EQ(ChildCount(shell), 0) << "DOSBox is gone";
  EXPECT_TRUE(fs::is_empty(tmp));
  t.Send(keys::kEnter);
  t.Settle(300);
  EXPECT_FALSE(t.Contains("was stopped")) << t.ScreenText();
  EXPECT_TRUE(t.Contains("Files  Text"));
}

// Q-Edit Option runs "Q.EXE " + the source file's full name: a KelPath that makes
// that 126 characters gives a command tail of 127, which DOS cannot take.
TEST_F(DosPrograms, ACommandTailOf127CharactersIsRefused) {
  Install("UTIL.EXE", drive / "KAV" / "Q.EXE");
  std::string kelPath = "C:\\";
  while (kelPath.size() + 9 < 126 - 11) kelPath += "ABCDEFGH\\";
  kelPath += std::string(126 - 11 - kelPath.size() - 1, 'X') + "\\";
  ASSERT_EQ((kelPath + "CHICAGO.DAT").size(), 126u);
  std::ofstream(drive / "KAV" / "KAVIRON.CFG", std::ios::binary)
      << test_support::ConfigText("C:\\FS4\\", kelPath);
  Start();
  SelectChicago();
  Menu(t, 1, 4);  // Text / Q-Edit Option
  Await("Q.EXE was not started.");
  EXPECT_TRUE(t.Contains("The command tail of Q.EXE has 127 characters; DOS takes at most 126."));
  t.Send(keys::kEnter);
  Await("Q.EXE Not Run");
  EXPECT_FALSE(fs::exists(drive / "KAV" / "UTILRUN.TXT"));
}

TEST_F(DosPrograms, WithoutDosBoxTheUserIsToldOnceHowToGetIt) {
  Install("KEL03.EXE", drive / "KAV" / "KEL03.EXE");
  Start({{"KAVIRON_DOSBOX", "off"}});
  SelectChicago();
  Menu(t, 4, 0);  // Execute / Save & Create NEW
  Await("KEL03.EXE is a DOS program: DOSBox is needed to run it.");
  EXPECT_TRUE(t.Contains("DOSBox is switched off (KAVIRON_DOSBOX=off)."));
  EXPECT_TRUE(t.Contains("Install it with:  apt-get install dosbox"));
  t.Send(keys::kEnter);
  Await("KEL03.EXE Needs DOSBox");
  t.Pump(1200);
  t.Settle();
  Menu(t, 4, 1);  // Execute / Generate KEL Report: the box is not shown again
  Await("KEL03.EXE Needs DOSBox");
  EXPECT_FALSE(t.Contains("apt-get install dosbox"));
  EXPECT_FALSE(fs::exists(drive / "KAV" / "CHICAGO.RPT"));
}

TEST_F(DosPrograms, RunFlightSimulatorReplacesTheShellWithDosBox) {
  Install("UTIL.EXE", drive / "FS4" / "FS4.EXE");
  Start();
  const pid_t shell = t.Pid();
  Menu(t, 4, 6);  // Execute / Run Flight Simulator
  ASSERT_TRUE(t.WaitExit(15000)) << t.ScreenText();
  EXPECT_EQ(t.Pid(), shell);  // the same process, DOSBox by then, ended
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(Slurp(drive / "FS4" / "UTILRUN.TXT"), "\r\nC:\\FS4\r\n");
  EXPECT_EQ(Slurp(drive / "FS4" / "FS4.LOG"), "Test utility: UTILRUN.TXT written\r\n");
  EXPECT_TRUE(t.CookedAfterExit());
  EXPECT_FALSE(t.AltScreen());
}

}  // namespace
