// A discovery sweep of a /24 that holds 200 hosts, through the engine and the
// system's interface and neighbour backends, at the default delay and at the
// shortest one. Runs itself in network and mount namespaces of its own: the
// hosts are macvlans in bridge mode on one parent, moved into a second
// namespace that answers ARP for each of them only on its own interface, so
// nothing leaves the namespaces.
//
//   bench_discovery [HOSTS]        (default 200, at most 253)
//
// Figures per delay:
//   wall         from the begin step to the end of the sweep
//   pacing floor targets x delay: the least the paced starts can take
//   tail         wall - floor: mostly the 3 s a silent address is waited for
//   found        hosts sighted, against hosts present
//   cpu          user + system time of the whole process during the sweep
//
// Where arp-scan and nmap are installed, each sweeps the same segment after
// the engine, with its neighbour cache flushed first, and is given beside it:
// its wall time, the hosts it found and its CPU time.

#include "bench/bench_support.h"
#include "engine/discovery_types.h"
#include "engine/engine.h"
#include "net/backends.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace corvane;
using namespace std::chrono_literals;

constexpr const char* kHosts = "cvbench-hosts";

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_discovery: failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Runs a batch of ip(8) commands, one per line.
void ipBatch(const std::string& prefix, const std::string& lines) {
    char name[] = "/tmp/cvbench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, lines.data(), lines.size()) != ssize_t(lines.size())) {
        std::fprintf(stderr, "bench_discovery: cannot write %s\n", name);
        std::exit(1);
    }
    close(fd);
    run(prefix + " -batch " + name);
    unlink(name);
}

void buildSegment(int hosts) {
    // The hosts namespace is named in a tmpfs of this mount namespace only.
    run("mount --make-rprivate / 2>/dev/null; mkdir -p /run/netns && "
        "mount -t tmpfs cvbench /run/netns && ip link set lo up");
    run("ip netns add " + std::string(kHosts));
    const std::string inHosts = "ip netns exec " + std::string(kHosts) + " ";
    run(inHosts + "sysctl -qw net.ipv6.conf.all.disable_ipv6=1 "
                  "net.ipv6.conf.default.disable_ipv6=1 net.ipv4.conf.all.arp_ignore=1 "
                  "net.ipv4.conf.all.arp_announce=2");
    run("sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1");
    std::string here = "link add parent type veth peer name parentpeer\n"
                       "link set parent up\nlink set parentpeer up\n"
                       "link add link parent name self0 type macvlan mode bridge\n"
                       "addr add 198.51.100.1/24 dev self0\nlink set self0 up\n";
    std::string there;
    for (int n = 2; n < 2 + hosts; ++n) {
        const std::string name = "mv" + std::to_string(n);
        here += "link add link parent name " + name + " type macvlan mode bridge\n";
        here += "link set " + name + " netns " + kHosts + "\n";
        there += "addr add 198.51.100." + std::to_string(n) + "/24 dev " + name + "\n";
        there += "link set " + name + " up\n";
    }
    ipBatch("ip", here);
    ipBatch("ip -n " + std::string(kHosts), there);
}

struct Outcome {
    double wallMs = 0;
    uint64_t targets = 0;
    size_t found = 0;
    uint64_t failed = 0;
    double cpu = 0;
};

