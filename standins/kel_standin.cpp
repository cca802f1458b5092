/*
 * Checks a scenery source file line by line and writes a numbered report, or, for a .SC1 name,
 * reports on a scenery image's header. RunKel picks the path by the name's extension. SourceRun
 * echoes every line, classifies it with UnderstoodLine against three keyword sets, gathers header
 * values, and on "save" copies the input scenery byte for byte to the output. All file access goes
 * through DOS handles. Each path writes its report last, and a failed report write clears
 * reportName and leaves exit code 1.
 */
#include "standins/kel_standin.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <set>

#include "platform/dosfs.h"
#include "standins/scenery_image.h"

namespace standins {

namespace dos = platform::dos;

namespace {

// Only blanks are removed, not tabs: "  a b " gives "a b", and an empty or all-blank string gives
// "".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// File part of a DOS name, and its base (before the first ".").
std::string FilePart(const std::string& name) {
  // Cuts after the last backslash, slash or colon, so "C:\SC\X.SC1" gives "X.SC1" and "A:FOO"
  // gives "FOO".
  size_t p = name.find_last_of("\\/:");
  return p == std::string::npos ? name : name.substr(p + 1);
}

// Stops at the first dot, so "A.B.DAT" gives "A"; with no dot the whole file part is kept.
std::string BaseOf(const std::string& name) {
  std::string f = FilePart(name);
  return f.substr(0, f.find('.'));
}

// The size comes from seeking to the end and then back to the start. Once the open succeeds, the
// handle is closed on every path. The first DOS error is returned, and a read of fewer bytes than
// the size counts as a short transfer.
int ReadWhole(const std::string& name, std::string& bytes) {
  int handle = 0;
  if (int err = dos::OpenFile(name, 0, 0, handle)) return err;
  int64_t size = 0, pos = 0;
  int err = dos::SeekFile(handle, 0, 2, size);
  if (!err) err = dos::SeekFile(handle, 0, 0, pos);
  if (!err) {
    bytes.assign(static_cast<size_t>(size), '\0');
    int64_t got = 0;
    err = dos::ReadFile(handle, bytes.data(), size, got);
    if (!err && got != size) err = dos::kShortTransfer;
  }
  dos::CloseFile(handle);
  return err;
}

// A write error takes precedence over a close error; the close error is returned only when the
// write itself succeeded.
int WriteWhole(const std::string& name, const std::string& bytes) {
  int handle = 0;
  if (int err = dos::CreateFile(name, 0, handle)) return err;
  int64_t put = 0;
  int err = dos::WriteFile(handle, bytes.data(), static_cast<int64_t>(bytes.size()), put);
  if (!err && put != static_cast<int64_t>(bytes.size())) err = dos::kShortTransfer;
  int closeErr = dos::CloseFile(handle);
  return err ? err : closeErr;
}

std::string Rule() { return std::string(60, '-'); }

// Keywords that stand alone, and keywords followed by ", value".
const std::set<std::string>& BareWords() {
  // Keys are matched against these sets after UnderstoodLine lowers them, so "SAVE" and "Save" are
  // both accepted.
  static const std::set<std::string> words = {
      "report", "save", "end", "hazard", "vor", "ndb", "polys", "river",
      "road", "line", "runway", "mountain", "gate", "building"};
  return words;
}

const std::set<std::string>& ValueWords() {
  static const std::set<std::string> words = {
      "indir", "input", "outdir", "output", "libdir", "find", "patch", "filter",
      "heading", "north", "east", "fsnorth", "dayoff", "dots", "range", "freq",
      "units", "id", "rwyne", "rwyse", "rwysw", "rwynw", "msg1", "msg2", "msg3",
      "com", "atis", "macro", "library", "color", "map"};
  return words;
}

// Keywords that end a definition and are written with their comma but no value.
const std::set<std::string>& ClosingWords() {
  // All three words also appear in ValueWords, so "com, x" and "com," are both understood. Any
  // other value word followed by an empty value is not.
  static const std::set<std::string> words = {"com", "atis", "dayoff"};
  return words;
}

// Expects trimmed text. "NAME: x" is a comment because only its first five characters are lowered
// and compared.
bool IsComment(const std::string& t) {
  if (t.empty()) return true;
  if (t[0] == '~' || t[0] == '-') return true;
  if (Lower(t.substr(0, 5)) == "name:") return true;
  return t == "Scenery Title, Center & Current Size";
}

struct Header {
  std::string indir, input, outdir, output, libdir;
  bool report = false;
};

int WriteReport(const std::string& name, const std::vector<std::string>& lines) {
  return dos::WriteTextLines(name, lines);
}

// The report is named from the scenery's base in upper case, with no directory. The scenery itself
// is only read. A read or parse failure sets exit code 1, but the report is still written.
KelRun ColouringRun(const std::string& scenery) {
  KelRun run;
  run.reportName = Upper(BaseOf(scenery)) + ".RPT";
  std::vector<std::string> rpt;
  rpt.push_back("KEL03 stand-in - colouring run for " + scenery);
  rpt.push_back(Rule());
  std::string bytes;
  int err = ReadWhole(scenery, bytes);
  if (err) {
    rpt.push_back("*** cannot read " + scenery + " (DOS error " + std::to_string(err) + ")");
    run.exitCode = 1;
  } else {
    SceneryImage image;
    rpt.push_back("size    : " + std::to_string(bytes.size()) + " bytes");
    if (ParseScenery(bytes, image)) {
      rpt.push_back("title   : " + image.title);
      rpt.push_back("north   : " + std::to_string(NorthOf(image.rawNorth)));
      rpt.push_back("east    : " + std::to_string(EastOf(image.rawEast)));
      rpt.push_back("colours : checked, file left unchanged");
    } else {
      rpt.push_back("*** too short for a scenery header (72 bytes)");
      run.exitCode = 1;
    }
  }
  // The report write comes last. If it fails, the earlier summary is replaced and no report name
  // is returned.
  if (int werr = WriteReport(run.reportName, rpt)) {
    run.summary = "KEL03: cannot write " + run.reportName + " (DOS error " + std::to_string(werr) + ")";
    run.reportName.clear();
    run.exitCode = 1;
    return run;
  }
  run.summary = "KEL03: colouring run on " + scenery + ", report " + run.reportName;
  return run;
}

KelRun SourceRun(const std::string& source) {
  KelRun run;
  run.reportName = Upper(BaseOf(source)) + ".RPT";
  std::vector<std::string> rpt;
  rpt.push_back("KEL03 stand-in - report for " + FilePart(source));
  rpt.push_back(Rule());

  std::vector<std::string> lines;
  int err = dos::ReadTextLines(source, lines);
  if (err) {
    rpt.push_back("*** cannot read source file " + source + " (DOS error " + std::to_string(err) + ")");
    run.exitCode = 1;
    run.summary = "KEL03: cannot read " + source;
    // This early return writes a report holding only the heading and the read error. The summary
    // stays the read failure even when that write also fails.
    if (WriteReport(run.reportName, rpt)) run.reportName.clear();
    return run;
  }

  Header h;
  bool save = false, ended = false;
  int unknown = 0, afterEnd = 0;
  std::vector<std::string> body;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    char num[32];
    std::snprintf(num, sizeof num, "%5zu  ", i + 1);
    body.push_back(num + text);
    // After "end", lines are still echoed but not checked; only non-blank ones count toward the
    // ignored-lines warning.
    if (ended) {
      if (!Trim(text).empty()) ++afterEnd;
      continue;
    }
    // A line that is not understood gets its marker right after its echo and is never read for
    // header values.
    if (!UnderstoodLine(text)) {
      body.push_back("*** line " + std::to_string(i + 1) + " not understood: " + Trim(text));
      ++unknown;
      continue;
    }
    std::string t = Trim(text);
    // The key is the text before the first comma and the value everything after it, with case
    // kept. "output, a,b.sc1" gives the value "a,b.sc1", and a line with no comma gives an empty
    // value. A repeated header key keeps its last value.
    size_t comma = t.find(',');
    std::string key = Lower(Trim(t.substr(0, comma)));
    std::string value = comma == std::string::npos ? "" : Trim(t.substr(comma + 1));
    if (key == "indir") h.indir = value;
    else if (key == "input") h.input = value;
    else if (key == "outdir") h.outdir = value;
    else if (key == "output") h.output = value;
    else if (key == "libdir") h.libdir = value;
    else if (key == "report") h.report = true;
    else if (key == "save") save = true;
    else if (key == "end") ended = true;
  }

