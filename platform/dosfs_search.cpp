// Directory search with DOS wildcards over 8.3 names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "platform/dos_internal.h"
#include "platform/dosfs.h"

namespace platform::dos {
namespace {

using Fcb = std::array<char, 11>;  // name padded to 8, extension padded to 3

// "*" fills the rest of its part with "?"; characters past a part's width are dropped.
Fcb PatternFcb(const std::string& pattern) {
  // Blank padding; '?' marks a position that matches anything.
  Fcb fcb;
  fcb.fill(' ');
  // The split is at the first dot, so "two.dots.txt" has extension "dots.txt", cut to "DOT".
  size_t dot = pattern.find('.');
  std::string name = pattern.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : pattern.substr(dot + 1);
  auto fill = [&](const std::string& part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(fcb.begin() + at + i, fcb.begin() + at + width, '?');
        break;
      }
      fcb[at + i] = UpperAscii(std::string(1, part[i]))[0];
    }
  };
  fill(name, 0, 8);
  fill(ext, 8, 3);
  return fcb;
}

bool ValidDosChar(unsigned char c) {
  // A dot is rejected because it may appear only as the separator; a second dot therefore lands in
  // the extension and fails here.
  return c > ' ' && !std::strchr("\"*+,/:;<=>?[\\]|.", c) && c != 127;
}

// True when the host name fits 8.3; `fcb` gets its upper-case padded form.
bool NameFcb(const std::string& host, Fcb& fcb) {
  size_t dot = host.find('.');
  std::string name = host.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : host.substr(dot + 1);
  // "LONGNAME1.TXT" (9-character name), "x.toolong" and ".hidden" (empty name) fail here; "trail."
  // fails on the next line.
  if (name.empty() || name.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (unsigned char c : name + ext)
    if (!ValidDosChar(c)) return false;
  fcb.fill(' ');
  std::string upName = UpperAscii(name), upExt = UpperAscii(ext);
  std::copy(upName.begin(), upName.end(), fcb.begin());
  std::copy(upExt.begin(), upExt.end(), fcb.begin() + 8);
  return true;
}

bool Matches(const Fcb& pattern, const Fcb& name) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

// Year minus 1980 goes in bits 9–15, month in 5–8, day in 0–4; hour in 11–15, minute in 5–10,
// seconds halved in 0–4. Example: 2001-02-03 04:05:07 gives date (21<<9)|(2<<5)|3 and time
// (4<<11)|(5<<5)|3.
void DosStamp(time_t t, uint16_t& date, uint16_t& time) {
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    date = (1 << 5) | 1;  // 1980-01-01 00:00:00
    time = 0;
    return;
  }
  // 127 is the largest year offset 7 bits hold, so later times clamp to the last representable
  // moment.
  if (year > 2107) {
    date = (127 << 9) | (12 << 5) | 31;
    time = (23 << 11) | (59 << 5) | 29;
    return;
  }
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace

bool FitsDosName(const std::string& host) {
  Fcb fcb;
  return NameFcb(host, fcb);
}

int FindFirst(const std::string& pattern, int attribute, Search& search, FoundEntry& found) {
  // Cleared first, so a failed search leaves no stale entries behind.
  search = Search{};
  std::string name;
  if (int err = TakeName(pattern, name)) return err;
  size_t split = name.find_last_of("\\/");
  // A drive prefix with no separator, as in "C:*.*", splits after the colon.
  if (split == std::string::npos && name.size() >= 2 && name[1] == ':') split = 1;
  std::string dirPart = split == std::string::npos ? "" : name.substr(0, split + 1);
  std::string filePart = split == std::string::npos ? name : name.substr(split + 1);
  if (filePart.empty()) return kPathNotFound;

  DosTarget dir;
  // dirPart keeps its trailing separator, so adding "." names the folder itself ("" becomes ".",
  // the current folder).
  if (int err = Translate(dirPart + ".", dir)) return err;
  std::string hostDir = dir.Host();
  DIR* d = opendir(hostDir.c_str());
  // Also taken when the directory part names a file.
  if (!d) return kPathNotFound;
  std::vector<std::string> hostNames;
  while (dirent* e = readdir(d)) hostNames.emplace_back(e->d_name);
  closedir(d);
  // Byte order puts the all-upper-case spelling first among names that differ only
  // in case: the one the name resolution picks too.
  std::sort(hostNames.begin(), hostNames.end());

  Fcb want = PatternFcb(filePart);
  std::unordered_set<std::string> seen;
  for (const auto& host : hostNames) {
    Fcb fcb;
    if (host[0] == '.' || !NameFcb(host, fcb) || !Matches(want, fcb)) continue;
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder; an entry stat cannot reach is
    // skipped.
    if (stat(JoinHost(hostDir, {host}).c_str(), &st) != 0) continue;
    FoundEntry entry;
    if (S_ISDIR(st.st_mode)) {
      // Folders appear only when the directory bit is asked for; other attribute bits change
      // nothing here.
      if (!(attribute & kAttrDirectory)) continue;
      entry.attribute = kAttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
      entry.attribute = kAttrArchive;
      if ((st.st_mode & 0222) == 0) entry.attribute |= kAttrReadOnly;
      // Sizes over 32 bits are clamped to 0xFFFFFFFF.
      entry.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    } else {
      continue;
    }
    entry.name = UpperAscii(host);
    // Names differing only in case are reported once; after the byte-order sort the first
    // spelling's stat and date win.
    if (!seen.insert(entry.name).second) continue;
    DosStamp(st.st_mtime, entry.date, entry.time);
    search.entries.push_back(std::move(entry));
  }
  // Sorted again on the upper-cased names, since byte order on host names put "README.DOC" and
  // "readme.txt" apart.
  std::sort(search.entries.begin(), search.entries.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  if (search.entries.empty())
    return filePart.find_first_of("*?") == std::string::npos ? kFileNotFound : kNoMoreFiles;
  return FindNext(search, found);
}

int FindNext(Search& search, FoundEntry& found) {
  // Past the end, `found` keeps the last entry and every further call returns kNoMoreFiles.
  if (search.next >= search.entries.size()) return kNoMoreFiles;
  found = search.entries[search.next++];
  return kOk;
}

}  // namespace platform::dos
