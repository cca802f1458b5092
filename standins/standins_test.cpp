#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/spawn_host.h"
#include "standins/kel_standin.h"
#include "standins/scenery_image.h"
#include "standins/standin_log.h"
#include "tests/support/platform_support.h"

namespace fs = std::filesystem;
using namespace standins;

namespace {

// Returns an empty string when the file cannot be opened, so comparisons against a missing file
// fail instead of throwing.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Source lines are fixed 70-column records ended by CRLF; longer text is cut at 70.
std::string Padded(const std::string& t) { return (t + std::string(70, ' ')).substr(0, 70) + "\r\n"; }

// A drive C holding FS4\ and KAV\, with KAV\ as the current directory.
class KelWorkspace : public test_support::DriveTest {
 protected:
  // Drive C maps to the temporary root itself, and KAV is the current directory.
  KelWorkspace() : DriveTest({.drives = {{'C', ""}}, .cwd = "KAV", .prefix = "kel_standin"}) {}
  // InitDrives must run after DriveTest::SetUp has set up the drive environment, and the FS4
  // directory must exist before any scenery is written there.
  void SetUp() override {
    DriveTest::SetUp();
    fs::create_directories(root_ / "FS4");
    ASSERT_TRUE(platform::dos::InitDrives());
  }
  void WriteSource(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += Padded(l);
    Spit(root_ / "KAV" / name, text);
  }
  std::vector<std::string> Header() {
    return {std::string(70, '-'), "Name:  C:\\KAV\\CHICAGO.DAT  -  KAVIRON", std::string(70, '-'),
            "indir, C:\\FS4\\", "input, CHICAGO.SC1", "outdir, C:\\FS4\\", "output, CHICAGO$.SC1",
            "libdir, C:\\KAV\\", "report", std::string(70, '-'),
            std::string(15, ' ') + "Scenery Title, Center & Current Size", " ",
            "~ TITLE       - CHICAGO", "~ NORTH       - 17000", std::string(70, '-')};
  }
  // Keeps a path form of the base fixture's root for joining with '/'.
  const fs::path root_{root};
};

// Raw 0 is the biased origin: (0 + 2^30) >> 16 = 16384 for north and (2^30 - 32000) >> 16 = 16383
// for east.
TEST(SceneryImage, CentreFieldsRoundTripAndZeroBytesGiveTheBiasedValues) {
  // Zero bytes read back as east 16383 and north 16384.
  EXPECT_EQ(EastOf(0), 16383);
  EXPECT_EQ(NorthOf(0), 16384);
  for (uint16_t v : {0, 1, 16383, 16384, 21000, 65000, 65535}) {
    EXPECT_EQ(EastOf(RawEastFor(v)), v);
    EXPECT_EQ(NorthOf(RawNorthFor(v)), v);
  }
  SceneryImage in{"LAKE SHORE", RawNorthFor(17000), RawEastFor(21000), 1000};
  std::string bytes = SceneryBytes(in);
  ASSERT_EQ(bytes.size(), 1000u);
  // Ten title characters followed by twenty blanks fill the 30-byte field at offset 42.
  EXPECT_EQ(bytes.substr(42, 30), "LAKE SHORE" + std::string(20, ' '));
  SceneryImage out;
  ASSERT_TRUE(ParseScenery(bytes, out));
  EXPECT_EQ(NorthOf(out.rawNorth), 17000);
  EXPECT_EQ(EastOf(out.rawEast), 21000);
  // Sizes below the header keep what fits.
  EXPECT_EQ(SceneryBytes({"T", 0, 0, 40}).size(), 40u);
  // 71 bytes is one short of the 72-byte header, so parsing fails even though most of the title
  // was written.
  EXPECT_FALSE(ParseScenery(SceneryBytes({"T", 0, 0, 71}), out));
}

TEST(KelStandin, UnderstoodLines) {
  // Separators, tilde lines, blank lines, bare keywords and keyword-comma-argument forms pass; a
  // keyword that needs an argument but lacks one, or an unknown word, fails.
  struct Case { const char* line; bool ok; } cases[] = {
      {"", true}, {"----------", true}, {"~ TITLE       - X", true}, {"Name:  C:\\A.DAT", true},
      {"               Scenery Title, Center & Current Size", true},
      {"save", true}, {"END", true}, {"vor", true}, {"building", true},
      {"north, 17000", true}, {"find, all", true}, {"units, NM", true}, {"macro, TAXI.MAC", true},
      {"com, ", true}, {"atis,", true}, {"dayoff, ", true}, {"msg1, \"WIND CALM\"", true},
      {"find, height, 150,", true}, {"color, 5,3,0", true}, {"dots, ,", true},
      {"north,", false}, {"north", false}, {"range, ", false},
      {"save, now", false}, {"frobnicate", false}, {"hello, world", false}};
  for (const auto& c : cases) EXPECT_EQ(UnderstoodLine(c.line), c.ok) << "line: " << c.line;
}

TEST_F(KelWorkspace, SaveCopiesTheInputSceneryAndReportsEveryLine) {
  std::string scenery = SceneryBytes({"CHICAGO", RawNorthFor(17000), RawEastFor(21000), 1234});
  Spit(root_ / "FS4" / "CHICAGO.SC1", scenery);
  auto lines = Header();
  lines.insert(lines.end(), {"north, 17100", "vor", "gibberish here", "save", "end", "north, 1"});
  WriteSource("CHICAGO.DAT", lines);

  KelRun run = RunKel({"CHICAGO.DAT"});
  EXPECT_EQ(run.exitCode, 0) << run.summary;
  EXPECT_EQ(run.reportName, "CHICAGO.RPT");
  // save copies the input scenery byte for byte to outdir under the output name; north, 17100 does
  // not alter the copy.
  EXPECT_EQ(Slurp(root_ / "FS4" / "CHICAGO$.SC1"), scenery);

  std::string rpt = Slurp(root_ / "KAV" / "CHICAGO.RPT");
  EXPECT_NE(rpt.find("input   : CHICAGO.SC1\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("output  : CHICAGO$.SC1\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("indir   : C:\\FS4\\\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("   16  north, 17100\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("*** line 18 not understood: gibberish here\r\n"), std::string::npos);
  EXPECT_EQ(rpt.find("not understood: north"), std::string::npos);
  EXPECT_NE(rpt.find("1 lines after end ignored"), std::string::npos);
  EXPECT_NE(rpt.find("save: C:\\FS4\\CHICAGO$.SC1 written (1234 bytes"), std::string::npos);
  // The last line counts the line not understood and the one after end.
  EXPECT_TRUE(rpt.ends_with("\r\n1 error, 1 warning\r\n")) << rpt;
}

// Three runs. With no save, the run exits 0 and writes nothing. With save but no input file, it
// exits 1 with one error. With the end line also removed, the report adds one warning.
TEST_F(KelWorkspace, WithoutSaveOrWithAMissingInputNoSceneryIsWritten) {
  auto lines = Header();
  lines.push_back("end");
  WriteSource("CHICAGO.DAT", lines);
  Spit(root_ / "FS4" / "CHICAGO.SC1", SceneryBytes({"CHICAGO", 0, 0, 100}));
  // The lower-case name still finds CHICAGO.DAT.
  KelRun run = RunKel({"chicago.dat"});  // found case-insensitively
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(root_ / "FS4" / "CHICAGO$.SC1"));
  EXPECT_NE(Slurp(root_ / "KAV" / "CHICAGO.RPT").find("no save: no scenery written"),
            std::string::npos);

  fs::remove(root_ / "FS4" / "CHICAGO.SC1");
  lines.back() = "save";
  lines.push_back("end");
  WriteSource("CHICAGO.DAT", lines);
  run = RunKel({"CHICAGO.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(fs::exists(root_ / "FS4" / "CHICAGO$.SC1"));
  EXPECT_NE(Slurp(root_ / "KAV" / "CHICAGO.RPT").find("*** save: cannot read C:\\FS4\\CHICAGO.SC1"),
            std::string::npos);
  EXPECT_TRUE(Slurp(root_ / "KAV" / "CHICAGO.RPT").ends_with("\r\n1 error, 0 warnings\r\n"));

  lines.pop_back();  // no end
  WriteSource("CHICAGO.DAT", lines);
  RunKel({"CHICAGO.DAT"});
  EXPECT_TRUE(Slurp(root_ / "KAV" / "CHICAGO.RPT").ends_with("\r\n1 error, 1 warning\r\n"));
}

// Even when the source cannot be read, the report is named after it and written to the current
// directory.
TEST_F(KelWorkspace, MissingSourceStillLeavesAReport) {
  KelRun run = RunKel({"NOPE.DAT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(Slurp(root_ / "KAV" / "NOPE.RPT").find("cannot read source file NOPE.DAT"),
            std::string::npos);
}

// A path to an .SC1 file selects the colouring run. The report gives the decoded centre and size,
// and the file must stay unchanged. East 65000 exercises a value above 60000.
TEST_F(KelWorkspace, ColouringRunReportsOnTheSceneryAndLeavesItAlone) {
  std::string scenery = SceneryBytes({"TOWN", RawNorthFor(21000), RawEastFor(65000), 500});
  Spit(root_ / "FS4" / "TOWN.SC1", scenery);
  KelRun run = RunKel({"C:\\FS4\\TOWN.SC1"});
  EXPECT_EQ(run.exitCode, 0) << run.summary;
  EXPECT_EQ(run.reportName, "TOWN.RPT");
  std::string rpt = Slurp(root_ / "KAV" / "TOWN.RPT");
  EXPECT_NE(rpt.find("colouring run for C:\\FS4\\TOWN.SC1"), std::string::npos);
  EXPECT_NE(rpt.find("north   : 21000\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("east    : 65000\r\n"), std::string::npos);
  EXPECT_NE(rpt.find("size    : 500 bytes"), std::string::npos);
  EXPECT_EQ(Slurp(root_ / "FS4" / "TOWN.SC1"), scenery);
}

// A bare scenery name is the colouring form too: the file is found in the current
// directory, the name in any case.
TEST_F(KelWorkspace, ColouringRunOnABareSceneryName) {
  const std::string scenery = SceneryBytes({"HERE", RawNorthFor(17000), RawEastFor(21000), 300});
  Spit(root_ / "KAV" / "HERE.SC1", scenery);
  for (const char* name : {"HERE.SC1", "here.sc1"}) {
    SCOPED_TRACE(name);
    fs::remove(root_ / "KAV" / "HERE.RPT");
    KelRun run = RunKel({name});
    EXPECT_EQ(run.exitCode, 0) << run.summary;
    EXPECT_EQ(run.reportName, "HERE.RPT");
    EXPECT_NE(Slurp(root_ / "KAV" / "HERE.RPT").find(std::string("colouring run for ") + name),
              std::string::npos);
    EXPECT_NE(run.summary.find("colouring run on"), std::string::npos);
  }
  EXPECT_EQ(Slurp(root_ / "KAV" / "HERE.SC1"), scenery);
  // A missing scenery still leaves GONE.RPT and exits 1.
  EXPECT_EQ(RunKel({"GONE.SC1"}).exitCode, 1);
  EXPECT_NE(Slurp(root_ / "KAV" / "GONE.RPT").find("*** cannot read GONE.SC1"), std::string::npos);
}

TEST(StandinLog, StartLineAndProgramName) {
  EXPECT_EQ(ProgramName("/x/y/fs4"), "FS4.EXE");
  EXPECT_EQ(ProgramName("/x/PADMEND.EXE"), "PADMEND.EXE");
  EXPECT_EQ(StartLine("SHIFTSC.EXE", {"TOWN.SC1"}, "C:\\FS4"),
            "SHIFTSC.EXE started in C:\\FS4 with: TOWN.SC1");
  EXPECT_EQ(StartLine("FS4.EXE", {}, "C:\\FS4"), "FS4.EXE started in C:\\FS4 with: (no arguments)");
}

// The installed executables, run as the shell would run them.
TEST(StandinPrograms, GenericStandinLogsAndGeneratorWritesFiles) {
  // KAVIRON_BIN must name the build tree holding standins/standin and standins/mkscenery.
  const char* bin = std::getenv("KAVIRON_BIN");
  ASSERT_NE(bin, nullptr);
  const test_support::SavedEnvironment saved;
  const test_support::TempDir tree("standin_prog");
  const fs::path dir = tree.root;
  fs::create_symlink(fs::path(bin) / "standins" / "standin", dir / "PLANAR.EXE");
  std::string log = (dir / "log.txt").string();
  // Started as the command interpreter starts programs: no shell, arguments as given.
  setenv("KAVIRON_DRIVES", ("D=" + dir.string()).c_str(), 1);
  setenv("KAVIRON_STANDIN_LOG", log.c_str(), 1);
  const platform::SpawnResult run =
      platform::HostRun({.program = (dir / "PLANAR.EXE").string(),
                         .argv = {"PLANAR.EXE", "TOWN.SC1"},
                         .cwd = dir.string()});
  // Cleared before the assertions so that a failure leaves nothing set for later runs.
  unsetenv("KAVIRON_STANDIN_LOG");
  unsetenv("KAVIRON_DRIVES");
  ASSERT_EQ(run.error, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Slurp(log), "PLANAR.EXE started in D:\\ with: TOWN.SC1\n");

  const std::string generator = (fs::path(bin) / "standins" / "mkscenery").string();
  const platform::SpawnResult made = platform::HostRun(
      {.program = generator,
       .argv = {"mkscenery", "--title", "LAKE - SHORE", "--north", "17000", "--east", "21000",
                "--size", "2000", "--dy1", "300", (dir / "LAKE.SC1").string()}});
  ASSERT_EQ(made.error, 0);
  EXPECT_EQ(made.exitCode, 0);
  SceneryImage image;
  ASSERT_TRUE(ParseScenery(Slurp(dir / "LAKE.SC1"), image));
  EXPECT_EQ(image.size, 2000);
  // The 12-character title is padded with 18 blanks to the 30-byte field.
  EXPECT_EQ(image.title, "LAKE - SHORE" + std::string(18, ' '));
  EXPECT_EQ(NorthOf(image.rawNorth), 17000);
  EXPECT_EQ(EastOf(image.rawEast), 21000);
  EXPECT_EQ(fs::file_size(dir / "LAKE.DY1"), 300u);

  // The demo's sceneries; one that is there already stays as it is.
  fs::create_directory(dir / "FS4");
  // A copy placed under a demo name is expected to survive --demo untouched.
  fs::copy_file(dir / "LAKE.SC1", dir / "FS4" / "LAKESHOR.SC1");
  const platform::SpawnResult demo = platform::HostRun(
      {.program = generator, .argv = {"mkscenery", "--demo", (dir / "FS4").string()}});
  ASSERT_EQ(demo.error, 0);
  EXPECT_EQ(demo.exitCode, 0);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir / "FS4")) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  // Only CHICAGO has a non-negative dynamic size in the demo table, so it is the only .DY1.
  EXPECT_EQ(files, (std::vector<std::string>{"CHICAGO.DY1", "CHICAGO.SC1", "HONOLULU.SC1",
                                             "LAKESHOR.SC1", "MEIGSFLD.SC1", "NEWYORK.SC1"}));
  EXPECT_EQ(Slurp(dir / "FS4" / "LAKESHOR.SC1"), Slurp(dir / "LAKE.SC1"));
  // HONOLULU sits east of 60000 and still decodes to the table's values.
  ASSERT_TRUE(ParseScenery(Slurp(dir / "FS4" / "HONOLULU.SC1"), image));
  EXPECT_EQ(image.title, "HONOLULU INTERNATIONAL" + std::string(8, ' '));
  EXPECT_EQ(NorthOf(image.rawNorth), 13370);
  EXPECT_EQ(EastOf(image.rawEast), 60937);
}

}  // namespace
