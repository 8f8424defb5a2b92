#include "net/dns_flush.h"

#include "net/process_runner.h"
#include "net/resolver_config.h"

#include <thread>
#include <unistd.h>

namespace corvane::net {

namespace {

bool isTrimmed(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

} // namespace

std::string trimmed(std::string text) {
    while (!text.empty() && isTrimmed(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && isTrimmed(text[start]))
        ++start;
    text.erase(0, start);
    return text;
}

DnsCacheFlushResult flushDnsCacheNow(const DnsFlushSetup& setup) {
    DnsCacheFlushResult result;
    result.status = DnsCacheFlushResult::Status::Failed;
    result.elevated = ::geteuid() == 0;
    if (!resolvedRuns(setup.resolvedDirectory)) {
        result.message = kNoDnsCacheText;
        return result;
    }

    ProcessOptions options;
    options.capture = ProcessOptions::Capture::StandardError;
    const ProcessResult process = runProcess(setup.command, options);
    if (!process.ran) {
        result.message = process.error;
    } else if (process.exitCode == 0) {
        result.status = DnsCacheFlushResult::Status::Flushed;
    } else {
        result.message = trimmed(process.output);
        if (result.message.empty()) {
            const std::string& path = setup.command.front();
            result.message = path.substr(path.rfind('/') + 1) + " failed with exit status " +
                             std::to_string(process.exitCode);
        }
    }
    return result;
}

void flushDnsCacheAsync(EventLoop& loop, std::function<void(const DnsCacheFlushResult&)> callback,
                        DnsFlushSetup setup) {
    std::thread worker([poster = loop.poster(), callback = std::move(callback),
                        setup = std::move(setup)]() mutable {
        DnsCacheFlushResult result = flushDnsCacheNow(setup);
        poster.post(
            [callback = std::move(callback), result = std::move(result)] { callback(result); });
    });
    worker.detach();
}

} // namespace corvane::net
