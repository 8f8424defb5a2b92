// Echo round trips through the probe backend, one echo at a time (each sent
// from the callback of the previous answer), over ping sockets and again over
// raw sockets (ping sockets refused, as on a stock Debian), each beside the
// system's ping doing the same on the same kind of socket, to loopback and
// across a veth pair to a namespace of its own. Runs itself in network and
// mount namespaces of its own, so the echoes never leave them:
//
//   bench_icmp_echo [COUNT] [ROUNDS] [same-cpu]   (default 10000, 1)
//
// On a shared machine one CPU's round trips can be twice another's, and the
// scheduler puts the system's ping, a new process, wherever it likes; with
// same-cpu each round runs both sides on one CPU, the next round on the next
// of the CPUs allowed, so that both meet every CPU alike.
//
// With ROUNDS above 1 the comparison runs that many times in turns, COUNT
// echoes each, and ends with the median of each round's ratio: on a shared,
// loaded machine one round says little. Medians are of whole microseconds
// read as ping reads them and placed within their microsecond by the counts
// below and at them; the means below each side's p99 are a second view.
//
// Figures, in microseconds, min / median / p99:
//   rtt         the round trip the backend reports (send to the kernel's
//               receive stamp)
//   turnaround  from the sendEcho call to the callback on the loop thread
//   overhead    turnaround minus rtt: numbering, reading the answer and
//               handing it to the loop
//   send call   how long sendEcho itself keeps the loop thread

#include "bench/bench_support.h"
#include "net/backends.h"
#include "net/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::net::EventLoop;
using corvane::net::ProbeBackend;
using corvane::net::ProbeRequest;
using corvane::net::ProbeResult;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void printFigures(const char* name, std::vector<double> values) {
    if (values.empty()) {
        std::printf("  %-11s (none)\n", name);
        return;
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<size_t>(q * values.size()))];
    };
    std::printf("  %-11s min %8.2f  median %8.2f  p99 %8.2f\n", name, values.front(), at(0.5),
                at(0.99));
}

constexpr const char* kPeer = "cvbench-peer";
constexpr const char* kPeerAddress = "198.51.100.2";

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_icmp_echo: failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// A veth pair whose far end answers in a namespace of its own, at kPeerAddress.
void buildVethPeer() {
    run("mount --make-rprivate / 2>/dev/null; mkdir -p /run/netns && "
        "mount -t tmpfs cvbench /run/netns");
    run(std::string("ip netns add ") + kPeer);
    run(std::string("ip link add here0 type veth peer name there0 netns ") + kPeer);
    run("ip addr add 198.51.100.1/24 dev here0 && ip link set here0 up");
    run(std::string("ip -n ") + kPeer + " addr add " + kPeerAddress + "/24 dev there0 && ip -n " +
        kPeer + " link set there0 up && ip -n " + kPeer + " link set lo up");
}

double at(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
}

struct Series {
    std::vector<double> rtt, turnaround, overhead, sendCall;
    int failures = 0;
};

// count echoes to target, each sent when the previous one is answered.
Series runChain(ProbeBackend& backend, EventLoop& loop, const char* target, int count) {
    Series series;
    series.rtt.reserve(count);
    series.turnaround.reserve(count);
    series.overhead.reserve(count);
    series.sendCall.reserve(count);
    ProbeRequest request;
    request.target = *corvane::proto::IpAddress::parse(target);
    std::promise<void> done;
    int sent = 0;
    Clock::time_point started;
    std::function<void()> sendNext = [&] {
        if (sent == count) {
            done.set_value();
            return;
        }
        ++sent;
        started = Clock::now();
        backend.sendEcho(loop, request, [&](const ProbeResult& result) {
            const double turnaround = micros(Clock::now() - started);
            if (result.kind == ProbeResult::Kind::Reply) {
                const double rtt = result.roundTripMs * 1000.0;
                series.rtt.push_back(rtt);
                series.turnaround.push_back(turnaround);
                series.overhead.push_back(turnaround - rtt);
            } else {
                ++series.failures;
            }
            sendNext();
        });
        series.sendCall.push_back(micros(Clock::now() - started));
    };
    loop.post(sendNext);
    done.get_future().wait();
    return series;
}

