/*
 * Runs the file services against a drive directory that ToolkitDriveTest sets up. Its Write, Read
 * and Path helpers work on the host files. The tests cover error codes, positions and short
 * transfers, directory search and the find-area bytes, the NUL and length rules for names, and
 * failures on a drive whose directory has been removed.
 */
#include "toolkit/dosfiles.h"

#include <filesystem>

#include "tests/support/test_support.h"

namespace toolkit {
namespace {

using FilesTest = test_support::ToolkitDriveTest;

// Byte i is 'a'+i%26, so a substring comparison shows which bytes were read. Position 91 starts at
// index 90.
std::string Bytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST_F(FilesTest, OpenFailures) {
  int handle = 77;
  EXPECT_EQ(OpenFile("MISSING.DAT\0", 0, 0, handle), 2);
  EXPECT_EQ(OpenFile("NODIR\\X.DAT", 0, 0, handle), 3);
  EXPECT_EQ(OpenFile("", 0, 0, handle), 3);
  // A leading NUL leaves an empty name, so the call gives error 3.
  EXPECT_EQ(OpenFile(std::string(1, '\0') + "A.DAT", 2, 0, handle), 3);
  // Failed opens never write handle.
  EXPECT_EQ(handle, 77);
  int count = 5;
  std::string buffer(4, ' ');
  // A handle never opened is refused by the system; the test expects 6.
  EXPECT_EQ(ReadBytes(999, buffer, count), 6);
}

TEST_F(FilesTest, ReadsPositionsAndSize) {
  const std::string data = Bytes(100);
  Write("DATA.BIN", data);
  int handle = 0, count = 0;
  ASSERT_EQ(OpenFile("data.bin\0", 2, 0, handle), 0);

  std::string buffer(30, ' ');
  SetFilePosition(handle, 91);  // 10 bytes before the end
  // 30 bytes asked with 10 left: -1 with count 10.
  EXPECT_EQ(ReadBytes(handle, buffer, count), -1);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(buffer.substr(0, 10), data.substr(90));

  std::string one(1, ' ');
  SetFilePosition(handle, 1);
  EXPECT_EQ(ReadBytes(handle, one, count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one, "a");

  std::string five(5, ' ');
  // This read takes indexes 1-5. GetFileSize must put the position back, so the next read gets
  // indexes 6-10.
  ReadBytes(handle, five, count);
  EXPECT_EQ(GetFileSize(handle), 100);
  EXPECT_EQ(ReadBytes(handle, five, count), 0);
  EXPECT_EQ(five, data.substr(6, 5));  // continues where it was

  std::string empty;
  count = 9;
  EXPECT_EQ(ReadBytes(handle, empty, count), -1);
  EXPECT_EQ(count, 0);
  CloseFile(handle);
  // On a closed handle the first seek fails, so the size is 0.
  EXPECT_EQ(GetFileSize(handle), 0);  // closed handle
}

TEST_F(FilesTest, CreateWriteAndPatch) {
  Write("OLD.CFG", "previous contents");
  int handle = 0, count = 0;
  ASSERT_EQ(CreateFile("OLD.CFG\0", 0, handle), 0);  // truncates
  EXPECT_EQ(WriteBytes(handle, "0123456789", count), 0);
  EXPECT_EQ(count, 10);
  CloseFile(handle);
  EXPECT_EQ(Read("OLD.CFG"), "0123456789");

  ASSERT_EQ(OpenFile("OLD.CFG", 2, 0, handle), 0);
  // Position 4 is offset 3, so "xy" overwrites '3' and '4'.
  SetFilePosition(handle, 4);
  EXPECT_EQ(WriteBytes(handle, "xy", count), 0);
  EXPECT_EQ(WriteBytes(handle, "", count), -1);  // writes nothing, truncates nothing
  EXPECT_EQ(count, 0);
  CloseFile(handle);
  EXPECT_EQ(Read("OLD.CFG"), "012xy56789");

  ASSERT_EQ(CreateFile("NEW.DAT", 0, handle), 0);
  CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists(Path("NEW.DAT")));
  EXPECT_EQ(CreateFile("", 0, handle), 3);
}

TEST_F(FilesTest, WriteOnReadOnlyHandleFails) {
  Write("RO.DAT", "abc");
  int handle = 0, count = 0;
  // Access 0 reads only, and sharing 4 denies none. The write then gives a positive error and the
  // file keeps its bytes.
  ASSERT_EQ(OpenFile("RO.DAT", 0, 4, handle), 0);
  EXPECT_GT(WriteBytes(handle, "zz", count), 0);
  CloseFile(handle);
  EXPECT_EQ(Read("RO.DAT"), "abc");
}

TEST_F(FilesTest, DirectoryListing) {
  Write("B.DAT", "bb");
  Write("a.dat", "a");
  Write("C.TXT", "c");
  Write("LONGNAME123.DAT", "x");  // not an 8.3 name
  std::filesystem::create_directory(Path("SUB.DAT"));

  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  // a.dat comes back as A.DAT. C.TXT does not match, the non-8.3 name is skipped, and attribute 0
  // excludes the directory SUB.DAT.
  int error = FindFirst("*.DAT\0", 0);
  while (error == 0) {
    std::string buffer(12, ' ');
    int length = 0;
    GetFoundName(buffer, length);
    names.push_back(buffer.substr(0, length));
    sizes.push_back(GetFoundSize());
    EXPECT_EQ(GetFoundAttribute() & 0x10, 0);
    error = FindNext();
  }
  EXPECT_EQ(error, platform::dos::kNoMoreFiles);
  EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "B.DAT"}));
  EXPECT_EQ(sizes, (std::vector<int32_t>{1, 2}));

  // With bit 10h set, the directory is found.
  ASSERT_EQ(FindFirst("SUB.*", 0x10), 0);
  EXPECT_EQ(GetFoundAttribute() & 0x10, 0x10);
  const int none = FindFirst("*.XYZ", 0);
  EXPECT_TRUE(none == 18 || none == 2) << none;
  EXPECT_EQ(FindFirst("NODIR\\*.*", 0), 3);
  EXPECT_EQ(FindFirst("", 0), 3);
}

