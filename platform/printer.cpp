#include "platform/printer.h"

#include "platform/host.h"

namespace platform {

// Ports 2 and 3 have nothing attached.
bool PrinterPortReady(int port) { return port == 1 && Host().PrinterReady(); }

bool PrinterSendJob(int port, const std::string& bytes) {
  return port == 1 && Host().PrinterJob(bytes);
}

}  // namespace platform
