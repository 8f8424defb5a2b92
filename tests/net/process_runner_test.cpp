// The safe runner of system programs: what it captures, what the child
// inherits, its time limit, and the programs it refuses to start.
#include "net/process_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> shell(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

ProcessOptions capturing(ProcessOptions::Capture capture) {
    ProcessOptions options;
    options.capture = capture;
    return options;
}

ProcessOptions within(std::chrono::milliseconds timeout) {
    ProcessOptions options;
    options.timeout = timeout;
    return options;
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

TEST(RunProcess, CapturesStandardOutputWhenAsked) {
    const ProcessResult result = runProcess(shell("echo visible-output; echo hidden >&2"),
                                            capturing(ProcessOptions::Capture::StandardOutput));
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.output, "visible-output\n");
}

TEST(RunProcess, KeepsAtMostTheLimitButReadsToTheEnd) {
    // Far more than a pipe holds: a child that is not read to the end would
    // block and never exit.
    ProcessOptions options;
    options.mostOutput = 10;
    const ProcessResult result =
        runProcess(shell("head -c 200000 /dev/zero | tr '\\0' x >&2; exit 3"), options);
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, std::string(10, 'x'));
}

TEST(RunProcess, KilledWhenItsTimeIsUp) {
    const std::pair<const char*, const char*> cases[] = {
        {"writing nothing", "sleep 30"},
        {"output closed", "echo early >&2; exec 2>/dev/null; sleep 30"},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult result = runProcess(shell(script), within(300ms));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        EXPECT_TRUE(result.ran);
        EXPECT_TRUE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
    }
    const ProcessResult quick = runProcess(shell("exit 4"), within(5000ms));
    EXPECT_TRUE(quick.ran);
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.exitCode, 4);
}

} // namespace
} // namespace corvane::net
