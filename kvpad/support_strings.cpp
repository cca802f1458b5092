/*
 * String, line-array and CR LF buffer helpers, with 1-based columns and line numbers. Lines move
 * inside a LineArray by rotation. LinesToFar flattens them into a CR LF buffer that FarLine reads
 * back by number, and TotalLen gives that buffer's size. CopyRectToFar cuts a column range into
 * fixed-width records that FarRecord reads back by number.
 */
#include <algorithm>

#include "kvpad/support.h"

namespace kvpad {

std::string Left(const std::string& t, int n) {
  if (n <= 0) return {};
  return t.substr(0, std::min<size_t>(n, t.size()));
}

// Position p is 1-based and raised to 1 if lower. From("abc", 3) gives "c", and any p past the end
// gives an empty string.
std::string From(const std::string& t, int p) {
  if (p < 1) p = 1;
  if (static_cast<size_t>(p) > t.size()) return {};
  return t.substr(p - 1);
}

std::string Blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string TrimRight(const std::string& t) {
  const size_t end = t.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

// NUL characters count as blanks here, so a line padded with NULs is also blank to IsBlank.
int LeadingBlanks(const std::string& text) {
  int n = 0;
  while (n < static_cast<int>(text.size()) && (text[n] == ' ' || text[n] == '\0')) ++n;
  return n;
}

bool IsBlank(const std::string& text) {
  return LeadingBlanks(text) == static_cast<int>(text.size());
}

// Searches backwards from a match beginning at column start, clipped so it ends inside text, and
// '?' in pattern matches any character. It returns the 1-based column or 0. For "ab ab ab" with
// start 6, p tries 6 (a blank), then 5, then matches at 4.
int FindBack(int start, const std::string& text, const std::string& pattern) {
  const int len = static_cast<int>(text.size());
  const int plen = static_cast<int>(pattern.size());
  if (plen == 0) return 0;
  const int lastEnd = std::min(start + plen - 1, len);
  for (int p = lastEnd - plen + 1; p >= 1; --p) {
    bool match = true;
    for (int i = 0; i < plen && match; ++i)
      match = pattern[i] == '?' || pattern[i] == text[p - 1 + i];
    if (match) return p;
  }
  return 0;
}

// Index 0 is never examined, so a result of 0 means no non-empty line in 1..n.
int LastNonEmpty(const LineArray& lines, int n) {
  for (int i = std::min(n, static_cast<int>(lines.size()) - 1); i >= 1; --i)
    if (!lines[i].empty()) return i;
  return 0;
}

void RotateUp(LineArray& lines, int n, int count) {
  if (count <= 0) return;
  // Line n goes to n + count and lines n+1..n+count each move up one, so the array must reach
  // index n + count.
  std::rotate(lines.begin() + n, lines.begin() + n + 1, lines.begin() + n + count + 1);
}

// Line n + count leaves through text and the incoming text becomes line n, the lines between
// moving down one. For example, a, b, c at 3..5 with text "t" and count 2 give t, a, b, with text
// "c".
void RotateDown(LineArray& lines, int n, std::string& text, int count) {
  if (count > 0)
    std::rotate(lines.begin() + n, lines.begin() + n + count, lines.begin() + n + count + 1);
  std::swap(lines[n], text);
}

int TotalLen(const LineArray& lines, int n, int count) {
  int total = 0;
  // The 2 per line is the CR LF that LinesToFar appends, so the total equals far's size.
  for (int i = n; i < n + count; ++i) total += static_cast<int>(lines[i].size()) + 2;
  return total;
}

void LinesToFar(const LineArray& lines, int n, std::string& far, int count) {
  far.clear();
  for (int i = n; i < n + count; ++i) {
    far += lines[i];
    far += "\r\n";
  }
}

namespace {

// Offset of line k (1-based) of a CR LF buffer, or npos.
size_t FarLineStart(const std::string& far, int k) {
  size_t pos = 0;
  for (int i = 1; i < k; ++i) {
    const size_t cr = far.find('\r', pos);
    if (cr == std::string::npos) return std::string::npos;
    // Skips the CR and the LF expected right after it.
    pos = cr + 2;
  }
  return pos <= far.size() ? pos : std::string::npos;
}

}  // namespace

std::string FarLine(const std::string& far, int k) {
  const size_t start = FarLineStart(far, k);
  if (start == std::string::npos) return {};
  const size_t cr = far.find('\r', start);
  return far.substr(start, (cr == std::string::npos ? far.size() : cr) - start);
}

void CopyRectToFar(const LineArray& lines, int n, int rows, int firstCol, int width,
                   std::string& far) {
  far.clear();
  // Rows become fixed-width records with no separator. A short line is blank-padded, and a line
  // ending before firstCol gives a record of blanks.
  far.reserve(static_cast<size_t>(rows) * width);
  for (int i = n; i < n + rows; ++i) {
    std::string part = From(lines[i], firstCol).substr(0, std::max(width, 0));
    part.resize(std::max(width, 0), ' ');
    far += part;
  }
}

std::string FarRecord(int k, int recordLength, const std::string& far) {
  const size_t start = static_cast<size_t>(recordLength) * (k - 1);
  // A record number outside the buffer gives a record of blanks, and a short last record is padded
  // to recordLength.
  if (k < 1 || start >= far.size()) return std::string(std::max(recordLength, 0), ' ');
  std::string rec = far.substr(start, recordLength);
  rec.resize(recordLength, ' ');
  return rec;
}

}  // namespace kvpad
