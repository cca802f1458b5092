#include "kvpad/support.h"
#include "platform/dosfs.h"

namespace kvpad {

// DOS's limit: a longer name is refused, never cut (a cut name is another file).
int OpenForCheck(const std::string& name, int& error) {
  if (name.empty() || name.size() > platform::dos::kNameLimit) {
    error = platform::dos::kPathNotFound;
    return -1;
  }
  int handle = -1;
  error = platform::dos::OpenFile(name, 2, 0, handle);
  return error == 0 ? handle : -1;
}

int CloseHandle(int handle, int& error) {
  if (handle >= 0 && handle <= 4) {
    error = platform::dos::kInvalidHandle;
    return error;
  }
  error = platform::dos::CloseFile(handle);
  return error;
}

}  // namespace kvpad
