// Wildcard directory search: DOS matching, the 8.3 filter, order and entry details.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "tests/support/platform_support.h"
#include "platform/dosfs.h"

namespace platform::dos {
namespace {

using Search_ = test_support::TwoDriveTest;

// Collects every name a search yields; `error` gets FindFirst's result, and a search that ends
// must end with kNoMoreFiles.
std::vector<std::string> Names(const std::string& pattern, int attribute, int* error = nullptr) {
  Search s;
  FoundEntry f;
  std::vector<std::string> names;
  int err = FindFirst(pattern, attribute, s, f);
  if (error) *error = err;
  if (err != kOk) return names;
  while (err == kOk) {
    names.push_back(f.name);
    err = FindNext(s, f);
  }
  EXPECT_EQ(err, kNoMoreFiles);
  return names;
}

TEST_F(Search_, WildcardsFollowDosRules) {
  // Only eight of these fit 8.3; the rest are too long, start with a dot, have a second dot, a
  // space or ';', or end in a dot, and DUP.TXT/dup.txt differ only in case.
  for (const char* name : {"readme.txt", "README.DOC", "NoExt", "A", "AB", "MiXed.Sc1",
                           "LONGNAME1.TXT", "LongName.Txt", "x.toolong", ".hidden", "two.dots.txt",
                           "with space.txt", "semi;c.txt", "trail.", "DUP.TXT", "dup.txt"})
    Write(std::string("c/W/") + name, name);
  std::filesystem::create_directory(root + "/c/W/SubDir");
  // SubDir fits 8.3; Long.Directory's nine-character extension does not.
  std::filesystem::create_directory(root + "/c/W/Long.Directory");

  using V = std::vector<std::string>;
  // LongName.Txt shows as LONGNAME.TXT, and DUP.TXT appears once.
  V allFiles{"A", "AB", "DUP.TXT", "LONGNAME.TXT", "MIXED.SC1", "NOEXT", "README.DOC", "README.TXT"};
  struct Case {
    const char* pattern;
    int attribute;
    V names;
  } cases[] = {
      {"W\\*.*", 0, allFiles},
      {"C:\\W\\*.*\0", 0, allFiles},
      {"w/*.*", kAttrHidden | kAttrSystem, allFiles},
      {"W\\*", 0, {"A", "AB", "NOEXT"}},  // no extension only
      {"W\\?", 0, {"A"}},
      {"W\\??", 0, {"A", "AB"}},  // ? also matches the padding
      {"W\\readme.*", 0, {"README.DOC", "README.TXT"}},
      {"W\\*.TXT", 0, {"DUP.TXT", "LONGNAME.TXT", "README.TXT"}},
      {"W\\*.t?t", 0, {"DUP.TXT", "LONGNAME.TXT", "README.TXT"}},
      {"W\\R*Z.DOC", 0, {"README.DOC"}},  // what follows * is ignored
      {"W\\*.sc1", 0, {"MIXED.SC1"}},
      {"W\\mixed.sc1", 0, {"MIXED.SC1"}},
      {"W\\LONGNAME1.TXTX", 0, {"LONGNAME.TXT"}},  // parts cut to 8 and 3
      {"W\\*.*", kAttrDirectory, {"A", "AB", "DUP.TXT", "LONGNAME.TXT", "MIXED.SC1", "NOEXT", "README.DOC",
                                 "README.TXT", "SUBDIR"}},
      {"W\\S*", kAttrDirectory, {"SUBDIR"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.pattern, c.attribute), c.names) << c.pattern;

  // ".HIDDEN" is a pattern with a blank name and extension "HID" that matches nothing; "W\\SUBDIR"
  // fails because attribute 0 excludes folders; "W\\README.TXT\\*.*" cannot open a file as a
  // folder.
  struct Failure {
    const char* pattern;
    int error;
  } failures[] = {
      {"W\\NONE.*", kNoMoreFiles},   {"W\\NONE.TXT", kFileNotFound},
      {"W\\SUBDIR", kFileNotFound},  {"NOWHERE\\*.*", kPathNotFound},
      {"W\\README.TXT\\*.*", kPathNotFound}, {"", kPathNotFound},
      {"W\\", kPathNotFound},        {"W\\.HIDDEN", kFileNotFound},
  };
  for (const Failure& f : failures) {
    int err = 0;
    EXPECT_TRUE(Names(f.pattern, 0, &err).empty()) << f.pattern;
    EXPECT_EQ(err, f.error) << f.pattern;
  }
}

TEST_F(Search_, EntriesCarrySizeDateTimeAndAttributes) {
  std::string path = Write("c/Demo.Sc1", std::string(1000, 'x'));
  struct tm tm {};
  tm.tm_year = 2001 - 1900;
  // tm_mon counts from 0, so 1 is February; tm_isdst of -1 lets mktime decide daylight time.
  tm.tm_mon = 1;
  tm.tm_mday = 3;
  tm.tm_hour = 4;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // No write bits, so the entry carries the read-only attribute.
  chmod(path.c_str(), 0444);
  std::filesystem::create_directory(root + "/c/Dir");

  Search s;
  FoundEntry f;
  // DEMO.SC1 comes before DIR because 'E' sorts below 'I'.
  ASSERT_EQ(FindFirst("*.*", kAttrDirectory, s, f), kOk);
  EXPECT_EQ(f.name, "DEMO.SC1");
  EXPECT_EQ(f.size, 1000u);
  EXPECT_EQ(f.attribute, kAttrArchive | kAttrReadOnly);
  // 21 is 2001 minus 1980.
  EXPECT_EQ(f.date, (21 << 9) | (2 << 5) | 3);
  // 7 seconds are stored halved, as 3.
  EXPECT_EQ(f.time, (4 << 11) | (5 << 5) | 3);
  ASSERT_EQ(FindNext(s, f), kOk);
  EXPECT_EQ(f.name, "DIR");
  EXPECT_EQ(f.attribute, kAttrDirectory);
  EXPECT_EQ(FindNext(s, f), kNoMoreFiles);
  EXPECT_EQ(FindNext(s, f), kNoMoreFiles);
  EXPECT_EQ(f.name, "DIR");  // the last entry stays
}

}  // namespace
}  // namespace platform::dos