// The system ping's round trips to target, in microseconds; empty when it
// cannot run.
std::vector<double> runSystemPing(const char* target, int count) {
    const std::string command =
        "ping -n -c " + std::to_string(count) + " -i 0 " + std::string(target) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        std::printf("system ping: cannot start\n");
        return {};
    }
    std::vector<double> times;
    std::string summary;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (const char* t = std::strstr(line, "time=")) times.push_back(std::atof(t + 5) * 1000.0);
        if (std::strstr(line, "rtt ") == line || std::strstr(line, "packets transmitted"))
            summary += std::string("  ") + line;
    }
    const int status = pclose(pipe);
    if (times.empty()) {
        std::printf("system ping: no replies (exit status %d); not installed or not allowed?\n",
                    status);
        return {};
    }
    std::printf("system ping to %s, %zu replies (its times have 1 us resolution at best):\n",
                target, times.size());
    printFigures("rtt", times);
    std::printf("%s", summary.c_str());
    std::sort(times.begin(), times.end());
    return times;
}

// Ping sockets allowed or refused in this namespace; the backend made next
// takes ping sockets or, refused, raw ones.
void allowPingSockets(bool allowed) {
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << (allowed ? "0 2147483647\n" : "1 0\n");
}

// The backend's round trips to target, sorted.
std::vector<double> runMode(const char* mode, const char* target, int count) {
    auto backend = corvane::net::createSystemBackend();
    auto loop = std::make_unique<EventLoop>();
    runChain(*backend, *loop, target, 500); // warm-up

    const auto begin = Clock::now();
    Series series = runChain(*backend, *loop, target, count);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("probe backend over %s, %d echoes to %s in %.3f s (%.0f per second), "
                "%d failed:\n",
                mode, count, target, seconds, count / seconds, series.failures);
    printFigures("rtt", series.rtt);
    printFigures("turnaround", series.turnaround);
    printFigures("overhead", series.overhead);
    printFigures("send call", series.sendCall);
    std::sort(series.rtt.begin(), series.rtt.end());
    return series.rtt;
}

// The median of sorted whole-microsecond values, placed within its
// microsecond by how many values lie below and at it, so that a shift of
// a fraction of a microsecond shows rather than jumping by a whole one.
double groupedMedian(const std::vector<double>& sorted) {
    const double middle = at(sorted, 0.5);
    const auto below = std::lower_bound(sorted.begin(), sorted.end(), middle) - sorted.begin();
    const auto upTo = std::upper_bound(sorted.begin(), sorted.end(), middle) - sorted.begin();
    const double half = static_cast<double>(sorted.size()) / 2.0;
    return middle - 0.5 + (half - static_cast<double>(below)) / static_cast<double>(upTo - below);
}

struct Comparison {
    std::string what;
    double median = 0, p99 = 0, pingMedian = 0, pingP99 = 0;
    double mean = 0, pingMean = 0; // below each side's p99
};

// The mean of the values below the sorted series' p99. Ping's difference of
// two readings cut to whole microseconds is right on average, so its mean
// compares with the mean of ours uncut, at finer grain than the medians.
double meanBelowP99(const std::vector<double>& sorted) {
    const size_t count = std::max<size_t>(1, static_cast<size_t>(0.99 * sorted.size()));
    double sum = 0;
    for (size_t i = 0; i < count && i < sorted.size(); ++i)
        sum += sorted[i];
    return sum / static_cast<double>(std::min(count, sorted.size()));
}

