/*
 * Tests the scenery command-file layer against a temporary drive C and a recording backend. It
 * covers Select Scenery writing or reading the 19-line source header, NewSceneryName,
 * AppendCommand, ReadSourceHeader and ReadSceneryCentre, and compiler runs through SaveAndCreate
 * and GenerateReport. The CommandFiles fixture makes FS4, KAV and LIB, sets KAV as the current
 * directory, sets the shell paths, and fixes the date and the clock tick base so header text can
 * be compared byte for byte. Keys are queued on the backend before the call that reads them.
 * CompilerRuns adds an executable KEL03.EXE and a spawn hook that keeps the source file as each
 * run found it; tests needing a file size limit or a kill run in a forked child.
 */
#include "scenery/commandfiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>

#include "platform/calendar.h"
#include "platform/dosfs.h"
#include "tests/support/processes.h"
#include "tests/support/test_support.h"
#include "scenery/operations.h"
#include "standins/kel_standin.h"
#include "standins/scenery_image.h"
#include "toolkit/screen.h"
#include "platform/keys.h"

namespace scenery {
namespace {

using namespace platform::keys;

using shell::ShellState;
using test_support::EverShown;
using standins::RawEastFor;
using standins::RawNorthFor;
using standins::SceneryBytes;

// Ticks a little after the start of the given second of the day.
uint32_t TicksAt(int hour, int minute, int second) {
  // Seconds since midnight times 1193180/65536 ticks per second, rounded up, then one more.
  // Example: TicksAt(0, 0, 1) is (1193180 + 65535) / 65536 = 19, plus 1 gives 20.
  const long long s = hour * 3600LL + minute * 60 + second;
  return static_cast<uint32_t>((s * 1193180 + 65535) / 65536 + 1);
}

// A whole line as it lies on disk: CommandLine's 70 characters plus CR LF, 72 bytes. Expected file
// contents are built from these.
std::string Line(const std::string& text) { return CommandLine(text) + "\r\n"; }

// Splits only on CR LF and drops the separators. A last piece without CR LF is kept whole, a
// trailing CR LF adds no empty element, and empty input gives no lines.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Drive C with C:\FS4\ (sceneries), C:\KAV\ (the current directory) and C:\LIB\.
class CommandFiles : public ::testing::Test {
 protected:
  // KAV is made current so relative names used by the code land there. The fixed date and the tick
  // base at 13:45:10 give the header's "03-07-1994 / 13:45:10".
  void SetUp() override {
    for (const char* d : {"FS4", "KAV", "LIB"}) std::filesystem::create_directory(drive.Path(d));
    std::filesystem::current_path(drive.Path("KAV"));
    s.FsPath = "C:\\FS4\\";
    s.KelPath = "C:\\KAV\\";
    s.LibPath = "C:\\LIB\\";
    s.ListAttr = toolkit::MakeAttribute(15, 57);
    s.ListHiAttr = toolkit::MakeAttribute(0, 7);
    platform::SetDate({1994, 3, 7});
    h.tickBase = TicksAt(13, 45, 10);
  }
  // The fixed date is cleared so it does not reach later tests.
  void TearDown() override { platform::ClearDate(); }

  // The centre is stored through RawNorthFor/RawEastFor, so ReadSceneryCentre gives back the same
  // decimal texts (17000 and 21000 in the Chicago test). size becomes the static size text.
  void Scenery(const std::string& name, uint16_t north, uint16_t east, long size = 1000,
               const std::string& title = "TEST SCENERY") {
    drive.Write("FS4/" + name, SceneryBytes({title, RawNorthFor(north), RawEastFor(east), size}));
  }
  // A source file made current as Select Scenery leaves it.
  void Loaded(const std::string& base) {
    // Sets only the three fields Select Scenery sets. No file is written or read, so the caller
    // writes the source file itself.
    s.LoadState = shell::Loaded::kScenery;
    s.EditFileName = base + ".DAT";
    s.EditFile = s.KelPath + s.EditFileName;
  }

  // drive is the temporary drive C. h is a fresh backend per test: it holds queued keys and
  // records tones, shown text and started programs. s is passed to every operation.
  test_support::TempDrives drive;
  test_support::RecordingBackend& h = test_support::FreshState<test_support::RecordingBackend>();
  ShellState s;
};

// Enter picks the only scenery shown. Each expected line goes through Line, so it is padded to 70
// and ends with CR LF. The title is padded to 30 characters (12 plus 18 blanks).
TEST_F(CommandFiles, SelectSceneryWritesTheChicagoHeaderByteForByte) {
  Scenery("CHICAGO.SC1", 17000, 21000, 1000, "CHICAGO AREA");
  h.PressKey(kEnter);
  SelectScenery(s);

  const std::string title = "CHICAGO AREA" + std::string(18, ' ');
  std::string expected;
  for (const std::string& t :
       {std::string(70, '-'), std::string("Name:  C:\\KAV\\CHICAGO.DAT  -  KAVIRON/Varnholt - 03-07-1994 / 13:45:10"),
        std::string(70, '-'), std::string("indir, C:\\FS4\\"), std::string("input, CHICAGO.SC1"),
        std::string("outdir, C:\\FS4\\"), std::string("output, CHICAGO$.SC1"),
        std::string("libdir, C:\\LIB\\"), std::string("report"), std::string(70, '-'),
        std::string(15, ' ') + "Scenery Title, Center & Current Size", std::string(" "),
        "~ TITLE       - " + title, std::string("~ STATIC SIZE - 1000"),
        std::string("~ NORTH       - 17000"), std::string("~ EAST        - 21000"),
        std::string("~ LATITUDE    - 40:35"), std::string("~ LONGITUDE   - 74:13"),
        std::string(70, '-')})
    expected += Line(t);
  // The whole file is compared, so any byte of padding or CR LF that differs fails.
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), expected);
  // 19 lines of 72 bytes each is 1368 bytes. This ties the list above to the header's line count.
  EXPECT_EQ(expected.size(), 19u * 72);

  EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(s.EditFile, "C:\\KAV\\CHICAGO.DAT");
  EXPECT_EQ(s.EditFileName, "CHICAGO.DAT");
  EXPECT_EQ(s.InputScenery, "CHICAGO.SC1");
  EXPECT_EQ(s.NewScenery, "CHICAGO$.SC1");
  EXPECT_EQ(s.SceneryTitle, title);
  EXPECT_EQ(s.StaticSize, "1000");
  EXPECT_EQ(s.SceneryNorth, "17000");
  EXPECT_EQ(s.SceneryEast, "21000");
  EXPECT_EQ(s.SceneryLat, "40:35");
  EXPECT_EQ(s.SceneryLong, "74:13");
}

TEST_F(CommandFiles, EightCharacterBaseIsCutToSevenAndLongLinesAtSeventy) {
  Scenery("ABCDEFGH.SC1", 17000, 21000);
  h.PressKey(kEnter);
  SelectScenery(s);
  // Eight characters cut to seven plus "$" gives ABCDEFG$.
  EXPECT_EQ(s.NewScenery, "ABCDEFG$.SC1");
  auto lines = SplitCrLf(drive.Read("KAV/ABCDEFGH.DAT"));
  ASSERT_EQ(lines.size(), 19u);
  // 71 characters before the cut: the last digit of the time is lost.
  EXPECT_EQ(lines[1], "Name:  C:\\KAV\\ABCDEFGH.DAT  -  KAVIRON/Varnholt - 03-07-1994 / 13:45:1");
  EXPECT_EQ(lines[6], CommandLine("output, ABCDEFG$.SC1"));
  // Every header line is exactly 70 characters before its CR LF, whether it was padded or cut.
  for (const auto& l : lines) EXPECT_EQ(l.size(), 70u);
}

// The compiler never writes onto its input: when the base cut to seven and "$" is
// the input's own name, the base is cut shorter until the name is another.
TEST(NewSceneryName, IsNeverTheInputsName) {
  // The cases walk the shortening rule. CHICAGO$ gives CHICAG$$, and CHICAG$$ gives CHICA$$$. The
  // lowercase input is still recognised as the same name, and the extension comes out as ".SC1".
  // When every character is already "$", filling with "$" cannot give another name, and the
  // expected result ends in "_".
  struct Case {
    const char* base;
    const char* input;
    const char* output;
  } cases[] = {
      {"CHICAGO", "CHICAGO.SC1", "CHICAGO$.SC1"},
      {"MEIGSFLD", "MEIGSFLD.SC1", "MEIGSFL$.SC1"},
      {"A", "A.SC1", "A$.SC1"},
      {"A$", "A$.SC1", "A$$.SC1"},
      {"CHICAGO$", "CHICAGO$.SC1", "CHICAG$$.SC1"},
      {"chicago$", "chicago$.sc1", "chicag$$.SC1"},
      {"CHICAG$$", "CHICAG$$.SC1", "CHICA$$$.SC1"},
      {"$$$$$$$$", "$$$$$$$$.SC1", "$$$$$$$_.SC1"},
  };
  // The input name is streamed into the failure message to show which case failed.
  for (const Case& c : cases) EXPECT_EQ(NewSceneryName(c.base, c.input), c.output) << c.input;
}

// The shortened output name reaches both the state and the header's output line. The input line
// keeps the picked name.
TEST_F(CommandFiles, SelectingTheCompilersOwnOutputNamesAnotherOutput) {
  Scenery("CHICAGO$.SC1", 17000, 21000);
  h.PressKey(kEnter);
  SelectScenery(s);
  EXPECT_EQ(s.InputScenery, "CHICAGO$.SC1");
  EXPECT_EQ(s.NewScenery, "CHICAG$$.SC1");
  const auto lines = SplitCrLf(drive.Read("KAV/CHICAGO$.DAT"));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[4], CommandLine("input, CHICAGO$.SC1"));
  EXPECT_EQ(lines[6], CommandLine("output, CHICAG$$.SC1"));
}

