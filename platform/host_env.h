// The process environment as the platform units read it: one reader of variables
// and one search of PATH.
#pragma once
#include <string>

namespace platform {

// The variable's value; "" when it is unset.
std::string EnvValue(const char* name);

// A name with a slash is a path, made absolute; a bare name is looked up in the
// absolute directories of PATH (unset: /usr/local/bin:/usr/bin:/bin), never in the
// working directory. "" when no executable file is found.
std::string FindExecutable(const std::string& name);

}  // namespace platform
