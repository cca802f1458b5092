#include "dialogs/textpages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/datafiles.h"
#include "platform/dosfs.h"
#include "platform/keys.h"

namespace shell {

namespace dos = platform::dos;
using platform::keys::kCtrlZ;

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (handle_ != 0) dos::CloseFile(handle_);
    handle_ = other.handle_;
    other.handle_ = 0;
  }
  return *this;
}

TextFile::~TextFile() {
  if (handle_ != 0) dos::CloseFile(handle_);
}

namespace {

// Lines end at LF, a CR just before it is not part of the line; a Ctrl-Z or the
// end of the file ends the text. With wrap a line gives a record for each width
// characters (an empty line one blank record); without, one record of its first
// width characters.
enum class WalkEnd { kVisitorStopped, kTextEnd, kInterrupted, kReadError };

// Hands each record from record `from` on to visit(record, text) until it returns
// false. Counts records and sets marks on the way.
class Walker {
 public:
  using Visit = std::function<bool(int64_t record, std::string_view text)>;

  Walker(TextPages& t, int64_t from, bool wantText, const Visit& visit)
      : t_(t), from_(from), wantText_(wantText), visit_(visit) {}

  WalkEnd Run() {
    const RecordMark start = StartMark();
    record_ = start.record;
    recordOffset_ = start.offset;
    next_ = NextMarkAfter(record_);
    std::string block(static_cast<size_t>(std::max(t_.blockBytes, 1)), '\0');
    int64_t at = start.offset;
    for (;;) {
      int64_t position = 0;
      if (dos::SeekFile(t_.file.handle(), at, 0, position) != dos::kOk) return WalkEnd::kReadError;
      bool ended = false;
      jumpTo_ = -1;
      while (!ended && jumpTo_ < 0) {
        int64_t got = 0;
        const int rc = dos::ReadFile(t_.file.handle(), block.data(),
                                     static_cast<int64_t>(block.size()), got);
        if (rc != dos::kOk && rc != dos::kShortTransfer) return WalkEnd::kReadError;
        std::string_view data(block.data(), static_cast<size_t>(got));
        const size_t ctrlZ = data.find(static_cast<char>(kCtrlZ));
        ended = got == 0 || ctrlZ != std::string_view::npos;
        data = data.substr(0, ctrlZ);
        Block(data, at);
        if (stopped_) return WalkEnd::kVisitorStopped;
        at += static_cast<int64_t>(got);
        if (jumpTo_ >= 0) at = jumpTo_;
        else if (t_.keepGoing && !t_.keepGoing(at)) return WalkEnd::kInterrupted;
      }
      if (ended && jumpTo_ < 0) break;
    }
    Finish();
    return stopped_ ? WalkEnd::kVisitorStopped : WalkEnd::kTextEnd;
  }

 private:
  // The last mark at or before `from`, or the end of what is counted when that is
  // nearer.
  RecordMark StartMark() const {
    RecordMark start;
    auto it = std::upper_bound(t_.marks.begin(), t_.marks.end(), from_,
                               [](int64_t r, const RecordMark& m) { return r < m.record; });
    if (it != t_.marks.begin()) start = *std::prev(it);
    if (t_.known + 1 <= from_ && t_.known + 1 > start.record) start = {t_.known + 1, t_.knownEnd};
    return start;
  }

  size_t NextMarkAfter(int64_t record) const {
    auto it = std::upper_bound(t_.marks.begin(), t_.marks.end(), record,
                               [](int64_t r, const RecordMark& m) { return r < m.record; });
    return static_cast<size_t>(it - t_.marks.begin());
  }

  // The bytes of one block at file offset `at`, the text's end cut off.
  void Block(std::string_view data, int64_t at) {
    while (!data.empty() && !stopped_ && jumpTo_ < 0) {
      const size_t lf = data.find('\n');
      const bool endsLine = lf != std::string_view::npos;
      Segment(data.substr(0, lf), at, endsLine);
      if (!endsLine) return;
      data.remove_prefix(lf + 1);
      at += static_cast<int64_t>(lf) + 1;
    }
  }

