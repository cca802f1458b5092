// The help texts agree with each other and with the programs: each program's
// --help, its manual page, the README's tables of variables, the variables the code
// reads, KAVIRON.DOC and the programs' own F1 help. Every name is taken from the
// texts and the programs themselves; a failure says what is missing where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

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
  return test_support::ReadHostFile(test_support::SourceDir() + "/" + rel);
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
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(test_support::SourceDir()) / dir)) {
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

// The keys named by a Ctrl-letter or a function key (the manual KAVIRON.DOC names these).
const std::regex kControlOrFunctionKey("\\b(?:Ctrl-[A-Z]|F[0-9]{1,2})\\b");

// Every key a text names: the function keys, a key with Ctrl-, Shift- or Alt-, and the
// named keys alone ("Ctrl-PgUp/PgDn" is Ctrl-PgUp and Ctrl-PgDn, "Escape" is Esc).
Names KeyNames(const std::vector<std::string>& lines) {
  static const std::string named = "F[0-9]{1,2}|PgUp|PgDn|Home|End|Ins|Del|Tab|Enter|Esc|Backspace";
  static const std::regex key("\\b(?:(?:Ctrl|Shift|Alt)-(?:" + named +
                              "|Left|Right|Up|Down|[A-Z])|" + named + ")\\b");
  static const std::pair<std::regex, std::string> kSpellings[] = {
      {std::regex("\\bEscape\\b|\\bESC\\b"), "Esc"},
      {std::regex("\\bDelete\\b"), "Del"},
      {std::regex("\\bInsert\\b"), "Ins"},
      {std::regex("\\b(Ctrl|Shift|Alt)-(\\w+)/(\\w+)"), "$1-$2 $1-$3"}};
  std::vector<std::string> spelt;
  for (std::string line : lines) {
    for (const auto& [from, to] : kSpellings) line = std::regex_replace(line, from, to);
    spelt.push_back(line);
  }
  return Matches(spelt, key);
}

// "Key | place" for each key of an entry whose text starts with the place where it
// does that ("in the viewer: ...", "at a North or East prompt: ...").
Names KeyPlaces(const std::vector<test_support::KeyEntry>& entries) {
  Names places;
  for (const auto& [keys, text] : entries) {
    std::string lower;
    for (char c : text.substr(0, text.find(':')))
      if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ')
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.find(':') == std::string::npos ||
        (lower.rfind("at ", 0) != 0 && lower.rfind("in ", 0) != 0))
      continue;
    const std::string place = std::regex_replace(std::regex_replace(lower, std::regex(" +"), " "),
                                                 std::regex(" $"), "");
    for (const std::string& key : KeyNames({keys})) places.insert(key + " | " + place);
  }
  return places;
}

// Starts a program on one file of its own drive, which is also its directory.
bool StartOnFile(e2e::Terminal& t, const test_support::TempDir& dir, const std::string& program,
                 const std::string& file) {
  return t.Start({.program = e2e::Bin(program),
                  .args = {file},
                  .cwd = dir.root,
                  .env = {{"KAVIRON_DRIVES", "C=" + dir.root}}});
}

// Sends a key and waits until the screen has changed, then for it to be quiet.
void SendAndAwaitChange(e2e::Terminal& t, std::string_view key) {
  const std::string before = t.ScreenText();
  t.Send(key);
  for (int waited = 0; waited < 5000 && t.ScreenText() == before; waited += 20) t.Pump(20);
  t.Settle();
}

// The program's own F1 help as the screen shows it: every page, and the key line.
std::vector<std::string> KvpadF1Help() {
  const test_support::TempDir dir("kaviron-helptexts");
  dir.Write("A.TXT", "text\r\n");
  e2e::Terminal t;
  std::vector<std::string> rows;
  if (!StartOnFile(t, dir, "kvpad", "A.TXT") || !t.WaitForText("ESC - Quit")) return rows;
  for (int row = 1; row <= 25; ++row)
    if (t.RowText(row).find("ESC - Quit") != std::string::npos) rows.push_back(t.RowText(row));
  t.Send(e2e::keys::kF1);
  EXPECT_TRUE(t.WaitForText(" Help ")) << t.ScreenText();
  t.Settle();
  for (int row = 2; row <= 11; ++row) rows.push_back(t.RowText(row));
  for (int page = 2; page <= 6; ++page) {
    SendAndAwaitChange(t, e2e::keys::kDown);
    for (int row = 3; row <= 10; ++row) rows.push_back(t.RowText(row));
  }
  t.SendEsc();  // the help
  t.Settle();
  t.SendEsc();  // the editor: nothing edited, nothing asked
  EXPECT_TRUE(t.WaitExit()) << t.ScreenText();
  return rows;
}

// kvmap's F1 help on a file, every page of it.
std::vector<std::string> KvmapF1Help(e2e::Terminal& t) {
  std::vector<std::string> rows;
  t.Send(e2e::keys::kF1);
  EXPECT_TRUE(t.WaitForText(" Keys ")) << t.ScreenText();
  t.Settle();
  for (int page = 0; page < 5; ++page) {
    const std::vector<std::string> shown = Lines(t.ScreenText());
    rows.insert(rows.end(), shown.begin(), shown.end());
    if (!t.Contains("Any key: more")) break;
    SendAndAwaitChange(t, "x");
  }
  t.Send("x");  // back to the map
  t.Settle();
  return rows;
}

