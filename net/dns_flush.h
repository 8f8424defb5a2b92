#pragma once
// Emptying the system's DNS cache. On this system the cache that can be
// emptied is systemd-resolved's; where it does not run nothing caches names
// for the whole system, and the result says so instead of claiming a flush.
//
// Commands run by absolute path with fixed arguments and a fixed environment,
// never through a shell, and the child inherits no descriptor beyond its
// standard three.

#include "net/event_loop.h"
#include "net/system_records.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane::net {

inline constexpr const char* kNoDnsCacheText = "This system keeps no DNS cache to flush";

struct ProcessResult {
    bool ran = false;   // started and waited for
    int exitCode = -1;  // 0..255 after a normal exit; -1 after a signal or when not waited for
    std::string output; // everything the program wrote to its standard error
    std::string error;  // why it did not run, when `ran` is false
};

// Runs arguments[0] (an absolute path; no search) with the rest as its
// arguments, standard input and output on /dev/null and standard error
// captured, and waits for it to end.
ProcessResult runProcess(const std::vector<std::string>& arguments);

// The text without leading and trailing spaces, carriage returns and line feeds.
std::string trimmed(std::string text);

struct DnsFlushSetup {
    std::string resolvedDirectory = "/run/systemd/resolve";
    std::vector<std::string> command = {"/usr/bin/resolvectl", "flush-caches"};
};

// The flush itself, blocking until the command has ended.
DnsCacheFlushResult flushDnsCacheNow(const DnsFlushSetup& setup = {});

// Runs the flush on a worker thread of its own and calls back once on the
// loop's thread; once the loop has stopped the result is dropped. Throws
// std::system_error when the thread cannot be started.
void flushDnsCacheAsync(EventLoop& loop, std::function<void(const DnsCacheFlushResult&)> callback,
                        DnsFlushSetup setup = {});

} // namespace corvane::net
