// The print job of a stored file: every line of its text with CR LF after it, as
// the lines would be read (they end at CR LF or a lone LF, a Ctrl-Z ends the text),
// made a block of the file at a time so that memory never grows with the file.
#pragma once
#include <string>
#include <string_view>

namespace kvpad {

// The bytes the job has for data, the next stretch of the file. prev is the byte
// before data (0 at the start); lineOpen says that a line has begun and not ended.
// True when data holds the end of the text (a Ctrl-Z): nothing after it counts.
bool AppendPrintBytes(std::string_view data, char& prev, bool& lineOpen, std::string& out);

class FilePrintJob {
 public:
  explicit FilePrintJob(size_t blockSize = 65536) : blockSize_(blockSize) {}
  ~FilePrintJob();
  FilePrintJob(const FilePrintJob&) = delete;
  FilePrintJob& operator=(const FilePrintJob&) = delete;

  // A DOS error code, 0 when the file is open.
  int Open(const std::string& name);
  // The next part of the job; false when the job is complete or reading failed
  // (Error).
  bool Next(std::string& part);
  int Error() const { return error_; }

 private:
  size_t blockSize_;
  int handle_ = -1;
  int error_ = 0;
  bool ended_ = false;
  char prev_ = 0;
  bool lineOpen_ = false;
};

}  // namespace kvpad
