// The scenery compiler stand-in. Given a source file (in the current directory) it
// writes <base>.RPT there: the header values, every line with its line number, a
// line for each line it does not understand, and at its end the counts of errors
// and warnings (ErrorCountLine); on "save" it writes the output scenery (outdir +
// output) as a copy of the input scenery (indir + input).
// Given a .SC1 path instead (the colouring run) it writes a report on that scenery.
// All names are DOS names, resolved through platform/dosfs.
#pragma once
#include <string>
#include <vector>

namespace standins {

struct KelRun {
  int exitCode = 0;
  std::string reportName;  // DOS name of the report written (empty when none)
  std::string summary;     // one line for the console
};

KelRun RunKel(const std::vector<std::string>& args);

// The last line of a source run's report: "2 errors, 1 warning". Errors are the
// lines not understood and a save that failed; warnings the lines after "end" and
// a missing "end".
std::string ErrorCountLine(int errors, int warnings);

// Whether a source line is a comment, a known keyword alone, or a known keyword
// followed by ", value".
bool UnderstoodLine(const std::string& line);

}  // namespace standins
