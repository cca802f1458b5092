// The help texts agree with each other and with the programs: each program's
// --help, its manual page, the README's tables of variables, the variables the code
// reads, KAVIRON.DOC and the programs' own F1 help. Every name is taken from the
// texts and the programs themselves; a failure says what is missing where.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/documents.h"
#include "tests/support/environment.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;
using test_support::HelpSection;
using test_support::Lines;
using test_support::ManSection;
using test_support::ManTags;

const std::vector<std::string> kPrograms = {"kaviron", "kvpad", "kvmem", "kvguide", "kvmap"};

std::string Source(const std::string& rel) {
  return test_support::ReadHostFile(std::string(KAVIRON_SOURCE_DIR) + "/" + rel);
}

std::string ManPage(const std::string& program) {
  return test_support::ReadHostFile(e2e::ManDir() + program + ".1");
}

std::string ManWhere(const std::string& program, const std::string& section) {
  return program + "(1) " + section + " (man/" + program + ".1.in)";
}

Names Matches(const std::vector<std::string>& lines, const std::regex& pattern, int group = 0) {
  Names found;
  for (const std::string& line : lines)
    for (std::sregex_iterator m(line.begin(), line.end(), pattern), end; m != end; ++m)
      found.insert((*m)[group].str());
  return found;
}

// Every name of `have` is in `want`: one failure per name that is not.
void ExpectWithin(const Names& have, const std::string& haveWhere, const Names& want,
                  const std::string& wantWhere) {
  for (const std::string& name : have)
    EXPECT_TRUE(want.count(name)) << name << " is in " << haveWhere << " but not in " << wantWhere;
}

void ExpectSame(const Names& a, const std::string& aWhere, const Names& b,
                const std::string& bWhere) {
  ExpectWithin(a, aWhere, b, bWhere);
  ExpectWithin(b, bWhere, a, aWhere);
}

std::string Help(const std::string& program) {
  const e2e::Answer help = e2e::RunToEnd(e2e::Bin(program), {"--help"});
  EXPECT_TRUE(help.exited && help.code == 0) << program << " --help";
  return help.output;
}

// --help: "  NAME  text" or "  NAME=value  text"; further lines of a text are indented more.
Names HelpVariables(const std::string& help) {
  return Matches(HelpSection(help, "Environment"), std::regex("^  ([A-Z][A-Z0-9_]+)"), 1);
}

// A manual page: the names in the tags of ENVIRONMENT (".BR KAVIRON_COLOR=mono , NO_COLOR").
Names ManVariables(const std::string& page) {
  return Matches(ManTags(ManSection(page, "ENVIRONMENT")), std::regex("\\b[A-Z][A-Z0-9_]{3,}\\b"));
}

const std::regex kManOption("\\\\-\\\\-([a-z][a-z0-9-]*)");
const std::regex kHelpOption("--[a-z][a-z0-9-]*");
const Names kStandardOptions = {"--help", "--version"};

Names WithoutStandard(Names names) {
  for (const std::string& o : kStandardOptions) names.erase(o);
  return names;
}

Names ManOptions(const std::vector<std::string>& lines) {
  Names names;
  for (const std::string& o : Matches(lines, kManOption, 1)) names.insert("--" + o);
  return WithoutStandard(names);
}

struct ReadmeVariables {
  std::map<std::string, Names> byProgram;  // the first table: what each program reads
  Names programs;                          // every name of the first table
  Names others;                            // the tables after it (tests, stand-ins, demo)
};

ReadmeVariables ReadmeTables() {
  ReadmeVariables r;
  const auto tables = test_support::MarkdownTables(Source("README.md"), "Environment");
  EXPECT_GE(tables.size(), 2u) << "README.md: the section Environment has two tables";
  const std::regex name("[A-Z][A-Z0-9_]{3,}");
  for (size_t t = 0; t < tables.size(); ++t) {
    for (const auto& row : tables[t]) {
      if (row.empty()) continue;
      const Names names = Matches({row[0]}, name);
      if (t > 0) {
        r.others.insert(names.begin(), names.end());
        continue;
      }
      r.programs.insert(names.begin(), names.end());
      EXPECT_GE(row.size(), 2u) << "README.md: the row of " << row[0] << " names who reads it";
      if (row.size() < 2) continue;
      Names readers;
      if (row[1] == "all") readers.insert(kPrograms.begin(), kPrograms.end());
      else readers = Matches({row[1]}, std::regex("[a-z]+"));
      for (const std::string& reader : readers) {
        EXPECT_TRUE(std::count(kPrograms.begin(), kPrograms.end(), reader))
            << "README.md: " << row[0] << " is read by " << reader << ", which is no program";
        r.byProgram[reader].insert(names.begin(), names.end());
      }
    }
  }
  return r;
}

