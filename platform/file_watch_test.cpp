// The watch of a file follows the path it was given: changes of the file there are
// seen, after its directory was moved away, replaced or made anew; changes of the
// file in the directory that was moved away are not.
#include "platform/file_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/platform_support.h"

namespace {

namespace fs = std::filesystem;
using Watch = test_support::DriveTest;

// The notifications read as the back ends read them; whether the file changed.
bool Changed() {
  platform::ReadWatchEvents();
  return platform::FileChanged();
}

void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

TEST_F(Watch, FollowsThePathWhenItsDirectoryIsMovedOrReplaced) {
  Write("KAV/MAP.DAT", "vor\r\n");
  ASSERT_TRUE(platform::WatchFile("C:\\KAV\\MAP.DAT"));
  EXPECT_FALSE(Changed());
  Append(Path("KAV/MAP.DAT"), "ndb\r\n");
  EXPECT_TRUE(Changed());
  EXPECT_FALSE(Changed());  // once

  // Moved away: the file there is not the one watched any more.
  fs::rename(Path("KAV"), Path("OLD"));
  Changed();
  Append(Path("OLD/MAP.DAT"), "com,\r\n");
  EXPECT_FALSE(Changed());
  // Made anew at the path, the file written into it: seen, and its changes after.
  fs::create_directory(Path("KAV"));
  Write("KAV/MAP.DAT", "atis,\r\n");
  EXPECT_TRUE(Changed());
  Append(Path("KAV/MAP.DAT"), "vor\r\n");
  EXPECT_TRUE(Changed());

  // Replaced by another directory renamed onto the path.
  Write("NEW/MAP.DAT", "ndb\r\n");
  fs::remove_all(Path("KAV"));
  fs::rename(Path("NEW"), Path("KAV"));
  EXPECT_TRUE(Changed());
  Append(Path("KAV/MAP.DAT"), "vor\r\n");
  EXPECT_TRUE(Changed());

  // The directory above moved away and back.
  Write("A/B/MAP.DAT", "vor\r\n");
  ASSERT_TRUE(platform::WatchFile("C:\\A\\B\\MAP.DAT"));
  fs::rename(Path("A"), Path("Z"));
  Changed();
  Append(Path("Z/B/MAP.DAT"), "ndb\r\n");
  EXPECT_FALSE(Changed());
  fs::rename(Path("Z"), Path("A"));
  EXPECT_TRUE(Changed());
  Append(Path("A/B/MAP.DAT"), "ndb\r\n");
  EXPECT_TRUE(Changed());
  platform::StopWatching();
}

}  // namespace