// kvmap's F1 help on the map and in pick mode (as the shell starts it, with the write
// end of a pipe for the position picked).
std::vector<std::string> KvmapF1Help() {
  const test_support::TempDir dir("kaviron-helptexts");
  dir.Write("A.DAT", "north, 17300\r\neast, 16600\r\nfreq, 113.7\r\nvor\r\n");
  std::vector<std::string> rows;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return rows;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"A.DAT"},
        std::vector<std::string>{"--pick", std::to_string(pipeEnds[1]), "A.DAT"}}) {
    e2e::Terminal t;
    if (!t.Start({.program = e2e::Bin("kvmap"), .args = args, .cwd = dir.root,
                  .env = {{"KAVIRON_DRIVES", "C=" + dir.root}}}) ||
        !t.WaitForText("F1 Help"))
      break;
    const std::vector<std::string> shown = KvmapF1Help(t);
    rows.insert(rows.end(), shown.begin(), shown.end());
    t.SendEsc();
    EXPECT_TRUE(t.WaitExit());
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  return rows;
}

struct KeyTexts {
  std::string program, manSection;
  std::vector<std::string> (*f1)();  // the program's own help, where it has one
};
const KeyTexts kKeyTexts[] = {{"kaviron", "KEYS", nullptr},
                              {"kvpad", "KEYS", KvpadF1Help},
                              {"kvmem", "KEYS", nullptr},
                              {"kvguide", "KEYS", nullptr},
                              {"kvmap", "KEYS AND MOUSE", KvmapF1Help}};

// Each program's --help and manual page name the same keys, each in the same places
// (F5 at the main screen and at a North or East prompt); the editor's and the map's
// own F1 help name the same keys as well.
TEST(HelpTexts, KeysAgreeInHelpManualPagesAndF1Help) {
  for (const KeyTexts& c : kKeyTexts) {
    SCOPED_TRACE(c.program);
    const std::vector<std::string> help = HelpSection(Help(c.program), "Keys");
    const std::vector<std::string> man = ManSection(ManPage(c.program), c.manSection);
    const std::string helpWhere = "`" + c.program + " --help` (Keys)";
    const std::string manWhere = ManWhere(c.program, c.manSection);
    const Names manKeys = KeyNames(man);
    EXPECT_FALSE(manKeys.empty()) << manWhere << " names no key";
    ExpectSame(KeyNames(help), helpWhere, manKeys, manWhere);
    ExpectSame(KeyPlaces(test_support::HelpEntries(help)), helpWhere,
               KeyPlaces(test_support::ManEntries(man)), manWhere);
    if (!c.f1) continue;
    const std::vector<std::string> f1 = c.f1();
    ASSERT_FALSE(f1.empty()) << c.program << "'s F1 help could not be read";
    ExpectSame(KeyNames(f1), c.program + "'s F1 help", manKeys, manWhere);
  }
}

// The editor's and the map's chapters of KAVIRON.DOC name in their key tables the
// Ctrl-letters and function keys that their manual pages name.
TEST(HelpTexts, KeysOfTheEditorAndTheMapAgreeWithTheManual) {
  const std::string manual = Source("data/KAVIRON.DOC");
  for (const auto& [program, section, word] :
       {std::tuple{"kvpad", "KEYS", "KVPAD"}, std::tuple{"kvmap", "KEYS AND MOUSE", "KVMAP"}}) {
    SCOPED_TRACE(program);
    // The chapter's key tables: its indented lines (the prose may name the shell's keys).
    std::vector<std::string> tables;
    for (const std::string& line : test_support::ManualChapter(manual, word))
      if (line.rfind("   ", 0) == 0) tables.push_back(line);
    ExpectSame(Matches(ManSection(ManPage(program), section), kControlOrFunctionKey),
               ManWhere(program, section), Matches(tables, kControlOrFunctionKey),
               std::string("the key tables of the chapter ") + word + " of data/KAVIRON.DOC");
  }
}