// The existing file has no closing lines, so the note on row 4 says SAVE and END are added per
// compile. The title field stops at the next " - ", giving "LAKE". The file's own output line, not
// the name built from the base, becomes NewScenery.
TEST_F(CommandFiles, SelectingASceneryWhoseSourceExistsAppendsAndReadsItsHeader) {
  Scenery("CHICAGO.SC1", 17000, 21000);
  const std::string existing = Line("input, CHICAGO.SC1") + Line("output, CHIC2$.SC1") +
                               Line("~ TITLE       - LAKE - SHORE") +
                               Line("~ STATIC SIZE - 4321") + Line("~ NORTH       - 17100") +
                               Line("~ EAST        - 21200") + Line("~ LATITUDE    - 40:40") +
                               Line("~ LONGITUDE   - 74:10") + Line("vor");
  drive.Write("KAV/CHICAGO.DAT", existing);
  h.PressKey(kEnter);
  SelectScenery(s);

  EXPECT_TRUE(test_support::RowEverShown(h, 20, "File Exists - Appending"));
  EXPECT_TRUE(test_support::RowEverShown(h, 4, "SAVE and END are added for each compile only."));
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), existing);  // no second header
  EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(s.SceneryTitle, "LAKE");
  EXPECT_EQ(s.StaticSize, "4321");
  EXPECT_EQ(s.NewScenery, "CHIC2$.SC1");
  EXPECT_EQ(s.SceneryNorth, "17100");
  EXPECT_EQ(s.SceneryEast, "21200");
  EXPECT_EQ(s.SceneryLat, "40:40");
  EXPECT_EQ(s.SceneryLong, "74:10");
}

// Esc in the picker loads nothing; a pick alone changes nothing at all.
TEST_F(CommandFiles, PickerLeftOrAPickAloneChangesNothing) {
  Scenery("CHICAGO.SC1", 17000, 21000, 1000, "CHICAGO AREA");
  s.InputScenery = "LOADED.SC1";
  s.SceneryTitle = "LOADED";
  s.StaticSize = "777";
  h.PressKey(kEsc);
  SelectScenery(s);
  // Checks that the state set before the test survives. A scenery that was only shown in the
  // picker must not replace the title or size, and no source file is made.
  const auto unchanged = [&] {
    EXPECT_EQ(s.LoadState, shell::Loaded::kNothing);
    EXPECT_EQ(s.InputScenery, "LOADED.SC1");
    EXPECT_EQ(s.SceneryTitle, "LOADED");  // the file merely shown does not replace it
    EXPECT_EQ(s.StaticSize, "777");
    EXPECT_FALSE(std::filesystem::exists(drive.Path("KAV/CHICAGO.DAT")));
  };
  unchanged();

  h.PressKey(kEsc);
  // Esc gives an empty optional.
  EXPECT_FALSE(PickScenery(s));
  unchanged();

  // Enter returns the name, the padded title and the size of the shown file. Without LoadScenery
  // none of this reaches the state.
  h.PressKey(kEnter);
  const auto picked = PickScenery(s);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->name, "CHICAGO.SC1");
  EXPECT_EQ(picked->titleText, "CHICAGO AREA" + std::string(18, ' '));
  EXPECT_EQ(picked->staticText, "1000");
  unchanged();
}

// KelPath names a directory that does not exist, so the header cannot be written. The scenery
// still counts as loaded, and the last tone is the error beep.
TEST_F(CommandFiles, SourceFileThatCannotBeCreatedBeepsAndStaysLoaded) {
  Scenery("CHICAGO.SC1", 17000, 21000);
  s.KelPath = "C:\\NOWHERE\\";
  h.PressKey(kEnter);
  SelectScenery(s);
  EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(s.EditFile, "C:\\NOWHERE\\CHICAGO.DAT");
  ASSERT_FALSE(h.tones.empty());
  EXPECT_EQ(h.tones.back().frequency, 1600);
  EXPECT_DOUBLE_EQ(h.tones.back().ticks, 0.6);
}

