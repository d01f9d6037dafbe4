// The rule for the POSIX tests that need root, and a second user (nobody): run as root in
// CI (the environment variable CI set), they must run, and a step they cannot take (a mount,
// becoming nobody) fails the test; anywhere else such a test is skipped with the reason.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace echogrid {

// The second user, and its group.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

inline bool RunsAsRoot() { return ::geteuid() == 0; }

// The tests that need root must run here.
inline bool RootTestsRequired() { return RunsAsRoot() && ::getenv("CI") != nullptr; }

// Ends the test for a step it needs and cannot take: a fatal failure where root tests are
// required, a skip with the reason elsewhere. From SetUp the test body is then not run; a
// test function returns it: `return CannotTest("why");`.
inline void CannotTest(const std::string& why) {
  if (RootTestsRequired()) FAIL() << why;
  GTEST_SKIP() << why;
}

// In a process of root's: becomes user and group nobody for good, with no other groups.
// False when it cannot.
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNogroup, kNogroup, kNogroup) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Whether a child process of this one can become nobody.
inline bool CanBecomeNobody() {
  if (!RunsAsRoot()) return false;
  pid_t child = ::fork();
  if (child == 0) ::_exit(BecomeNobody() && ::geteuid() == kNobody ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace echogrid
