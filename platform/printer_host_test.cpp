// Printer port 1 on the host: a file (a regular one, a FIFO), a command, or lp
// from PATH.
#include "platform/printer_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/keys.h"
#include "platform/run_watch.h"
#include "tests/support/platform_support.h"

namespace platform {
namespace {

using test_support::JobOf;

// The print commands start for real; the progress the user would see is recorded.
class Printer : public test_support::TwoDriveTest {
 protected:
  void SetUp() override {
    TwoDriveTest::SetUp();
    h->startPrograms = true;
    SetRunHooks({.progress = [this](RunKind kind, const std::string& name, int) {
                   shown.push_back({kind, name});
                 }});
  }
  void TearDown() override {
    SetRunHooks({});
    TwoDriveTest::TearDown();
  }
  // Esc typed after about n checks of the job's watch.
  void EscAfter(int checks) { h->Delay(checks * 1000).PressKey(keys::kEsc); }

  struct Shown {
    RunKind kind;
    std::string name;
  };
  std::vector<Shown> shown;
};

TEST_F(Printer, FileDestinationAppendsEachJob) {
  std::string out = root + "/prn.txt";
  setenv("KAVIRON_PRINTER", out.c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  EXPECT_FALSE(std::filesystem::exists(out));  // asking does not create it
  ASSERT_TRUE(HostPrinterJob(JobOf("first\r\n")));
  // In parts, larger than what is held at a time.
  const std::string big(300000, 'x');
  ASSERT_TRUE(HostPrinterJob(JobOf(std::string("second\r\n\f\0", 10) + big, 7)));
  EXPECT_EQ(Read("prn.txt"), std::string("first\r\nsecond\r\n\f\0", 17) + big);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].kind, RunKind::kPrintFile);
  EXPECT_EQ(shown[0].name, "prn.txt");

  setenv("KAVIRON_PRINTER", (root + "/nodir/prn.txt").c_str(), 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob(JobOf("lost")));
  setenv("KAVIRON_PRINTER", root.c_str(), 1);  // a directory
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob(JobOf("lost")));
}

// A job that does not go whole into a regular file leaves the file as it was.
TEST_F(Printer, AJobThatDoesNotGoWholeLeavesThePrinterFileAsItWas) {
  const std::string out = Write("prn.txt", "earlier job\r\n");
  setenv("KAVIRON_PRINTER", out.c_str(), 1);
  const std::string job(200000, 'p');
  struct Case {
    const char* what;
    int failAfter;       // parts before the job cannot be made, or -1
    int escAfter;        // checks before Esc, or -1
    long long sizeLimit; // the file size limit, or 0
  } cases[] = {
      {"the job cannot be made", 150, -1, 0},
      {"Esc", -1, 2, 0},
      {"the disk is full", -1, -1, 100000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.escAfter >= 0) EscAfter(k.escAfter);
    std::optional<test_support::FileSizeLimit> limit;
    if (k.sizeLimit > 0) limit.emplace(k.sizeLimit);
    EXPECT_FALSE(HostPrinterJob(JobOf(job, 1000, k.failAfter)));
    limit.reset();
    EXPECT_EQ(Read("prn.txt"), "earlier job\r\n");
    h->script.clear();
  }
}

// A FIFO as the printer: the shell never waits on it. Without a reader, or with
// one that does not read, the job waits under the progress box until Esc; a reader
// that reads gets the whole job; one that goes away fails the job (no SIGPIPE).
TEST_F(Printer, AFifoThatBlocksWaitsForEscAndNeverFreezes) {
  const std::string fifo = root + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("KAVIRON_PRINTER", fifo.c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  const std::string job(1 << 20, 'f');  // more than a pipe holds
  enum Reader { kNone, kReadsAll, kNeverReads, kGoesAway };
  struct Case {
    const char* what;
    Reader reader;
    int escAfter;  // -1: no Esc
    bool printed;
  } cases[] = {
      {"no reader", kNone, 5, false},
      {"a reader that never reads", kNeverReads, 5, false},
      {"a reader that reads", kReadsAll, -1, true},
      {"a reader that goes away", kGoesAway, -1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    shown.clear();
    std::string received;
    std::thread reader;
    int held = -1;
    if (k.reader == kNeverReads) held = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (k.reader == kReadsAll || k.reader == kGoesAway) {
      reader = std::thread([&fifo, &received, &k] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, k.reader == kGoesAway ? 10 : sizeof buf)) > 0) {
          received.append(buf, static_cast<size_t>(n));
          if (k.reader == kGoesAway) break;
        }
        close(fd);
      });
    }
    if (k.escAfter >= 0) EscAfter(k.escAfter);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HostPrinterJob(JobOf(job, 4096)), k.printed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    if (reader.joinable()) reader.join();
    if (held >= 0) close(held);
    if (k.reader == kReadsAll) {
      EXPECT_EQ(received.size(), job.size());
    }
    ASSERT_FALSE(shown.empty()) << "no progress box";
    EXPECT_EQ(shown[0].name, "printer.fifo");
    EXPECT_TRUE(h->script.empty());
    h->script.clear();
  }
}

