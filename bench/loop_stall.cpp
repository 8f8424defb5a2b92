// How long the engine's loop thread is kept from its work, and how long a
// stop takes from another thread, while a socket watch reads 50,000 loopback
// sockets with their owners every 200 ms and a ping runs beside it. Runs in a
// network namespace of its own: it re-executes itself under unshare(1) first.
// The sockets are held by child processes (bench/socket_holders.h).
//
// Every millisecond a probe thread posts a callable to the loop and notes how
// long it waited there; stops of watches and pings started at random moments
// are timed from the calling thread. Goal: no wait over 5 ms, every stop under
// 10 ms.

#include "bench/bench_support.h"
#include "bench/socket_holders.h"
#include "engine/engine.h"
#include "engine/ping_types.h"
#include "engine/socket_watch_types.h"
#include "net/backends.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace engine = corvane::engine;
namespace net = corvane::net;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kProgram = "bench_loop_stall";
constexpr size_t kSockets = 50000;
constexpr auto kIdleFor = 5s;
constexpr auto kWatchFor = 10s;
constexpr int kStops = 40;

// This namespace's own setting: ping sockets for the ping beside the watch.
void allowPingSockets() {
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647\n";
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(q * double(values.size())))];
}

void printSeries(const char* what, const std::vector<double>& values) {
    std::printf("  %-34s n %6zu  median %7.3f  p99 %7.3f  p99.9 %7.3f  max %7.3f ms\n", what,
                values.size(), quantile(values, 0.5), quantile(values, 0.99),
                quantile(values, 0.999), quantile(values, 1.0));
}

// Nanoseconds the thread has spent runnable but waiting for a CPU, from its
// schedstat file (open); 0 when the kernel keeps no such figure.
uint64_t runQueueWait(int fd) {
    char text[128];
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    unsigned long long running = 0, waiting = 0;
    return std::sscanf(text, "%llu %llu", &running, &waiting) == 2 ? waiting : 0;
}

// Posts to the loop every millisecond until stopped and keeps how long each
// post waited before the loop thread ran it: in all, and less the time the
// loop thread (and the probe, before its post) sat in the run queue
// meanwhile, which is this machine's load and not the engine's doing.
class StallProbe {
public:
    explicit StallProbe(engine::Engine& engine)
        : thread([this, &engine] {
              int loopStats = -1;
              engine.runAndWait([&loopStats] {
                  loopStats = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
              });
              const int ownStats = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
              auto next = Clock::now();
              while (!done) {
                  // Both threads' queueing counts: this one's until it has
                  // posted, the loop thread's until it runs the post.
                  const uint64_t queuedBefore = runQueueWait(loopStats) + runQueueWait(ownStats);
                  const auto posted = Clock::now();
                  Clock::time_point ran;
                  uint64_t queuedAfter = 0;
                  engine.runAndWait([&] {
                      ran = Clock::now();
                      queuedAfter = runQueueWait(loopStats) + runQueueWait(ownStats);
                  });
                  const double wait = ms(ran - posted);
                  waits.push_back(wait);
                  const double queued = double(queuedAfter - queuedBefore) / 1e6;
                  ownWaits.push_back(std::max(0.0, wait - queued));
                  next += 1ms;
                  std::this_thread::sleep_until(std::max(next, Clock::now()));
              }
              if (loopStats >= 0) ::close(loopStats);
              if (ownStats >= 0) ::close(ownStats);
          }) {}
    // The waits in all, and the engine's own share of them.
    std::pair<std::vector<double>, std::vector<double>> finish() {
        done = true;
        thread.join();
        return {std::move(waits), std::move(ownWaits)};
    }

private:
    std::atomic<bool> done{false};
    std::vector<double> waits;
    std::vector<double> ownWaits;
    std::thread thread;
};

struct WatchFigures {
    std::atomic<size_t> snapshots{0};
    std::atomic<size_t> lastSize{0};
    std::atomic<size_t> lastOwned{0};
};

std::vector<pid_t> holders; // set before the engine starts

std::function<void(const engine::SocketWatchEvent&)> countingCallback(WatchFigures& figures) {
    return [&figures](const engine::SocketWatchEvent& event) {
        const auto* snapshot = std::get_if<engine::SocketSnapshot>(&event);
        if (snapshot == nullptr) return;
        // Walking the whole table costs the loop thread a millisecond or so
        // itself, so only every tenth snapshot is checked for its owners.
        if (figures.snapshots++ % 10 != 0) return;
        figures.lastSize = snapshot->sockets.size();
        figures.lastOwned = size_t(std::count_if(
            snapshot->sockets.begin(), snapshot->sockets.end(), [](const net::SocketEntry& entry) {
                return std::find(holders.begin(), holders.end(), entry.pid) != holders.end();
            }));
    };
}

