#pragma once
// What the benchmark programs share: running in namespaces of their own, so
// that no packet leaves the machine, the process's CPU time, and backends for
// the parts of the engine a benchmark does not use.

#include "net/backends.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <net/if.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane::bench {

// Set in the environment of the run inside the namespaces.
inline constexpr const char* kInNamespace = "CORVANE_BENCH_IN_NETNS";

// Prints "program: what: <errno text>" and exits with status 1.
[[noreturn]] inline void failWithErrno(const char* program, const std::string& what) {
    std::fprintf(stderr, "%s: %s: %s\n", program, what.c_str(), std::strerror(errno));
    std::exit(1);
}

// Runs this program again under unshare(1) in a network namespace of its own
// (and a mount namespace too, when asked for), mapped to root in a user
// namespace of its own when it is not root already. In the run that is
// already inside, returns at once.
inline void enterOwnNamespaces(char** argv, const char* program, bool mountToo = false) {
    if (std::getenv(kInNamespace) != nullptr) return;
    ::setenv(kInNamespace, "1", 1);
    std::vector<const char*> args = {"unshare"};
    if (::geteuid() != 0) args.push_back("--map-root-user");
    args.push_back("--net");
    if (mountToo) args.push_back("--mount");
    for (char** arg = argv; *arg != nullptr; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    ::execvp("unshare", const_cast<char* const*>(args.data()));
    failWithErrno(program, "cannot run unshare");
}

// The machine's load average over the last minute, to print beside figures
// taken on a machine that others share; -1 when unknown.
inline double loadAverage() {
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

// Points HOME and the XDG folders at a fresh private folder made from the
// mkdtemp pattern `pattern` (ending in XXXXXX), so that nothing a run writes
// reaches the real home; returns the folder.
inline std::string usePrivateHome(const char* program, std::string pattern) {
    if (::mkdtemp(pattern.data()) == nullptr) failWithErrno(program, "mkdtemp");
    const std::string root = pattern;
    const auto folder = [](const std::string& path) {
        ::mkdir(path.c_str(), 0700);
        return path;
    };
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder(root + "/runtime").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder(root + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder(root + "/cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder(root + "/data").c_str(), 1);
    return root;
}

// A private home for the life of a benchmark that shows no window of the
// program but still makes a GUI application (which wants a runtime folder):
// removed again when the benchmark ends, so nothing is left behind.
class PrivateHome {
public:
    explicit PrivateHome(const char* program)
        : root_(usePrivateHome(program, "/tmp/corvane-bench-home.XXXXXX")) {}
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string root_;
};

// The user's own cache folder (XDG_CACHE_HOME, or ~/.cache), as it is before
// a private home replaces it.
inline std::string userCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
        return cache;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home == '/' ? home : "/tmp") + "/.cache";
}

// In a forked child: runs the program with its arguments, or ends the child
// with 127 as a shell does for a missing program.
[[noreturn]] inline void execArguments(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
}

// Starts Xvfb with one 1280x800 screen (times `scale`), ended with this
// process; returns its display name, ":N". Exits when it does not start.
inline std::string startXvfb(const char* program, pid_t& pid, int scale = 1) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) failWithErrno(program, "pipe");
    const std::string screen =
        std::to_string(1280 * scale) + "x" + std::to_string(800 * scale) + "x24";
    pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // no server left behind when the bench is killed
        ::dup2(fds[1], 1);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                 screen.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[64];
    pollfd poller{fds[0], POLLIN, 0};
    while (text.find('\n') == std::string::npos && ::poll(&poller, 1, 10000) > 0) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    if (text.find('\n') == std::string::npos) {
        std::fprintf(stderr, "%s: Xvfb did not start\n", program);
        if (pid > 0) ::kill(pid, SIGTERM);
        std::exit(1);
    }
    return ":" + text.substr(0, text.find('\n'));
}

// Sets the namespace's loopback interface up.
inline void bringLoopbackUp(const char* program) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (fd < 0 || ::ioctl(fd, SIOCGIFFLAGS, &request) != 0)
        failWithErrno(program, "cannot read lo");
    request.ifr_flags |= IFF_UP;
    if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) failWithErrno(program, "cannot bring lo up");
    ::close(fd);
}

// User and system time of the whole process so far, in seconds.
inline double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Whether the shell finds the program, for the tools a benchmark compares with.
inline bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Every backend the engine takes but the Wi-Fi one, doing nothing: for the
// parts a benchmark does not exercise.
struct UnusedBackends final : net::ProbeBackend,
                              net::DnsBackend,
                              net::ConnectBackend,
                              net::NeighborBackend,
                              net::SocketTableBackend,
                              net::WhoisBackend,
                              net::InterfaceBackend {
    net::ResolveResult resolveHost(const std::string&, proto::IpAddress::Family) override {
        return {};
    }
    std::string reverseName(const proto::IpAddress&) override { return {}; }
    void sendEcho(net::EventLoop&, const net::ProbeRequest&,
                  std::function<void(const net::ProbeResult&)>) override {}
    std::vector<net::SystemDnsServer> systemServers() override { return {}; }
    void exchange(net::EventLoop&, const net::DnsExchange&,
                  std::function<void(const net::DnsExchangeResult&)>) override {}
    void connect(net::EventLoop&, const net::ConnectRequest&,
                 std::function<void(const net::ConnectResult&)>) override {}
    std::vector<net::Neighbor> neighbors() override { return {}; }
    void resolveNeighbor(net::EventLoop&, const net::NeighborRequest&,
                         std::function<void(const net::NeighborResult&)>) override {}
    void pingAllNodes(net::EventLoop&, const net::AllNodesRequest&,
                      std::function<void(const net::AllNodesResult&)>) override {}
    net::WakeResult sendWake(const net::WakeRequest&) override { return {}; }
    net::SocketTable sockets() override { return {}; }
    void query(net::EventLoop&, const net::WhoisRequest&,
               std::function<void(const net::WhoisResult&)>) override {}
    std::vector<net::NetworkInterface> interfaces() override { return {}; }
    net::HostName hostName() override { return {}; }
    std::vector<net::Route> routes() override { return {}; }
    net::RouteLookup lookupRoute(const proto::IpAddress&) override { return {}; }
    std::optional<net::SystemConnectivity> systemConnectivity() override { return {}; }
    void flushDnsCache(net::EventLoop&,
                       std::function<void(const net::DnsCacheFlushResult&)>) override {}
};

} // namespace corvane::bench