// Both modes against one target, each beside the system ping on the same
// kind of socket (refused ping sockets, it takes a raw one as ours does),
// in turns so that the machine's load is shared alike.
void compare(const char* where, const char* target, int count, std::vector<Comparison>& out) {
    for (const bool pingSockets : {true, false}) {
        allowPingSockets(pingSockets);
        const char* mode = pingSockets ? "ping sockets" : "raw sockets";
        const auto rtt = runMode(mode, target, count);
        const auto ping = runSystemPing(target, count);
        if (ping.empty() || rtt.empty()) continue;
        // ping's time is the difference of two readings each cut to whole
        // microseconds, so it is d or d + 1 for a true d in between, right on
        // average. Ours are read the same way: cut after adding where in its
        // microsecond the send fell, which is evenly spread. Cutting ours
        // alone would put them half a microsecond low.
        std::mt19937 phase(12345);
        std::uniform_real_distribution<double> within(0.0, 1.0);
        std::vector<double> whole(rtt.size());
        std::transform(rtt.begin(), rtt.end(), whole.begin(),
                       [&](double v) { return std::floor(v + within(phase)); });
        std::sort(whole.begin(), whole.end());
        out.push_back({std::string(where) + ", " + mode, groupedMedian(whole), at(whole, 0.99),
                       groupedMedian(ping), at(ping, 0.99), meanBelowP99(rtt), meanBelowP99(ping)});
    }
    allowPingSockets(true);
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, "bench_icmp_echo", true);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    corvane::bench::bringLoopbackUp("bench_icmp_echo");
    buildVethPeer();

    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const bool sameCpu = argc > 3 && std::strcmp(argv[3], "same-cpu") == 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    std::vector<Comparison> figures;
    for (int round = 0; round < rounds; ++round) {
        if (sameCpu) {
            // The threads the backends start and the ping processes inherit it.
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpus[static_cast<size_t>(round) % cpus.size()], &one);
            sched_setaffinity(0, sizeof one, &one);
            std::printf("round %d on CPU %d\n", round + 1,
                        cpus[static_cast<size_t>(round) % cpus.size()]);
        }
        compare("loopback", "127.0.0.1", count, figures);
        compare("veth", kPeerAddress, count, figures);
    }
    if (sameCpu) sched_setaffinity(0, sizeof allowed, &allowed);

    // Goal: median within 1.1x of the system ping's, p99 within 1.5x.
    std::printf("\nrtt against the system ping on the same sockets (us, ours/ping):\n");
    for (const auto& f : figures) {
        std::printf("  %-22s median %7.2f vs %7.2f (%.2fx)  p99 %7.2f vs %7.2f (%.2fx)  "
                    "mean %6.2f vs %6.2f (%.2fx)\n",
                    f.what.c_str(), f.median, f.pingMedian, f.median / f.pingMedian, f.p99,
                    f.pingP99, f.p99 / f.pingP99, f.mean, f.pingMean, f.mean / f.pingMean);
    }
    if (rounds > 1) {
        std::printf("\nmedian over %d rounds of each round's ratio (ours/ping):\n", rounds);
        std::vector<std::string> seen;
        for (const auto& f : figures) {
            if (std::find(seen.begin(), seen.end(), f.what) != seen.end()) continue;
            seen.push_back(f.what);
            std::vector<double> medians, p99s, means;
            for (const auto& g : figures) {
                if (g.what != f.what) continue;
                medians.push_back(g.median / g.pingMedian);
                p99s.push_back(g.p99 / g.pingP99);
                means.push_back(g.mean / g.pingMean);
            }
            std::sort(medians.begin(), medians.end());
            std::sort(p99s.begin(), p99s.end());
            std::sort(means.begin(), means.end());
            std::printf("  %-22s median %.2fx  p99 %.2fx  mean %.2fx\n", f.what.c_str(),
                        at(medians, 0.5), at(p99s, 0.5), at(means, 0.5));
        }
    }
    return 0;
}