  // Bytes of a line up to its LF (endsLine) or to the block's end.
  void Segment(std::string_view bytes, int64_t at, bool endsLine) {
    const int64_t lf = at + static_cast<int64_t>(bytes.size());
    if (pendingCr_) {
      pendingCr_ = false;
      // Just before the LF it ends the line; anywhere else it is text.
      if (!(endsLine && bytes.empty())) Content("\r", crOffset_);
      if (jumpTo_ >= 0 || stopped_) return;  // the CR ended the record's room: the rest is skipped
    }
    if (!bytes.empty() && bytes.back() == '\r') {
      if (!endsLine) {
        pendingCr_ = true;
        crOffset_ = lf - 1;
      }
      bytes.remove_suffix(1);
    }
    Content(bytes, at);
    if (endsLine && jumpTo_ < 0 && !stopped_) EndLine(lf + 1);
  }

  void Content(std::string_view bytes, int64_t at) {
    while (!bytes.empty() && !stopped_) {
      if (length_ >= t_.width) {
        if (!t_.wrap) {
          SkipRest();
          return;
        }
        Emit();
        if (stopped_) return;
        recordOffset_ = at;
      }
      const size_t take = std::min(bytes.size(), static_cast<size_t>(t_.width - length_));
      if (wantText_ && record_ >= from_) text_.append(bytes.substr(0, take));
      length_ += static_cast<int>(take);
      bytes.remove_prefix(take);
      at += static_cast<int64_t>(take);
    }
  }

  // A cut line's record is whole; the rest of the line is only read through when
  // the next record's start is not marked.
  void SkipRest() {
    if (next_ < t_.marks.size() && t_.marks[next_].record == record_ + 1) {
      const int64_t to = t_.marks[next_].offset;
      Emit();
      if (stopped_) return;
      StartLine(to);
      jumpTo_ = to;
      pendingCr_ = false;
    }
  }

  void Emit() {
    if (record_ > t_.marks.back().record) Mark();
    if (record_ >= from_ && !visit_(record_, text_)) stopped_ = true;
    ++record_;
    ++inLine_;
    text_.clear();
    length_ = 0;
  }

  void Mark() {
    const RecordMark& last = t_.marks.back();
    if (record_ - last.record < t_.markRecords && recordOffset_ - last.offset < t_.markBytes) return;
    t_.marks.push_back({record_, recordOffset_});
    if (t_.marks.size() <= t_.maxMarks) return;
    std::vector<RecordMark> thinned;
    for (size_t i = 0; i < t_.marks.size(); i += 2) thinned.push_back(t_.marks[i]);
    t_.marks = std::move(thinned);
    t_.markRecords *= 2;
    t_.markBytes *= 2;
    next_ = NextMarkAfter(record_);
  }

  void EndLine(int64_t nextLine) {
    if (length_ > 0 || inLine_ == 0) Emit();
    // Everything up to this line's last record is counted now.
    if (record_ - 1 >= t_.known) {
      t_.known = record_ - 1;
      t_.knownEnd = nextLine;
    }
    StartLine(nextLine);
  }

  void StartLine(int64_t at) {
    recordOffset_ = at;
    inLine_ = 0;
    length_ = 0;
    text_.clear();
    while (next_ < t_.marks.size() && t_.marks[next_].record < record_) ++next_;
  }

  void Finish() {
    if (stopped_) return;
    // A last line without a line end keeps a CR at its end.
    if (pendingCr_ && (t_.wrap || length_ < t_.width)) Content("\r", crOffset_);
    pendingCr_ = false;
    if (length_ > 0) Emit();
    if (record_ - 1 >= t_.known) {
      t_.known = record_ - 1;
      t_.complete = true;
    }
  }

