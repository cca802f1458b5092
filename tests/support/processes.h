// Processes and print jobs for tests of starting programs and printing. Nothing
// here needs gtest: the end-to-end tests and the benchmarks use it too.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace test_support {

// Running: there, and not a zombie left for the system to reap.
bool Alive(pid_t pid);
// The processes of a group that are still running (zombies apart).
std::vector<pid_t> GroupMembers(pid_t group);
// Waits up to timeoutMs for the group to have no running member; its members then.
std::vector<pid_t> AwaitGroupGone(pid_t group, int timeoutMs = 3000);
// Kills what is left of a group (a test's clean-up after a failed check).
void KillGroup(pid_t group);

// Runs checks in a forked child as a user without privileges, so that what such a
// user may not do is checked under root too (root ignores file permissions): as
// root, the tree below dir is handed to nobody, who then runs them; otherwise they
// run as this user. What the checks return ("" when all held), or why they could
// not run.
std::string AsUnprivilegedUser(const std::string& dir, const std::function<std::string()>& checks);

// A print job of these bytes, in parts of at most partSize bytes; failAfter >= 0:
// the job fails (JobPart::kFailed) after that many parts.
platform::PrintJobSource JobOf(std::string bytes, size_t partSize = 4096, int failAfter = -1);

}  // namespace test_support
