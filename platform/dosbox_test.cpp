// DOS programs in DOSBox: detection, settings, the configuration of a run and its
// refusals, the run itself with a probe in place of DOSBox, and real DOS programs
// of our own in the real DOSBox.
#include "platform/dosbox.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/command.h"
#include "platform/dos_state.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/run_watch.h"
#include "tests/support/platform_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// "name=value" lines.
std::map<std::string, std::string> ReadPairs(const std::string& path) {
  // Splits each line at its first '='; a later duplicate name overwrites an earlier one, and lines
  // without '=' are skipped.
  std::map<std::string, std::string> pairs;
  std::istringstream in(test_support::ReadHostFile(path));
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) pairs[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return pairs;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Drives C (root/c, current) and D (root/d); no display, DOSBox settings unset,
// TMPDIR and HOME below the root; the hooks record what the user would see.
class DosBoxTest : public test_support::TwoDriveTest {
 protected:
  // Clears every setting that could leak in from the host. TMPDIR below the root makes
  // std::filesystem::temp_directory_path, and therefore each run's private directory, land in
  // root/tmp, where TempDirEmpty can check it; HOME below the root lets a test prove nothing was
  // written there.
  void SetUp() override {
    TwoDriveTest::SetUp();
    for (const char* name : {"KAVIRON_DOSBOX", "KAVIRON_DOSBOX_VIDEO", "DISPLAY", "WAYLAND_DISPLAY",
                             "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "XAUTHORITY", "DOSBOX_PROBE_MODE"})
      unsetenv(name);
    for (const char* dir : {"probe", "tmp", "home"}) fs::create_directories(root + "/" + dir);
    setenv("DOSBOX_PROBE_DIR", (root + "/probe").c_str(), 1);
    setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    h->startPrograms = true;
    InstallHooks();
  }

  // The progress hook records each call and passes the seconds to onProgress, so a test can act
  // while a run is going on; the report hook keeps every report for comparison.
  void InstallHooks() {
    SetRunHooks({.progress = [this](RunKind kind, const std::string& program, int seconds) {
                   EXPECT_EQ(kind, RunKind::kDosProgram);
                   progress.emplace_back(program, seconds);
                   if (onProgress) onProgress(seconds);
                 },
                 .report = [this](const std::vector<std::string>& lines) {
                   reports.push_back(lines);
                 }});
  }

  // Points KAVIRON_DOSBOX at the probe; without a mode, DOSBOX_PROBE_MODE is unset so that an
  // earlier mode does not carry over.
  void UseProbe(const char* mode = nullptr) {
    setenv("KAVIRON_DOSBOX", DOSBOX_PROBE, 1);
    if (mode)
      setenv("DOSBOX_PROBE_MODE", mode, 1);
    else
      unsetenv("DOSBOX_PROBE_MODE");
  }

  // A DOS program file (an "MZ" header is all the lookup needs).
  void PutDos(const std::string& rel) { Write(rel, std::string("MZ\x90\x00", 4)); }

  // The probe writes run.txt into DOSBOX_PROBE_DIR, so ProbeRan also tells whether DOSBox was
  // started at all.
  std::map<std::string, std::string> ProbeRun() { return ReadPairs(root + "/probe/run.txt"); }
  bool ProbeRan() { return fs::exists(root + "/probe/run.txt"); }
  bool TempDirEmpty() { return fs::is_empty(root + "/tmp"); }

  std::vector<std::pair<std::string, int>> progress;
  std::vector<std::vector<std::string>> reports;
  std::function<void(int)> onProgress;
};

TEST_F(DosBoxTest, FindsDosProgramsBesideHostPrograms) {
  const std::string c = root + "/c/";
  // Each file below covers one rule of the lookup; the table that follows states what
  // LocateProgram must return for each name.
  PutDos("c/KEL03.EXE");                                  // "MZ", not executable on the host
  Write("c/TOOL.COM", "\xb4\x4c\xcd\x21");                  // a .COM image has no header
  Write("c/NOTES.EXE", "plain text");                       // .EXE and no host executable start
  Write("c/Script.Exe", "#!/bin/true\n");                   // a host script under a DOS name
  chmod((c + "Script.Exe").c_str(), 0755);
  // A copy of the probe binary is a host executable under a DOS name, so it runs on the host, not
  // in DOSBox.
  fs::copy_file(DOSBOX_PROBE, c + "ELF.EXE");             // a host binary under a DOS name
  PutDos("c/Q.EXE");
  Write("c/q", "#!/bin/true\n");                            // host stand-in wins over the DOS file
  chmod((c + "q").c_str(), 0755);
  PutDos("c/kel");                                        // "MZ" without .EXE: DOSBox cannot run it
  PutDos("c/LONGNAME1.EXE");                              // not an 8.3 name
  PutDos("c/KAV/SHIFTSC.EXE");

  // host is the expected host path and dos whether the file goes to DOSBox; an empty host means
  // the lookup must fail and the other fields are not checked.
  struct Case {
    const char* name;
    std::string host;  // "" = not found
    bool dos;
  } cases[] = {
      {"KEL03.EXE", c + "KEL03.EXE", true},
      {"kel03.exe", c + "KEL03.EXE", true},
      {"TOOL.COM", c + "TOOL.COM", true},
      {"NOTES.EXE", c + "NOTES.EXE", true},
      {"SCRIPT.EXE", c + "Script.Exe", false},
      {"ELF.EXE", c + "ELF.EXE", false},
      {"Q.EXE", c + "q", false},
      {"KEL", "", false},
      {"LONGNAME1.EXE", "", false},
      {"KAV\\SHIFTSC.EXE", c + "KAV/SHIFTSC.EXE", true},
      {"SHIFTSC.EXE", "", false},
  };
  for (const Case& k : cases) {
    ProgramFile found;
    bool ok = LocateProgram(k.name, found) == dos::kOk;
    EXPECT_EQ(ok, !k.host.empty()) << k.name;
    if (!ok) continue;
    EXPECT_EQ(found.host, k.host) << k.name;
    EXPECT_EQ(found.dos, k.dos) << k.name;
  }
}

// Rows combine the four variables. "off" with WAYLAND_DISPLAY still sets window, because video
// detection runs on its own; "bin/dosbox" resolves against the current directory root/c; an empty
// DISPLAY counts as unset.
TEST_F(DosBoxTest, SettingsComeFromTheEnvironment) {
  fs::create_directories(root + "/bin");
  fs::copy_file(DOSBOX_PROBE, root + "/bin/dosbox");
  // A relative entry, the directory holding dosbox, and a missing directory; the search must still
  // find root/bin/dosbox for the unset and empty rows.
  setenv("PATH", ("relative:" + root + "/bin:/nonexistent").c_str(), 1);
  struct Case {
    const char* dosbox;  // nullptr = unset
    const char* video;
    const char* display;
    const char* wayland;
    bool off;
    std::string executable;
    bool window;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false, root + "/bin/dosbox", false},
      {"", nullptr, ":0", nullptr, false, root + "/bin/dosbox", true},
      {"off", nullptr, nullptr, "wayland-0", true, "", true},
      {"OFF", "none", ":0", nullptr, true, "", false},
      {"/nonexistent/dosbox", "window", nullptr, nullptr, false, "", true},
      {DOSBOX_PROBE, "none", nullptr, nullptr, false, DOSBOX_PROBE, false},
      {"bin/dosbox", nullptr, "", "", false, root + "/c/bin/dosbox", false},
      {"nosuchdosbox", "bogus", ":1", nullptr, false, "", true},
  };
  // Needed by the "bin/dosbox" row, which resolves against the fixture's current directory,
  // root/c.
  fs::create_directories(root + "/c/bin");
  fs::copy_file(DOSBOX_PROBE, root + "/c/bin/dosbox");
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const Case& k : cases) {
    set("KAVIRON_DOSBOX", k.dosbox);
    set("KAVIRON_DOSBOX_VIDEO", k.video);
    set("DISPLAY", k.display);
    set("WAYLAND_DISPLAY", k.wayland);
    DosBoxSettings s = ReadDosBoxSettings();
    std::string label = std::string(k.dosbox ? k.dosbox : "(unset)") + " / " + (k.video ? k.video : "(unset)");
    EXPECT_EQ(s.off, k.off) << label;
    EXPECT_EQ(s.executable, k.executable) << label;
    EXPECT_EQ(s.window, k.window) << label;
  }
}

// The tail keeps "50%" as typed while the autoexec doubles it; the host directory Fs4 becomes "@cd
// \FS4", and the log takes the program's leaf name.
TEST_F(DosBoxTest, ConfigurationMountsEveryDriveAndRunsInTheCurrentDirectory) {
  // Drive roots with a blank and a "%" (doubled for the batch file), D:\FS4 on the
  // host as "Fs4".
  fs::create_directories(root + "/c dir%x");
  fs::create_directories(root + "/d/Fs4");
  setenv("KAVIRON_DRIVES", ("C=" + root + "/c dir%x;D=" + root + "/d").c_str(), 1);
  ASSERT_EQ(chdir((root + "/d/Fs4").c_str()), 0);
  // Re-reads the drive map and the current directory after the environment and chdir changes
  // above; PlanDosRun would otherwise still see the fixture's state.
  dos::ResetDosState();

  DosRunPlan plan = PlanDosRun({.program = "SHIFTSC.EXE", .args = {"TOWN.SC1", "50%"},
                                .hostProgram = root + "/d/Fs4/SHIFTSC.EXE"});
  ASSERT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.tail, " TOWN.SC1 50%");
  EXPECT_EQ(plan.logName, "SHIFTSC.LOG");
  // The autoexec section is the last one of the configuration, so the substring from it to the end
  // is compared whole.
  const std::string autoexec = plan.config.substr(plan.config.find("[autoexec]"));
  EXPECT_NE(plan.config.find("[sdl]\npriority=normal,normal\n"), std::string::npos) << plan.config;
  EXPECT_EQ(autoexec, "[autoexec]\n"
                      "@mount C \"" + root + "/c dir%%x\"\n"
                      "@mount D \"" + root + "/d\"\n"
                      "@config -securemode\n"
                      "@D:\n"
                      "@cd \\FS4\n"
                      "@SHIFTSC.EXE TOWN.SC1 50%%>SHIFTSC.LOG\n"
                      "@exit\n");
  for (const char* headless : {"output=surface", "nosound=true", "mididevice=none", "pcspeaker=false"})
    EXPECT_NE(plan.config.find(headless), std::string::npos) << headless;

  // In a window: no headless settings and no output log; the screen is cleared for it.
  ASSERT_EQ(chdir((root + "/c dir%x").c_str()), 0);
  dos::ResetDosState();
  // No args give an empty tail; the host root of drive C makes the cd line "@cd \".
  DosRunPlan window = PlanDosRun({.program = "FS4.EXE", .hostProgram = root + "/c dir%x/FS4.EXE",
                                  .window = true});
  ASSERT_EQ(window.refusal, "");
  EXPECT_EQ(window.tail, "");
  EXPECT_EQ(window.logName, "");
  EXPECT_EQ(window.config.find("nosound"), std::string::npos);
  EXPECT_NE(window.config.find("[sdl]\npriority=normal,normal\n"), std::string::npos);
  EXPECT_NE(window.config.find("@C:\n@cd \\\n@cls\n@FS4.EXE\n@exit\n"), std::string::npos)
      << window.config;
}

