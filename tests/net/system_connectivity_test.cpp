// The system's connectivity verdict: NetworkManager's state words, and the
// run of the command that reads them (its output, failures, time limit,
// descriptors and environment), with shell scripts standing in for nmcli.
#include "net/system_connectivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;

ConnectivitySource script(const std::string& text, std::chrono::milliseconds timeout = 5000ms) {
    return {{"/bin/sh", "-c", text}, timeout};
}

std::string describe(const std::optional<SystemConnectivity>& connectivity) {
    if (!connectivity) return "none";
    return std::to_string(connectivity->ipv4) + "/" + std::to_string(connectivity->ipv6) +
           (connectivity->captivePortal ? " portal" : "");
}

TEST(SystemConnectivity, StateWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"full\n", "2/2"},      {"limited\n", "1/1"},  {"portal\n", "1/1 portal"},
        {"none\n", "0/0"},      {" full \r\n", "2/2"}, {"unknown\n", "none"},
        {"", "none"},           {"FULL\n", "none"},    {"full\nlimited\n", "none"},
        {"Error: x\n", "none"},
    };
    for (const auto& [output, expected] : cases)
        EXPECT_EQ(describe(parseNetworkManagerConnectivity(output)), expected) << output;
}

TEST(SystemConnectivity, ReadsTheCommandsOutput) {
    EXPECT_EQ(describe(readSystemConnectivity(script("echo portal"))), "1/1 portal");
    // Messages on standard error are not taken for the verdict.
    EXPECT_EQ(describe(readSystemConnectivity(script("echo limited; echo full >&2"))), "1/1");
}

TEST(SystemConnectivity, NoVerdictWhenTheCommandFails) {
    // NetworkManager not running: nmcli prints its error and exits with 8.
    EXPECT_FALSE(readSystemConnectivity(script("echo full; exit 8")));
    EXPECT_FALSE(readSystemConnectivity(script("echo full; kill -9 $$")));
    EXPECT_FALSE(readSystemConnectivity({{"/nonexistent/nmcli", "general"}, 1000ms}));
    // Only absolute paths run; nothing is looked up in PATH.
    EXPECT_FALSE(readSystemConnectivity({{"sh", "-c", "echo full"}, 1000ms}));
    EXPECT_FALSE(readSystemConnectivity({{}, 1000ms}));
}

TEST(SystemConnectivity, CommandThatHangsIsKilledInTime) {
    const std::pair<const char*, const char*> cases[] = {
        {"silent", "sleep 30; echo full"},
        {"output closed", "echo full; exec >/dev/null; sleep 30"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(readSystemConnectivity(script(text, 300ms)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

TEST(SystemConnectivity, ChildGetsOnlyStandardDescriptorsAndAFixedEnvironment) {
    const int low = ::open("/dev/null", O_RDONLY); // inheritable on purpose
    const int high = ::fcntl(low, F_DUPFD, 200);
    ASSERT_GE(low, 3);
    ASSERT_GE(high, 200);
    ::setenv("CORVANE_SECRET_FOR_TEST", "leak", 1);
    const std::string check = "for fd in " + std::to_string(low) + " " + std::to_string(high) +
                              "; do [ -e /proc/$$/fd/$fd ] && exit 1; done; "
                              "[ -z \"$CORVANE_SECRET_FOR_TEST\" ] && [ \"$LC_ALL\" = C ] && "
                              "echo full";
    const auto verdict = readSystemConnectivity(script(check));
    ::unsetenv("CORVANE_SECRET_FOR_TEST");
    ::close(low);
    ::close(high);
    EXPECT_EQ(describe(verdict), "2/2");
}

TEST(SystemConnectivity, DefaultAsksNetworkManagerByAbsolutePath) {
    const ConnectivitySource source;
    EXPECT_EQ(source.command,
              (std::vector<std::string>{"/usr/bin/nmcli", "-t", "-f", "CONNECTIVITY", "general"}));
}

} // namespace
} // namespace corvane::net
