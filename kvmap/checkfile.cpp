/*
 * Runs the source checker over each line of one DOS text file, then prints its findings one per
 * line in the output charset and turns the outcome into an exit status: 0 for none, 1 for
 * findings, 2 when reading fails.
 */
#include "kvmap/checkfile.h"

#include <vector>

#include "kvmap/report.h"
#include "kvmap/source.h"
#include "platform/dosfs.h"
#include "scenery/source/check.h"

namespace kvmap {

int CheckFile(const std::string& dosName, std::FILE* out, std::FILE* err) {
  scenery::SourceChecker checker;
  // The callback returns true for every line, so the whole file is read before Finish gathers the
  // findings.
  const int error = platform::dos::ReadTextLines(dosName, kLineLimit, [&](std::string& line, bool) {
    checker.Line(line);
    return true;
  });
  if (error != 0) {
    std::fputs(("kvmap: cannot read " + PrintableName(dosName) + ": " +
                platform::dos::ErrorText(error) + "\n").c_str(), err);
    return 2;
  }
  const std::vector<scenery::Finding> findings = checker.Finish();
  const Charset charset = OutputCharset();
  for (const scenery::Finding& f : findings) std::fputs((Printable(f.Text(), charset) + "\n").c_str(), out);
  // Flushed before returning so the findings are in out before the caller acts on the status.
  std::fflush(out);
  return findings.empty() ? 0 : 1;
}

}  // namespace kvmap