TEST_F(DosBoxTest, RunsDosBoxCannotTakeAreRefused) {
  fs::create_directories(root + "/c/Long Directory");
  fs::create_directories(root + "/quote\"d");
  const std::string host = root + "/c/KEL03.EXE";
  // Tail lengths include one blank per word: 125 A's give 126 (accepted), 126 give 127, and 60
  // plus 65 plus two blanks give 127.
  struct Case {
    const char* what;
    std::string drives;  // KAVIRON_DRIVES; "" = the fixture's
    std::string cwd;     // below root
    std::vector<std::string> args;
    std::string hostProgram;
    std::string refusal;  // part of the message; "" = accepted
  } cases[] = {
      {"a tail of 126", "", "c", {std::string(125, 'A')}, host, ""},
      {"a tail of 127", "", "c", {std::string(126, 'A')}, host, "127 characters; DOS takes at most 126"},
      {"two words of 127", "", "c", {std::string(60, 'A'), std::string(65, 'B')}, host, "127 characters"},
      {"redirection", "", "c", {"A>B"}, host, "< > |"},
      {"a pipe", "", "c", {"A|B"}, host, "< > |"},
      {"input", "", "c", {"<X"}, host, "< > |"},
      {"a control character", "", "c", {"A\x1b"}, host, "control character"},
      {"drive Z", "C=" + root + "/c;Z=" + root + "/d", "c", {}, host, "Drive Z: is DOSBox's own"},
      {"a quote in a root", "C=" + root + "/c;E=" + root + "/quote\"d", "c", {}, host,
       "cannot mount the directory of drive E:"},
      {"a long directory name", "", "c/Long Directory", {}, host, "\"Long Directory\" is not an 8.3"},
      {"a long program name", "", "c", {}, root + "/c/kel03-program.exe", "not an 8.3 DOS name"},
  };
  // Saved before the loop because rows with their own drive map overwrite KAVIRON_DRIVES.
  const std::string fixtureDrives = std::getenv("KAVIRON_DRIVES");
  for (const Case& k : cases) {
    setenv("KAVIRON_DRIVES", (k.drives.empty() ? fixtureDrives : k.drives).c_str(), 1);
    ASSERT_EQ(chdir((root + "/" + k.cwd).c_str()), 0);
    // Each row gets a fresh state built from its own map and directory.
    dos::ResetDosState();
    DosRunPlan plan = PlanDosRun({.program = "KEL03.EXE", .args = k.args, .hostProgram = k.hostProgram});
    if (k.refusal.empty())
      EXPECT_EQ(plan.refusal, "") << k.what;
    else
      EXPECT_NE(plan.refusal.find(k.refusal), std::string::npos) << k.what << ": " << plan.refusal;
  }
}

