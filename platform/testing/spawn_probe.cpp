// A small program the spawn tests start instead of a host shell.
//   spawn_probe report FILE CODE   writes its directory and whether SIGINT is
//                                  ignored to FILE, then exits with CODE
//   spawn_probe kill-self          ends by SIGTERM
//   spawn_probe cwd-is PATH        exits 9 when it runs in PATH, else 1
// Started under the name "lp" it acts as a print spooler: says "request id is
// lp-1" and copies its input to the file named by SPAWN_PROBE_SPOOL.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WorkingDir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

}  // namespace

int Spool() {
  std::puts("request id is lp-1");
  const char* spool = std::getenv("SPAWN_PROBE_SPOOL");
  FILE* out = spool ? std::fopen(spool, "wb") : nullptr;
  if (!out) return 1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, stdin)) > 0;) std::fwrite(buf, 1, n, out);
  std::fclose(out);
  return 0;
}

int main(int argc, char** argv) {
  const std::string name = argc > 0 ? argv[0] : "";
  if (name == "lp" || (name.size() > 3 && name.compare(name.size() - 3, 3, "/lp") == 0)) return Spool();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "report" && argc == 4) {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 2;
    std::fprintf(out, "%s\nSIGINT ignored: %s\n", WorkingDir().c_str(),
                 current.sa_handler == SIG_IGN ? "yes" : "no");
    std::fclose(out);
    return std::atoi(argv[3]);
  }
  if (mode == "kill-self") {
    std::raise(SIGTERM);
    return 2;
  }
  if (mode == "cwd-is" && argc == 3) return WorkingDir() == argv[2] ? 9 : 1;
  return 2;
}
