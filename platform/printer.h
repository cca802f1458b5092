// Printer ports 1-3. Port 1 is KAVIRON_PRINTER ("|command" pipes each job to the
// command, any other value is a file jobs are appended to; unset: lp from PATH).
#pragma once
#include <string>

namespace platform {

bool PrinterPortReady(int port);
// Sends one whole print job; false when the destination cannot take it.
bool PrinterSendJob(int port, const std::string& bytes);

}  // namespace platform
