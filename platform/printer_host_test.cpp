// Printer port 1 on the host: a file, a command, or lp from PATH.
#include "platform/printer_host.h"

#include <sys/stat.h>

#include "tests/support/platform_support.h"

namespace platform {
namespace {

// The print commands start for real.
class Printer : public test_support::TwoDriveTest {
 protected:
  void SetUp() override {
    TwoDriveTest::SetUp();
    h->startPrograms = true;
  }
};

TEST_F(Printer, FileDestinationAppendsEachJob) {
  std::string out = root + "/prn.txt";
  setenv("KAVIRON_PRINTER", out.c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  EXPECT_FALSE(std::filesystem::exists(out));  // asking does not create it
  ASSERT_TRUE(HostPrinterJob("first\r\n"));
  ASSERT_TRUE(HostPrinterJob(std::string("second\r\n\f\0", 10)));
  EXPECT_EQ(Read("prn.txt"), std::string("first\r\nsecond\r\n\f\0", 17));

  setenv("KAVIRON_PRINTER", (root + "/nodir/prn.txt").c_str(), 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob("lost"));
  setenv("KAVIRON_PRINTER", root.c_str(), 1);  // a directory
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob("lost"));
}

TEST_F(Printer, PipeDestinationFeedsTheCommandWithoutAShell) {
  std::string out = root + "/piped.txt";
  setenv("KAVIRON_PRINTER", ("|tee -a " + out).c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  ASSERT_TRUE(HostPrinterJob("page one\r\n"));
  ASSERT_TRUE(HostPrinterJob("page two\r\n"));
  EXPECT_EQ(Read("piped.txt"), "page one\r\npage two\r\n");

  // Shell syntax is just words: ";" and "rm" reach tee as file names.
  setenv("KAVIRON_PRINTER", ("|tee " + out + " ; rm " + out).c_str(), 1);
  ASSERT_TRUE(HostPrinterJob("again\r\n"));
  EXPECT_EQ(Read("piped.txt"), "again\r\n");
  EXPECT_EQ(Read("c/;"), "again\r\n");
  EXPECT_EQ(Read("c/rm"), "again\r\n");

  setenv("KAVIRON_PRINTER", "|false", 1);
  EXPECT_TRUE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob("refused"));
  // A command that reads nothing: the job fails, and SIGPIPE does not end us.
  setenv("KAVIRON_PRINTER", "|true", 1);
  EXPECT_FALSE(HostPrinterJob(std::string(1 << 20, 'x')));
  setenv("KAVIRON_PRINTER", "|no-such-printer-command", 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob("lost"));
  setenv("KAVIRON_PRINTER", "|", 1);
  EXPECT_FALSE(HostPrinterReady());
}

TEST_F(Printer, UnsetUsesLpFromPath) {
  unsetenv("KAVIRON_PRINTER");
  std::string bin = root + "/bin";
  std::filesystem::create_directory(bin);
  setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(HostPrinterReady());
  EXPECT_FALSE(HostPrinterJob("lost"));

  std::filesystem::create_symlink(SPAWN_PROBE, bin + "/lp");  // a spooler that talks
  setenv("SPAWN_PROBE_SPOOL", (root + "/spool.txt").c_str(), 1);
  EXPECT_TRUE(HostPrinterReady());
  ASSERT_TRUE(HostPrinterJob("report\r\n"));
  EXPECT_EQ(Read("spool.txt"), "report\r\n");
  unsetenv("SPAWN_PROBE_SPOOL");
}

}  // namespace
}  // namespace platform
