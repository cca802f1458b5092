/*
 * Wraps the platform DOS layer in handle-based services that return error codes. Each name first
 * goes through dos::TakeName, whose error returns before any system call. Directory searches share
 * the toolkit's FileServicesState. FindFirst resets the search record, and each successful
 * FindFirst or FindNext copies its entry into the byte find area in DOS layout. The GetFound
 * functions decode that area, so they report the last success until the next one.
 */
#include "toolkit/dosfiles.h"

#include <algorithm>

#include "toolkit/state.h"

namespace toolkit {

namespace dos = platform::dos;

namespace {

constexpr int kFoundAttribute = 21;
constexpr int kFoundTime = 22;
constexpr int kFoundDate = 24;
constexpr int kFoundSize = 26;
constexpr int kFoundName = 30;
constexpr size_t kFoundNameMax = 12;

FileServicesState& Files() { return Toolkit().files; }

// Little-endian: low byte at at, high byte at at+1.
void PutWord(FindAreaBytes& area, int at, uint16_t value) {
  area[at] = value & 0xFF;
  area[at + 1] = value >> 8;
}

void FillFindArea(const dos::FoundEntry& found) {
  FindAreaBytes& area = Files().findArea;
  area[kFoundAttribute] = found.attribute;
  PutWord(area, kFoundTime, found.time);
  PutWord(area, kFoundDate, found.date);
  // The 32-bit size is split into two little-endian words at 26 and 28. For example, 70000 needs
  // both.
  PutWord(area, kFoundSize, found.size & 0xFFFF);
  PutWord(area, kFoundSize + 2, found.size >> 16);
  const size_t n = std::min(found.name.size(), kFoundNameMax);
  // Clears the whole name field first, so a shorter name than the last one still ends in NUL. The
  // field is 13 bytes (30 to 42), so even a 12-character name keeps its terminator. Longer names
  // are cut to 12.
  std::fill(area.begin() + kFoundName, area.end(), 0);
  std::copy(found.name.begin(), found.name.begin() + n, area.begin() + kFoundName);
}

}  // namespace

int CreateFile(const std::string& name, int attribute, int& handle) {
  std::string n;
  if (int error = dos::TakeName(name, n)) return error;
  return dos::CreateFile(n, attribute, handle);
}

int OpenFile(const std::string& name, int access, int sharing, int& handle) {
  std::string n;
  if (int error = dos::TakeName(name, n)) return error;
  int h = 0;
  // access is masked to two bits and sharing to three. handle is written only on success.
  const int error = dos::OpenFile(n, access & 3, sharing & 7, h);
  if (error == 0) handle = h;
  return error;
}

int ReadBytes(int handle, std::string& buffer, int& count) {
  count = 0;
  // An empty buffer is refused without a system call.
  if (buffer.empty()) return dos::kShortTransfer;
  int64_t got = 0;
  const int error = dos::ReadFile(handle, buffer.data(), buffer.size(), got);
  // count is set even when the read fails.
  count = static_cast<int>(got);
  if (error != 0) return error;
  // For example, 30 bytes asked with 10 left gives count 10 and -1.
  return got < static_cast<int64_t>(buffer.size()) ? dos::kShortTransfer : 0;
}

int WriteBytes(int handle, const std::string& text, int& count) {
  count = 0;
  // A zero-byte write would truncate the file at the position: never made.
  if (text.empty()) return dos::kShortTransfer;
  int64_t put = 0;
  const int error = dos::WriteFile(handle, text.data(), text.size(), put);
  count = static_cast<int>(put);
  if (error != 0) return error;
  return put < static_cast<int64_t>(text.size()) ? dos::kShortTransfer : 0;
}

void SetFilePosition(int handle, int32_t position) {
  int64_t at = 0;
  // Converts the 1-based position to an offset from the start of the file (origin 0). The result
  // is dropped.
  dos::SeekFile(handle, static_cast<int64_t>(position) - 1, 0, at);
}

int32_t GetFileSize(int handle) {
  int64_t current = 0, size = 0, back = 0;
  // A zero move from the current position (origin 1) reads the position; one from the end (origin
  // 2) gives the size. The third seek puts the position back.
  if (dos::SeekFile(handle, 0, 1, current) != 0) return 0;
  if (dos::SeekFile(handle, 0, 2, size) != 0) return 0;
  dos::SeekFile(handle, current, 0, back);
  return static_cast<int32_t>(size);
}

void CloseFile(int handle) {
  dos::CloseFile(handle);
}

int FindFirst(const std::string& pattern, int attribute) {
  std::string n;
  if (int error = dos::TakeName(pattern, n)) return error;
  FileServicesState& s = Files();
  // A fresh search record, so nothing of an earlier search carries over.
  s.search = dos::Search{};
  dos::FoundEntry found;
  const int error = dos::FindFirst(n, attribute, s.search, found);
  if (error == 0) FillFindArea(found);
  return error;
}

int FindNext() {
  dos::FoundEntry found;
  const int error = dos::FindNext(Files().search, found);
  if (error == 0) FillFindArea(found);
  return error;
}

void GetFoundName(std::string& buffer, int& length) {
  // A buffer shorter than 12 is left untouched, and so is length.
  if (buffer.size() < kFoundNameMax) return;
  const FindAreaBytes& area = Files().findArea;
  size_t n = 0;
  // Stops at the NUL or after 12 bytes.
  while (n < kFoundNameMax && area[kFoundName + n] != 0) {
    buffer[n] = static_cast<char>(area[kFoundName + n]);
    ++n;
  }
  length = static_cast<int>(n);
}

int GetFoundAttribute() { return Files().findArea[kFoundAttribute]; }

int32_t GetFoundSize() {
  const FindAreaBytes& a = Files().findArea;
  // The top byte is widened before the 24-bit shift, so it cannot shift into an int's sign bit.
  const uint32_t size = a[kFoundSize] | (a[kFoundSize + 1] << 8) | (a[kFoundSize + 2] << 16) |
                        (static_cast<uint32_t>(a[kFoundSize + 3]) << 24);
  return static_cast<int32_t>(size);
}

int RenameFile(const std::string& oldName, const std::string& newName) {
  std::string from, to;
  if (int error = dos::TakeName(oldName, from)) return error;
  // Both names are checked before the system sees either.
  if (int error = dos::TakeName(newName, to)) return error;
  return dos::RenameFile(from, to);
}

int DeleteFile(const std::string& name) {
  std::string file;
  if (int error = dos::TakeName(name, file)) return error;
  return dos::DeleteFile(file);
}

}  // namespace toolkit
