// DOS files and drives on the host file system. DOS paths stay DOS paths above
// this layer; they are translated here at the last moment: drive map
// (KAVIRON_DRIVES="C=/dir;D=/other", unset: C is /), both separators, "." and ".."
// resolved without leaving the drive root, a trailing NUL ignored, a name over 79
// characters refused (never cut: a cut name is another file), each component
// matched case-insensitively (exact match first).
// Errors are DOS error numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

enum : int {
  kOk = 0,
  kShortTransfer = -1,
  kGivenUp = -2,  // what was to be written was not had whole (the producer gave up)
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInsufficientMemory = 8,
  kInvalidFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kDriveNotReady = 21,
};

// Attribute bits of directory entries.
enum : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// The longest name the services take (an 80-byte DOS name buffer with its NUL).
constexpr size_t kNameLimit = 79;
// The caller's text up to its first NUL into name: kOk, or kPathNotFound (name
// unchanged) when that is empty or longer than kNameLimit.
int TakeName(const std::string& text, std::string& name);

// Reads KAVIRON_DRIVES and the host working directory. Returns false when no
// drive holds the working directory (the program then says so and ends).
bool InitDrives();
char CurrentDrive();          // 'A'..'Z'
std::string CurrentDir();     // without drive and leading backslash; "" in a root
int SetCurrentDrive(char letter);
int ChangeDir(const std::string& dosPath);
bool DriveExists(char letter);

// Translates a DOS name to a host path. For the last component a missing name is
// allowed (returned as written) when forCreate is set; a missing directory on the
// way gives kPathNotFound, a missing file kFileNotFound.
int ResolvePath(const std::string& dosName, std::string& hostPath, bool forCreate = false);
// True when the host path names the file the DOS name does: the same file, a link
// to it, another name of it. False when either does not exist.
bool SameFile(const std::string& dosName, const std::string& hostPath);
// Host directory -> DOS path ("C:\DIR\SUB"), empty when no drive holds it.
std::string DosPathOf(const std::string& hostPath);

// Handles (small positive integers; 0-4 are never handed out).
int CreateFile(const std::string& name, int attribute, int& handle);
// access 0 read, 1 write, 2 read/write; sharing is accepted and ignored on the host.
int OpenFile(const std::string& name, int access, int sharing, int& handle);
int ReadFile(int handle, char* data, int64_t size, int64_t& count);
int WriteFile(int handle, const char* data, int64_t size, int64_t& count);
// whence 0 from the start, 1 from the current position, 2 from the end.
int SeekFile(int handle, int64_t offset, int whence, int64_t& position);
int CloseFile(int handle);
// Cuts the file at the handle's position (a write of no bytes in DOS).
int TruncateFile(int handle);
// Puts what the system holds of the file on the disk (DOS commit file).
int CommitFile(int handle);

struct FoundEntry {
  uint8_t attribute = 0;
  uint16_t time = 0;   // DOS packed time
  uint16_t date = 0;   // DOS packed date
  uint32_t size = 0;
  std::string name;    // upper case 8.3
};

struct Search {
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

// DOS wildcard search (* and ?, name and extension matched apart, case
// insensitive); only 8.3 names; names starting with "." count as hidden; results
// in name order. Returns 0, kNoMoreFiles, kFileNotFound or kPathNotFound.
int FindFirst(const std::string& pattern, int attribute, Search& search, FoundEntry& found);
int FindNext(Search& search, FoundEntry& found);

// Never replaces an existing file (kAccessDenied).
int RenameFile(const std::string& oldName, const std::string& newName);
int DeleteFile(const std::string& name);

// Text files: lines end at CR LF or a lone LF; a Ctrl-Z ends the text.
int ReadTextLines(const std::string& name, std::vector<std::string>& lines);
// Reads line by line, handing each line to take until it returns false, so that
// memory holds only what the caller keeps. A line is handed over with its first
// lineLimit characters; cut says that it was longer.
using TakeTextLine = std::function<bool(std::string& line, bool cut)>;
// How a line ended in the file.
enum class TextLineEnd { kCrLf, kLf, kNone };
// What a reader that writes the file back needs besides the lines.
struct TextReadDetail {
  TextLineEnd lineEnd = TextLineEnd::kNone;  // of the line being handed to take
  // Whether the file goes on after a Ctrl-Z with anything but more Ctrl-Z (text a
  // reader never sees, and a save would lose); else the number of Ctrl-Z at its end.
  bool afterEnd = false;
  int64_t endMarks = 0;
};
int ReadTextLines(const std::string& name, size_t lineLimit, const TakeTextLine& take,
                  TextReadDetail* detail = nullptr);
// The same reading, a line at a time on request: memory holds one line (its first
// lineLimit characters) and one block of the file.
class TextLineReader {
 public:
  TextLineReader() = default;
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;
  // withDetail: find out what follows a Ctrl-Z as well (Detail).
  int Open(const std::string& name, bool withDetail = false);
  // Reads from a handle already open for reading, which it then closes.
  void Adopt(int handle, bool withDetail = false);
  // The next line: true with it in line (cut says that it was longer), false at the
  // end of the text or on a read error (Error; a line half read is not handed over).
  bool Next(size_t lineLimit, std::string& line, bool& cut);
  int Error() const { return error_; }
  // The end of the line Next gave; what follows a Ctrl-Z once it has been met.
  const TextReadDetail& Detail() const { return detail_; }

