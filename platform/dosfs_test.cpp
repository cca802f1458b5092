// Drives, name translation, handles, renames and text files on a temporary tree.
#include "platform/dosfs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <ctime>

#include "tests/support/platform_support.h"

namespace platform::dos {
namespace {

using Drives = test_support::TwoDriveTest;

size_t RegularFiles(const std::string& dir) {
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  return files;
}

TEST_F(Drives, CurrentDriveAndDirComeFromTheHostDirectory) {
  Write("c/Work/Deep/f");
  ASSERT_EQ(chdir((root + "/c/Work/Deep").c_str()), 0);
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDir(), "Work\\Deep");
  EXPECT_TRUE(DriveExists('d'));
  EXPECT_FALSE(DriveExists('E'));
  EXPECT_EQ(DosPathOf(root + "/d"), "D:\\");
  EXPECT_EQ(DosPathOf(root + "/c/Work"), "C:\\Work");
  EXPECT_EQ(DosPathOf(root), "");

  // The longest root wins when drives nest.
  setenv("KAVIRON_DRIVES", ("C=" + root + ";E=" + root + "/c/Work").c_str(), 1);
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(CurrentDir(), "Deep");

  // Outside every drive.
  setenv("KAVIRON_DRIVES", ("D=" + root + "/d").c_str(), 1);
  EXPECT_FALSE(InitDrives());

