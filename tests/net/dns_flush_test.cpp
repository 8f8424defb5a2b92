// Running the flush command, and the flush's outcome for each thing the
// command or the system can do.
#include "net/dns_flush.h"

#include "tests/support/fake_resolved.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace corvane::net {
namespace {

using Status = DnsCacheFlushResult::Status;

std::vector<std::string> shell(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

TEST(RunProcess, CapturesAllOfStandardErrorAndNothingElse) {
    // 200 000 bytes on standard error, far beyond any pipe buffer, and
    // standard output that must not show up.
    const ProcessResult result =
        runProcess(shell("echo visible-output; head -c 200000 /dev/zero | tr '\\0' x >&2; exit 7"));
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(result.output, std::string(200000, 'x'));
    EXPECT_TRUE(result.error.empty());
}

TEST(RunProcess, ChildGetsOnlyItsStandardDescriptors) {
    // Descriptors this process leaves inheritable on purpose, low and high.
    const int low = ::open("/dev/null", O_RDONLY);
    const int high = ::fcntl(low, F_DUPFD, 200);
    ASSERT_GE(low, 3);
    ASSERT_GE(high, 200);
    const std::string check = "for fd in 0 1 2 " + std::to_string(low) + " " +
                              std::to_string(high) +
                              "; do [ -e /proc/$$/fd/$fd ] && printf '%s ' $fd >&2; done";
    const ProcessResult result = runProcess(shell(check));
    ::close(low);
    ::close(high);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.output, "0 1 2 ");
}

TEST(RunProcess, EnvironmentIsFixed) {
    ::setenv("CORVANE_SECRET_FOR_TEST", "leak", 1);
    const ProcessResult result = runProcess(shell("env >&2"));
    ::unsetenv("CORVANE_SECRET_FOR_TEST");
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.output.find("CORVANE_SECRET_FOR_TEST"), std::string::npos);
    EXPECT_NE(result.output.find("LC_ALL=C"), std::string::npos);
}

TEST(RunProcess, SignalsAndFailuresToStart) {
    ProcessResult result = runProcess(shell("kill -KILL $$"));
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, -1);

    result = runProcess({"/nonexistent/program"});
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.error, "No such file or directory");

    // The program path is never searched for.
    result = runProcess({"sh", "-c", "exit 0"});
    EXPECT_FALSE(result.ran);
    EXPECT_FALSE(result.error.empty());
    result = runProcess({});
    EXPECT_FALSE(result.ran);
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
