// Printer ports 1-3. Port 1 is KAVIRON_PRINTER ("|command" pipes each job to the
// command, any other value is a file jobs are appended to; unset: lp from PATH).
#pragma once
#include <functional>
#include <string>

namespace platform {

// A print job is made as it is sent: each call gives its next part.
enum class JobPart {
  kMore,    // part holds the next bytes
  kEnd,     // the job is complete
  kFailed,  // the job cannot be made whole: it is not printed (what went is taken
            // back where the destination allows)
};
using PrintJobSource = std::function<JobPart(std::string& part)>;

bool PrinterPortReady(int port);
// Sends one print job, holding a part of it at a time. The user sees it while it
// goes (the run hooks of platform/run_watch.h) and Esc stops it. True when the
// destination took all of it.
bool PrinterSendJob(int port, const PrintJobSource& next);
// A job already in memory.
bool PrinterSendJob(int port, const std::string& bytes);

}  // namespace platform