Outcome sweep(engine::Engine& engine, std::chrono::milliseconds delay) {
    run("ip neigh flush dev self0");
    engine::DiscoveryOptions options;
    options.ipv6 = false;
    options.reverseDns = false;
    options.lanNames = false;
    options.watch = false;
    options.delay = delay;

    std::mutex mutex;
    std::condition_variable changed;
    bool over = false;
    Outcome outcome;
    std::set<std::string> found;
    const double cpuBefore = bench::cpuSeconds();
    engine.startDiscovery(options, [&](const engine::DiscoveryEvent& event) {
        std::lock_guard lock(mutex);
        if (const auto* progress = std::get_if<engine::DiscoveryProgress>(&event)) {
            for (const auto& s : progress->sightings)
                found.insert(s.address.toString());
            outcome.targets = progress->total;
            outcome.failed = progress->failed;
        } else if (const auto* finished = std::get_if<engine::DiscoveryFinished>(&event)) {
            outcome.wallMs = finished->elapsed;
            over = true;
        } else if (std::holds_alternative<engine::DiscoveryFailed>(event)) {
            over = true;
        }
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 120s, [&] { return over; });
    outcome.cpu = bench::cpuSeconds() - cpuBefore;
    outcome.found = found.size();
    return outcome;
}

// User and system time of the finished child processes so far, in seconds.
double childCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct PeerOutcome {
    double wallMs = 0;
    size_t found = 0;
    double cpu = 0;
    bool ran = false;
};

// Runs a peer's sweep and counts the distinct segment addresses its output
// names at the start of a line or after `marker`.
PeerOutcome peerSweep(const std::string& command, const std::string& marker) {
    run("ip neigh flush dev self0");
    PeerOutcome outcome;
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::set<std::string> found;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        const size_t at = marker.empty() ? 0 : text.find(marker);
        if (at == std::string::npos) continue;
        text = text.substr(at + marker.size());
        if (text.rfind("198.51.100.", 0) != 0) continue;
        found.insert(text.substr(0, text.find_first_of(" \t\n")));
    }
    const int status = ::pclose(pipe);
    outcome.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.cpu = childCpuSeconds() - cpuBefore;
    outcome.found = found.size();
    outcome.ran = status == 0;
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    bench::enterOwnNamespaces(argv, "bench_discovery", true);
    const int hosts = argc > 1 ? std::atoi(argv[1]) : 200;
    if (hosts < 1 || hosts > 253) {
        std::fprintf(stderr, "usage: bench_discovery [HOSTS 1..253]\n");
        return 2;
    }
    const auto setupStart = std::chrono::steady_clock::now();
    buildSegment(hosts);
    std::printf(
        "segment: %d hosts on 198.51.100.0/24, set up in %.0f ms\n", hosts,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart)
            .count());

    auto unused = std::make_shared<bench::UnusedBackends>();
    engine::Engine engine(unused, unused, unused, net::createSystemNeighborBackend(), unused,
                          unused, net::createSystemInterfaceBackend(), nullptr);

    std::printf("%-8s %10s %12s %10s %10s %8s %8s\n", "delay", "wall ms", "floor ms", "tail ms",
                "found", "failed", "cpu s");
    for (auto delay : {10ms, 5ms}) {
        const Outcome o = sweep(engine, delay);
        const double floor = double(o.targets) * double(delay.count());
        std::printf("%-8s %10.0f %12.0f %10.0f %6zu/%-3d %8llu %8.3f\n",
                    (std::to_string(delay.count()) + " ms").c_str(), o.wallMs, floor,
                    o.wallMs - floor, o.found, hosts, (unsigned long long)o.failed, o.cpu);
    }
    struct Peer {
        const char* tool;
        const char* label;
        std::string command;
        const char* marker;
    };
    const Peer peers[] = {
        {"arp-scan", "arp-scan", "arp-scan --interface self0 --retry 2 198.51.100.0/24", ""},
        {"nmap", "nmap -sn", "nmap -sn -n -PR -e self0 198.51.100.0/24", "Nmap scan report for "},
    };
    for (const Peer& peer : peers) {
        if (!bench::onPath(peer.tool)) {
            std::printf("%s: not installed, no figures to compare\n", peer.tool);
            continue;
        }
        const PeerOutcome o = peerSweep(peer.command, peer.marker);
        if (!o.ran) {
            std::printf("%-8s did not finish its sweep\n", peer.label);
            continue;
        }
        std::printf("%-8s %10.0f %12s %10s %6zu/%-3d %8s %8.3f\n", peer.label, o.wallMs, "-", "-",
                    o.found, hosts, "-", o.cpu);
    }
    run("ip netns del " + std::string(kHosts));
    return 0;
}