TEST_F(Printer, PipeDestinationFeedsTheCommandWithoutAShell) {
  std::string out = root + "/piped.txt";
  setenv("KAVIRON_PRINTER", ("|tee -a " + out).c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  ASSERT_TRUE(HostPrinterJob(JobOf("page one\r\n")));
  const std::string big(300000, 'y');  // parts, more than a pipe holds
  ASSERT_TRUE(HostPrinterJob(JobOf("page two\r\n" + big, 100)));
  EXPECT_EQ(Read("piped.txt"), "page one\r\npage two\r\n" + big);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].kind, RunKind::kPrintJob);
  EXPECT_EQ(shown[0].name, "tee");

  // Shell syntax is just words: ";" and "rm" reach tee as file names.
  setenv("KAVIRON_PRINTER", ("|tee " + out + " ; rm " + out).c_str(), 1);
  ASSERT_TRUE(HostPrinterJob(JobOf("again\r\n")));
  EXPECT_EQ(Read("piped.txt"), "again\r\n");
  EXPECT_EQ(Read("c/;"), "again\r\n");
  EXPECT_EQ(Read("c/rm"), "again\r\n");

  // A job that cannot be made is stopped before the command sees the end of it.
  setenv("KAVIRON_PRINTER", ("|tee " + out).c_str(), 1);
  EXPECT_FALSE(HostPrinterJob(JobOf("half a job", 4, 1)));
  EXPECT_NE(Read("piped.txt"), "half a job");

  setenv("KAVIRON_PRINTER", "|false", 1);
  EXPECT_TRUE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob(JobOf("refused")));
  // A command that reads nothing: the job fails, and SIGPIPE does not end us.
  setenv("KAVIRON_PRINTER", "|true", 1);
  EXPECT_FALSE(HostPrinterJob(JobOf(std::string(1 << 20, 'x'))));
  setenv("KAVIRON_PRINTER", "|no-such-printer-command", 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob(JobOf("lost")));
  setenv("KAVIRON_PRINTER", "|", 1);
  EXPECT_FALSE(HostPrinterReady());
}

// No member of a print command's group stays: not after its normal end, not after
// Esc, not after a kill of the process that started it. The command leaves a child
// in the background that does not end on SIGTERM.
TEST_F(Printer, NothingOfAPrintCommandStays) {
  const std::string script = Write("c/print.sh",
                                   "#!/bin/sh\n"
                                   "(trap '' TERM; exec sleep 300) &\n"
                                   "read -r _ _ _ _ group _ < /proc/$$/stat\n"
                                   "echo $group > \"$1.new\" && mv \"$1.new\" \"$1\"\n"
                                   "cat > /dev/null\n"
                                   "[ \"$2\" = hang ] && exec sleep 300\n"
                                   "exit 0\n");
  chmod(script.c_str(), 0755);
  const std::string groupFile = root + "/c/group";
  enum Ending { kNormal, kEsc, kStarterKilled };
  struct Case {
    const char* what;
    Ending ending;
  } cases[] = {{"normal end", kNormal}, {"Esc", kEsc}, {"a kill of the starter", kStarterKilled}};
  const auto readGroup = [&] {
    for (int i = 0; i < 200 && !std::filesystem::exists(groupFile); ++i) usleep(20'000);
    return std::filesystem::exists(groupFile) ? std::stoi(Read("c/group")) : 0;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(groupFile);
    setenv("KAVIRON_PRINTER",
           ("|" + script + " " + groupFile + (k.ending == kNormal ? "" : " hang")).c_str(), 1);
    pid_t group = 0;
    if (k.ending == kStarterKilled) {
      const pid_t starter = fork();
      ASSERT_GE(starter, 0);
      if (starter == 0) {
        HostPrinterJob(JobOf("page\r\n"));
        _exit(0);
      }
      group = readGroup();
      kill(starter, SIGKILL);
      waitpid(starter, nullptr, 0);
    } else {
      // Esc once the command has said where it is.
      if (k.ending == kEsc) EscAfter(20);
      const bool printed = HostPrinterJob(JobOf("page\r\n"));
      EXPECT_EQ(printed, k.ending == kNormal);
      group = readGroup();
    }
    ASSERT_GT(group, 0) << "the command did not start";
    const std::vector<pid_t> left = test_support::AwaitGroupGone(group);
    EXPECT_TRUE(left.empty()) << left.size() << " of the group stayed";
    test_support::KillGroup(group);
    h->script.clear();
  }
}

TEST_F(Printer, UnsetUsesLpFromPath) {
  unsetenv("KAVIRON_PRINTER");
  std::string bin = root + "/bin";
  std::filesystem::create_directory(bin);
  setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob(JobOf("lost")));

  std::filesystem::create_symlink(SPAWN_PROBE, bin + "/lp");  // a spooler that talks
  setenv("SPAWN_PROBE_SPOOL", (root + "/spool.txt").c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  ASSERT_TRUE(HostPrinterJob(JobOf("report\r\n")));
  EXPECT_EQ(Read("spool.txt"), "report\r\n");
  unsetenv("SPAWN_PROBE_SPOOL");
}

}  // namespace
}  // namespace platform