// Whether a text explains a mark: it shows it, a letter with no letter or digit
// beside it ("V N C A"); a digit counts as explained where "2-9" is.
bool Explains(const std::string& text, const std::string& mark) {
  const std::string sought = mark.size() == 1 && std::isdigit(static_cast<unsigned char>(mark[0]))
                                 ? "2-9"
                                 : mark;
  if (!std::isalnum(static_cast<unsigned char>(sought[0])))
    return text.find(sought) != std::string::npos;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1)) {
    const bool before = at > 0 && word(text[at - 1]);
    const bool after = at + sought.size() < text.size() && word(text[at + sought.size()]);
    if (!before && !after) return true;
  }
  return false;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Every mark the map draws (a marker of each kind, a count of one kind and of two
// with the kinds beside it, the centre, a range ring, runway strokes, the ticks on the
// frame where the centre is covered, the scale bar and north) is explained by kvmap's
// F1 help and by the section MARKS of its manual page.
TEST(HelpTexts, TheMarksOfTheMapAreExplainedInF1HelpAndTheManualPage) {
  const test_support::TempDir dir("kaviron-helptexts");
  std::string file =
      "~ TITLE       - MARKS\r\n~ NORTH       - 17175\r\n~ EAST        - 16639\r\n";
  for (const char* object :
       {"freq, 121.3\r\nrwyne, 9\r\nrwyse, 36\r\nunits, NM\r\nrange, 3\r\natis,",  // on the centre
        "freq, 113.7\r\nvor",                                                      // with the ATIS
        "north, 17300\r\neast, 16500\r\nfreq, 350\r\nndb", "freq, 360\r\nndb",       // two NDBs
        "north, 17100\r\neast, 16800\r\nfreq, 122.8\r\ncom", "north, 17000\r\nmacro, BEACON.MAC",
        "east, 16400\r\nlibrary, HANGAR.SC0",
        "north, 17250\r\neast, 16700\r\nfreq, 114.1\r\nvor",  // one of each alone
        "north, 17050\r\neast, 16550\r\nfreq, 400\r\nndb", "north, 17220\r\nfreq, 118.1\r\natis,"}) {
    // Near the centre: one cell with it in the whole view, beside it zoomed in.
    if (std::string(object).rfind("freq, 121.3", 0) == 0) file += "north, 17178\r\neast, 16641\r\n";
    file += std::string(object) + "\r\n";
  }
  dir.Write("MARKS.DAT", file);
  e2e::Terminal t;
  ASSERT_TRUE(StartOnFile(t, dir, "kvmap", "MARKS.DAT"));
  ASSERT_TRUE(t.WaitForText("F1 Help")) << t.ScreenText();
  t.Settle();
  Names marks;
  auto collect = [&] {
    // The map's frame: from the row with its title to the one with the scale bar.
    int top = 0, bottom = 0;
    for (int row = 1; row <= 25; ++row) {
      const std::string text = t.RowText(row);
      if (!top && text.find(" Map ") != std::string::npos) top = row;
      if (top && !bottom && row > top && text.find(" NM ") != std::string::npos) bottom = row;
    }
    ASSERT_TRUE(top && bottom) << t.ScreenText();
    const std::u32string border = U"\u2550\u2551\u2554\u2557\u255A\u255D ";
    for (int row = top; row <= bottom; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const char32_t ch = t.CellAt(row, col).ch;
        const bool onFrame = row == top || row == bottom || col == 1 || col == 80;
        // On the frame only its glyphs count (its words are the title and the scale's).
        if (border.find(ch) != std::u32string::npos || (onFrame && ch < 0x80)) continue;
        marks.insert(Utf8(ch));
      }
    }
  };
  collect();
  // Zoomed in about the ATIS near the centre, which then shows beside it.
  for (int tab = 0; tab < 12 && !t.Contains("freq 121.3"); ++tab)
    SendAndAwaitChange(t, e2e::keys::kTab);
  ASSERT_TRUE(t.Contains("freq 121.3")) << t.ScreenText();
  SendAndAwaitChange(t, "++++");
  t.Settle(300);
  collect();
  for (const char* expected : {"V", "N", "C", "A", "M", "L", "2", "v", "a", "+", "\u00B7",
                               "\u2500", "\u2502", "\u2564", "\u2567"})
    EXPECT_TRUE(marks.count(expected)) << expected << " is not on the map:\n" << t.ScreenText();
  const std::vector<std::string> f1 = KvmapF1Help(t);
  t.SendEsc();
  EXPECT_TRUE(t.WaitExit());
  std::string f1Text, manText;
  for (const std::string& line : f1) f1Text += line + "\n";
  for (const std::string& line : ManSection(ManPage("kvmap"), "MARKS"))
    manText += test_support::RoffText(line) + "\n";
  for (const std::string& mark : marks) {
    EXPECT_TRUE(Explains(f1Text, mark)) << mark << " is on the map but not in kvmap's F1 help";
    EXPECT_TRUE(Explains(manText, mark)) << mark << " is on the map but not in "
                                         << ManWhere("kvmap", "MARKS");
  }
}

// The README says where the manual pages are read before they are installed: the
// pages the build made, each with every placeholder of its source filled in.
TEST(HelpTexts, TheReadmeNamesTheBuiltManualPages) {
  std::vector<std::string> lines;  // the README's lines that tell how to read them
  for (const std::string& line : Lines(Source("README.md")))
    if (line.find("man -l build/man/") != std::string::npos) lines.push_back(line);
  const Names named = Matches(lines, std::regex("\\b([a-z]+)\\.1\\b"), 1);
  for (const std::string& program : kPrograms) {
    EXPECT_TRUE(named.count(program)) << "the README does not name build/man/" << program << ".1";
    const std::string page = ManPage(program);
    EXPECT_FALSE(page.empty()) << e2e::ManDir() << program << ".1";
    std::smatch left;
    EXPECT_FALSE(std::regex_search(page, left, std::regex("@[A-Za-z_]+@")))
        << program << ".1 holds " << left.str();
  }
}

}  // namespace
