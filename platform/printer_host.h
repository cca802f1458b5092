// Printer port 1 on the host: KAVIRON_PRINTER="|command" pipes each job to the
// command (split at blanks, no shell), any other value is a file that jobs are
// appended to; unset, the jobs go to `lp` found on PATH.
#pragma once
#include <string>

namespace platform {

// The destination can take a job now: the command or lp can be found, or the file
// can be opened for appending.
bool HostPrinterReady();
// Sends one whole job; true only when all of it was taken (and the command ended
// with status 0). A command's run is shown through the run hooks; Esc ends it
// (its process group), and the job has failed.
bool HostPrinterJob(const std::string& bytes);

}  // namespace platform