  unsetenv("KAVIRON_DRIVES");
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ("\\" + CurrentDir(), [&] {
    std::string p = root + "/c/Work/Deep";
    for (char& ch : p)
      if (ch == '/') ch = '\\';
    return p;
  }());
}

TEST_F(Drives, NamesResolveCaseInsensitivelyExactFirst) {
  std::string readme = Write("c/Sub/Readme.Txt", "x");
  Write("c/Sub/abc", "lower");
  Write("c/Sub/ABC", "upper");
  Write("c/Sub/aBc", "mixed");
  Write("d/other.dat");
  struct Case {
    const char* dos;
    bool forCreate;
    int error;
    std::string host;
  } cases[] = {
      {"C:\\SUB\\README.TXT", false, kOk, readme},
      {"sub/readme.txt", false, kOk, readme},
      {"c:sub\\.\\README.TXT\0junk", false, kOk, readme},
      {"SUB\\abc", false, kOk, root + "/c/Sub/abc"},
      {"SUB\\ABC", false, kOk, root + "/c/Sub/ABC"},
      {"SUB\\Abc", false, kOk, root + "/c/Sub/ABC"},  // first in byte order
      {"D:\\OTHER.DAT", false, kOk, root + "/d/other.dat"},
      {"D:OTHER.DAT", false, kOk, root + "/d/other.dat"},
      {"SUB\\New.File", false, kFileNotFound, ""},
      {"SUB\\New.File", true, kOk, root + "/c/Sub/New.File"},
      {"NOSUB\\X", true, kPathNotFound, ""},
      {"SUB\\README.TXT\\X", true, kPathNotFound, ""},
      {"Q:\\X", false, kPathNotFound, ""},
      {"", false, kPathNotFound, ""},
      {"\0SUB", false, kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    std::string host = "unchanged";
    int err = ResolvePath(c.dos, host, c.forCreate);
    EXPECT_EQ(err, c.error) << c.dos;
    if (c.error == kOk) {
      EXPECT_EQ(host, c.host) << c.dos;
    }
  }
  // The NUL cuts the name even inside a std::string.
  std::string host;
  EXPECT_EQ(ResolvePath(std::string("SUB\\README.TXT\0.BAK", 19), host), kOk);
  EXPECT_EQ(host, readme);
}

TEST_F(Drives, DotDotNeverLeavesTheDriveRoot) {
  Write("c/A/B/f.txt");
  Write("outside.txt");
  ASSERT_EQ(ChangeDir("\\A"), kOk);
  std::string host;
  EXPECT_EQ(ResolvePath("..\\A\\B\\F.TXT", host), kOk);
  EXPECT_EQ(host, root + "/c/A/B/f.txt");
  for (const char* dos : {"..\\..\\OUTSIDE.TXT", "\\..\\OUTSIDE.TXT", "C:..\\..\\X",
                          "B\\..\\..\\..\\C\\X", "/../c/A"}) {
    EXPECT_EQ(ResolvePath(dos, host, true), kPathNotFound) << dos;
  }
  EXPECT_EQ(ChangeDir(".."), kOk);
  EXPECT_EQ(ChangeDir(".."), kPathNotFound);
  EXPECT_EQ(CurrentDir(), "");
}

// A name over 79 characters is refused, never cut: cut to 79, the names below
// would be the file C:\<76 N>.
TEST_F(Drives, NamesOver79CharactersAreRefused) {
  const std::string name(76, 'N');
  Write("c/" + name, "long");
  std::string host;
  EXPECT_EQ(ResolvePath("C:\\" + name + std::string(1, '\0') + "TAIL", host), kOk);
  EXPECT_EQ(host, root + "/c/" + name);
  const std::string over = "C:\\" + name + "TAIL";
  EXPECT_EQ(ResolvePath(over, host, true), kPathNotFound);
  EXPECT_EQ(DeleteFile(over), kPathNotFound);
  EXPECT_EQ(AppendTextLine(over, "line"), kPathNotFound);
  EXPECT_EQ(RenameFile("C:\\" + name, over), kPathNotFound);
  Search search;
  FoundEntry found;
  EXPECT_EQ(FindFirst(over, 0, search, found), kPathNotFound);
  EXPECT_EQ(Read("c/" + name), "long");
}

TEST_F(Drives, ChangeDirAndDriveMoveTheHostDirectory) {
  Write("c/Kav/x");
  Write("d/Fs4/y");
  ASSERT_EQ(ChangeDir("kav"), kOk);
  EXPECT_EQ(CurrentDir(), "Kav");
  EXPECT_EQ(Cwd(), root + "/c/Kav");

  // Another drive's directory changes without changing the drive.
  ASSERT_EQ(ChangeDir("D:\\FS4"), kOk);
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(Cwd(), root + "/c/Kav");
  ASSERT_EQ(SetCurrentDrive('d'), kOk);
  EXPECT_EQ(CurrentDir(), "Fs4");
  EXPECT_EQ(Cwd(), root + "/d/Fs4");
  ASSERT_EQ(SetCurrentDrive('C'), kOk);
  EXPECT_EQ(Cwd(), root + "/c/Kav");

  EXPECT_EQ(SetCurrentDrive('Q'), kInvalidDrive);
  EXPECT_EQ(ChangeDir("X"), kPathNotFound);
  EXPECT_EQ(ChangeDir("\\KAV\\X"), kPathNotFound);  // a file, not a directory
  EXPECT_EQ(ChangeDir(""), kPathNotFound);
  EXPECT_EQ(CurrentDir(), "Kav");
}

TEST_F(Drives, MissingDriveRootIsNotReady) {
  setenv("KAVIRON_DRIVES", ("C=" + root + "/c;A=" + root + "/floppy").c_str(), 1);
  ASSERT_TRUE(InitDrives());
  int handle = 0;
  EXPECT_EQ(OpenFile("A:\\X.DAT", 0, 4, handle), kDriveNotReady);
  Search s;
  FoundEntry f;
  EXPECT_EQ(FindFirst("A:*.*", 0, s, f), kDriveNotReady);
}

TEST_F(Drives, OpenFileErrorsAndHandles) {
  Write("c/data.bin", "0123456789abcdefghijklmnopqrstuvwxyz0123456789");  // 46 bytes
  int handle = 77;
  EXPECT_EQ(OpenFile("MISSING.BIN", 0, 0, handle), kFileNotFound);
  EXPECT_EQ(OpenFile(std::string("\0", 1), 0, 0, handle), kPathNotFound);
  EXPECT_EQ(handle, 77);
  EXPECT_EQ(OpenFile("DATA.BIN", 3, 0, handle), kInvalidAccess);

  // A FIFO or a directory is not a file: refused without hanging.
  ASSERT_EQ(mkfifo((root + "/c/pipe").c_str(), 0600), 0);
  EXPECT_EQ(OpenFile("PIPE", 0, 0, handle), kAccessDenied);
  std::filesystem::create_directory(root + "/c/dir");
  EXPECT_EQ(OpenFile("DIR", 0, 0, handle), kAccessDenied);

  int a = 0, b = 0;
  ASSERT_EQ(OpenFile("data.bin", 0, 0, a), kOk);
  ASSERT_EQ(OpenFile("DATA.BIN", 2, 4, b), kOk);
  EXPECT_GE(a, 5);
  EXPECT_GE(b, 5);
  EXPECT_NE(a, b);

  char buf[30];
  int64_t count = 0, pos = 0;
  EXPECT_EQ(WriteFile(a, "x", 1, count), kAccessDenied);  // opened for reading
  ASSERT_EQ(SeekFile(a, 36, 0, pos), kOk);
  EXPECT_EQ(ReadFile(a, buf, 30, count), kShortTransfer);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(ReadFile(a, buf, 0, count), kShortTransfer);
  EXPECT_EQ(count, 0);

  // The size probe of the toolkit: note the position, go to the end, come back.
  ASSERT_EQ(SeekFile(a, 3, 0, pos), kOk);
  int64_t here = 0, size = 0;
  ASSERT_EQ(SeekFile(a, 0, 1, here), kOk);
  ASSERT_EQ(SeekFile(a, 0, 2, size), kOk);
  ASSERT_EQ(SeekFile(a, here, 0, pos), kOk);
  EXPECT_EQ(size, 46);
  EXPECT_EQ(ReadFile(a, buf, 2, count), kOk);
  EXPECT_EQ(std::string(buf, 2), "34");

  ASSERT_EQ(SeekFile(b, 0, 0, pos), kOk);
  ASSERT_EQ(WriteFile(b, "AB", 2, count), kOk);
  ASSERT_EQ(SeekFile(a, 0, 0, pos), kOk);
  ASSERT_EQ(ReadFile(a, buf, 3, count), kOk);
  EXPECT_EQ(std::string(buf, 3), "AB2");

  EXPECT_EQ(CloseFile(a), kOk);
  EXPECT_EQ(CloseFile(a), kInvalidHandle);
  EXPECT_EQ(ReadFile(a, buf, 1, count), kInvalidHandle);
  EXPECT_EQ(SeekFile(a, 0, 0, pos), kInvalidHandle);
  EXPECT_EQ(CloseFile(b), kOk);
  for (int never : {0, 1, 2, 3, 4}) EXPECT_EQ(CloseFile(never), kInvalidHandle);
}

TEST_F(Drives, TruncateCutsAtThePositionAndCommitKeepsTheBytes) {
  Write("c/file.bin", "0123456789");
  int handle = 0;
  ASSERT_EQ(OpenFile("FILE.BIN", 2, 0, handle), kOk);
  int64_t at = 0, count = 0;
  ASSERT_EQ(SeekFile(handle, 4, 0, at), kOk);
  EXPECT_EQ(TruncateFile(handle), kOk);
  EXPECT_EQ(WriteFile(handle, "ab", 2, count), kOk);
  EXPECT_EQ(CommitFile(handle), kOk);
  EXPECT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(Read("c/file.bin"), "0123ab");

  // Read-only handles cut nothing; closed handles are refused.
  ASSERT_EQ(OpenFile("FILE.BIN", 0, 0, handle), kOk);
  EXPECT_EQ(TruncateFile(handle), kAccessDenied);
  EXPECT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(TruncateFile(handle), kInvalidHandle);
  EXPECT_EQ(CommitFile(handle), kInvalidHandle);
  EXPECT_EQ(Read("c/file.bin"), "0123ab");
}

TEST_F(Drives, HandleTableRunsOutWithTooManyOpenFiles) {
  Write("c/f");
  std::vector<int> open;
  int handle = 0, err = kOk;
  while ((err = OpenFile("F", 0, 0, handle)) == kOk) open.push_back(handle);
  EXPECT_EQ(err, kTooManyOpenFiles);
  EXPECT_GT(open.size(), 15u);
  EXPECT_EQ(CreateFile("G", 0, handle), kTooManyOpenFiles);
  ASSERT_EQ(CloseFile(open.back()), kOk);
  EXPECT_EQ(OpenFile("F", 0, 0, handle), kOk);
  EXPECT_EQ(handle, open.back());
  // A fresh state closes everything.
  UseHeadless();
  EXPECT_EQ(OpenFile("F", 0, 0, handle), kOk);
  EXPECT_EQ(handle, 5);
}

TEST_F(Drives, CreateFileTruncatesAndKeepsTheNameAsWritten) {
  Write("c/Old.Txt", "old contents");
  int handle = 0;
  int64_t n = 0;
  ASSERT_EQ(CreateFile("OLD.TXT", 0, handle), kOk);
  ASSERT_EQ(WriteFile(handle, "new", 3, n), kOk);
  CloseFile(handle);
  EXPECT_EQ(Read("c/Old.Txt"), "new");
  ASSERT_EQ(CreateFile("NewOne.DAT\0", 0, handle), kOk);
  CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists(root + "/c/NewOne.DAT"));

  ASSERT_EQ(CreateFile("RO.DAT", kAttrReadOnly, handle), kOk);
  EXPECT_EQ(WriteFile(handle, "x", 1, n), kOk);  // the creating handle may write
  CloseFile(handle);
  EXPECT_EQ(OpenFile("RO.DAT", 2, 0, handle), kAccessDenied);
  EXPECT_EQ(CreateFile("RO.DAT", 0, handle), kAccessDenied);
  EXPECT_EQ(DeleteFile("RO.DAT"), kAccessDenied);
  EXPECT_EQ(Read("c/RO.DAT"), "x");
}

// Creating a file never goes through a link in its own name and takes nothing but a
// plain file (nothing outside the drive is made, emptied or opened); a drive's
// folder that is a link works as any folder.
TEST_F(Drives, CreateFileTakesOnlyAPlainFileAndNeverFollowsItsOwnLink) {
  namespace fs = std::filesystem;
  const std::string outside = Write("outside/kept.txt", "kept");
  fs::create_symlink(root + "/outside/made.txt", root + "/c/DANGLING.DAT");
  fs::create_symlink("/dev/null", root + "/c/DEVICE.DAT");
  fs::create_symlink(outside, root + "/c/OUTSIDE.DAT");
  ASSERT_EQ(mkfifo((root + "/c/FIFO.DAT").c_str(), 0600), 0);
  fs::create_directory(root + "/c/FOLDER.DAT");
  for (const char* name : {"DANGLING.DAT", "DEVICE.DAT", "OUTSIDE.DAT", "FIFO.DAT", "FOLDER.DAT"}) {
    int handle = 0;
    EXPECT_EQ(CreateFile(name, 0, handle), kAccessDenied) << name;
  }
  EXPECT_FALSE(fs::exists(root + "/outside/made.txt"));
  EXPECT_EQ(Read("outside/kept.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink(root + "/c/DANGLING.DAT"));
  EXPECT_TRUE(fs::is_fifo(root + "/c/FIFO.DAT"));

  fs::create_directory_symlink(root + "/outside", root + "/c/LINKED");
  int handle = 0;
  int64_t n = 0;
  ASSERT_EQ(CreateFile("LINKED\\KEPT.TXT", 0, handle), kOk);
  ASSERT_EQ(WriteFile(handle, "new", 3, n), kOk);
  CloseFile(handle);
  EXPECT_EQ(Read("outside/kept.txt"), "new");
}

TEST_F(Drives, RenameNeverReplacesAFile) {
  Write("c/A.TXT", "aaa");
  Write("c/b.txt", "bbb");
  Write("c/Sub/keep");
  EXPECT_EQ(RenameFile("A.TXT", "B.TXT"), kAccessDenied);
  EXPECT_EQ(RenameFile("a.txt", "b.txt"), kAccessDenied);
  EXPECT_EQ(Read("c/A.TXT"), "aaa");
  EXPECT_EQ(Read("c/b.txt"), "bbb");

  EXPECT_EQ(RenameFile("MISSING", "X"), kFileNotFound);
  EXPECT_EQ(RenameFile("A.TXT", "NODIR\\A.TXT"), kPathNotFound);
  EXPECT_EQ(RenameFile("A.TXT", "D:\\A.TXT"), 17);
  EXPECT_EQ(RenameFile("A.TXT", "SUB\\"), kAccessDenied);

  // Into another directory of the same drive, under a new name.
  ASSERT_EQ(RenameFile("A.TXT\0", "SUB\\Moved.txt\0"), kOk);
  EXPECT_FALSE(std::filesystem::exists(root + "/c/A.TXT"));
  EXPECT_EQ(Read("c/Sub/Moved.txt"), "aaa");

  EXPECT_EQ(DeleteFile("SUB\\MOVED.TXT"), kOk);
  EXPECT_FALSE(std::filesystem::exists(root + "/c/Sub/Moved.txt"));
  EXPECT_EQ(DeleteFile("SUB\\MOVED.TXT"), kFileNotFound);
  EXPECT_EQ(DeleteFile("SUB"), kAccessDenied);
}

TEST_F(Drives, TextLinesReadCrLfLoneLfAndStopAtCtrlZ) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
      {"cr\ralone\r\n", {"cr\ralone"}},
      {"text\r\nend\x1a" "after\r\n", {"text", "end"}},
      {"\x1a" "hidden", {}},
  };
  for (const Case& c : cases) {
    Write("c/t.txt", c.bytes);
    std::vector<std::string> lines{"stale"};
    ASSERT_EQ(ReadTextLines("T.TXT", lines), kOk);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
  std::vector<std::string> lines;
  EXPECT_EQ(ReadTextLines("NONE.TXT", lines), kFileNotFound);

  ASSERT_EQ(WriteTextLines("W.TXT", {"first", "", "last"}), kOk);
  EXPECT_EQ(Read("c/W.TXT"), "first\r\n\r\nlast\r\n");
}

TEST_F(Drives, TextLinesAreReadOnlyAsFarAsTheCallerKeeps) {
  struct Handed {
    std::string line;
    bool cut;
    bool operator==(const Handed&) const = default;
  };
  // A CR LF split across the reader's 64 KiB blocks, a line longer than the limit,
  // one of exactly the limit, and lines after the caller stops.
  const std::string first(65535, 'a');
  Write("c/BIG.TXT", first + "\r\n" + std::string(200000, 'b') + "\r\n0123456789\r\nshort\r\nnever\r\n");
  std::vector<Handed> handed;
  ASSERT_EQ(ReadTextLines("BIG.TXT", 10,
                          [&](std::string& line, bool cut) {
                            handed.push_back({line, cut});
                            return line != "short";
                          }),
            kOk);
  const std::vector<Handed> expected = {
      {"aaaaaaaaaa", true}, {"bbbbbbbbbb", true}, {"0123456789", false}, {"short", false}};
  EXPECT_EQ(handed, expected);
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTextLines("BIG.TXT", lines), kOk);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1].size(), 200000u);
}

