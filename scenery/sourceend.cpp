/*
 * Finds where new command lines go in a source file and writes them there. ReadSourceEnd reads the
 * file in 64 KiB blocks and feeds each byte, with its offset, to an EndReader. The reader splits
 * lines at LF, stops at the first Ctrl-Z and classifies each line by Kind. It keeps the line
 * count, the start of the last run of save, end and blank lines, and the first "end" with the
 * first other line after it. End then picks the tail: that run if it holds an "end", else the
 * Ctrl-Z, else none. PlaceLines refuses when other lines follow an "end"; otherwise it appends the
 * texts or inserts them before the tail.
 */
#include "scenery/sourceend.h"

#include <cctype>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/keys.h"
#include "scenery/source/keywords.h"

namespace scenery {

namespace dos = platform::dos;

namespace {

enum class LineKind { kBlank, kSave, kEnd, kOther };

// What a line is known by: its text from the first non-blank, up to this many
// characters (a closing line is short; a longer one is another line).
constexpr size_t kKnownBy = 64;

// A line is judged by at most kKnownBy kept characters. Trailing blanks and control characters
// such as CR are dropped, and the keyword is the text before the first comma, trimmed and
// lowercased. So "END, now" and "  end  " are both end lines; leading blanks were already dropped
// by Byte.
LineKind Kind(std::string_view kept, bool longer) {
  if (longer) return LineKind::kOther;
  while (!kept.empty() && static_cast<unsigned char>(kept.back()) <= ' ') kept.remove_suffix(1);
  if (kept.empty()) return LineKind::kBlank;
  std::string keyword(kept.substr(0, kept.find(',')));
  while (!keyword.empty() && static_cast<unsigned char>(keyword.back()) <= ' ') keyword.pop_back();
  for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (keyword == keywords::kSave) return LineKind::kSave;
  if (keyword == keywords::kEnd) return LineKind::kEnd;
  return LineKind::kOther;
}

// Reads the file's lines as they go by, keeping only what SourceEnd needs.
class EndReader {
 public:
  void Byte(char c, int64_t offset) {
    // After the first Ctrl-Z every byte is ignored, so lines and offsets stop counting there.
    if (marked_) return;
    if (c == static_cast<char>(platform::keys::kCtrlZ)) {
      marked_ = true;
      markAt_ = offset;
      // The mark ends a line that had text; a mark right after a line end finishes nothing.
      if (inLine_) Finish(false);
    } else if (c == '\n') {
      // An LF ends the line even when it is empty, so an empty line is counted and classified as
      // blank.
      Finish(true);
      lineStart_ = offset + 1;
    } else {
      inLine_ = true;
      // Blanks and control characters before the first kept character are dropped. After kKnownBy
      // kept characters, only a non-blank makes the line longer, so trailing blanks beyond that
      // point do not.
      if (kept_.empty() && static_cast<unsigned char>(c) <= ' ') return;
      if (kept_.size() < kKnownBy) kept_ += c;
      else if (static_cast<unsigned char>(c) > ' ') longer_ = true;
    }
  }

  SourceEnd End(int64_t size) {
    // A last line with neither an LF nor a Ctrl-Z after it is finished here, as a line without a
    // line end.
    if (!marked_ && inLine_) Finish(false);
    e_.size = size;
    // A closing run outranks an end mark: "end\r\n\x1a" puts the tail at the end line. The run
    // starts after an LF or at offset 0, so the text before it ends with a line end.
    if (runAt_ >= 0 && runEnd_) {
      e_.tailAt = runAt_;
      e_.tailLine = runLine_;
      e_.closed = true;
      e_.saveBeforeEnd = runSave_;
      e_.lineEnded = true;
    } else if (marked_) {
      // The mark's offset is the tail, and its line number is one past the lines read. lineEnded
      // tells whether the line before the mark had an LF; for example, "report\x1a" gives false.
      e_.tailAt = markAt_;
      e_.tailLine = e_.lines + 1;
      e_.lineEnded = lastEnded_;
    } else {
      e_.lineEnded = lastEnded_;
    }
    return e_;
  }

