// Printer port 1 on the host: KAVIRON_PRINTER="|command" pipes each job to the
// command (split at blanks, no shell), any other value is a file that jobs are
// appended to; unset, the jobs go to `lp` found on PATH.
#pragma once
#include <string>

#include "platform/printer.h"

namespace platform {

// The destination can take a job now: the command or lp can be found, or the file
// can be opened for appending.
bool HostPrinterReady();
// Sends one job, made as it goes (a block of it held at a time); true only when
// all of it was taken (and the command ended with status 0). The run is shown
// through the run hooks, a command's as a file's (a FIFO or a device may wait); Esc
// ends it (a command's process group), and the job has failed. A regular file
// that did not take the whole job is cut back to its size before it.
bool HostPrinterJob(const PrintJobSource& next);

}  // namespace platform
