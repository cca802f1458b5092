// The watch of a file follows the path it was given: changes of the file there are
// seen, after its directory was moved away, replaced or made anew; changes of the
// file in the directory that was moved away are not. Other files beside it or above
// it never wake the program.
#include "platform/file_watch.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// Whether the wait for input would end: the watch's descriptor is readable.
bool WouldWake() {
  pollfd p{platform::WatchDescriptor(), POLLIN, 0};
  return poll(&p, 1, 0) > 0;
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

// Saves as editors make them are seen, and the watch follows the file saved; what
// other files of its directory and the one above go through wakes nothing.
TEST_F(Watch, SeesEverySaveOfTheFileAndNothingOfTheFilesBesideIt) {
  Write("KAV/MAP.DAT", "vor\r\n");
  Write("OTHER.TXT", "x");
  ASSERT_TRUE(platform::WatchFile("C:\\KAV\\MAP.DAT"));
  const std::string file = Path("KAV/MAP.DAT");
  // What a step is to the watch: a change, an event of the file that changes
  // nothing, or nothing at all (no wake-up).
  enum Seen { kChange, kNoChange, kNothing };
  struct Step {
    const char* what;
    std::function<void()> act;
    Seen seen;
  } steps[] = {
      {"appended to", [&] { Append(file, "ndb\r\n"); }, kChange},
      {"rewritten in place", [&] { Write("KAV/MAP.DAT", "com,\r\n"); }, kChange},
      {"cut back", [&] { fs::resize_file(file, 2); }, kChange},
      {"saved by a rename onto it", [&] {
         Write("KAV/MAP.TMP", "vor\r\n");
         fs::rename(Path("KAV/MAP.TMP"), file);
       }, kChange},
      {"the saved file appended to", [&] { Append(file, "ndb\r\n"); }, kChange},
      {"kept as a backup, a new one written", [&] {
         fs::rename(file, Path("KAV/MAP.BAK"));
         Write("KAV/MAP.DAT", "atis,\r\n");
       }, kChange},
      {"the backup written to", [&] { Append(Path("KAV/MAP.BAK"), "vor\r\n"); }, kNothing},
      {"removed", [&] { fs::remove(file); }, kChange},
      {"made anew", [&] { Write("KAV/MAP.DAT", "vor\r\n"); }, kChange},
      {"its permissions changed", [&] { fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add); },
       kNoChange},
      {"files beside it made, written, renamed, removed", [&] {
         Write("KAV/OTHER.DAT", "vor\r\n");
         Append(Path("KAV/OTHER.DAT"), "ndb\r\n");
         fs::rename(Path("KAV/OTHER.DAT"), Path("KAV/MAP.OLD"));
         fs::remove(Path("KAV/MAP.OLD"));
         fs::create_directory(Path("KAV/SUB"));
       }, kNothing},
      {"files above it", [&] {
         Append(Path("OTHER.TXT"), "y");
         fs::rename(Path("OTHER.TXT"), Path("OTHER.OLD"));
         Write("NEW.TXT", "z");
         fs::remove(Path("OTHER.OLD"));
       }, kNothing},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    if (step.seen == kNothing) {
      EXPECT_FALSE(WouldWake());
    }
    EXPECT_EQ(Changed(), step.seen == kChange);
    EXPECT_FALSE(WouldWake());  // the watches laid again leave nothing to read
  }
  platform::StopWatching();
}

}  // namespace
