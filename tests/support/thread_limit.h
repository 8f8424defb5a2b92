#pragma once
// For tests of what happens when no thread can be started: a forked child in
// which thread creation fails the way it does when the system runs out.

#include <functional>

namespace corvane::test {

// Runs body in a forked child process and returns the code it returned; -1
// when the child did not end normally. Only the calling thread exists in the
// child; the child ends with _exit.
int runInChild(const std::function<int()>& body);

// Inside a runInChild body only: makes every later thread start of this
// process fail (the child drops to an unprivileged user with no room for
// further threads). False when that cannot be arranged here.
bool forbidNewThreads();

// The exit code a child returns when forbidNewThreads was refused.
inline constexpr int kCannotForbidThreads = 77;

} // namespace corvane::test
