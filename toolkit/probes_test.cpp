/*
 * Tests the start-up probes against the headless platform backend, whose microsecond clock `now`
 * and tick counter show how long a wait ran. The ToolkitTest fixture gives each test a fresh
 * headless backend and toolkit state, and the drive fixture adds a temporary drive C for the file
 * and directory probes. One test installs a backend subclass whose input pump moves time by whole
 * ticks, to check wait counting at counter wraps. Cases that need their own clock take a new
 * headless backend first.
 */
#include "toolkit/probes.h"

#include <filesystem>

#include "platform/clock.h"
#include "platform/mouse.h"
#include "toolkit/dosfiles.h"
#include "tests/support/test_support.h"

namespace toolkit {
namespace {

using ProbesTest = test_support::ToolkitTest;
using ProbesOnDrive = test_support::ToolkitDriveTest;

TEST_F(ProbesTest, ZeroWaitsReturnAtOnce) {
  const int64_t start = h->now;
  WaitTicks(0);
  WaitSeconds(0);
  EXPECT_EQ(h->now, start);
}

TEST_F(ProbesTest, WaitsCountTickChanges) {
  // Each case gives the offset into a tick where the wait starts, whether amount counts seconds or
  // ticks, and the counter difference expected: WaitSeconds(4) must give 4 x 18 = 72 changes both
  // from a tick's start and from 30,000 µs into one, and WaitTicks(1) started at 54,000 µs still
  // gives exactly one.
  struct Case {
    int64_t startMicros;  // where in a tick the wait begins
    bool seconds;
    uint16_t amount;
    uint32_t changes;
  } cases[] = {{0, true, 4, 72}, {30'000, true, 4, 72}, {0, false, 5, 5},
               {54'000, false, 1, 1}, {10'000, true, 1, 18}};
  for (const auto& c : cases) {
    // Each case takes its own headless backend, so the clock set on the next line is not what the
    // previous case left.
    auto& backend = platform::UseHeadless();
    backend.now = c.startMicros;
    const uint32_t before = platform::TickCount();
    if (c.seconds) {
      WaitSeconds(c.amount);
    } else {
      WaitTicks(c.amount);
    }
    // Both counts are uint32_t, so the difference stays right even if the counter wrapped during
    // the wait.
    EXPECT_EQ(platform::TickCount() - before, c.changes) << c.amount;
  }
}

// A host that is slow to come back: every wait lets `jump` ticks pass.
class JumpingClock : public platform::HeadlessBackend {
 public:
  explicit JumpingClock(int jump) : jump_(jump) {}
  void PumpInput(int64_t) override { now += jump_ * kTickMicros; }
  // One tick in microseconds, so the expected end time of a wait of n ticks is n x kTickMicros.
  static constexpr int64_t kTickMicros = 54926;

 private:
  int jump_;
};

// 0x0FFF0 is 16 ticks short of 0x10000, so a 30-tick wait crosses the low word's wrap; the second
// base is labelled as the midnight case, and 100 crosses nothing.
TEST_F(ProbesTest, WaitsCountTicksThatPassedAcrossTheCountersWraps) {
  struct Case {
    uint32_t tickBase;  // the counter at the start of the wait
    const char* what;
  } cases[] = {{0x0FFF0, "low word wrap"}, {0x1800A0, "midnight"}, {100, "no wrap"}};
  for (const auto& c : cases) {
    auto backend = std::make_unique<JumpingClock>(5);
    backend->tickBase = c.tickBase;
    JumpingClock& clock = *backend;
    platform::InstallBackend(std::move(backend));
    WaitTicks(30);
    // Six waits of five ticks each, not one more.
    EXPECT_EQ(clock.now, 6 * 5 * JumpingClock::kTickMicros) << c.what;
  }
  // Leaves a plain headless backend installed instead of the last JumpingClock.
  platform::UseHeadless();
}

TEST_F(ProbesTest, WaitSecondsFourIsAboutFourSeconds) {
  h->now = 20'000;
  const int64_t start = h->now;
  WaitSeconds(4);
  const double seconds = (h->now - start) / 1e6;
  // The wait starts 20,000 µs into a tick, so 72 tick changes take more than 71 whole ticks and no
  // more than 72; 2 ms of slack is allowed above that.
  EXPECT_GT(seconds, 71 / platform::kTicksPerSecond);
  EXPECT_LE(seconds, 72 / platform::kTicksPerSecond + 0.002);
}

TEST_F(ProbesTest, MouseReset) {
  // The fixture's headless backend has no mouse until mouseAvailable is set; with one, two buttons
  // are reported.
  EXPECT_EQ(MouseReset(), 0);
  h->mouseAvailable = true;
  EXPECT_EQ(MouseReset(), 2);
  EXPECT_EQ(platform::Mouse().showCount, -1);  // hidden after a reset
}

TEST_F(ProbesOnDrive, FileExists) {
  Write("HERE.DAT", "x");
  // A std::string built from a literal stops at its first NUL, so this name is just "HERE.DAT".
  EXPECT_EQ(FileExists("HERE.DAT\0"), -1);
  EXPECT_EQ(FileExists("here.dat"), -1);
  EXPECT_EQ(FileExists("GONE.DAT"), 0);
  EXPECT_EQ(FileExists(""), 0);
  // A name made of one NUL counts as empty and gives 0.
  EXPECT_EQ(FileExists(std::string(1, '\0')), 0);
  EXPECT_EQ(FileExists("NODIR\\HERE.DAT"), 0);

  // ".\" prefixes make long names of HERE.DAT: what follows a NUL is ignored,
  // and a name of 80 characters loses its last one.
  std::string dots;
  // 35 prefixes are 70 characters; with "HERE.DAT" and a NUL that makes 79, and one more prefix
  // gives 80.
  for (int i = 0; i < 35; ++i) dots += ".\\";
  const std::string name79 = dots + "HERE.DAT" + std::string(1, '\0');
  ASSERT_EQ(name79.size(), 79u);
  EXPECT_EQ(FileExists(name79 + "garbage"), -1);
  const std::string name80 = ".\\" + dots + "HERE.DAT";  // cut to ".\...\HERE.DA"
  ASSERT_EQ(name80.size(), 80u);
  EXPECT_EQ(FileExists(name80), 0);
}

TEST_F(ProbesOnDrive, FileExistsOnAFileHeldOpen) {
  Write("OPEN.DAT", "x");
  int handle = 0;
  ASSERT_EQ(OpenFile("OPEN.DAT", 2, 4, handle), 0);
  // A file already opened through OpenFile still counts as existing.
  EXPECT_EQ(FileExists("OPEN.DAT"), -1);
  CloseFile(handle);
}

TEST_F(ProbesOnDrive, CurrentDriveAndDirectory) {
  std::string drive = "X:\\FS4";
  GetCurrentDrive(drive);
  // Only the first character is replaced; an empty string is left empty.
  EXPECT_EQ(drive, "C:\\FS4");
  std::string empty;
  GetCurrentDrive(empty);
  EXPECT_EQ(empty, "");

  std::string buffer(64, ' ');
  EXPECT_EQ(GetCurrentDir(buffer), 0);  // the drive's root

  std::filesystem::create_directories(Path("KEL/SRC"));
  std::filesystem::current_path(Path("KEL/SRC"));
  platform::UseHeadless();
  std::string dir(64, ' ');
  const int length = GetCurrentDir(dir);
  // The result carries backslashes, with no drive and no leading backslash.
  EXPECT_EQ(dir.substr(0, length), "KEL\\SRC");
  std::string short63(63, ' ');
  EXPECT_EQ(GetCurrentDir(short63), 0);
  // A 63-character buffer gives 0 and is left untouched.
  EXPECT_EQ(short63, std::string(63, ' '));
}

}  // namespace
}  // namespace toolkit
