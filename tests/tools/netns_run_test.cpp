// The test harness tools/netns-run.sh, run as root, as an ordinary user and
// where no namespace can be made: a program it runs sees only loopback, a /run,
// home and resolver of its own, and can make further namespaces; where there
// are no namespaces the program does not run and the harness says why.
// This program is run by ctest directly, not inside the harness.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using corvane::test::realRootMissing;

constexpr int kSkipped = 77;
// The probe's own exit status, which the harness must hand back.
constexpr int kProbeStatus = 3;
// A login shell's PATH for a user who is not root: no sbin folders.
constexpr const char* kUserPath = "/usr/local/bin:/usr/bin:/bin";
// An ordinary user that exists on every Debian system: nobody.
constexpr const char* kAsOtherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const std::string& command) {
    Outcome result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The probe's "key=value" lines.
std::map<std::string, std::string> facts(const std::string& output) {
    std::map<std::string, std::string> result;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (line.rfind("probe.", 0) == 0 && equals != std::string::npos)
            result[line.substr(6, equals - 6)] = line.substr(equals + 1);
    }
    return result;
}

// What a test program sees inside the harness, as facts; it makes a network
// namespace of its own as the network tests do, and leaves it for the harness
// to clear away.
constexpr const char* kProbe = R"sh(#!/bin/sh
echo "probe.ran=yes"
echo "probe.net=$(readlink /proc/self/ns/net)"
echo "probe.links=$(ip -o link show | cut -d: -f2 | tr -d ' ' | tr '\n' ' ')"
if ip netns add "$1" && ip netns exec "$1" ip link set lo up; then echo "probe.netns=made"; fi
echo "probe.home=$HOME"
echo "probe.home_mode=$(stat -c '%a' "$HOME")"
echo "probe.runtime=$XDG_RUNTIME_DIR"
echo "probe.resolver=$(grep nameserver /etc/resolv.conf | tr '\n' ' ')"
echo "probe.isolated=${CORVANE_TEST_NETNS:-}"
echo "probe.ping_groups=$(tr '\t' ' ' </proc/sys/net/ipv4/ping_group_range)"
echo "probe.tmp=${TMPDIR:-/tmp}"
echo left >"${TMPDIR:-/tmp}/$1-left"
exit 3
)sh";

// Stands in for unshare(1) where the system refuses namespaces.
constexpr const char* kRefusingUnshare = R"sh(#!/bin/sh
echo "unshare: unshare failed: Operation not permitted" >&2
exit 1
)sh";

void writeScript(const fs::path& path, const char* text) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0755);
}

struct Case {
    const char* name;
    bool otherUser;       // run as an ordinary uid that this process switches to
    bool refusingUnshare; // an unshare(1) first on PATH that always fails
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-harness-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Readable by the other user too.
        ::chmod(folder_.c_str(), 0755);
        fs::create_directory(folder_ / "bin");
        ::chmod((folder_ / "bin").c_str(), 0755);
        writeScript(folder_ / "probe", kProbe);
        writeScript(folder_ / "bin" / "unshare", kRefusingUnshare);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The harness run over the probe by the case's user, with an ordinary
    // user's PATH.
    Outcome harness(const Case& c, const std::string& namespaceName) {
        std::string command;
        if (c.otherUser) command += kAsOtherUser;
        command += std::string("env PATH=") +
                   (c.refusingUnshare ? (folder_ / "bin").string() + ":" : std::string()) +
                   kUserPath + " ";
        command +=
            std::string(CORVANE_HARNESS) + " " + (folder_ / "probe").string() + " " + namespaceName;
        return run(command);
    }

    fs::path folder_;
};

class NetnsRunTest : public HarnessTest, public ::testing::WithParamInterface<Case> {};

// Whether the case's user can make the namespaces at all, as the harness would.
std::string namespacesMissing(const Case& c) {
    std::string command;
    if (c.otherUser)
        command = std::string(kAsOtherUser) + "unshare --map-root-user --net --mount true";
    else
        command = ::geteuid() == 0 ? "unshare --net --mount true || "
                                     "unshare --map-root-user --net --mount true"
                                   : "unshare --map-root-user --net --mount true";
    const Outcome probe = run(command);
    return probe.status == 0 ? std::string() : probe.output;
}

