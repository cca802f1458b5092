// libFuzzer target for the text loader of the viewer. The input's first 3 bytes
// choose the record width (-1..254), wrapping and the capacity; the rest is the file.
#include "drive_fuzz.h"
#include "shell/dialogs/viewer.h"

using fuzz_drive::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_drive::Prepare("TEXT.TXT", data + 3, size - 3);
  const int width = static_cast<int>(data[0]) - 1;
  const int wrap = data[1] & 1;
  shell::TextLineArray lines{.upperBound = (data[1] >> 1) * 64 + data[2]};
  int count = -5, error = -5;
  shell::LoadTextLines("C:\\TEXT.TXT", width, wrap, lines, count, error);
  if (width <= 0 || lines.upperBound / width == 0) {
    Check(error == -1 && count == 0 && lines.records.empty());
    return 0;
  }
  Check(error == 0);
  Check(count == static_cast<int>(lines.records.size()));
  Check(count <= lines.upperBound / width);
  for (const std::string& record : lines.records) Check(static_cast<int>(record.size()) == width);
  return 0;
}
