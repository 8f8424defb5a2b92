#include "tests/support/testnet.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvane::test {

std::string networkIsolationMissing() {
    if (std::getenv("CORVANE_TEST_NETNS") != nullptr) return {};
    return "not started by tools/netns-run.sh, so there is no network namespace of its own";
}

std::string realRootMissing() {
    if (::geteuid() != 0) return "runs as uid " + std::to_string(::geteuid());
    // The initial user namespace maps every id to itself.
    std::ifstream map("/proc/self/uid_map");
    unsigned long inside = 1, outside = 1, count = 0;
    map >> inside >> outside >> count;
    if (inside == 0 && outside == 0 && count == 4294967295UL) return {};
    return "root only of a user namespace, as uid " + std::to_string(outside) + " outside it";
}

int shell(const std::string& command) {
    // The set-up's tools (sysctl, setcap) are in the sbin folders, which an
    // ordinary user's PATH lacks; the program under test keeps its own PATH.
    const std::string withSbin = "PATH=\"$PATH:/usr/sbin:/sbin\"; " + command;
    int status = std::system(withSbin.c_str());
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void mustRun(const std::string& command) {
    int rc = shell(command);
    if (rc != 0) {
        ADD_FAILURE() << "command failed (" << rc << "): " << command;
        throw std::runtime_error("command failed: " + command);
    }
}

void replaceEtcFile(const std::string& path, const std::string& content) {
    // Inside the test harness the files go into its scratch folder, which it
    // removes afterwards even when this program dies before its exit handlers.
    const char* scratch = std::getenv("CORVANE_TEST_SCRATCH");
    std::string pattern =
        std::string(scratch && *scratch ? scratch : "/tmp") + "/corvane-etc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        ::close(fd);
        throw std::runtime_error("write failed");
    }
    ::close(fd);
    ::chmod(name.data(), 0644);
    // The file must stay while it is mounted (a later replacement mounts on
    // top of it); it goes when the program ends.
    static std::vector<std::string> files;
    if (files.empty())
        std::atexit([] {
            for (const auto& file : files)
                ::unlink(file.c_str());
        });
    files.emplace_back(name.data());
    if (::mount(name.data(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error("bind mount over " + path + " failed: " + std::strerror(errno));
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

void Process::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        ::usleep(10'000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

namespace {
std::atomic<int> networkCount{0};

bool isIpv6(const std::string& cidr) {
    return cidr.find(':') != std::string::npos;
}
} // namespace

TestNetwork::TestNetwork()
    : prefix_("cv" + std::to_string(::getpid()) + "n" + std::to_string(networkCount++)) {}

TestNetwork::~TestNetwork() {
    for (const auto& link : selfLinks_)
        shell("ip link del " + link + " 2>/dev/null");
    for (auto it = hosts_.rbegin(); it != hosts_.rend(); ++it)
        shell("ip netns del " + *it + " 2>/dev/null");
}

std::string TestNetwork::unique(const std::string& name) const {
    return prefix_ + "-" + name;
}

std::string TestNetwork::ip(const std::string& host) const {
    return host.empty() ? std::string("ip") : "ip -n " + host;
}

namespace {
// The widest net.ipv4.ping_group_range this process's user namespace can set.
std::string pingGroupsOpen() {
    // The kernel takes only groups this user namespace maps; under an ordinary
    // user's harness that is the one group, which every process here has.
    std::ifstream map("/proc/self/gid_map");
    unsigned long inside = 0, outside = 0, count = 0;
    if (map >> inside >> outside >> count && count != 4294967295UL && count > 0)
        return std::to_string(inside) + " " + std::to_string(inside + count - 1);
    return "0 2147483647";
}
} // namespace

std::string TestNetwork::addHost(const std::string& name, PingSockets ping) {
    std::string ns = unique(name);
    mustRun("ip netns add " + ns);
    hosts_.push_back(ns);
    mustRun("ip -n " + ns + " link set lo up");
    // No duplicate address detection: it delays neighbour discovery on fresh
    // links by seconds.
    exec(ns, "sysctl -qw net.ipv6.conf.default.accept_dad=0 net.ipv6.conf.all.accept_dad=0");
    // A new namespace refuses ping sockets, as a stock Debian does.
    if (ping == PingSockets::Allowed)
        exec(ns, "sysctl -qw net.ipv4.ping_group_range='" + pingGroupsOpen() + "'");
    return ns;
}

void TestNetwork::makeRouter(const std::string& host) {
    exec(host, "sysctl -qw net.ipv4.ip_forward=1 net.ipv6.conf.all.forwarding=1 "
               "net.ipv4.icmp_ratelimit=0 net.ipv4.icmp_ratemask=0 "
               "net.ipv6.icmp.ratelimit=0 net.ipv6.icmp.ratemask=");
}

void TestNetwork::link(const std::string& hostA, const std::string& ifA,
                       std::initializer_list<std::string> addrsA, const std::string& hostB,
                       const std::string& ifB, std::initializer_list<std::string> addrsB, int mtu) {
    std::string tmpA = "cvl" + std::to_string(::getpid() % 100000) + "a" + std::to_string(links_);
    std::string tmpB = "cvl" + std::to_string(::getpid() % 100000) + "b" + std::to_string(links_);
    ++links_;
    mustRun("ip link add " + tmpA + " type veth peer name " + tmpB);
    auto place = [&](const std::string& host, const std::string& tmp, const std::string& name,
                     std::initializer_list<std::string> addrs) {
        if (host.empty()) {
            mustRun("ip link set " + tmp + " name " + name);
            selfLinks_.push_back(name);
        } else {
            mustRun("ip link set " + tmp + " netns " + host);
            mustRun(ip(host) + " link set " + tmp + " name " + name);
        }
        if (mtu > 0) setMtu(host, name, mtu);
        for (const auto& a : addrs)
            addAddress(host, name, a);
    };
    place(hostA, tmpA, ifA, addrsA);
    place(hostB, tmpB, ifB, addrsB);
    mustRun(ip(hostA) + " link set " + ifA + " up");
    mustRun(ip(hostB) + " link set " + ifB + " up");
}

void TestNetwork::addBridge(const std::string& host, const std::string& name) {
    mustRun(ip(host) + " link add " + name + " type bridge");
    mustRun(ip(host) + " link set " + name + " up");
    if (host.empty()) selfLinks_.push_back(name);
}

void TestNetwork::joinBridge(const std::string& bridgeHost, const std::string& bridge,
                             const std::string& host, const std::string& ifName,
                             std::initializer_list<std::string> addrs, int mtu) {
    std::string port = "br" + std::to_string(links_);
    link(bridgeHost, port, {}, host, ifName, addrs, mtu);
    mustRun(ip(bridgeHost) + " link set " + port + " master " + bridge);
}

void TestNetwork::addAddress(const std::string& host, const std::string& ifName,
                             const std::string& cidr) {
    mustRun(ip(host) + " addr add " + cidr + " dev " + ifName + (isIpv6(cidr) ? " nodad" : ""));
}

void TestNetwork::addRoute(const std::string& host, const std::string& destination,
                           const std::string& via) {
    mustRun(ip(host) + (isIpv6(destination) || isIpv6(via) ? " -6" : "") + " route add " +
            destination + " via " + via);
}

void TestNetwork::setMtu(const std::string& host, const std::string& ifName, int mtu) {
    mustRun(ip(host) + " link set " + ifName + " mtu " + std::to_string(mtu));
}

void TestNetwork::exec(const std::string& host, const std::string& command) {
    mustRun(host.empty() ? command : "ip netns exec " + host + " sh -c \"" + command + "\"");
}

Process TestNetwork::spawn(const std::string& host, const std::vector<std::string>& argv) {
    std::vector<std::string> full;
    if (!host.empty()) full = {"ip", "netns", "exec", host};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (auto& a : full)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return Process(pid);
}

void TestNetwork::runIn(const std::string& host, const std::function<void()>& fn) {
    std::string failure;
    std::thread worker([&] {
        if (!host.empty()) {
            int fd = ::open(("/run/netns/" + host).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
                failure = "cannot enter " + host + ": " + std::strerror(errno);
                if (fd >= 0) ::close(fd);
                return;
            }
            ::close(fd);
        }
        fn();
    });
    worker.join();
    if (!failure.empty()) FAIL() << failure;
}

} // namespace corvane::test