  TextPages& t_;
  const int64_t from_;
  const bool wantText_;
  const Visit& visit_;
  int64_t record_ = 1;        // the record being gathered
  int64_t recordOffset_ = 0;  // where it starts
  int inLine_ = 0;            // records handed over from this line
  int length_ = 0;            // characters gathered into the record
  std::string text_;
  bool pendingCr_ = false;    // a CR at a block's end: text, or the end of the line
  int64_t crOffset_ = 0;
  size_t next_ = 0;           // the first mark after the record being gathered
  int64_t jumpTo_ = -1;       // go on reading here
  bool stopped_ = false;
};

void StartPages(int width, bool wrap, TextPages& pages) {
  pages = TextPages{};
  pages.width = std::max(width, 1);
  pages.wrap = wrap;
  pages.marks = {RecordMark{}};
}

int Opened(int handle, TextPages& pages) {
  pages.file = TextFile(handle);
  int64_t end = 0;
  if (const int rc = dos::SeekFile(handle, 0, 2, end); rc != dos::kOk) return rc;
  pages.size = end;
  return dos::kOk;
}

// Walks records from `from` on; records already held need no walk.
WalkEnd Walk(TextPages& pages, int64_t from, bool wantText, const Walker::Visit& visit) {
  if (pages.file.handle() == 0) {
    for (int64_t r = std::max<int64_t>(from, 1); r <= static_cast<int64_t>(pages.held.size()); ++r)
      if (!visit(r, pages.held[static_cast<size_t>(r - 1)])) return WalkEnd::kVisitorStopped;
    return WalkEnd::kTextEnd;
  }
  if (pages.complete && from > pages.known) return WalkEnd::kTextEnd;
  return Walker(pages, from, wantText, visit).Run();
}

}  // namespace

int OpenTextPages(const std::string& fileName, int width, bool wrap, TextPages& pages) {
  StartPages(width, wrap, pages);
  int handle = 0;
  if (const int rc = dos::OpenFile(fileName, 0, 0, handle); rc != dos::kOk) return rc;
  return Opened(handle, pages);
}

int OpenInstalledTextPages(const std::string& name, int width, bool wrap, TextPages& pages) {
  StartPages(width, wrap, pages);
  int handle = 0;
  if (const int rc = platform::OpenInstalledFile(name, handle); rc != dos::kOk) return rc;
  return Opened(handle, pages);
}

void HoldTextPages(std::vector<std::string> records, int width, TextPages& pages) {
  StartPages(width, false, pages);
  for (std::string& r : records) r.resize(static_cast<size_t>(pages.width), ' ');
  pages.held = std::move(records);
  pages.known = static_cast<int64_t>(pages.held.size());
  pages.complete = true;
}

int64_t RecordsUpTo(TextPages& pages, int64_t n) {
  if (n <= pages.known) return n;
  if (pages.complete) return pages.known;
  switch (Walk(pages, n, false, [](int64_t, std::string_view) { return false; })) {
    case WalkEnd::kVisitorStopped: return n;
    case WalkEnd::kTextEnd: return std::min(n, pages.known);
    default: return -1;
  }
}

bool ReadRecords(TextPages& pages, int64_t first, int n, std::vector<std::string>& records) {
  records.clear();
  if (n <= 0) return true;
  const WalkEnd end = Walk(pages, first, true, [&](int64_t, std::string_view text) {
    records.emplace_back(text);
    records.back().resize(static_cast<size_t>(pages.width), ' ');
    return static_cast<int>(records.size()) < n;
  });
  return end == WalkEnd::kVisitorStopped || end == WalkEnd::kTextEnd;
}

uint8_t FoldCase(uint8_t ch) {
  static const std::array<uint8_t, 256> kFold = [] {
    std::array<uint8_t, 256> f{};
    for (int i = 0; i < 256; ++i) f[i] = static_cast<uint8_t>(i);
    for (int c = 'A'; c <= 'Z'; ++c) f[c] = static_cast<uint8_t>(c - 'A' + 'a');
    // Capital and small letters of the code page: Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ, Ö ö, Ñ ñ.
    constexpr std::pair<uint8_t, uint8_t> kPairs[] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82},
                                                      {0x8E, 0x84}, {0x8F, 0x86}, {0x92, 0x91},
                                                      {0x99, 0x94}, {0xA5, 0xA4}};
    for (const auto& [capital, small] : kPairs) f[capital] = small;
    return f;
  }();
  return kFold[ch];
}

FoundText FindInRecords(TextPages& pages, int64_t from, int64_t to, const std::string& text) {
  FoundText found;
  if (text.empty() || from >= to) return found;
  std::string needle;
  for (char c : text) needle += static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  std::string folded;
  const WalkEnd end = Walk(pages, from, true, [&](int64_t record, std::string_view line) {
    if (record >= to) return false;
    folded.assign(line);
    for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
    const size_t at = folded.find(needle);
    if (at == std::string::npos) return true;
    found = {record, static_cast<int>(at) + 1};
    return false;
  });
  if (end == WalkEnd::kInterrupted || end == WalkEnd::kReadError) found = {-1, 0};
  return found;
}

}  // namespace shell