 private:
  bool Fill();  // reads the next block; false when there is no more

  int handle_ = 0;
  bool withDetail_ = false;
  TextReadDetail detail_;
  bool lastBlock_ = true;  // nothing more to read (end of file, Ctrl-Z, error)
  int error_ = kOk;
  std::string block_;
  std::string_view data_;  // what is left of the block, up to a Ctrl-Z
};
// Writes lines with CR LF, creating or truncating the file.
int WriteTextLines(const std::string& name, const std::vector<std::string>& lines);
// Appends one line + CR LF to an existing file (kFileNotFound when it is missing).
// A write that fails or falls short is cut back to the size before it.
int AppendTextLine(const std::string& name, const std::string& line);
// Inserts bytes at offset `at` of an existing file whose size is `size` (else
// kAccessDenied: it changed meanwhile), in place, so the file keeps its inode,
// owner and links; a read-only file is refused (kAccessDenied). What follows `at`
// is held in memory (at most kMostMoved bytes, else kInsufficientMemory). Two
// writes, each leaving a whole file: the file first grows by as many blanks at its
// end (the disk's room is taken there; a failure cuts it back), then one write puts
// the bytes and the old rest in place (a failure puts the old rest back).
constexpr int64_t kMostMoved = 1 << 20;
int InsertFileBytes(const std::string& name, int64_t at, int64_t size, const std::string& bytes);
// Cuts the file back to `size` when it is size + ending.size() bytes long and ends
// with `ending` (what a caller appended and wants off again); kInvalidAccess when it
// does not (the file stays as it is).
int CutFileEnd(const std::string& name, int64_t size, const std::string& ending);
// What tells whether a file was written since: whether it is there, its size,
// when it was last written (nanoseconds) and which file it is.
struct FileStamp {
  bool exists = false;
  int64_t size = 0, modified = 0;
  uint64_t device = 0, inode = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& name);
// For tests: called after the first write of InsertFileBytes, so that a test can
// end the process between its two writes.
void SetBetweenWritesHook(std::function<void()> hook);
// Writes through a temporary file in the same directory and a rename that
// replaces the old file, so a failed write never truncates it.
int ReplaceTextLines(const std::string& name, const std::vector<std::string>& lines);
// The same for any bytes: the file holds either all of them or what it held before.
int ReplaceFileBytes(const std::string& name, const std::string& bytes);
// The same for a file named by a host path (output named on a command line): a
// link is written through; a directory, a read-only file or a link to nothing is
// refused (kAccessDenied); a missing directory gives kPathNotFound.
int ReplaceHostFile(const std::string& hostPath, const std::string& bytes);
// Bytes handed on piece by piece; false once they can go no further (a write
// failed), so the producer may stop.
using PutBytes = std::function<bool(std::string_view)>;
// The same, the bytes streamed as produce puts them (memory holds a block of
// them): the file holds all of them or what it held before. produce returns
// false to give up (kGivenUp; the old file stays).
int ReplaceHostFileStreamed(const std::string& hostPath,
                            const std::function<bool(const PutBytes&)>& produce);

// The bytes of a host file (at most most of them: a longer file is kAccessDenied).
int ReadHostFile(const std::string& hostPath, std::string& bytes, size_t most);

// Maps a host errno to a DOS error number.
int ErrorFromErrno(int err);
// A DOS error number as a short text for people ("file not found").
std::string ErrorText(int error);

}  // namespace platform::dos