// DOSBox reads its configuration through an inherited descriptor from a private
// directory that is gone before it starts, and its home is /dev/null: nothing of a
// run stays on disk, however the shell ends, even when DOSBox makes directories in
// its home. It runs in its own group and dies with the shell.
TEST_F(DosBoxTest, RunGivesDosBoxAPrivateConfigurationAndNoHomeAndLeavesNothing) {
  UseProbe();
  PutDos("c/KAV/KEL03.EXE");
  // Makes C:\KAV current so the cwd and the autoexec cd of the run can be checked.
  ASSERT_EQ(RunCommandLine("CD\\KAV").error, 0);
  SpawnResult r = RunCommandLine("KEL03.EXE CHICAGO.DAT");
  EXPECT_EQ(r.error, 0);
  EXPECT_FALSE(r.stopped);
  ASSERT_TRUE(ProbeRan());
  auto run = ProbeRun();
  EXPECT_EQ(run["home"], "/dev/null");
  // The configuration comes through an inherited descriptor, not a path on disk.
  EXPECT_EQ(run["conf"].rfind("/dev/fd/", 0), 0u) << run["conf"];
  EXPECT_EQ(run["cwd"], root + "/c/KAV");
  EXPECT_EQ(run["video"], "dummy");
  EXPECT_EQ(run["audio"], "dummy");
  // A group of its own, led by the process that waits for it and ends the group
  // with the shell.
  EXPECT_EQ(run["pgid"], run["ppid"]);
  EXPECT_NE(run["pgid"], std::to_string(getpgrp()));
  // The probe reports the death signal set for it and the source of its standard input.
  EXPECT_EQ(run["deathsig"], std::to_string(SIGKILL));
  EXPECT_EQ(run["stdin"], "null");
  const std::string conf = test_support::ReadHostFile(root + "/probe/conf.txt");
  // The configuration starts with the captures line, which points into a kaviron-dosbox- directory
  // under TMPDIR (root/tmp).
  EXPECT_EQ(conf.rfind("[dosbox]\ncaptures=" + root + "/tmp/kaviron-dosbox-", 0), 0u) << conf;
  EXPECT_NE(conf.find("@KEL03.EXE CHICAGO.DAT>KEL03.LOG\n"), std::string::npos);
  // Empty even though the probe read the configuration, because the directory was removed before
  // the start and only the descriptor was left.
  EXPECT_TRUE(TempDirEmpty()) << "the run's directory is removed";
  EXPECT_TRUE(fs::is_empty(root + "/home"));
  ASSERT_FALSE(progress.empty());
  // The first progress call comes at zero seconds, naming the program as typed.
  EXPECT_EQ(progress.front(), std::make_pair(std::string("KEL03.EXE"), 0));
  // front() is evaluated only when the expectation fails, that is, when a report exists.
  EXPECT_TRUE(reports.empty()) << Joined(reports.front());
  ASSERT_EQ(h->started.size(), 1u);
  EXPECT_EQ(h->started[0].hostProgram, DOSBOX_PROBE);
  EXPECT_EQ(h->started[0].lifecycle, Lifecycle::kGroupEndsWithUs);

  // With a window SDL keeps its own drivers; the home is still private.
  setenv("KAVIRON_DOSBOX_VIDEO", "window", 1);
  EXPECT_EQ(RunCommandLine("KEL03.EXE CHICAGO.DAT").error, 0);
  run = ProbeRun();
  // In a window the SDL driver variables are not set, and the probe records them as "(unset)".
  EXPECT_EQ(run["video"], "(unset)");
  EXPECT_EQ(run["home"], "/dev/null");
  // A windowed run has no redirection to a log.
  EXPECT_NE(test_support::ReadHostFile(root + "/probe/conf.txt").find("@KEL03.EXE CHICAGO.DAT\n"), std::string::npos);
  EXPECT_TRUE(TempDirEmpty());
}