  rpt.push_back("indir   : " + h.indir);
  rpt.push_back("input   : " + h.input);
  rpt.push_back("outdir  : " + h.outdir);
  rpt.push_back("output  : " + h.output);
  rpt.push_back("libdir  : " + h.libdir);
  rpt.push_back("report  : " + std::string(h.report ? "yes" : "no"));
  rpt.push_back(Rule());
  rpt.insert(rpt.end(), body.begin(), body.end());
  rpt.push_back(Rule());
  rpt.push_back(std::to_string(lines.size()) + " lines read, " + std::to_string(unknown) +
                " not understood");
  if (!ended) rpt.push_back("*** no end line");
  if (afterEnd) rpt.push_back(std::to_string(afterEnd) + " lines after end ignored");

  int errors = unknown;
  // A missing "end" counts as exactly one warning.
  const int warnings = afterEnd + (ended ? 0 : 1);
  if (!save) {
    rpt.push_back("no save: no scenery written");
    run.summary = "KEL03: " + FilePart(source) + " checked, report " + run.reportName;
  } else if (h.input.empty() || h.output.empty()) {
    rpt.push_back("*** save: input or output missing in the header, no scenery written");
    ++errors;
    run.summary = "KEL03: save failed (input or output missing)";
    run.exitCode = 1;
  } else {
    // Directory and name are joined as written with no separator added, so indir must end in "\"
    // ("C:\IN\" + "A.SC1").
    std::string from = h.indir + h.input, to = h.outdir + h.output;
    std::string bytes;
    err = ReadWhole(from, bytes);
    if (err) {
      rpt.push_back("*** save: cannot read " + from + " (DOS error " + std::to_string(err) + ")");
      ++errors;
      run.summary = "KEL03: save failed, cannot read " + from;
      run.exitCode = 1;
    } else if ((err = WriteWhole(to, bytes)) != 0) {
      rpt.push_back("*** save: cannot write " + to + " (DOS error " + std::to_string(err) + ")");
      ++errors;
      run.summary = "KEL03: save failed, cannot write " + to;
      run.exitCode = 1;
    } else {
      rpt.push_back("save: " + to + " written (" + std::to_string(bytes.size()) + " bytes, from " +
                    from + ")");
      run.summary = "KEL03: " + to + " written, report " + run.reportName;
    }
  }

