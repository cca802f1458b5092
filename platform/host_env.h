// The process environment as the platform units read it: one reader of variables
// and one search of PATH.
#pragma once
#include <string>

namespace platform {

// The variable's value; "" when it is unset.
std::string EnvValue(const char* name);

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG),
// e.g. "UTF-8" or "ANSI_X3.4-1968"; for a locale that is not installed, what its
// name says after the dot ("en_US.UTF-8": "UTF-8"); "" for none.
std::string LocaleCharset();

// A name with a slash is a path, made absolute; a bare name is looked up in the
// absolute directories of PATH (unset: /usr/local/bin:/usr/bin:/bin), never in the
// working directory. "" when no executable file is found.
std::string FindExecutable(const std::string& name);

}  // namespace platform
