// The flush's outcome for each thing the flush command or the system can do.
#include "net/dns_flush.h"

#include "tests/support/fake_resolved.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <unistd.h>

namespace corvane::net {
namespace {

using Status = DnsCacheFlushResult::Status;

std::vector<std::string> shell(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

TEST(Trimmed, RemovesSpacesAndLineEndsButNotTabs) {
    EXPECT_EQ(trimmed(" \r\n text with  spaces \r\n"), "text with  spaces");
    EXPECT_EQ(trimmed("\ttab\t\n"), "\ttab\t");
    EXPECT_EQ(trimmed(" \n\r "), "");
    EXPECT_EQ(trimmed(""), "");
}

TEST(DnsFlush, WithoutResolvedThereIsNoCacheToFlush) {
    test::FakeResolvedDirectory stopped(false);
    // The command must not run at all.
    test::TempDirectory marks;
    const DnsCacheFlushResult result =
        flushDnsCacheNow({stopped.path(), shell("touch " + marks.path() + "/ran")});
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_EQ(result.message, kNoDnsCacheText);
    EXPECT_NE(::access((marks.path() + "/ran").c_str(), F_OK), 0);
}

TEST(DnsFlush, OutcomeFollowsTheCommand) {
    test::FakeResolvedDirectory resolved;
    struct Case {
        std::string script;
        Status status;
        std::string message;
    };
    const Case cases[] = {
        {"exit 0", Status::Flushed, ""},
        {"echo 'Failed to flush caches: Access denied' >&2; exit 1", Status::Failed,
         "Failed to flush caches: Access denied"},
        {"exit 3", Status::Failed, "sh failed with exit status 3"},
        {"kill -TERM $$", Status::Failed, "sh failed with exit status -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const DnsCacheFlushResult result = flushDnsCacheNow({resolved.path(), shell(c.script)});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.elevated, ::geteuid() == 0);
    }
    const DnsCacheFlushResult missing =
        flushDnsCacheNow({resolved.path(), {"/nonexistent/resolvectl", "flush-caches"}});
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_EQ(missing.message, "No such file or directory");
}

TEST(DnsFlush, AnswersOnceOnTheLoopThreadOrNotAtAllOnceItStopped) {
    test::FakeResolvedDirectory resolved;
    {
        EventLoop loop;
        std::promise<std::pair<DnsCacheFlushResult, bool>> answered;
        flushDnsCacheAsync(loop,
                           [&](const DnsCacheFlushResult& result) {
                               answered.set_value({result, loop.isLoopThread()});
                           },
                           {resolved.path(), shell("exit 0")});
        auto future = answered.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto [result, onLoop] = future.get();
        EXPECT_EQ(result.status, Status::Flushed);
        EXPECT_TRUE(onLoop);
    }

    auto calls = std::make_shared<std::atomic<int>>(0);
    {
        EventLoop loop;
        flushDnsCacheAsync(loop, [calls](const DnsCacheFlushResult&) { ++*calls; },
                           {resolved.path(), shell("sleep 0.3")});
        loop.stop();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(*calls, 0);
}

} // namespace
} // namespace corvane::net