// What a reader needs to write a file back as it was: each line's end and the end
// marks after the text (a Ctrl-Z run 70,000 long crosses a block of the reader).
TEST_F(Drives, TextLinesTellTheirEndsAndTheEndMarks) {
  using End = TextLineEnd;
  struct Case {
    std::string bytes;
    std::vector<End> ends;
    bool afterEnd;
    int64_t endMarks;
  } cases[] = {
      {"a\r\nb\nc", {End::kCrLf, End::kLf, End::kNone}, false, 0},
      {"a\r\r\n\n", {End::kCrLf, End::kLf}, false, 0},
      {"cr at the end\r", {End::kNone}, false, 0},
      {"a\n\x1a", {End::kLf}, false, 1},
      {"a\x1a\x1a\x1a", {End::kNone}, false, 3},
      {"a\r\n" + std::string(70000, '\x1a'), {End::kCrLf}, false, 70000},
      {"a\r\n\x1a\x1a" "more\r\n", {End::kCrLf}, true, 0},
      {"", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    Write("c/e.txt", c.bytes);
    TextReadDetail detail;
    std::vector<End> ends;
    ASSERT_EQ(ReadTextLines("E.TXT", 100,
                            [&](std::string&, bool) {
                              ends.push_back(detail.lineEnd);
                              return true;
                            },
                            &detail),
              kOk);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(detail.afterEnd, c.afterEnd);
    if (!c.afterEnd) {
      EXPECT_EQ(detail.endMarks, c.endMarks);
    }
  }
}

TEST_F(Drives, AppendTextLineNeverCreatesAFile) {
  EXPECT_EQ(AppendTextLine("SRC.DAT", "line"), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(root + "/c/SRC.DAT"));
  Write("c/src.dat", "head\r\n");
  ASSERT_EQ(AppendTextLine("SRC.DAT\0", "one"), kOk);
  ASSERT_EQ(AppendTextLine("src.DAT", ""), kOk);
  EXPECT_EQ(Read("c/src.dat"), "head\r\none\r\n\r\n");
  EXPECT_EQ(AppendTextLine("NOWHERE\\SRC.DAT", "x"), kPathNotFound);
}

TEST_F(Drives, AShortAppendIsCutBackToTheSizeBefore) {
  const std::string head = "head\r\n";
  Write("c/SRC.DAT", head);
  const std::string line = "macro, EZC.DAT" + std::string(56, ' ');
  // The disk fills up after 64 bytes of the 72-byte line.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = head.size() + 64;
    struct rlimit lim {limit, limit};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(AppendTextLine("SRC.DAT", line) == kShortTransfer ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read("c/SRC.DAT"), head);
  ASSERT_EQ(AppendTextLine("SRC.DAT", line), kOk);
  EXPECT_EQ(Read("c/SRC.DAT"), head + line + "\r\n");
}

// An insertion in place: the same file (inode, links, mode) with the bytes at
// their place; refused for a read-only file, a file whose size changed, a place
// beyond its end; a disk that fills up leaves the file as it was.
TEST_F(Drives, InsertFileBytesInPlace) {
  const std::string head = "head\r\n", rest = "save\r\nend\r\n";
  const std::string target = Write("c/SRC.DAT", head + rest);
  const std::string link = root + "/c/LINK.DAT";
  ASSERT_EQ(::link(target.c_str(), link.c_str()), 0);
  chmod(target.c_str(), 0640);
  struct stat before, after;
  ASSERT_EQ(stat(target.c_str(), &before), 0);
  ASSERT_EQ(InsertFileBytes("SRC.DAT", 6, 17, "vor\r\n"), kOk);
  EXPECT_EQ(Read("c/SRC.DAT"), head + "vor\r\n" + rest);
  ASSERT_EQ(stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(Read("c/LINK.DAT"), head + "vor\r\n" + rest);

  const std::string now = Read("c/SRC.DAT");
  const int64_t size = static_cast<int64_t>(now.size());
  EXPECT_EQ(InsertFileBytes("SRC.DAT", 6, size - 1, "x"), kAccessDenied);  // changed meanwhile
  EXPECT_EQ(InsertFileBytes("SRC.DAT", size + 1, size, "x"), kInvalidAccess);
  EXPECT_EQ(InsertFileBytes("MISSING.DAT", 0, 0, "x"), kFileNotFound);
  chmod(target.c_str(), 0444);
  EXPECT_EQ(InsertFileBytes("SRC.DAT", 6, size, "x"), kAccessDenied);
  chmod(target.c_str(), 0640);
  EXPECT_EQ(Read("c/SRC.DAT"), now);

  // The disk fills up: first while the room is taken, then in the write that puts
  // the bytes in place (the room was taken: here a limit between the two).
  for (const int64_t room : {int64_t{3}, int64_t{0}}) {
    SCOPED_TRACE(room);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlim_t limit = static_cast<rlim_t>(size + room);
      struct rlimit lim {limit, limit};
      if (room == 0) {
        SetBetweenWritesHook([&lim] { setrlimit(RLIMIT_FSIZE, &lim); });
      } else {
        setrlimit(RLIMIT_FSIZE, &lim);
      }
      _exit(InsertFileBytes("SRC.DAT", 6, size, "ndb\r\nvor\r\n") == kShortTransfer ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read("c/SRC.DAT"), now);
  }
}

// Between the two writes the file is the old one with blanks after its end.
TEST_F(Drives, InsertFileBytesLeavesAWholeFileBetweenItsWrites) {
  Write("c/SRC.DAT", "head\r\nend\r\n");
  std::string between;
  SetBetweenWritesHook([&] { between = Read("c/SRC.DAT"); });
  ASSERT_EQ(InsertFileBytes("SRC.DAT", 6, 11, "vor\r\n"), kOk);
  SetBetweenWritesHook({});
  EXPECT_EQ(between, "head\r\nend\r\n     ");
  EXPECT_EQ(Read("c/SRC.DAT"), "head\r\nvor\r\nend\r\n");
}

TEST_F(Drives, CutFileEndTakesOffOnlyWhatItWasGiven) {
  const std::string target = Write("c/SRC.DAT", "head\r\nsave\r\nend\r\n");
  struct stat before, after;
  ASSERT_EQ(stat(target.c_str(), &before), 0);
  EXPECT_EQ(CutFileEnd("SRC.DAT", 6, "save\r\nend\r\n"), kOk);
  EXPECT_EQ(Read("c/SRC.DAT"), "head\r\n");
  ASSERT_EQ(stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Another end, or a file that grew since: nothing changes.
  Write("c/SRC.DAT", "head\r\nSAVE\r\nend\r\n");
  EXPECT_EQ(CutFileEnd("SRC.DAT", 6, "save\r\nend\r\n"), kInvalidAccess);
  Write("c/SRC.DAT", "head\r\nsave\r\nend\r\nvor\r\n");
  EXPECT_EQ(CutFileEnd("SRC.DAT", 6, "save\r\nend\r\n"), kInvalidAccess);
  EXPECT_EQ(Read("c/SRC.DAT"), "head\r\nsave\r\nend\r\nvor\r\n");
}

TEST_F(Drives, ReplaceTextLinesSwapsTheWholeFile) {
  std::string target = Write("c/Doc.Txt", "old\r\n");
  chmod(target.c_str(), 0640);
  ASSERT_EQ(ReplaceTextLines("DOC.TXT", {"new", "text"}), kOk);
  EXPECT_EQ(Read("c/Doc.Txt"), "new\r\ntext\r\n");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(ReplaceTextLines("Fresh.Txt", {"x"}), kOk);
  EXPECT_EQ(Read("c/Fresh.Txt"), "x\r\n");
  EXPECT_EQ(RegularFiles(root + "/c"), 2u);  // no temporary left behind
}

TEST_F(Drives, ReplaceTextLinesKeepsTheOldFileWhenTheWriteFails) {
  Write("c/Keep.Txt", "precious\r\n");
  std::vector<std::string> big(1000, std::string(60, 'x'));
  // A file size limit makes the write fail part way, even for root; with the
  // limit's signal at its default, which ends a process, the write fails as well
  // and the process goes on.
  int status = 0;
  for (const auto disposition : {SIG_IGN, SIG_DFL}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      signal(SIGXFSZ, disposition);
      struct rlimit lim {4096, 4096};
      setrlimit(RLIMIT_FSIZE, &lim);
      _exit(ReplaceTextLines("KEEP.TXT", big) == kShortTransfer ? 0 : 1);
    }
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read("c/Keep.Txt"), "precious\r\n");
    EXPECT_EQ(RegularFiles(root + "/c"), 1u);
  }

  // A kill while the new bytes are written leaves the old file and no other.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string bytes(64 << 20, 'x');
    [[maybe_unused]] ssize_t n = write(ready[1], "r", 1);
    ReplaceFileBytes("KEEP.TXT", bytes);
    _exit(0);
  }
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  close(ready[0]);
  close(ready[1]);
  usleep(5'000);
  kill(pid, SIGKILL);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(RegularFiles(root + "/c"), 1u) << "a temporary file was left behind";

}

// A file the user may write in a directory they may not: no temporary file can go
// beside it, so it is rewritten in place; a file they may not write stays as it is.
TEST_F(Drives, AWritableFileInADirectoryThatIsNotIsRewrittenInPlace) {
  std::filesystem::create_directory(root + "/c/ro");
  Write("c/ro/f.txt", "kept\r\n");
  const std::string locked = Write("c/ro/g.txt", "locked\r\n");
  chmod(locked.c_str(), 0444);
  chmod((root + "/c/ro").c_str(), 0555);
  const std::string failed = test_support::AsUnprivilegedUser(root, [] {
    std::string out;
    if (ReplaceTextLines("RO\\F.TXT", {"new", "text"}) != kOk) out += "not rewritten; ";
    if (ReplaceTextLines("RO\\G.TXT", {"gone"}) != kAccessDenied) out += "a locked file not refused";
    return out;
  });
  chmod((root + "/c/ro").c_str(), 0755);
  EXPECT_EQ(failed, "");
  EXPECT_EQ(Read("c/ro/f.txt"), "new\r\ntext\r\n");
  EXPECT_EQ(Read("c/ro/g.txt"), "locked\r\n");
  EXPECT_EQ(RegularFiles(root + "/c/ro"), 2u);
}

}  // namespace
}  // namespace platform::dos
