// Echo round trips on loopback through the probe backend, one echo at a time
// (each sent from the callback of the previous answer), over ping sockets and
// again over raw sockets (ping sockets refused, as on a stock Debian), beside
// the system's ping doing the same. Runs itself in a network namespace of its
// own, so the echoes never leave it:
//
//   bench_icmp_echo [COUNT]        (default 10000)
//
// Figures, in microseconds, min / median / p99:
//   rtt         the round trip the backend reports (send to receipt)
//   turnaround  from the sendEcho call to the callback on the loop thread
//   overhead    turnaround minus rtt: numbering, the hand-over from the
//               receiver thread and the loop's wake-up
//   send call   how long sendEcho itself keeps the loop thread

#include "bench/bench_support.h"
#include "net/backends.h"
#include "net/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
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

struct Series {
    std::vector<double> rtt, turnaround, overhead, sendCall;
    int failures = 0;
};

// count echoes to 127.0.0.1, each sent when the previous one is answered.
Series runChain(ProbeBackend& backend, EventLoop& loop, int count) {
    Series series;
    series.rtt.reserve(count);
    series.turnaround.reserve(count);
    series.overhead.reserve(count);
    series.sendCall.reserve(count);
    ProbeRequest request;
    request.target = *corvane::proto::IpAddress::parse("127.0.0.1");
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

void runSystemPing(int count) {
    const std::string command = "ping -n -c " + std::to_string(count) + " -i 0 127.0.0.1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        std::printf("system ping: cannot start\n");
        return;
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
        return;
    }
    std::printf("system ping, %zu replies (its times have 1 us resolution at best):\n",
                times.size());
    printFigures("rtt", times);
    std::printf("%s", summary.c_str());
}

// Ping sockets allowed or refused in this namespace; the backend made next
// takes ping sockets or, refused, raw ones.
void allowPingSockets(bool allowed) {
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << (allowed ? "0 2147483647\n" : "1 0\n");
}

void runMode(const char* mode, int count) {
    auto backend = corvane::net::createSystemBackend();
    auto loop = std::make_unique<EventLoop>();
    runChain(*backend, *loop, 500); // warm-up

    const auto begin = Clock::now();
    const Series series = runChain(*backend, *loop, count);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("probe backend over %s, %d echoes to 127.0.0.1 in %.3f s (%.0f per second), "
                "%d failed:\n",
                mode, count, seconds, count / seconds, series.failures);
    printFigures("rtt", series.rtt);
    printFigures("turnaround", series.turnaround);
    printFigures("overhead", series.overhead);
    printFigures("send call", series.sendCall);
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, "bench_icmp_echo");
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    corvane::bench::bringLoopbackUp("bench_icmp_echo");
    allowPingSockets(true);
    runMode("ping sockets", count);
    allowPingSockets(false);
    runMode("raw sockets", count);
    allowPingSockets(true);

    const auto pingBegin = Clock::now();
    runSystemPing(count);
    std::printf("  (%.3f s in all)\n",
                std::chrono::duration<double>(Clock::now() - pingBegin).count());
    return 0;
}
