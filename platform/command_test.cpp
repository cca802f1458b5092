// The command interpreter: splitting, the X: and CD built-ins, program lookup.
#include "platform/command.h"

#include <sys/stat.h>

#include "tests/support/platform_support.h"
#include "platform/dos_internal.h"
#include "platform/dosfs.h"

namespace platform {
namespace {

using Command = test_support::TwoDriveTest;

TEST(CommandLine, SplitsAtBlanks) {
  using V = std::vector<std::string>;
  struct Case {
    std::string line;
    V words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"KEL03.EXE DEMO.DAT", {"KEL03.EXE", "DEMO.DAT"}},
      {"  CD\\FS4  ", {"CD\\FS4"}},
      {"kvpad\tC:\\KAV\\X.DAT\r\n", {"kvpad", "C:\\KAV\\X.DAT"}},
      {std::string("FS4.EXE\0 junk", 13), {"FS4.EXE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// Installs a host program (a script) or a DOS program ("MZ") below the drive tree.
void Install(const std::string& path, const std::string& bytes, mode_t mode = 0755) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  chmod(path.c_str(), mode);
}

// The host program the lookup finds ("" when it finds none, or a DOS program).
std::string HostProgram(const std::string& name) {
  ProgramFile found;
  return LocateProgram(name, found) == dos::kOk && !found.dos ? found.host : "";
}

TEST_F(Command, FindsProgramsByNameThenByLowerCaseBase) {
  std::string c = root + "/c/";
  Install(c + "Tool.Exe", "#!program\n");  // a host script under a DOS name
  Install(c + "kel03", "program\n");
  Install(c + "Q.EXE", "MZ\x90\x00", 0755);  // the DOS program itself
  Install(c + "q", "program\n");
  Install(c + "PLANAR.EXE", "MZ", 0755);     // only the DOS program
  Install(c + "notexec", "program\n", 0644);
  Install(c + "Bin/Helper", "program\n");
  // The system's own programs planted in the working directory: never taken.
  Install(c + "kvmap", "#!/bin/sh\n");
  Install(c + "KVPAD.EXE", "#!/bin/sh\n");
  Install(c + "KVGUIDE.EXE", "MZ", 0755);
  Install(c + "kvmem", "program\n");

  struct Case {
    const char* name;
    std::string host;  // "" = not found
  } cases[] = {
      {"TOOL.EXE", c + "Tool.Exe"},
      {"tool.exe\0", c + "Tool.Exe"},
      {"KEL03.EXE", c + "kel03"},
      {"Kel03.Com", c + "kel03"},
      {"Q.EXE", c + "q"},
      {"PLANAR.EXE", ""},
      {"NOTEXEC", ""},
      {"MISSING.EXE", ""},
      {"BIN\\HELPER", c + "Bin/Helper"},
      {"C:\\BIN\\helper.exe", c + "Bin/Helper"},
      {"..\\X", ""},
      {"", ""},
      {"kvmap", ""},
      {"KVMAP.EXE", ""},
      {"KVPAD.EXE", ""},
      {"kvpad", ""},
      {"KVGUIDE.EXE", ""},
      {"KVMEM.EXE", ""},
      {"BIN\\..\\KVMAP", c + "kvmap"},  // named with a directory: that file
  };
  for (const Case& k : cases) EXPECT_EQ(HostProgram(k.name), k.host) << k.name;

  // Beside the running executable only the system's own programs are found (this
  // test program is none), never an outside program of the same name.
  ASSERT_FALSE(ExecutableDir().empty());
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").filename();
  std::string dosName = dos::UpperAscii(exe) + ".EXE";
  EXPECT_EQ(HostProgram(dosName), "");
  Install(c + exe, "program\n");
  EXPECT_EQ(HostProgram(dosName), c + exe);
}

TEST_F(Command, SaysWhyAProgramCannotBeStarted) {
  std::string c = root + "/c/";
  Install(c + "plain", "text\n", 0644);  // found as PLAIN.EXE by its base name
  Install(c + "DOSONLY.EXE", "MZ", 0755);
  Install(c + "BOTH.EXE", "MZ", 0755);
  Install(c + "both", "text\n", 0644);
  std::filesystem::create_directories(c + "DIR.EXE");
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"MISSING.EXE", dos::kFileNotFound},  {"PLAIN.EXE", dos::kAccessDenied},
      {"DIR.EXE", dos::kAccessDenied},      {"DOSONLY.EXE", dos::kInvalidFormat},
      {"BOTH.EXE", dos::kInvalidFormat},
  };
  // Without DOSBox a DOS program cannot start either (the fixture puts it back).
  setenv("KAVIRON_DOSBOX", "off", 1);
  for (const Case& k : cases) {
    SpawnResult r = RunCommandLine(std::string(k.name) + " ARG");
    EXPECT_EQ(r.error, k.error) << k.name;
  }
  EXPECT_TRUE(h->started.empty());
}

TEST_F(Command, DriveAndCdBuiltInsStartNothing) {
  std::filesystem::create_directories(root + "/c/Kav/Sub");
  std::filesystem::create_directories(root + "/d/Fs4");
  struct Step {
    const char* line;
    int error;
    char drive;
    const char* dir;
  } steps[] = {
      {"CD\\KAV", dos::kOk, 'C', "Kav"},
      {"cd sub", dos::kOk, 'C', "Kav\\Sub"},
      {"CD..", dos::kOk, 'C', "Kav"},
      {"CD", dos::kOk, 'C', "Kav"},
      {"CD \\NOPE", dos::kPathNotFound, 'C', "Kav"},
      {"d:", dos::kOk, 'D', ""},
      {"CD\\FS4", dos::kOk, 'D', "Fs4"},
      {"Q:", dos::kInvalidDrive, 'D', "Fs4"},
      {"C:", dos::kOk, 'C', "Kav"},
      {"chdir \\", dos::kOk, 'C', ""},
      {"", dos::kOk, 'C', ""},
  };
  for (const Step& s : steps) {
    SpawnResult r = RunCommandLine(s.line);
    EXPECT_EQ(r.error, s.error) << s.line;
    EXPECT_EQ(dos::CurrentDrive(), s.drive) << s.line;
    EXPECT_EQ(dos::CurrentDir(), s.dir) << s.line;
  }
  EXPECT_EQ(Cwd(), root + "/c");
  EXPECT_TRUE(h->started.empty());
}

TEST_F(Command, ProgramsStartInTheCurrentDirectoryWithTheirWords) {
  Install(root + "/d/Fs4/shiftsc", "program\n");
  h->onSpawn = [](const StartedProgram&) { return 3; };
  // The sequence the shell runs for a utility on another drive.
  for (const char* line : {"D:", "CD\\FS4"}) ASSERT_EQ(RunCommandLine(line).error, 0) << line;
  SpawnResult r = RunCommandLine("SHIFTSC.EXE  TOWN.SC1");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_EQ(h->started.size(), 1u);
  const StartedProgram& p = h->started[0];
  EXPECT_EQ(p.hostProgram, root + "/d/Fs4/shiftsc");
  EXPECT_EQ(p.argv, (std::vector<std::string>{"SHIFTSC.EXE", "TOWN.SC1"}));
  EXPECT_EQ(p.hostCwd, root + "/d/Fs4");
  EXPECT_FALSE(p.replaced);

  r = RunCommandLine("KEL03.EXE DEMO.DAT");
  EXPECT_EQ(r.error, dos::kFileNotFound);
  EXPECT_EQ(h->started.size(), 1u);
  EXPECT_EQ(ReplaceWithCommandLine("FS4.EXE").error, dos::kFileNotFound);

  Install(root + "/d/Fs4/fs4", "program\n");
  EXPECT_THROW(ReplaceWithCommandLine("FS4.EXE /X"), HeadlessReplaced);
  ASSERT_EQ(h->started.size(), 2u);
  EXPECT_TRUE(h->started[1].replaced);
  EXPECT_EQ(h->started[1].argv, (std::vector<std::string>{"FS4.EXE", "/X"}));
}

}  // namespace
}  // namespace platform
