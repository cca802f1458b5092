// The text the viewer shows: records of a fixed width, blank padded, numbered from
// 1. A file is read as it is shown, a page at a time; what is kept is a sparse
// index of where records start (thinned as it grows) and the records of the last
// page, whatever the size of the file. Texts a program already holds (the help
// topics) are shown from memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Where a record starts in the file.
struct RecordMark {
  int64_t record = 1;
  int64_t offset = 0;
};

// A DOS handle closed when it goes.
class TextFile {
 public:
  TextFile() = default;
  explicit TextFile(int handle) : handle_(handle) {}
  TextFile(TextFile&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
  TextFile& operator=(TextFile&& other) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
  int handle() const { return handle_; }

 private:
  int handle_ = 0;
};

struct TextPages {
  int width = 0;
  bool wrap = false;  // a long line goes on in the next records; else it is cut

  // The file, or (no file) the records held.
  TextFile file;
  int64_t size = 0;  // the file's size when it was opened
  std::vector<std::string> held;

  // Records counted from the start so far, and where the line after them starts.
  int64_t known = 0;
  int64_t knownEnd = 0;
  bool complete = false;  // known is the number of records
  // Every markRecords records or markBytes bytes or so; twice as far apart each
  // time there are more than maxMarks.
  std::vector<RecordMark> marks;
  int64_t markRecords = 256;
  int64_t markBytes = 64 * 1024;
  size_t maxMarks = 4096;

  int blockBytes = 64 * 1024;  // read at a time
  // Asked after each block read with the offset reached; false stops the walk.
  std::function<bool(int64_t offset)> keepGoing;
};

// Opens a file as pages of width-character records. 0, or the DOS error.
int OpenTextPages(const std::string& fileName, int width, bool wrap, TextPages& pages);
// The same for the copy of a data file installed with the programs (bare name).
int OpenInstalledTextPages(const std::string& name, int width, bool wrap, TextPages& pages);
// Records held in memory (each padded or cut to width).
void HoldTextPages(std::vector<std::string> records, int width, TextPages& pages);

// Records 1..n that exist: n, or fewer when the text ends before record n; -1 when
// the walk was stopped (keepGoing). RecordsUpTo(INT64_MAX) counts the records.
int64_t RecordsUpTo(TextPages& pages, int64_t n);
// Up to n records from record first on, blank padded to width. False when the walk
// was stopped or the file could not be read.
bool ReadRecords(TextPages& pages, int64_t first, int n, std::vector<std::string>& records);

// Where a text was found.
struct FoundText {
  int64_t record = 0;  // 0: not found; -1: the walk was stopped
  int column = 0;      // 1-based
};
// The first record from `from` up to (not including) `to` that holds the text,
// letters of either case alike.
FoundText FindInRecords(TextPages& pages, int64_t from, int64_t to, const std::string& text);

// The same letter in one case (ASCII and the code page's accented pairs).
uint8_t FoldCase(uint8_t ch);

}  // namespace shell
