#pragma once
// Emptying the system's DNS cache. On this system the cache that can be
// emptied is systemd-resolved's; where it does not run nothing caches names
// for the whole system, and the result says so instead of claiming a flush.
//
// The flush command runs through runProcess (net/process_runner.h); its
// standard error is the message of a flush that failed.

#include "net/event_loop.h"
#include "net/system_records.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane::net {

inline constexpr const char* kNoDnsCacheText = "This system keeps no DNS cache to flush";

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
