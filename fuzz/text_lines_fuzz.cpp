// libFuzzer target for the text loader of the viewer. The input's first 3 bytes
// choose the record width (-1..254), wrapping and the capacity; the rest is the file.
// The viewer's pages, read in small blocks from a page in the middle, give the same
// records.
#include "drive_fuzz.h"
#include "dialogs/viewer.h"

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

  shell::TextPages pages;
  Check(shell::OpenTextPages("C:\\TEXT.TXT", width, wrap != 0, pages) == 0);
  pages.blockBytes = 1 + data[2] % 7;
  pages.markRecords = 1 + data[0] % 4;
  pages.markBytes = 1 + data[1] % 16;
  pages.maxMarks = 4;
  const int64_t from = 1 + count / 2;
  std::vector<std::string> records;
  Check(shell::ReadRecords(pages, from, count, records));
  for (size_t i = 0; i < records.size() && from - 1 + static_cast<int64_t>(i) < count; ++i)
    Check(records[i] == lines.records[static_cast<size_t>(from - 1) + i]);
  std::vector<std::string> first;
  Check(shell::ReadRecords(pages, 1, count, first));
  Check(first == lines.records);
  return 0;
}
