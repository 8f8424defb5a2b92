#pragma once
// Test hosts for tests that send real packets: every test program runs in a
// network and mount namespace of its own (tools/netns-run.sh), and this builds
// further namespaces inside it, joined by veth pairs and bridges. Everything a
// TestNetwork makes is removed when it goes, also when the test fails.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvane::test {

// Empty when this process has a network namespace of its own; else the reason
// it has none.
std::string networkIsolationMissing();

// Empty when this process is root of the machine, not only of the user
// namespace an ordinary user's test harness makes; else why it is not. Tests
// that switch to another user or hand out file capabilities need the former.
std::string realRootMissing();

#define CORVANE_REQUIRE_REAL_ROOT()                                                                \
    do {                                                                                           \
        if (auto why_ = ::corvane::test::realRootMissing(); !why_.empty())                         \
            GTEST_SKIP() << "needs root: " << why_;                                                \
    } while (0)

#define CORVANE_REQUIRE_NETNS()                                                                    \
    do {                                                                                           \
        if (auto why_ = ::corvane::test::networkIsolationMissing(); !why_.empty())                 \
            GTEST_SKIP() << why_;                                                                  \
    } while (0)

// Runs a shell command and returns its exit status.
int shell(const std::string& command);
// Runs a shell command and fails the current test when it does not succeed.
void mustRun(const std::string& command);

// Replaces a file under /etc (hosts, resolv.conf) for the rest of this process;
// the test program's mount namespace is its own, so nothing else sees it.
void replaceEtcFile(const std::string& path, const std::string& content);

// A background process; terminated and reaped when the object goes.
class Process {
public:
    Process() = default;
    explicit Process(pid_t pid) : pid_(pid) {}
    Process(Process&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    Process& operator=(Process&& other) noexcept;
    ~Process() { stop(); }
    void stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class TestNetwork {
public:
    // The host name of the test process's own namespace.
    static inline const std::string self;

    TestNetwork();
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    enum class PingSockets { Allowed, Refused };
    // A new host (network namespace) with loopback up and ping sockets open to
    // every group or refused to all; returns its name.
    std::string addHost(const std::string& name, PingSockets ping = PingSockets::Allowed);
    // Turns a host into a router: forwarding on for both families and no
    // ICMP rate limits.
    void makeRouter(const std::string& host);

    // Joins two hosts by a veth pair named ifA in hostA and ifB in hostB, with
    // the given addresses in CIDR form (IPv6 without duplicate detection) and,
    // when mtu > 0, that MTU on both ends.
    void link(const std::string& hostA, const std::string& ifA,
              std::initializer_list<std::string> addrsA, const std::string& hostB,
              const std::string& ifB, std::initializer_list<std::string> addrsB, int mtu = 0);
    // A bridge named name in host, up.
    void addBridge(const std::string& host, const std::string& name);
    // Joins a host to a bridge: the veth end ifName in host gets the addresses,
    // the other end is enslaved to the bridge.
    void joinBridge(const std::string& bridgeHost, const std::string& bridge,
                    const std::string& host, const std::string& ifName,
                    std::initializer_list<std::string> addrs, int mtu = 0);
    void addAddress(const std::string& host, const std::string& ifName, const std::string& cidr);
    void addRoute(const std::string& host, const std::string& destination, const std::string& via);
    void setMtu(const std::string& host, const std::string& ifName, int mtu);

    // Runs a command (a shell line) inside a host and fails the test on error.
    void exec(const std::string& host, const std::string& command);
    // Starts a program inside a host; it runs until the Process goes.
    Process spawn(const std::string& host, const std::vector<std::string>& argv);
    // Runs fn on a thread that lives in the host's network namespace (and so
    // does every thread it starts), and waits for it.
    void runIn(const std::string& host, const std::function<void()>& fn);

    // The ip(8) prefix that addresses a host: "ip" or "ip -n NAME".
    std::string ip(const std::string& host) const;

private:
    std::string unique(const std::string& name) const;
    std::string prefix_;
    std::vector<std::string> hosts_;
    std::vector<std::string> selfLinks_;
    int links_ = 0;
};

} // namespace corvane::test
