/*
 * Routes the printer calls to the host, where only port 1 reaches it. A job already in memory is
 * sent as a source that hands over the whole string once and then ends.
 */
#include "platform/printer.h"

#include "platform/host.h"

namespace platform {

// Ports 2 and 3 have nothing attached.
bool PrinterPortReady(int port) { return port == 1 && Host().PrinterReady(); }

bool PrinterSendJob(int port, const PrintJobSource& next) {
  return port == 1 && Host().PrinterJob(next);
}

bool PrinterSendJob(int port, const std::string& bytes) {
  bool sent = false;
  return PrinterSendJob(port, [&](std::string& part) {
    if (sent) return JobPart::kEnd;
    part = bytes;
    sent = true;
    return JobPart::kMore;
  });
}

}  // namespace platform
