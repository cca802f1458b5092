#include "kvpad/printjob.h"

#include "platform/dosfs.h"
#include "platform/keys.h"

namespace kvpad {

using namespace platform::keys;

bool AppendPrintBytes(std::string_view data, char& prev, bool& lineOpen, std::string& out) {
  const size_t end = data.find(static_cast<char>(kCtrlZ));
  const bool textEnds = end != std::string_view::npos;
  for (const char b : data.substr(0, end)) {
    // A CR before the LF is the line's own end: it goes out as it is.
    if (b == '\n') {
      out += prev == '\r' ? "\n" : "\r\n";
      lineOpen = false;
    } else {
      out += b;
      lineOpen = true;
    }
    prev = b;
  }
  return textEnds;
}

FilePrintJob::~FilePrintJob() {
  if (handle_ >= 0) platform::dos::CloseFile(handle_);
}

int FilePrintJob::Open(const std::string& name) {
  int handle = 0;
  error_ = platform::dos::OpenFile(name, 0, 0, handle);
  if (error_ == 0) handle_ = handle;
  return error_;
}

bool FilePrintJob::Next(std::string& part) {
  part.clear();
  while (part.empty() && !ended_ && handle_ >= 0) {
    std::string block(blockSize_, '\0');
    int64_t n = 0;
    const int rc = platform::dos::ReadFile(handle_, block.data(), static_cast<int64_t>(block.size()), n);
    if (rc != platform::dos::kOk && rc != platform::dos::kShortTransfer) {
      error_ = rc;
      return false;
    }
    block.resize(static_cast<size_t>(n));
    ended_ = n == 0 || AppendPrintBytes(block, prev_, lineOpen_, part);
    // The last line without a line end of its own gets one.
    if (ended_ && lineOpen_) {
      part += "\r\n";
      lineOpen_ = false;
    }
  }
  return !part.empty();
}

}  // namespace kvpad