TEST_F(FilesTest, FoundNameNeedsTwelveCharacters) {
  Write("ABCDEFGH.SC1", "x");
  // A 12-character name exactly fills the name field.
  ASSERT_EQ(FindFirst("*.SC1", 0), 0);
  std::string small = "12345678";
  int length = 99;
  // An 8-character buffer is below 12: neither buffer nor length changes.
  GetFoundName(small, length);
  EXPECT_EQ(small, "12345678");
  EXPECT_EQ(length, 99);
  std::string buffer(14, '-');
  GetFoundName(buffer, length);
  EXPECT_EQ(length, 12);
  // Only the first 12 cells are written; the last two keep their '-'.
  EXPECT_EQ(buffer, "ABCDEFGH.SC1--");
}

TEST_F(FilesTest, FindAreaLayout) {
  // 70000 needs more than 16 bits, so the size spans both words of the area.
  Write("SIZE.BIN", std::string(70000, 'x'));
  ASSERT_EQ(FindFirst("SIZE.BIN", 0), 0);
  const auto& area = Toolkit().files.findArea;
  EXPECT_EQ(area[26] | area[27] << 8 | area[28] << 16 | area[29] << 24, 70000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&area[30])), "SIZE.BIN");
  EXPECT_EQ(GetFoundSize(), 70000);
  // A failed search keeps the last entry found.
  EXPECT_NE(FindNext(), 0);
  EXPECT_EQ(GetFoundSize(), 70000);
}