// The headless back end records a DOS run as it records a host program: DOSBox
// with its configuration, nothing started.
TEST_F(DosBoxTest, HeadlessRecordsDosRunsWithoutStartingThem) {
  UseProbe();
  h->startPrograms = false;
  PutDos("c/KEL03.EXE");
  std::string conf;
  // Reads the configuration through argv[2], the /dev/fd path, while the descriptor is still open;
  // the 0 returned is taken as the run's result, so no error follows.
  h->onSpawn = [&conf](const StartedProgram& p) {
    conf = test_support::ReadHostFile(p.argv.at(2));
    return 0;
  };
  EXPECT_EQ(RunCommandLine("KEL03.EXE CHICAGO.DAT").error, 0);
  ASSERT_EQ(h->started.size(), 1u);
  EXPECT_EQ(h->started[0].hostProgram, DOSBOX_PROBE);
  EXPECT_EQ(h->started[0].argv.at(1), "-conf");
  EXPECT_NE(conf.find("@KEL03.EXE CHICAGO.DAT>KEL03.LOG\n"), std::string::npos) << conf;
  // The probe never ran, yet the run's directory is gone as well.
  EXPECT_FALSE(ProbeRan());
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(DosBoxTest, DosBoxThatFailsIsReportedWithItsOutput) {
  UseProbe("fail");
  PutDos("c/KEL03.EXE");
  SpawnResult r = RunCommandLine("KEL03.EXE CHICAGO.DAT");
  // The error is kDosBoxFailed while exitCode keeps DOSBox's own code.
  EXPECT_EQ(r.error, kDosBoxFailed);
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_EQ(reports.size(), 1u);
  std::string text = Joined(reports[0]);
  EXPECT_NE(text.find("KEL03.EXE did not run: DOSBox ended with code 3."), std::string::npos) << text;
  // Up to half of kReportLines from DOSBox's captured output go into the report, before the log
  // part.
  EXPECT_NE(text.find("probe: no video mode"), std::string::npos) << text;
  // The probe wrote no log, so the report says there is none, naming it under the current
  // directory C:\.
  EXPECT_NE(text.find("No output in C:\\KEL03.LOG."), std::string::npos) << text;
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(DosBoxTest, EscEndsDosBoxAndReportsTheOutputLog) {
  UseProbe("hang");
  PutDos("c/KAV/KEL03.EXE");
  ASSERT_EQ(RunCommandLine("CD\\KAV").error, 0);
  // What the DOS program wrote before it was stopped.
  Write("c/KAV/KEL03.LOG", "KEL03 compiling\r\nline 12\r\n\r\n");
  PushKey({.ch = 'x'});  // typed before: dropped, not a stop
  // Esc is pushed only once the probe has written ready.txt, so DOSBox is surely running when it
  // arrives.
  onProgress = [this](int) {
    if (fs::exists(root + "/probe/ready.txt")) PushKey({.ch = kEsc, .scan = kScanEsc});
  };
  SpawnResult r = RunCommandLine("KEL03.EXE CHICAGO.DAT");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.error, 0);
  const pid_t pid = std::stoi(ProbeRun()["pid"]);
  // kill with signal 0 fails once the process no longer exists, which shows the group was ended.
  EXPECT_EQ(kill(pid, 0), -1) << "DOSBox is gone";
  ASSERT_EQ(reports.size(), 1u);
  // The seconds in the report equal the last progress call.
  EXPECT_EQ(reports[0], (std::vector<std::string>{
                            "KEL03.EXE was stopped after " + std::to_string(progress.back().second) + " s.",
                            "Output in C:\\KAV\\KEL03.LOG:", "KEL03 compiling", "line 12"}));
  // Esc was consumed by the stop, and the 'x' typed earlier was dropped.
  EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(DosBoxTest, WithoutDosBoxTheUserIsToldOnce) {
  PutDos("c/KEL03.EXE");
  struct Case {
    const char* dosbox;
    const char* why;
  } cases[] = {
      {"off", "DOSBox is switched off (KAVIRON_DOSBOX=off)."},
      {"/nonexistent/dosbox", "KAVIRON_DOSBOX names no program: /nonexistent/dosbox"},
  };
  for (const Case& k : cases) {
    // The notice is given once per process, so each row needs a fresh platform and its hooks
    // installed again.
    h = &test_support::FreshPlatform();  // told once per process: a fresh one for each case
    InstallHooks();
    reports.clear();
    setenv("KAVIRON_DOSBOX", k.dosbox, 1);
    // Two runs but a single report: the second run fails silently with the same error.
    EXPECT_EQ(RunCommandLine("KEL03.EXE A.DAT").error, kNoDosBox);
    EXPECT_EQ(RunCommandLine("KEL03.EXE B.DAT").error, kNoDosBox);
    ASSERT_EQ(reports.size(), 1u) << k.dosbox;
    EXPECT_EQ(reports[0], (std::vector<std::string>{"KEL03.EXE is a DOS program: DOSBox is needed to run it.",
                                                    k.why, "Install it with:  apt-get install dosbox"}));
  }
  EXPECT_FALSE(ProbeRan());
}

TEST_F(DosBoxTest, RefusedRunIsReportedAndNothingStarts) {
  UseProbe();
  PutDos("c/KEL03.EXE");
  // 126 A's plus the leading blank make a tail of 127.
  SpawnResult r = RunCommandLine("KEL03.EXE " + std::string(126, 'A'));
  EXPECT_EQ(r.error, kRefusedByDosBox);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].at(0), "KEL03.EXE was not started.");
  EXPECT_EQ(reports[0].at(1), "The command tail of KEL03.EXE has 127 characters; DOS takes at most 126.");
  EXPECT_FALSE(ProbeRan());
}