// The names that the code reads from the environment: getenv("NAME") or
// EnvValue("NAME") in the programs' and the stand-ins' sources, ${NAME} in the
// demo's script. The tests' own sources are left out.
Names VariablesReadByTheCode() {
  const std::regex call("(?:getenv|EnvValue)\\(\"([A-Z][A-Z0-9_]*)\"\\)");
  const std::regex shell("\\$\\{?(KAVIRON_[A-Z0-9_]+)");
  Names names;
  for (const char* dir : {"platform", "toolkit", "shell", "scenery", "kvpad", "kvmem", "kvguide",
                          "kvmap", "standins"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KAVIRON_SOURCE_DIR) / dir)) {
      const std::string path = entry.path().string();
      const std::string file = entry.path().filename().string();
      if (!entry.is_regular_file() || path.find("/testing/") != std::string::npos ||
          file.find("_test.") != std::string::npos)
        continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".sh") continue;
      const Names found =
          Matches(Lines(test_support::ReadHostFile(path)), ext == ".sh" ? shell : call, 1);
      names.insert(found.begin(), found.end());
    }
  }
  return names;
}

// Each program's --help and manual page list the same variables, the ones the
// README's table says it reads.
TEST(HelpTexts, VariablesAgreeInHelpManualPagesAndReadme) {
  const ReadmeVariables readme = ReadmeTables();
  for (const std::string& program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string help = Help(program);
    const std::string page = ManPage(program);
    ASSERT_FALSE(page.empty()) << "no manual page " << e2e::ManDir() << program << ".1";
    const Names fromHelp = HelpVariables(help);
    EXPECT_FALSE(fromHelp.empty()) << "`" << program << " --help` lists no Environment";
    const std::string helpWhere = "`" + program + " --help` (Environment)";
    ExpectSame(fromHelp, helpWhere, ManVariables(page), ManWhere(program, "ENVIRONMENT"));
    const auto read = readme.byProgram.find(program);
    ExpectSame(fromHelp, helpWhere, read == readme.byProgram.end() ? Names{} : read->second,
               "the README's table of variables (read by " + program + ")");
  }
}

// The README lists every variable the code reads and no other.
TEST(HelpTexts, ReadmeListsTheVariablesTheCodeReads) {
  const ReadmeVariables readme = ReadmeTables();
  const Names code = VariablesReadByTheCode();
  Names listed = readme.programs;
  listed.insert(readme.others.begin(), readme.others.end());
  Names ours;
  for (const std::string& name : code)
    if (name.rfind("KAVIRON_", 0) == 0) ours.insert(name);
  ExpectWithin(ours, "the sources (getenv, EnvValue, ${...})", listed,
               "the README's tables of variables");
  ExpectWithin(listed, "the README's tables of variables", code,
               "the sources (getenv, EnvValue, ${...})");
}

// Options: --help lists each with a text, its usage line and the manual page's
// SYNOPSIS and OPTIONS name the same ones.
TEST(HelpTexts, OptionsAgreeInHelpAndManualPages) {
  for (const std::string& program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string help = Help(program);
    const std::string page = ManPage(program);
    const std::string where = "`" + program + " --help`";
    Names listed;
    const std::vector<std::string> options = HelpSection(help, "Options");
    for (size_t i = 0; i < options.size(); ++i) {
      const std::string& line = options[i];
      if (line.rfind("  --", 0) != 0) continue;
      const std::string name = line.substr(2, line.find(' ', 2) - 2);
      listed.insert(name);
      // The text starts in column 25, after the name or (a long name) on the next line.
      const bool text = line.size() > 24 || (i + 1 < options.size() &&
                                             options[i + 1].find_first_not_of(' ') == 24);
      EXPECT_TRUE(text) << name << " has no text in " << where << " (Options)";
    }
    const std::vector<std::string> lines = Lines(help);
    ASSERT_FALSE(lines.empty());
    const Names usage = WithoutStandard(Matches({lines[0]}, kHelpOption));
    ExpectSame(listed, where + " (Options)", usage, where + " (Usage)");
    ExpectSame(listed, where + " (Options)", ManOptions(ManSection(page, "OPTIONS")),
               ManWhere(program, "OPTIONS"));
    ExpectSame(listed, where + " (Options)", ManOptions(ManSection(page, "SYNOPSIS")),
               ManWhere(program, "SYNOPSIS"));
    Names manAll;
    for (const std::string& o : Matches(ManSection(page, "OPTIONS"), kManOption, 1))
      manAll.insert("--" + o);
    ExpectWithin(kStandardOptions, "every program", manAll, ManWhere(program, "OPTIONS"));
  }
}

