// Where new command lines go in a source file: before the closing lines ("save",
// "end") and the end marks (Ctrl-Z) the file ends with, never after an "end" that
// other lines follow (the compiler stops at the first "end").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace scenery {

// A reading of the whole file, a block at a time.
struct SourceEnd {
  int error = 0;      // DOS error of the reading (0: read)
  int64_t size = 0;   // bytes
  int64_t lines = 0;  // lines of text (up to an end mark)
  // The tail new lines go before: the closing lines the file ends with (from the
  // first "save" or "end" of the last run of closing and blank lines that holds an
  // "end"), or else its end marks; -1 when it has neither.
  int64_t tailAt = -1;
  int64_t tailLine = 0;        // the number of the tail's first line
  bool closed = false;         // the tail holds an "end"
  bool saveBeforeEnd = false;  // ... after a "save" of its own
  bool lineEnded = true;       // the text before the tail (or the file) ends with a line end
  int64_t endLine = 0;         // the first "end" (0: none)
  int64_t afterEndLine = 0;    // the first line after it that is no closing or blank line
};

SourceEnd ReadSourceEnd(const std::string& fileName);

// How a line was placed: where it went, or why not.
struct Placed {
  enum Status { kWritten, kOpenFailed, kAfterEnd } status = kOpenFailed;
  int64_t line = 0;   // the number of the first line written
  int error = 0;      // the DOS error when the file could not be read or written
  int64_t endLine = 0, afterEndLine = 0;  // kAfterEnd: the "end" and the line after it
  int64_t at = 0;     // where the bytes went
  std::string bytes;  // what was written
  bool appended = false;  // at the file's end (no tail)
};

// Writes the texts as lines (each ended by CR LF) of the existing file: appended,
// or in place before its tail; a last line without a line end gets one first.
// All or nothing, and the file is whole between any two writes (an append is one
// write; an insertion see platform::dos::InsertFileBytes). Refused after an "end"
// that other lines follow.
Placed PlaceLines(const std::string& fileName, const std::vector<std::string>& texts);

}  // namespace scenery