TEST_F(DosBoxTest, ReplacingTheShellHandsDosBoxItsConfigurationThroughADescriptor) {
  UseProbe();
  PutDos("c/FS4/FS4.EXE");
  ASSERT_EQ(RunCommandLine("CD\\FS4").error, 0);
  std::string conf;
  h->onSpawn = [&](const StartedProgram& p) {
    conf = test_support::ReadHostFile(p.argv.at(2));
    return 0;
  };
  // The headless back end throws HeadlessReplaced instead of returning from Replace.
  EXPECT_THROW(ReplaceWithCommandLine("FS4.EXE"), HeadlessReplaced);
  ASSERT_EQ(h->started.size(), 1u);
  const StartedProgram& p = h->started[0];
  EXPECT_TRUE(p.replaced);
  EXPECT_EQ(p.hostProgram, DOSBOX_PROBE);
  EXPECT_EQ(p.argv.at(1), "-conf");
  EXPECT_EQ(p.argv.at(2).rfind("/dev/fd/", 0), 0u);
  EXPECT_EQ(p.hostCwd, root + "/c/FS4");
  // The DOSBox configuration makes C: current, changes to FS4, and runs the program with its log.
  EXPECT_NE(conf.find("@C:\n@cd \\FS4\n@FS4.EXE>FS4.LOG\n@exit\n"), std::string::npos) << conf;
  const auto has = [&p](const std::string& entry) {
    return std::find(p.environment.begin(), p.environment.end(), entry) != p.environment.end();
  };
  EXPECT_TRUE(has("SDL_VIDEODRIVER=dummy"));
  EXPECT_TRUE(has("HOME=/dev/null"));
  // The environment for DOSBox is built as a separate list, so this process's HOME and SDL
  // variables stay as they were.
  EXPECT_EQ(std::string(std::getenv("HOME")), root + "/home") << "this process's own is untouched";
  EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
  EXPECT_TRUE(TempDirEmpty());
}