// The exit statuses --help and the manual page give are the same, and the status a
// command line the program does not understand ends with is the one they give for it.
TEST(HelpTexts, ExitStatusesAgreeWithTheProgram) {
  const std::regex number("\\b[0-9]+\\b");
  for (const std::string& program : kPrograms) {
    SCOPED_TRACE(program);
    const std::vector<std::string> help = HelpSection(Help(program), "Exit status");
    const std::vector<std::string> man = ManSection(ManPage(program), "EXIT STATUS");
    ExpectSame(Matches(help, number), "`" + program + " --help` (Exit status)", Matches(man, number),
               ManWhere(program, "EXIT STATUS"));
    std::vector<std::vector<std::string>> refused = {{"--no-such-option"}};
    if (program != "kvpad") refused.push_back({"A.DAT", "B.DAT"});
    for (const auto& args : refused) {
      const e2e::Answer a = e2e::RunToEnd(e2e::Bin(program), args);
      ASSERT_TRUE(a.exited) << program << " " << args[0] << " did not end";
      EXPECT_NE(a.output.find("(try --help)"), std::string::npos) << a.output;
      const Names status = {std::to_string(a.code) + " for"};
      const std::regex statusFor("\\b[0-9]+ for");
      ExpectWithin(status, program + " " + args[0] + " (it ended so)",
                   Matches(help, statusFor), "`" + program + " --help` (Exit status)");
      ExpectWithin(status, program + " " + args[0] + " (it ended so)", Matches(man, statusFor),
                   ManWhere(program, "EXIT STATUS"));
    }
  }
}

// The keys named by a Ctrl-letter or a function key.
const std::regex kKeyName("\\b(?:Ctrl-[A-Z]|F[0-9]{1,2})\\b");

// Starts a program on one file of its own drive, which is also its directory.
bool StartOnFile(e2e::Terminal& t, const test_support::TempDir& dir, const std::string& program,
                 const std::string& file) {
  return t.Start({.program = e2e::Bin(program),
                  .args = {file},
                  .cwd = dir.root,
                  .env = {{"KAVIRON_DRIVES", "C=" + dir.root}}});
}

// The program's own F1 help as the screen shows it: every page, and the key line.
std::vector<std::string> KvpadF1Help() {
  const test_support::TempDir dir("kaviron-helptexts");
  dir.Write("A.TXT", "text\r\n");
  e2e::Terminal t;
  std::vector<std::string> rows;
  if (!StartOnFile(t, dir, "kvpad", "A.TXT") || !t.WaitForText("ESC - Quit")) return rows;
  rows.push_back(t.RowText(24));
  t.Send(e2e::keys::kF1);
  EXPECT_TRUE(t.WaitForText(" Help ")) << t.ScreenText();
  t.Settle();
  for (int row = 2; row <= 11; ++row) rows.push_back(t.RowText(row));
  for (int page = 2; page <= 5; ++page) {
    t.Send(e2e::keys::kDown);
    t.Settle();
    for (int row = 3; row <= 10; ++row) rows.push_back(t.RowText(row));
  }
  t.SendEsc();  // the help
  t.Settle();
  t.SendEsc();  // the editor, which asks whether to save
  EXPECT_TRUE(t.WaitForText("Would you like to SAVE")) << t.ScreenText();
  t.Send("n");
  EXPECT_TRUE(t.WaitExit());
  return rows;
}

std::vector<std::string> KvmapF1Help() {
  const test_support::TempDir dir("kaviron-helptexts");
  dir.Write("A.DAT", "north, 17300\r\neast, 16600\r\nfreq, 113.7\r\nvor\r\n");
  e2e::Terminal t;
  std::vector<std::string> rows;
  if (!StartOnFile(t, dir, "kvmap", "A.DAT") || !t.WaitForText("F1 Help")) return rows;
  t.Send(e2e::keys::kF1);
  EXPECT_TRUE(t.WaitForText(" Keys ")) << t.ScreenText();
  t.Settle();
  rows = Lines(t.ScreenText());
  t.Send("x");  // back to the map
  t.Settle();
  t.SendEsc();
  EXPECT_TRUE(t.WaitExit());
  return rows;
}

// The editor's and the map's keys: their manual pages and the key tables of their
// chapters of KAVIRON.DOC name the same Ctrl-letters and function keys, and the program's own
// F1 help names none that the manual page does not.
TEST(HelpTexts, KeysAgreeInF1HelpManualPagesAndManual) {
  struct Case {
    std::string program, manSection, chapterWord;
    std::vector<std::string> (*f1)();
  } cases[] = {{"kvpad", "KEYS", "KVPAD", KvpadF1Help},
               {"kvmap", "KEYS AND MOUSE", "KVMAP", KvmapF1Help}};
  const std::string manual = Source("data/KAVIRON.DOC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Names man = Matches(ManSection(ManPage(c.program), c.manSection), kKeyName);
    EXPECT_FALSE(man.empty()) << ManWhere(c.program, c.manSection) << " names no key";
    // The chapter's key tables: its indented lines (the prose may name the shell's keys).
    std::vector<std::string> tables;
    for (const std::string& line : test_support::ManualChapter(manual, c.chapterWord))
      if (line.rfind("   ", 0) == 0) tables.push_back(line);
    ExpectSame(man, ManWhere(c.program, c.manSection), Matches(tables, kKeyName),
               "the key tables of the chapter " + c.chapterWord + " of data/KAVIRON.DOC");
    const std::vector<std::string> f1 = c.f1();
    ASSERT_FALSE(f1.empty()) << c.program << "'s F1 help could not be read";
    ExpectWithin(Matches(f1, kKeyName), c.program + "'s F1 help", man,
                 ManWhere(c.program, c.manSection));
  }
}

}  // namespace
