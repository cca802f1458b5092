// Readers of the delivered texts for the tests that hold them to the programs:
// sections of a manual page (roff), of --help output and of a text manual, and the
// tables of a Markdown file. Plain text in, plain text out; nothing is checked here.
#pragma once
#include <string>
#include <vector>

namespace test_support {

// The root of the source tree, where the delivered texts (data/, man/, README.md,
// standins/demo/) are read.
std::string SourceDir();

// The lines of a text, without line ends (CR LF or LF).
std::vector<std::string> Lines(const std::string& text);

// A manual page: the lines after ".SH NAME" (or .SH "NAME") up to the next .SH;
// empty when there is no such section.
std::vector<std::string> ManSection(const std::string& page, const std::string& name);
// The tag lines of a section: each line after a .TP.
std::vector<std::string> ManTags(const std::vector<std::string>& section);

// A line of roff as text: font escapes and macro names taken off, the escapes of
// the pages (\- \e \(en \[ua] \[uXXXX]) as the characters they stand for, in UTF-8.
std::string RoffText(const std::string& line);

// An entry of a list of keys: the key or keys, and what it does.
struct KeyEntry {
  std::string keys;
  std::string text;
};
// A manual page's section as entries: each .TP with its tag and the lines up to the
// next macro, and each row of a table (.TS to .TE) split at its first tab; as text.
std::vector<KeyEntry> ManEntries(const std::vector<std::string>& section);
// A --help section as entries: "  KEYS   text" (the text from column 25, or from the
// next line when KEYS is long) and the further lines of the text indented under it.
std::vector<KeyEntry> HelpEntries(const std::vector<std::string>& section);

// --help output: the lines after the one that is "Heading:" (or starts with
// "Heading: ", which counts as the first) up to the next empty line.
std::vector<std::string> HelpSection(const std::string& help, const std::string& heading);

// A text manual with numbered chapters ("4. THE EDITOR KVPAD"): the lines of the
// first chapter whose heading holds the word, up to the next chapter heading.
std::vector<std::string> ManualChapter(const std::string& manual, const std::string& word);

// The body rows of the Markdown tables under "## heading" (up to the next "## "),
// table after table, each row as its cells with the blanks around them trimmed.
std::vector<std::vector<std::vector<std::string>>> MarkdownTables(const std::string& text,
                                                                  const std::string& heading);

}  // namespace test_support