// The real DOSBox with DOS programs of our own (standins/dos).
class RealDosBoxTest : public DosBoxTest {
 protected:
  // A missing DOSBox or missing test programs fail these tests instead of skipping them; the fatal
  // failure in SetUp keeps the test body from running.
  void SetUp() override {
    DosBoxTest::SetUp();
    if (ReadDosBoxSettings().executable.empty())
      FAIL() << "dosbox is not installed (Debian: apt-get install dosbox)";
    if (!fs::exists(std::string(DOS_PROGRAM_DIR) + "/KEL03.EXE"))
      FAIL() << "the DOS test programs were not built (Debian: apt-get install nasm)";
  }
  // Copies a built DOS program to a path below the root, under the name given there.
  void Install(const std::string& program, const std::string& rel) {
    fs::create_directories(fs::path(root + "/" + rel).parent_path());
    fs::copy_file(std::string(DOS_PROGRAM_DIR) + "/" + program, root + "/" + rel);
  }
};

TEST_F(RealDosBoxTest, CompilerWritesItsReportAndLeavesNothingBehind) {
  Install("KEL03.EXE", "c/KAV/KEL03.EXE");
  ASSERT_EQ(RunCommandLine("CD\\KAV").error, 0);
  SpawnResult r = RunCommandLine("KEL03.EXE CHICAGO.DAT");
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(reports.empty()) << Joined(reports.front());
  // The report holds the tail the compiler received, with its leading blank, in DOS line endings.
  EXPECT_EQ(test_support::ReadHostFile(root + "/c/KAV/CHICAGO.RPT"), " CHICAGO.DAT\r\n");
  EXPECT_EQ(test_support::ReadHostFile(root + "/c/KAV/KEL03.LOG"), "KEL03 test compiler: report written\r\n");
  EXPECT_TRUE(fs::is_empty(root + "/home")) << "nothing written to the home";
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(RealDosBoxTest, UtilityRunsInTheCurrentDirectoryWithItsWholeTail) {
  fs::create_directories(root + "/c dir%x");
  // The utility runs as SHIFTSC.EXE from D:\FS4; drive C's root holds a blank and a "%".
  Install("UTIL.EXE", "d/Fs4/SHIFTSC.EXE");
  setenv("KAVIRON_DRIVES", ("C=" + root + "/c dir%x;D=" + root + "/d").c_str(), 1);
  ASSERT_EQ(chdir((root + "/c dir%x").c_str()), 0);
  dos::ResetDosState();
  for (const char* line : {"D:", "CD\\FS4"}) ASSERT_EQ(RunCommandLine(line).error, 0) << line;

  // 125 T's plus the leading blank make the longest accepted tail; one more character is refused.
  const std::string tail126(125, 'T');
  struct Case {
    std::string args;
    std::string written;  // UTILRUN.TXT; "" = not run
  } cases[] = {
      {"TOWN.SC1", " TOWN.SC1\r\nD:\\FS4\r\n"},
      {"A%B  C", " A%B C\r\nD:\\FS4\r\n"},
      {tail126, " " + tail126 + "\r\nD:\\FS4\r\n"},
      {tail126 + "X", ""},
  };
  for (const Case& k : cases) {
    // Removed before each row so that a file from an earlier row cannot pass; the refused row
    // expects no content.
    fs::remove(root + "/d/Fs4/UTILRUN.TXT");
    SpawnResult r = RunCommandLine("SHIFTSC.EXE " + k.args);
    EXPECT_EQ(r.error, k.written.empty() ? kRefusedByDosBox : 0) << k.args;
    EXPECT_EQ(test_support::ReadHostFile(root + "/d/Fs4/UTILRUN.TXT"), k.written) << k.args;
  }
  // Each headless run rewrites the log, so it holds the line of the last run that started; the
  // refused row started none.
  EXPECT_EQ(test_support::ReadHostFile(root + "/d/Fs4/SHIFTSC.LOG"), "Test utility: UTILRUN.TXT written\r\n");
}

TEST_F(RealDosBoxTest, EscStopsAProgramThatNeverEnds) {
  Install("HANG.EXE", "c/HANG.EXE");
  // Esc once the program runs (its output log is open; DOSBox writes it out when it ends).
  onProgress = [this](int) {
    if (fs::exists(root + "/c/HANG.LOG")) PushKey({.ch = kEsc, .scan = kScanEsc});
  };
  SpawnResult r = RunCommandLine("HANG.EXE");
  EXPECT_TRUE(r.stopped);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].at(1), "Output in C:\\HANG.LOG:");
  EXPECT_EQ(reports[0].at(2), "Test program: waiting forever");
  EXPECT_TRUE(TempDirEmpty());
}

}  // namespace
}  // namespace platform