void run() {
    std::shared_ptr<corvane::bench::UnusedBackends> unused =
        std::make_shared<corvane::bench::UnusedBackends>();
    std::shared_ptr<net::ProbeBackend> probe = net::createSystemBackend();
    std::shared_ptr<net::SocketTableBackend> table = net::createSystemSocketTableBackend();
    engine::Engine engine(probe, unused, unused, unused, table, unused, unused, nullptr);

    // What this machine's scheduling alone costs an idle loop, for comparison.
    StallProbe idle(engine);
    std::this_thread::sleep_for(kIdleFor);
    const auto [idleWaits, idleOwn] = idle.finish();

    // The watch and the ping that run throughout.
    WatchFigures watched;
    std::atomic<size_t> replies{0};
    std::atomic<size_t> probes{0};
    const uint64_t watch = engine.startSocketWatch({200ms, true}, countingCallback(watched));
    engine::PingOptions pingOptions;
    pingOptions.interval = 200ms;
    const uint64_t ping =
        engine.startPing("127.0.0.1", pingOptions, [&](const engine::PingEvent& event) {
            if (const auto* p = std::get_if<engine::PingProbe>(&event)) {
                ++probes;
                if (p->result.kind == net::ProbeResult::Kind::Reply) ++replies;
            }
        });

    StallProbe stalls(engine);
    const auto watchStart = Clock::now();
    std::this_thread::sleep_for(kWatchFor);
    const double watchedSeconds = std::chrono::duration<double>(Clock::now() - watchStart).count();

    // Stops at random moments of further watches and pings, while the first
    // watch and ping go on.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 400);
    std::vector<double> watchStops;
    std::vector<double> pingStops;
    for (int i = 0; i < kStops; ++i) {
        WatchFigures figures;
        const uint64_t id = engine.startSocketWatch({200ms, true}, countingCallback(figures));
        const uint64_t pinging = engine.startPing("127.0.0.1", pingOptions, [](const auto&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        auto before = Clock::now();
        engine.stopSocketWatch(id);
        watchStops.push_back(ms(Clock::now() - before));
        before = Clock::now();
        engine.stopPing(pinging);
        pingStops.push_back(ms(Clock::now() - before));
    }
    const auto [waits, ownWaits] = stalls.finish();

    std::vector<double> finalStops;
    auto before = Clock::now();
    engine.stopSocketWatch(watch);
    finalStops.push_back(ms(Clock::now() - before));
    before = Clock::now();
    engine.stopPing(ping);
    finalStops.push_back(ms(Clock::now() - before));

    std::printf("socket watch every 200 ms: %zu snapshots in %.1f s, the last checked with %zu "
                "sockets, %zu of them with their holder as owner\n",
                watched.snapshots.load(), watchedSeconds, watched.lastSize.load(),
                watched.lastOwned.load());
    std::printf("ping every 200 ms to 127.0.0.1: %zu probes, %zu replies\n", probes.load(),
                replies.load());
    std::printf("loop thread, from a post on another thread to its run there (every 1 ms):\n");
    printSeries("idle engine", idleWaits);
    printSeries("  less run-queue wait", idleOwn);
    printSeries("with the watch and the ping", waits);
    printSeries("  less run-queue wait", ownWaits);
    std::printf("stops from another thread (%d of each, at random moments):\n", kStops);
    printSeries("stopSocketWatch", watchStops);
    printSeries("stopPing", pingStops);
    printSeries("final stops (watch, ping)", finalStops);
    const double worstStop =
        std::max({quantile(watchStops, 1.0), quantile(pingStops, 1.0), quantile(finalStops, 1.0)});
    const auto verdict = [](bool met) { return met ? "met" : "not met"; };
    std::printf("goal: slowest stop %.3f ms (under 10): %s\n", worstStop,
                verdict(worstStop < 10.0));
    std::printf("goal: longest wait %.3f ms in all, %.3f ms less run-queue wait (at most 5): "
                "%s, %s\n",
                quantile(waits, 1.0), quantile(ownWaits, 1.0), verdict(quantile(waits, 1.0) <= 5.0),
                verdict(quantile(ownWaits, 1.0) <= 5.0));
}

} // namespace

int main(int, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, kProgram);
    corvane::bench::bringLoopbackUp(kProgram);
    allowPingSockets();
    corvane::bench::SocketHolders holding(kProgram);
    const auto opening = Clock::now();
    holding.growTo(kSockets);
    holders = holding.pids();
    std::printf("%zu loopback TCP sockets opened in %zu processes in %.0f ms\n", kSockets,
                holders.size(), ms(Clock::now() - opening));
    // The first read of a table this size, as a fresh backend does it.
    {
        auto backend = net::createSystemSocketTableBackend();
        auto start = Clock::now();
        const size_t listed = backend->sockets().sockets.size();
        const double first = ms(Clock::now() - start);
        start = Clock::now();
        backend->sockets();
        std::printf("one read with owners: first %.1f ms, again %.1f ms (%zu listed)\n", first,
                    ms(Clock::now() - start), listed);
    }
    run();
    return 0;
}
