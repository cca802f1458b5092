/*
 * Reads the process environment for the platform: variable values, the locale's character set and
 * a PATH search for executables. LocaleCharset asks the C library first and parses the variables'
 * names only when that locale cannot be made. FindExecutable accepts a candidate only when it is a
 * regular file this process may execute.
 */
#include "platform/host_env.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string LocaleCharset() {
  // Asked without changing the process's own locale.
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    std::string charset = codeset ? codeset : "";
    freelocale(locale);
    return charset;
  }
  // The first non-empty of LC_ALL, LC_CTYPE and LANG decides alone: "de_DE.ISO-8859-1@euro" gives
  // "ISO-8859-1", and a name without a dot gives "". With no '@', find gives npos and substr takes
  // the rest.
  for (const std::string& name : {EnvValue("LC_ALL"), EnvValue("LC_CTYPE"), EnvValue("LANG")}) {
    if (name.empty()) continue;
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return "";
    return name.substr(dot + 1, name.find('@', dot) - dot - 1);
  }
  return "";
}

std::string FindExecutable(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) {
    if (!IsExecutableFile(name)) return "";
    if (name[0] == '/') return name;
    char cwd[PATH_MAX];
    // A relative path such as "bin/x" run from "/home/u" gives "/home/u/bin/x"; if getcwd fails
    // the result is "".
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + name : "";
  }
  const char* set = std::getenv("PATH");
  const std::string path = set ? set : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  // Using <= lets the last directory after the final colon be read; a trailing colon gives an
  // empty entry, which is skipped.
  while (pos <= path.size()) {
    size_t end = path.find(':', pos);
    if (end == std::string::npos) end = path.size();
    const std::string dir = path.substr(pos, end - pos);
    pos = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // never the working directory by accident
    const std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}

}  // namespace platform