// A header cut short (here by a file size limit, as by a full disk) makes no source
// file: the file goes again after one "Open Failed", not one for every line.
TEST_F(CommandFiles, ASourceFileWhoseHeaderCannotBeWrittenGoesAgain) {
  Scenery("CHICAGO.SC1", 17000, 21000);
  // The file size limit is set only in the child, so the parent and the test drive keep working
  // normally.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    // The header needs 1368 bytes, so writing stops partway, past 500.
    struct rlimit limit {500, 500};
    setrlimit(RLIMIT_FSIZE, &limit);
    h.PressKey(kEnter);
    SelectScenery(s);
    int messages = 0;
    // Each 2000 Hz tone is counted as one message shown.
    for (const auto& tone : h.tones) messages += tone.frequency == 2000;
    // The exit status carries both results: the ones digit is the message count capped at 9, and
    // 10 is added when the source file still exists. The expected 1 means one message and no file
    // left.
    _exit(std::min(messages, 9) + (std::filesystem::exists(drive.Path("KAV/CHICAGO.DAT")) ? 10 : 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "tens: the file stayed; ones: messages shown";
}

TEST_F(CommandFiles, AppendCommandPadsCutsAndNeverCreates) {
  drive.Write("KAV/A.DAT", "");
  // The empty file gets "save" padded to 70, then 75 x's cut to 70, each line with CR LF.
  EXPECT_EQ(AppendCommand("C:\\KAV\\A.DAT", "save"), Appended::kWritten);
  EXPECT_EQ(AppendCommand("C:\\KAV\\A.DAT", std::string(75, 'x')), Appended::kWritten);
  EXPECT_EQ(drive.Read("KAV/A.DAT"), Line("save") + std::string(70, 'x') + "\r\n");

  // A missing file gives kOpenFailed with "Open Failed" on row 20, and is not created.
  EXPECT_EQ(AppendCommand("C:\\KAV\\MISSING.DAT", "save"), Appended::kOpenFailed);
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Open Failed"));
  EXPECT_FALSE(std::filesystem::exists(drive.Path("KAV/MISSING.DAT")));

  drive.Write("KAV/RO.DAT", "");
  chmod(drive.Path("KAV/RO.DAT").c_str(), 0444);
  // The append runs as an unprivileged user, because permission bits are not enforced for root.
  // The lambda returns an empty text on success and a description otherwise, so a failure says
  // what happened.
  EXPECT_EQ(test_support::AsUnprivilegedUser(drive.root, [] {
              return AppendCommand("C:\\KAV\\RO.DAT", "save") == Appended::kOpenFailed
                         ? ""
                         : "a read-only file was not refused";
            }),
            "");
  EXPECT_EQ(drive.Read("KAV/RO.DAT"), "");
}

TEST_F(CommandFiles, NeedSceneryRefusesWhenNothingIsLoaded) {
  // A foreign source counts as loaded: the guard passes and no tone sounds.
  s.LoadState = shell::Loaded::kForeignSource;
  EXPECT_TRUE(NeedScenery(s));
  EXPECT_TRUE(h.tones.empty());
  s.LoadState = shell::Loaded::kNothing;
  EXPECT_FALSE(NeedScenery(s));
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Sorry, Nothing Loaded"));
}

TEST_F(CommandFiles, ReadSourceHeaderTakesFieldsAndRefusesPathsAsFileNames) {
  std::string commands;
  // 30000 lines of 72 bytes is 2,160,000 bytes. Header lines therefore appear before, between and
  // after megabytes of commands.
  for (int i = 0; i < 30000; ++i) commands += Line("vor");
  constexpr auto kScenery = shell::Loaded::kScenery, kForeign = shell::Loaded::kForeignSource;
  struct Case {
    const char* name;
    std::string file;
    shell::Loaded loadState;
    std::string input, output, title, east;
  } cases[] = {
      {"no NORTH line stays foreign", Line("~ TITLE       - HARBOUR") + Line("input, H.SC1"),
       kForeign, "H.SC1", "OLD$.SC1", "HARBOUR", "OLDEAST"},
      {"later lines overwrite, a missing field is empty",
       Line("~ NORTH - 1") + Line("~ EAST") + Line("output, A$.SC1") + Line("OUTPUT, B$.SC1"),
       kScenery, "OLD.SC1", "B$.SC1", "OLDTITLE", ""},
      {"drive, directory and dot names are ignored",
       Line("input, C:\\FS4\\EVIL.SC1") + Line("output, ..\\UP.SC1") + Line("input, ..") +
           Line("output, SUB/X.SC1") + Line("~ NORTH - 2"),
       kScenery, "OLD.SC1", "OLD$.SC1", "OLDTITLE", "OLDEAST"},
      {"an input that is no scenery file is no field",
       Line("input, FS4.EXE") + Line("~ NORTH - 3"), kScenery, "OLD.SC1", "OLD$.SC1", "OLDTITLE",
       "OLDEAST"},
      // A line no header line could be is never read in part: its name is not cut.
      {"a line longer than any header line is none",
       "input, A.SC1" + std::string(5000, ' ') + "X\r\n" + "~ TITLE - T" + std::string(5000, 'T') +
           "\r\n" + Line("~ NORTH - 4"),
       kScenery, "OLD.SC1", "OLD$.SC1", "OLDTITLE", "OLDEAST"},
      {"header lines after megabytes of commands",
       Line("~ TITLE - EARLY") + commands + Line("~ TITLE - LATE") + commands + Line("~ NORTH - 5") +
           Line("~ EAST - 6"),
       kScenery, "OLD.SC1", "OLD$.SC1", "LATE", "6"},
  };
  // Before each case the fields are reset to OLD values, so a field the file should not change
  // shows up unchanged. The cases show that key names match regardless of case (OUTPUT) and that
  // "~ EAST" with no value clears the field.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case rewrites the same file, so nothing carries over from the previous contents.
    drive.Write("KAV/X.MAC", c.file);
    s.EditFile = "C:\\KAV\\X.MAC";
    s.InputScenery = "OLD.SC1";
    s.NewScenery = "OLD$.SC1";
    s.SceneryTitle = "OLDTITLE";
    s.SceneryEast = "OLDEAST";
    ReadSourceHeader(s);
    EXPECT_EQ(s.LoadState, c.loadState);
    EXPECT_EQ(s.InputScenery, c.input);
    EXPECT_EQ(s.NewScenery, c.output);
    EXPECT_EQ(s.SceneryTitle, c.title);
    EXPECT_EQ(s.SceneryEast, c.east);
  }
}

TEST_F(CommandFiles, CentreFieldsOfZeroBytesAndUnreadableFiles) {
  drive.Write("FS4/ZERO.SC1", std::string(100, '\0'));
  std::string north = "x", east = "y";
  // A file of zero bytes still gives texts: 16384 north and 16383 east, not zero.
  ReadSceneryCentre("C:\\FS4\\ZERO.SC1", north, east);
  EXPECT_EQ(east, "16383");
  EXPECT_EQ(north, "16384");

  Scenery("HIGH.SC1", 65535, 65535);
  // The largest 16-bit value reads back unchanged in both fields.
  ReadSceneryCentre("C:\\FS4\\HIGH.SC1", north, east);
  EXPECT_EQ(north, "65535");
  EXPECT_EQ(east, "65535");

  // A missing file and a 33-byte file, too short for the centre fields, both leave the caller's
  // texts as they were.
  for (const char* name : {"C:\\FS4\\MISSING.SC1", "C:\\FS4\\SHORT.SC1"}) {
    drive.Write("FS4/SHORT.SC1", std::string(33, '\0'));
    north = "keep";
    east = "keep";
    ReadSceneryCentre(name, north, east);
    EXPECT_EQ(north, "keep") << name;
    EXPECT_EQ(east, "keep") << name;
  }
}

// Without the compiler the closing lines are taken off again: the file is as it was.
TEST_F(CommandFiles, SaveAndCreateTwiceWithoutKelLeavesTheFileAndBeeps) {
  // KEL03.EXE is absent from KAV, so every run is refused after the closing lines are added, and
  // they are taken off again.
  drive.Write("KAV/CHICAGO.DAT", Line("report"));
  Loaded("CHICAGO");
  SaveAndCreate(s);
  SaveAndCreate(s);
  EXPECT_EQ(drive.Read("KAV/CHICAGO.DAT"), Line("report"));
  EXPECT_TRUE(h.started.empty());
  // Two calls give two tones; the second is the 1600 Hz error beep. The result text names the
  // directory that was searched.
  ASSERT_EQ(h.tones.size(), 2u);
  EXPECT_EQ(h.tones[1].frequency, 1600);
  EXPECT_NE(test_support::Text(10).find("Running KEL03 with CHICAGO.DAT"), std::string::npos);
  EXPECT_EQ(s.LoadState, shell::Loaded::kScenery);
  EXPECT_EQ(s.Result.text, "Not compiled: KEL03.EXE is not in C:\\KAV\\");
}

// The compiler stand-in under its DOS name in C:\\KAV\\, run at each start; the
// source file as the compiler found it at each run goes to seen.
class CompilerRuns : public CommandFiles {
 protected:
  void SetUp() override {
    CommandFiles::SetUp();
    // An executable file under the DOS name passes the check that KEL03.EXE is in KelPath. The
    // hook decides what the run does.
    drive.Write("KAV/KEL03.EXE", "#!stand-in\n");
    chmod(drive.Path("KAV/KEL03.EXE").c_str(), 0755);
    Scenery("CHICAGO.SC1", 17000, 21000, 1500, "CHICAGO AREA");
    // The source is saved before the compiler runs, so the test sees the closing lines that exist
    // only during the run. The exit code from standins::RunKel, given the arguments after the
    // program name, becomes the program's exit code.
    h.onSpawn = [this](const platform::StartedProgram& p) {
      seen.push_back(drive.Read("KAV/CHICAGO.DAT"));
      return standins::RunKel({p.argv.begin() + 1, p.argv.end()}).exitCode;
    };
    h.PressKey(kEnter);
    SelectScenery(s);
    // header is the 19-line file Select Scenery wrote. Later expectations are built on it.
    header = drive.Read("KAV/CHICAGO.DAT");
  }
  // NavAids / VOR Freq/Location.
  void Vor(const std::string& north, const std::string& east, const std::string& frequency) {
    // North, east and frequency are each typed and confirmed with Enter, in the order InstallVor
    // asks for them.
    for (const std::string& typed : {north, east, frequency}) h.Type(typed).PressKey(kEnter);
    // Result is cleared first, because an earlier refusal would otherwise stay in the result text.
    s.Result = {};
    InstallVor(s);
  }
  std::string Source() const { return drive.Read("KAV/CHICAGO.DAT"); }
  std::string Report() const { return drive.Read("KAV/CHICAGO.RPT"); }

  std::vector<std::string> seen;
  std::string header;
};

// Add, compile, add, compile: the closing lines are there for the compiler's run
// only, so the second VOR is read by the second run; each run says what it made.
TEST_F(CompilerRuns, TheClosingLinesAreThereForTheRunOnly) {
  Vor("17300", "16600", "113.7");
  EXPECT_EQ(s.Result.text, "VOR 113.7 at 17300/16600: lines 20-23");
  const std::string first = Source();
  EXPECT_EQ(first, header + Line("north, 17300") + Line("east, 16600") + Line("freq, 113.7") + Line("vor"));
  s.Result = {};
  SaveAndCreate(s);
  ASSERT_EQ(seen.size(), 1u);
  // The compiler reads the file with "save" and "end" added at its end.
  EXPECT_EQ(seen[0], first + Line("save") + Line("end"));
  // After the run the closing lines are gone, and the file is as the VOR left it.
  EXPECT_EQ(Source(), first);
  EXPECT_EQ(s.Result.text, "CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it");
  EXPECT_EQ(s.LastReport, "C:\\KAV\\CHICAGO.RPT");

  Vor("17400", "16700", "112.1");
  EXPECT_EQ(s.Result.text, "VOR 112.1 at 17400/16700: lines 24-27");
  // The earlier output is removed so that the second run's "made" reflects its own write.
  std::filesystem::remove(drive.Path("FS4/CHICAGO$.SC1"));
  s.Result = {};
  SaveAndCreate(s);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(Report().find("   26  freq, 112.1\r\n"), std::string::npos) << Report();
  EXPECT_EQ(Report().find("after end"), std::string::npos) << Report();
  EXPECT_TRUE(Report().ends_with("\r\n0 errors, 0 warnings\r\n"));
  EXPECT_EQ(s.Result.text, "CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it");

  s.Result = {};
  GenerateReport(s);
  ASSERT_EQ(seen.size(), 3u);
  // A report-only run adds "end" without "save", so no scenery is written.
  EXPECT_EQ(seen[2], Source() + Line("end"));
  EXPECT_EQ(s.Result.text, "no new scenery; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it");
}

// Closing lines the file has of its own (typed in kvpad) are used as they are and
// stay; a missing "save" goes before them and stays too.
TEST_F(CompilerRuns, TheFilesOwnClosingLinesStay) {
  // The file's own closing lines are lowercase-mixed and end in bare LF. They are used and kept as
  // they are, with nothing added.
  const std::string closed = header + Line("vor") + "SAVE\nEnd\n";
  drive.Write("KAV/CHICAGO.DAT", closed);
  SaveAndCreate(s);
  EXPECT_EQ(seen.back(), closed);
  EXPECT_EQ(Source(), closed);
  EXPECT_EQ(s.Result.text, "CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it");

  drive.Write("KAV/CHICAGO.DAT", header + Line("vor") + "end\n");
  s.Result = {};
  SaveAndCreate(s);
  EXPECT_EQ(Source(), header + Line("vor") + Line("save") + "end\n");
  EXPECT_EQ(seen.back(), Source());
  EXPECT_TRUE(s.Result.text.ends_with("; SAVE added on line 21")) << s.Result.text;
}

// Before a compile the source checker's findings are listed over the main screen;
// those that lose work (lines after an END, a position without its object) are
// asked about, N by default: no, Esc and Enter write nothing and run nothing. A
// file with lines after an END compiled anyway is compiled as it is.
TEST_F(CompilerRuns, WhatACompileWouldLoseIsAskedAbout) {
  const std::string afterEnd = header + Line("end") + Line("north, 1") + Line("vor");
  const std::string lostEast = header + Line("north, 17140") + Line("vor");
  const std::string unknown = header + Line("lightning, 3") + Line("vor");
  struct Case {
    const char* name;
    std::string source;
    std::vector<platform::Key> keys;
    std::string listed;    // a finding in the box
    const char* question;  // "" when nothing is asked
    std::string seen;      // the file the compiler read ("": it did not run)
    std::string result;
  };
  const std::string notCompiled = "Not compiled: 2 findings of the check lose work, the first on line 21";
  const std::string made = "CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it";
  const Case cases[] = {
      {"after END, N", afterEnd, {{'n'}}, "21: line after END", "2 findings lose work: compile anyway? Y/N",
       "", notCompiled},
      {"after END, Enter", afterEnd, {{kEnter}}, "22: line after END", "2 findings lose work", "", notCompiled},
      {"after END, Esc", afterEnd, {{kEsc}}, "21: line after END", "2 findings lose work", "", notCompiled},
      {"after END, a stray key, then Y: as it is", afterEnd, {{'x'}, {'Y'}}, "21: line after END",
       "2 findings lose work", afterEnd, "no new scenery; CHICAGO.RPT: 0 errors, 2 warnings - F3 shows it"},
      {"a north without its east, Y", lostEast, {{'y'}}, "20: north 17140 without its east",
       "1 finding loses work: compile anyway? Y/N", lostEast + Line("save") + Line("end"), made},
      {"an unknown keyword is only listed", unknown, {}, "20: unknown keyword \"lightning\"", "",
       unknown + Line("save") + Line("end"), "CHICAGO$.SC1 made; CHICAGO.RPT: 1 error, 0 warnings - F3 shows it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drive.Write("KAV/CHICAGO.DAT", c.source);
    std::filesystem::remove(drive.Path("FS4/CHICAGO$.SC1"));
    seen.clear();
    h.shown.clear();
    // The keys are queued for the check's question. An empty list means no question is expected.
    for (const platform::Key& k : c.keys) h.PressKey(k.ch, k.scan);
    s.Result = {};
    SaveAndCreate(s);
    // Every queued key must be consumed. In the stray-key case, the 'x' is read and ignored before
    // 'Y' answers.
    EXPECT_TRUE(h.ScriptEmpty());
    EXPECT_TRUE(test_support::ScreenEverShown(h, c.listed));
    EXPECT_TRUE(test_support::ScreenEverShown(h, "[ Check of CHICAGO.DAT ]"));
    if (*c.question) EXPECT_TRUE(test_support::ScreenEverShown(h, c.question));
    else EXPECT_FALSE(test_support::ScreenEverShown(h, "compile anyway"));
    EXPECT_EQ(seen.empty() ? "" : seen.back(), c.seen);
    // The file is unchanged after every case. Closing lines added for a run are removed, and a
    // file with lines after END is compiled without any added.
    EXPECT_EQ(Source(), c.source);
    EXPECT_EQ(s.Result.text, c.result);
    // A result counts as a refusal exactly when the compiler did not run.
    EXPECT_EQ(s.Result.refused, c.seen.empty());
  }
  // A file without findings shows no box.
  drive.Write("KAV/CHICAGO.DAT", header + Line("vor"));
  h.shown.clear();
  SaveAndCreate(s);
  EXPECT_FALSE(test_support::ScreenEverShown(h, "Check of"));
}

// Nothing is appended after an "end" that other lines follow.
TEST_F(CompilerRuns, LinesAfterAnEndAreNeverWrittenAfter) {
  const std::string broken = header + Line("end") + Line("north, 1") + Line("vor");
  drive.Write("KAV/CHICAGO.DAT", broken);
  // The first appended line meets the END that other lines follow, so nothing is written.
  Vor("17300", "16600", "113.7");
  EXPECT_EQ(Source(), broken);
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Line 21 follows END"));
  // No frequency prompt appears: after a line that was not written, the operation stops.
  EXPECT_FALSE(test_support::RowEverShown(h, 10, "Enter VOR frequency"));  // the operation ended
  EXPECT_EQ(s.Result.text,
            "Not written: line 21 follows the END on line 20, where the compiler stops");
}

// A read-only source file stays unwritten: no compile that needs closing lines
// written; one that needs none runs.
TEST_F(CompilerRuns, AReadOnlySourceFileStaysUnwritten) {
  const std::string source = Source();
  // The closing lines cannot be written to a read-only file, so the compiler is not started and
  // the file keeps its bytes.
  chmod(drive.Path("KAV/CHICAGO.DAT").c_str(), 0444);
  SaveAndCreate(s);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Open Failed"));
  EXPECT_EQ(s.Result.text, "Not compiled: SAVE/END not written to CHICAGO.DAT: the file is read-only");
  EXPECT_EQ(Source(), source);

  chmod(drive.Path("KAV/CHICAGO.DAT").c_str(), 0644);
  // With "save" and "end" already present, nothing needs writing. The run goes ahead even though
  // the file is read-only.
  drive.Write("KAV/CHICAGO.DAT", source + Line("save") + Line("end"));
  chmod(drive.Path("KAV/CHICAGO.DAT").c_str(), 0444);
  s.Result = {};
  SaveAndCreate(s);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(s.Result.text, "CHICAGO$.SC1 made; CHICAGO.RPT: 0 errors, 0 warnings - F3 shows it");
  chmod(drive.Path("KAV/CHICAGO.DAT").c_str(), 0644);
}

// The shell ends (as by a kill) while the compiler runs: the closing lines stay and
// the file compiles; the next VOR goes before them and the next run reads it.
TEST_F(CompilerRuns, AKillDuringTheRunLeavesAFileThatCompiles) {
  Vor("17300", "16600", "113.7");
  const std::string before = Source();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child ends at the moment the compiler would start, as a killed shell would. Exit status
    // 1 would mean SaveAndCreate returned without starting it.
    h.onSpawn = [](const platform::StartedProgram&) -> int { _exit(0); };
    SaveAndCreate(s);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child never removes the closing lines, so they stay in the file.
  EXPECT_EQ(Source(), before + Line("save") + Line("end"));

  Vor("17400", "16700", "112.1");
  // The new VOR goes before the "save" and "end" already there, so the file stays compilable.
  EXPECT_EQ(Source(), before + Line("north, 17400") + Line("east, 16700") + Line("freq, 112.1") +
                          Line("vor") + Line("save") + Line("end"));
  s.Result = {};
  SaveAndCreate(s);
  EXPECT_EQ(seen.back(), Source());
  EXPECT_NE(Report().find("   26  freq, 112.1\r\n"), std::string::npos) << Report();
  EXPECT_TRUE(Report().ends_with("\r\n0 errors, 0 warnings\r\n"));
}

TEST_F(CommandFiles, CompilerRunsAreRefusedWithoutADatFile) {
  // A foreign source not named .DAT: SaveAndCreate shows "Not a DAT file", and GenerateReport also
  // leaves the empty file untouched.
  drive.Write("KAV/X.MAC", "");
  s.LoadState = shell::Loaded::kForeignSource;
  s.EditFileName = "X.MAC";
  s.EditFile = "C:\\KAV\\X.MAC";
  SaveAndCreate(s);
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Not a DAT file"));
  GenerateReport(s);
  EXPECT_EQ(drive.Read("KAV/X.MAC"), "");

  s.LoadState = shell::Loaded::kNothing;
  // With nothing loaded, the guard refuses before any program is started.
  SaveAndCreate(s);
  EXPECT_TRUE(h.started.empty());
  EXPECT_TRUE(test_support::RowEverShown(h, 20, "Sorry, Nothing Loaded"));
}

// KEL is found in the current directory and run on the source file; the stand-in
// compiler then writes its report and, on save, the new scenery.
TEST_F(CommandFiles, SaveAndCreateRunsTheCompilerOnTheSourceFile) {
  drive.Write("KAV/KEL03.EXE", "#!stand-in\n");  // a host program under the DOS name
  chmod(drive.Path("KAV/KEL03.EXE").c_str(), 0755);
  Scenery("CHICAGO.SC1", 17000, 21000, 1500, "CHICAGO AREA");
  std::vector<uint8_t> consoleAttrs;
  // The console attribute is recorded at the moment the program starts, to check the colours the
  // compiler is given.
  h.onSpawn = [&consoleAttrs](const platform::StartedProgram& p) {
    consoleAttrs.push_back(platform::Video().consoleAttr);
    std::vector<std::string> args(p.argv.begin() + 1, p.argv.end());
    return standins::RunKel(args).exitCode;
  };
  h.PressKey(kEnter);
  SelectScenery(s);
  // The state overload appends to EditFile, the source Select Scenery just wrote.
  scenery::AppendCommand(s, "vor");

  // A report-only run adds no "save", so no new scenery appears, and the report says there was no
  // save.
  GenerateReport(s);
  ASSERT_EQ(h.started.size(), 1u);
  EXPECT_EQ(h.started[0].argv.back(), "CHICAGO.DAT");
  EXPECT_EQ(consoleAttrs, std::vector<uint8_t>{0x1F});  // white on blue for the compiler
  EXPECT_TRUE(test_support::RowEverShown(h, 12, "REPORT only GENERATED"));
  EXPECT_FALSE(std::filesystem::exists(drive.Path("FS4/CHICAGO$.SC1")));
  EXPECT_NE(drive.Read("KAV/CHICAGO.RPT").find("no save"), std::string::npos);

  // A fresh source: the first run's "end" would stop the compiler early.
  std::filesystem::remove(drive.Path("KAV/CHICAGO.DAT"));
  h.PressKey(kEnter);
  SelectScenery(s);
  SaveAndCreate(s);
  ASSERT_EQ(h.started.size(), 2u);
  // In this run the new scenery holds the same bytes as the input scenery.
  EXPECT_EQ(drive.Read("FS4/CHICAGO$.SC1"), drive.Read("FS4/CHICAGO.SC1"));
  const std::string report = drive.Read("KAV/CHICAGO.RPT");
  EXPECT_NE(report.find("output  : CHICAGO$.SC1"), std::string::npos);
  EXPECT_NE(report.find("0 not understood"), std::string::npos) << report;
  EXPECT_EQ(report.find("*** "), std::string::npos) << report;
  // After the run blink mode is off again, which gives bright backgrounds.
  EXPECT_TRUE(platform::Video().blinkMode == false);
}

TEST_F(CommandFiles, ViewReportsShowsTheChosenReport) {
  drive.Write("KAV/CHICAGO.RPT", "KEL03 report line one\r\n" + std::string(200, 'r') + "\r\n");
  // Enter opens the only report in the picker; Esc then leaves the viewer.
  h.PressKey(kEnter).PressKey(kEsc);
  ViewReports(s);
  EXPECT_TRUE(EverShown(h, 5, 6, "KEL03 report line one"));
  EXPECT_TRUE(EverShown(h, 7, 6, std::string(69, 'r')));  // the long line wrapped in two
  const std::string hint = " Use arrow keys, PgUp, PgDn to scroll and ESCape to EXIT ";
  EXPECT_TRUE(test_support::RowEverShown(h, 22, hint));

  // Esc in the picker: no report is shown.
  test_support::FillPattern();
  h.shown.clear();
  h.PressKey(kEsc);
  ViewReports(s);
  EXPECT_FALSE(test_support::RowEverShown(h, 22, hint));
  EXPECT_FALSE(EverShown(h, 5, 6, "KEL03 report line one"));
}

// The picker's title is the loaded scenery's source file, whatever came before.
TEST_F(CommandFiles, ThePickerIsTitledWithTheLoadedScenerysSourceFile) {
  drive.Write("KAV/CHICAGO.RPT", "report\r\n");
  const struct {
    shell::Loaded state;
    bool titled;
  } cases[] = {{shell::Loaded::kScenery, true},
               {shell::Loaded::kForeignSource, false},
               {shell::Loaded::kNothing, false},
               {shell::Loaded::kScenery, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    s.LoadState = c.state;
    // EditFile is the same in every case, so only LoadState decides the title. A kScenery case
    // after kNothing shows the title comes back.
    s.EditFile = "C:\\A.DAT";
    h.shown.clear();
    h.PressKey(kEsc);
    ViewReports(s);
    EXPECT_EQ(test_support::RowEverShown(h, 5, "[C:\\A.DAT]"), c.titled);
    // The report is listed in the picker whatever the load state.
    EXPECT_TRUE(EverShown(h, 6, 51, "CHICAGO.RPT"));
  }
}

TEST(Calendar, DateAndTimeTexts) {
  // This test uses the headless backend directly, without the fixture.
  auto& h = platform::UseHeadless();
  platform::SetDate({2001, 12, 5});
  h.tickBase = TicksAt(9, 5, 59);
  EXPECT_EQ(DateText(), "12-05-2001");
  EXPECT_EQ(TimeText(), "09:05:59");
  h.tickBase = TicksAt(23, 59, 59);
  h.now = 2'000'000;
  // With the clock moved forward from 23:59:59, the time wraps past midnight to 00:00:01.
  EXPECT_EQ(TimeText(), "00:00:01");
  platform::ClearDate();
}

}  // namespace
}  // namespace scenery
