// A started program's answer to the program that started it, through a file with
// no name that the started one inherits as a descriptor: nothing is left on disk
// however either ends.
#pragma once
#include <string>

namespace platform {

class AnswerChannel {
 public:
  AnswerChannel();
  ~AnswerChannel();
  AnswerChannel(const AnswerChannel&) = delete;
  AnswerChannel& operator=(const AnswerChannel&) = delete;
  // The descriptor to name on the program's command line; -1 when none could be made.
  int Descriptor() const { return fd_; }
  // What the program wrote (at most a few KiB), once it has ended.
  std::string Read() const;

 private:
  int fd_ = -1;
};

// In the started program: writes the answer to the descriptor it was given; false
// when that is no answer channel or the write fails.
bool WriteAnswer(int descriptor, const std::string& text);

}  // namespace platform
