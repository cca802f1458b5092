// The terminal back end on a pseudo-terminal: input arrives whole however fast it
// comes, and a terminal that goes away ends the program.
#include "platform/terminal_backend.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "tests/support/platform_support.h"
#include "tests/support/pty.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A terminal back end on a fresh pseudo-terminal, installed for the test's run.
class OnPty : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The test's own signal handlers stay: the back end puts them back when it goes.
    auto backend = MakeTerminalBackendOn(pty.OpenSlave());
    ASSERT_NE(backend, nullptr);
    InstallBackend(std::move(backend));
  }
  void TearDown() override {
    pty.Drain();
    PlatformTest::TearDown();  // the headless back end again: the terminal one is left
  }

  // Offers the rest of text to the terminal and pumps once; returns what is left.
  std::string_view Feed(std::string_view rest) {
    rest.remove_prefix(pty.Offer(rest));
    Host().PumpInput(10'000);
    pty.Drain();
    return rest;
  }

  test_support::PseudoTerminal pty;
};

std::string Pasted(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Read keys one by one, as a program does.
std::string TakeKeys() {
  std::string got;
  Key k;
  while (TryReadKey(k)) got += static_cast<char>(k.ch);
  return got;
}

TEST_F(OnPty, AFullKeyBufferLeavesTheRestInTheTerminalUntilThereIsRoom) {
  const std::string paste = Pasted(10'000);
  std::string_view rest = paste;
  // Nobody takes keys: the buffer fills to its size and no further.
  const auto deadline = Clock::now() + 5s;
  while (KeyRoom() > 0 && Clock::now() < deadline) rest = Feed(rest);
  ASSERT_EQ(KeyRoom(), 0u);
  for (int i = 0; i < 20; ++i) rest = Feed(rest);
  EXPECT_EQ(KeyRoom(), 0u);
  int waiting = 0;
  const int slave = pty.OpenSlave();
  ioctl(slave, FIONREAD, &waiting);
  close(slave);
  EXPECT_GT(waiting + rest.size(), 0u) << "the terminal holds what the buffer could not";

  // The program takes keys: everything comes, in order, nothing twice.
  std::string got = TakeKeys();
  while (got.size() < paste.size() && Clock::now() < deadline + 10s) {
    rest = Feed(rest);
    got += TakeKeys();
  }
  EXPECT_EQ(got.size(), paste.size());
  EXPECT_EQ(got, paste);
}

TEST_F(OnPty, KeysTakenAsTheyComeArriveWhole) {
  const std::string paste = Pasted(50'000);
  std::string_view rest = paste;
  std::string got;
  const auto deadline = Clock::now() + 15s;
  while (got.size() < paste.size() && Clock::now() < deadline) {
    rest = Feed(rest);
    Key k;
    for (int i = 0; i < 1000 && TryReadKey(k); ++i) got += static_cast<char>(k.ch);
  }
  EXPECT_EQ(got, paste);
}

// While the queue is full the terminal holds the rest of the input; taken a key at
// a time, the program reads it a byte at a time, each long after the one before.
// A mouse report read so is still a mouse report (never the text "<35;14;3M"), and
// a paste still one paste.
TEST_F(OnPty, ASequenceHeldInTheTerminalIsNeverCutByItsTimeout) {
  for (size_t i = 0; i < kKeyBufferSize; ++i) PushKey(Key{'x', 45});
  const std::string sent = "\x1b[<35;14;3M\x1b[200~one\rtwo\x1b[201~abc";
  ASSERT_EQ(pty.Offer(sent), sent.size());
  Key k;
  for (size_t i = 0; i < sent.size(); ++i) {
    std::this_thread::sleep_for(30ms);  // past the lone Esc's timeout
    ASSERT_TRUE(TryReadKey(k));
    ASSERT_EQ(k.ch, 'x');
  }
  std::string keys;
  std::vector<Event> others;
  const auto deadline = Clock::now() + 5s;
  while (keys.size() < kKeyBufferSize - sent.size() + 3 && Clock::now() < deadline) {
    Event e;
    if (!TakeEvent(e, {.all = true})) continue;
    if (e.kind == EventKind::kKey) keys += static_cast<char>(e.key.ch);
    else others.push_back(e);
  }
  EXPECT_EQ(keys, std::string(kKeyBufferSize - sent.size(), 'x') + "abc");
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0].kind, EventKind::kMotion);
  EXPECT_EQ(std::pair(others[0].row, others[0].col), std::pair(3, 14));
  EXPECT_EQ(others[1].kind, EventKind::kPaste);
  EXPECT_EQ(others[1].text, "one\ntwo");
}

// A worker thread's wake-up ends the program's one wait for input and arrives as an
// event of the queue, among the keys; wake-ups of one reason merge while they wait.
TEST_F(OnPty, AWorkersWakeUpEndsTheWaitAsAnEventOfTheQueue) {
  std::thread worker([] {
    std::this_thread::sleep_for(50ms);
    PostWake(WakeReason::kWorkDone);
    PostWake(WakeReason::kWorkDone);
  });
  const Event e = WaitEvent({.all = true});
  worker.join();
  EXPECT_EQ(e.kind, EventKind::kWake);
  EXPECT_EQ(e.wake, WakeReason::kWorkDone);
  PostWake(WakeReason::kWorkDone);
  PostWake(WakeReason::kWorkDone);
  ASSERT_EQ(pty.Offer("a"), 1u);
  std::string taken;
  for (int n = 0; n < 2;) {
    Event next = WaitEvent({.all = true});
    if (next.kind == EventKind::kWake) taken += next.wake == WakeReason::kWorkDone ? "W" : "?";
    else if (next.kind == EventKind::kKey) taken += static_cast<char>(next.key.ch);
    else continue;
    ++n;
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, "Wa");
  EXPECT_FALSE(EventsWaiting());
}

// A program that is not the session leader gets no SIGHUP when its terminal goes;
// what it sees on the terminal is the hang-up. Each case runs in a child process.
TEST(TerminalGone, EndsTheProgramAsAHangUp) {
  struct Case {
    const char* name;
    bool fullBuffer;  // nothing is read from the terminal while the buffer is full
    bool ignoreHup;   // started with SIGHUP ignored (nohup)
  } cases[] = {{"waiting for input", false, false},
               {"with a full key buffer", true, false},
               {"with SIGHUP ignored", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          if (c.ignoreHup) signal(SIGHUP, SIG_IGN);
          test_support::PseudoTerminal pty;
          test_support::FreshPlatform();
          InstallBackend(MakeTerminalBackendOn(pty.OpenSlave()));
          if (c.fullBuffer)
            for (size_t i = 0; i < kKeyBufferSize; ++i) PushKey(Key{'x', 45});
          pty.Close();
          for (int i = 0; i < 100; ++i) Host().PumpInput(50'000);
          _exit(0);  // still running: the hang-up was missed
        },
        ::testing::KilledBySignal(SIGHUP), "");
  }
}

}  // namespace
}  // namespace platform