TEST_P(NetnsRunTest, IsolatesOrSkipsWithTheReason) {
    const Case c = GetParam();
    if (c.otherUser) {
        if (const std::string why = realRootMissing(); !why.empty())
            GTEST_SKIP() << "cannot switch to another user: " << why;
        // A checkout in a closed home folder is out of that user's reach.
        if (run(std::string(kAsOtherUser) + "test -x " + CORVANE_HARNESS).status != 0)
            GTEST_SKIP() << "nobody cannot run " << CORVANE_HARNESS;
    }
    const std::string name = "corvane-probe-" + std::to_string(::getpid());
    const std::string refused = c.refusingUnshare ? "refused by the stub" : namespacesMissing(c);
    const Outcome result = harness(c, name);
    auto seen = facts(result.output);

    if (!refused.empty()) {
        // Nothing runs on this machine's network: the probe never starts.
        EXPECT_EQ(result.status, kSkipped) << result.output;
        EXPECT_EQ(seen.count("ran"), 0u) << result.output;
        EXPECT_NE(result.output.find("SKIPPED"), std::string::npos) << result.output;
        if (c.refusingUnshare) {
            EXPECT_NE(result.output.find("Operation not permitted"), std::string::npos)
                << result.output;
        }
        return;
    }

    EXPECT_EQ(result.status, kProbeStatus) << result.output;
    ASSERT_EQ(seen.count("ran"), 1u) << result.output;
    const Outcome own = run("readlink /proc/self/ns/net");
    EXPECT_NE(seen["net"] + "\n", own.output);
    EXPECT_EQ(seen["links"], "lo ");
    EXPECT_EQ(seen["netns"], "made") << result.output;
    EXPECT_EQ(seen["resolver"], "nameserver 127.0.0.1 ");
    EXPECT_EQ(seen["isolated"], "1");
    // Ping sockets open to this user's groups, though sysctl is not on its PATH.
    EXPECT_NE(seen["ping_groups"], "1 0") << result.output;
    // Home, runtime and temporary folders of its own, closed to others, gone
    // afterwards with what the probe wrote there.
    const std::string home = seen["home"];
    EXPECT_EQ(seen["home_mode"], "700");
    EXPECT_EQ(seen["runtime"], home + "/runtime");
    EXPECT_FALSE(fs::exists(home)) << home;
    EXPECT_NE(seen["tmp"], "/tmp");
    EXPECT_FALSE(fs::exists(seen["tmp"] + "/" + name + "-left"));
    EXPECT_FALSE(fs::exists("/tmp/" + name + "-left"));
    // The namespace the probe made lived in the harness's own /run.
    EXPECT_FALSE(fs::exists("/run/netns/" + name));
}

// The inner half of the harness, started in this machine's network namespace
// (by a caller that fakes having made one), refuses to run the program. It runs
// in a mount namespace of its own so that a fault here cannot mount over the
// real /run.
TEST_F(HarnessTest, InnerHalfRefusesTheMachinesNetwork) {
    const std::string wrap = ::geteuid() == 0 && realRootMissing().empty()
                                 ? "unshare --mount "
                                 : "unshare --map-root-user --mount ";
    if (run(wrap + "true").status != 0) GTEST_SKIP() << "no mount namespace can be made here";
    const std::string own = run("readlink /proc/self/ns/net").output;
    const Outcome result =
        run(wrap + CORVANE_HARNESS + " --corvane-inside-namespace '" +
            own.substr(0, own.size() - 1) + "' " + (folder_ / "probe").string() + " unused");
    EXPECT_EQ(result.status, kSkipped) << result.output;
    EXPECT_EQ(facts(result.output).count("ran"), 0u) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Users, NetnsRunTest,
                         ::testing::Values(Case{"ThisUser", false, false},
                                           Case{"OrdinaryUser", true, false},
                                           Case{"ThisUserWithoutNamespaces", false, true},
                                           Case{"OrdinaryUserWithoutNamespaces", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