 private:
  void Finish(bool ended) {
    const int64_t number = ++e_.lines;
    switch (Kind(kept_, longer_)) {
      case LineKind::kBlank: break;
      case LineKind::kSave:
      case LineKind::kEnd: {
        const bool end = Kind(kept_, longer_) == LineKind::kEnd;
        if (runAt_ < 0) {
          runAt_ = lineStart_;
          runLine_ = number;
          runEnd_ = runSave_ = false;
        }
        if (end) {
          runEnd_ = true;
          if (!e_.endLine) e_.endLine = number;
        } else if (!runEnd_) {
          runSave_ = true;
        }
        break;
      }
      case LineKind::kOther:
        // Any other line ends the run, so a save or end that text follows is no tail.
        runAt_ = -1;
        // Only the file's first "end" and the first other line after it are recorded; both being
        // nonzero is PlaceLines' refusal case.
        if (e_.endLine && !e_.afterEndLine) e_.afterEndLine = number;
        break;
    }
    // lastEnded_ starts true, so an empty file needs no leading line end.
    lastEnded_ = ended;
    kept_.clear();
    longer_ = inLine_ = false;
  }

  SourceEnd e_;
  std::string kept_;
  bool longer_ = false, inLine_ = false, lastEnded_ = true, marked_ = false;
  int64_t lineStart_ = 0, markAt_ = 0;
  int64_t runAt_ = -1, runLine_ = 0;  // the last run of closing and blank lines
  bool runEnd_ = false, runSave_ = false;
};

}  // namespace

SourceEnd ReadSourceEnd(const std::string& fileName) {
  int handle = 0;
  // An open failure returns only the error, and every other field keeps its default.
  if (const int error = dos::OpenFile(fileName, 0, 0, handle); error != 0) return {.error = error};
  constexpr int64_t kBlock = 64 << 10;
  std::string block(static_cast<size_t>(kBlock), '\0');
  EndReader reader;
  int64_t offset = 0;
  for (;;) {
    int64_t got = 0;
    const int error = dos::ReadFile(handle, block.data(), kBlock, got);
    // A short transfer is not an error; reading stops when a read returns no bytes.
    if (error != 0 && error != dos::kShortTransfer) {
      dos::CloseFile(handle);
      return {.error = error};
    }
    if (got <= 0) break;
    // offset + i is the byte's position in the whole file, across blocks.
    for (int64_t i = 0; i < got; ++i) reader.Byte(block[static_cast<size_t>(i)], offset + i);
    offset += got;
  }
  dos::CloseFile(handle);
  return reader.End(offset);
}

Placed PlaceLines(const std::string& fileName, const std::vector<std::string>& texts) {
  Placed p;
  // With no texts, the result is reported as written without the file being opened.
  if (texts.empty()) return {.status = Placed::kWritten};
  const SourceEnd e = ReadSourceEnd(fileName);
  // status stays at its default, kOpenFailed, and carries the read error.
  if (e.error != 0) {
    p.error = e.error;
    return p;
  }
  if (e.endLine && e.afterEndLine) {
    p.status = Placed::kAfterEnd;
    p.endLine = e.endLine;
    p.afterEndLine = e.afterEndLine;
    return p;
  }
  if (!e.lineEnded) p.bytes = "\r\n";
  for (const std::string& text : texts) p.bytes += text + "\r\n";
  p.appended = e.tailAt < 0;
  p.at = p.appended ? e.size : e.tailAt;
  p.line = p.appended ? e.lines + 1 : e.tailLine;
  // An append is one write; a line before the tail moves the tail in place.
  p.error = p.appended
                ? dos::AppendTextLine(fileName, p.bytes.substr(0, p.bytes.size() - 2))
                : dos::InsertFileBytes(fileName, p.at, e.size, p.bytes);
  // kOpenFailed also stands for a failed write, together with its DOS error.
  p.status = p.error == 0 ? Placed::kWritten : Placed::kOpenFailed;
  return p;
}

}  // namespace scenery