TEST_F(FilesTest, RenameNeverReplaces) {
  Write("ONE.DAT", "one");
  Write("TWO.DAT", "two");
  // A rename onto an existing file is refused with 5, and both files keep their contents.
  EXPECT_EQ(RenameFile("ONE.DAT\0", "TWO.DAT\0"), 5);
  EXPECT_EQ(Read("ONE.DAT"), "one");
  EXPECT_EQ(Read("TWO.DAT"), "two");

  std::filesystem::create_directory(Path("SUB"));
  // Lower-case names and a backslash path move the file into a subdirectory.
  EXPECT_EQ(RenameFile("one.dat", "SUB\\THREE.DAT"), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("ONE.DAT")));
  EXPECT_EQ(Read("SUB/THREE.DAT"), "one");
  EXPECT_EQ(RenameFile("GONE.DAT", "X.DAT"), 2);
  EXPECT_EQ(RenameFile("", "X.DAT"), 3);
}

TEST_F(FilesTest, DeleteRefusesReadOnlyAndMissingFiles) {
  Write("GONE.RPT", "x");
  EXPECT_EQ(DeleteFile("gone.rpt\0"), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("GONE.RPT")));
  EXPECT_EQ(DeleteFile("GONE.RPT"), 2);
  EXPECT_EQ(DeleteFile("NODIR\\A.RPT"), 3);
  EXPECT_EQ(DeleteFile(""), 3);
  Write("KEEP.RPT", "k");
  // With read permissions only, the delete is refused with 5 and the file stays.
  std::filesystem::permissions(Path("KEEP.RPT"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read);
  EXPECT_EQ(DeleteFile("KEEP.RPT"), 5);
  EXPECT_EQ(Read("KEEP.RPT"), "k");
}

// A name stops at its first NUL; one over 79 characters is refused with error 3,
// never cut (cut, these would name the 79-character A.DAT).
TEST_F(FilesTest, NamesStopAtNulAndOverlongNamesAreRefused) {
  // 73 + 6 = 79 characters, exactly the limit; over is 80.
  const std::string dir(73, 'D'), fits = dir + "\\A.DAT", over = fits + "X";
  Write(dir + "/A.DAT", "a");
  int handle = 77;
  // The bytes after the NUL are dropped, so the 79-character name opens.
  ASSERT_EQ(OpenFile(fits + std::string("\0garbage", 8), 0, 0, handle), 0);
  CloseFile(handle);
  handle = 77;
  EXPECT_EQ(OpenFile(over, 2, 0, handle), 3);
  EXPECT_EQ(handle, 77);
  EXPECT_EQ(CreateFile(over, 0, handle), 3);
  EXPECT_EQ(DeleteFile(over), 3);
  EXPECT_EQ(RenameFile(over, "B.DAT"), 3);
  EXPECT_EQ(FindFirst(over, 0), 3);
  EXPECT_EQ(Read(dir + "/A.DAT"), "a");
}

// A drive whose medium is gone: every service gives 21 (drive not ready) at once.
class GoneDriveTest : public test_support::ToolkitDriveTest {
 protected:
  // Drive C maps to directory c and drive A to floppy, with c as the current directory.
  GoneDriveTest() : ToolkitDriveTest({.drives = {{'C', "c"}, {'A', "floppy"}}, .cwd = "c"}) {}
};

TEST_F(GoneDriveTest, DeviceFailuresComeBackAsDriveNotReady) {
  Write("c/B.DAT", "b");
  // Removing floppy is the medium that has gone.
  std::filesystem::remove_all(Path("floppy"));
  int handle = 77;
  struct Case {
    const char* what;
    int error;
  } cases[] = {
      {"open", OpenFile("A:\\X.DAT", 0, 4, handle)},
      {"create", CreateFile("A:\\X.DAT", 0, handle)},
      {"find", FindFirst("A:*.*", 0)},
      {"delete", DeleteFile("A:\\X.DAT")},
      {"rename onto it", RenameFile("B.DAT", "A:\\X.DAT")},
  };
  // Each call ran in the initializer, in the listed order, before this check.
  for (const Case& c : cases) EXPECT_EQ(c.error, 21) << c.what;
  EXPECT_EQ(handle, 77);
  // The rename's source file on drive C is left as it was.
  EXPECT_EQ(Read("c/B.DAT"), "b");
}

}  // namespace
}  // namespace toolkit