  // Appended before the write, so it is always the report's last line.
  rpt.push_back(ErrorCountLine(errors, warnings));

  if (int werr = WriteReport(run.reportName, rpt)) {
    run.summary = "KEL03: cannot write " + run.reportName + " (DOS error " + std::to_string(werr) + ")";
    run.reportName.clear();
    run.exitCode = 1;
  }
  return run;
}

}  // namespace

// The singular form is used only at exactly 1, so 0 and 0 give "0 errors, 0 warnings".
std::string ErrorCountLine(int errors, int warnings) {
  return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
         std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

// "save" has no comma, so it is checked in BareWords. "com," has an empty value, so it is checked
// in ClosingWords. "report, x" fails because report is not a value word.
bool UnderstoodLine(const std::string& line) {
  std::string t = Trim(line);
  if (IsComment(t)) return true;
  size_t comma = t.find(',');
  std::string key = Lower(Trim(t.substr(0, comma)));
  if (comma == std::string::npos) return BareWords().count(key) > 0;
  if (Trim(t.substr(comma + 1)).empty()) return ClosingWords().count(key) > 0;
  return ValueWords().count(key) > 0;
}

KelRun RunKel(const std::vector<std::string>& args) {
  // Only the first argument is used. An empty or blank one gives the usage line and exit 2, with
  // no report.
  if (args.empty() || Trim(args[0]).empty()) {
    KelRun run;
    run.exitCode = 2;
    run.summary = "usage: KEL03 SOURCE.DAT  or  KEL03 D:\\PATH\\SCENERY.SC1";
    return run;
  }
  std::string name = Trim(args[0]);
  std::string upper = Upper(name);
  // The test is made on the trimmed name in upper case, so "c:\x\a.sc1" takes the colouring run;
  // any other name, including one without an extension, is treated as a source file.
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".SC1") == 0) return ColouringRun(name);
  return SourceRun(name);
}

}  // namespace standins
