// Port scans of 127.0.0.1 through the engine at the shortest delay (5 ms), on
// the system's connect backend, with a few listeners in the range. Runs itself
// in a network namespace of its own, so no connect leaves it:
//
//   bench_port_scan [-r ROUNDS] [--only engine|bare|loop|side] [LIST...]
//                                        (default: 1 round, 1-1023 1-65535)
//
// With ROUNDS above 1 the engine's scan and the bare loop (below) run that
// many times in turns on each list, ending with the median of each round's
// CPU ratio: on a shared, loaded machine one pair says little. With --only
// one side runs alone (and no nmap), for a profiler to look at; --only side
// runs just the side-by-side rounds (below), the steadiest figure, with
// their median and the ratio of their sums.
//
// Figures per list:
//   wall      from the start call to PortScanFinished, against the pacing
//             floor of (ports - 1) x delay
//   cpu       user + system time of the process per port, without the
//             thread sampler's own
//   threads   the most threads the process had at once (sampled every 5 ms)
//   open      the ports found open, which must be the listeners in the list
// and the same for nmap -sT -n -Pn on the same list when it is installed (it
// runs in this namespace too, against the same listeners), once as fast as it
// goes and once paced like the engine (--scan-delay), with the ratios of the
// CPU times and whether the open sets agree. A bare loop that sleeps to each
// slot of the same grid and makes the same connect, with the same thread
// sampler beside it, shows what the pacing itself costs on this machine: a
// thread woken from idle for every port. The same connects on a timer of an
// event loop like the engine's split what the engine adds into the loop's
// share and that of the session and the backend. Last, the engine's scan and
// the bare loop run at the same time, half a delay apart, each thread's CPU
// taken apart: on a shared machine whose load changes from one run to the
// next, both then meet the same.

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/port_scan_types.h"
#include "net/backends.h"
#include "net/event_loop.h"
#include "proto/port_list.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace corvane;

constexpr std::chrono::milliseconds kDelay{5};
const std::set<uint16_t> kListening = {22, 80, 443, 1023, 8080, 40000, 65535};

int listenOn(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        std::fprintf(stderr, "bench_port_scan: cannot listen on %u: %s\n", port,
                     std::strerror(errno));
        std::exit(1);
    }
    return fd;
}

// Accepts and closes whatever comes (the listeners do not block), so that
// repeated runs never fill a backlog; ends when the stop pipe is readable.
void acceptAll(const std::vector<int>& listeners, int stopFd) {
    std::vector<pollfd> fds;
    for (int fd : listeners)
        fds.push_back({fd, POLLIN, 0});
    fds.push_back({stopFd, POLLIN, 0});
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        if (fds.back().revents != 0) return;
        for (size_t i = 0; i + 1 < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            const int client = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) ::close(client);
        }
    }
}

int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return 0;
}

// Samples the thread count until stopped and keeps the highest.
class ThreadPeak {
public:
    ThreadPeak()
        : sampler([this] {
              std::unique_lock lock(mutex);
              tid = static_cast<int>(::gettid());
              while (!stop) {
                  peak = std::max(peak, threadCount());
                  timespec cpu{};
                  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
                  ownCpu = cpu.tv_sec + cpu.tv_nsec / 1e9;
                  wake.wait_for(lock, std::chrono::milliseconds(5));
              }
          }) {}
    ~ThreadPeak() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        sampler.join();
    }
    int value() {
        std::lock_guard lock(mutex);
        return peak;
    }
    int threadId() {
        std::lock_guard lock(mutex);
        return tid;
    }
    // The sampler's own CPU time so far, which is not the scan's.
    double cpuSeconds() {
        std::lock_guard lock(mutex);
        return ownCpu;
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    int peak = 0;
    double ownCpu = 0;
    int tid = 0;
    std::thread sampler;
};

// Each thread's CPU time so far, in nanoseconds, by thread id.
std::map<int, int64_t> threadCpu() {
    std::map<int, int64_t> cpu;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) return cpu;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/schedstat");
        int64_t ns = 0;
        if (stat >> ns) cpu[std::atoi(entry->d_name)] = ns;
    }
    ::closedir(tasks);
    return cpu;
}

// The threads that ran between two readings, busiest first, in us per port.
std::string threadShares(const std::map<int, int64_t>& before, const std::map<int, int64_t>& after,
                         size_t ports, int skip) {
    std::vector<std::pair<int64_t, int>> used;
    for (const auto& [tid, ns] : after) {
        if (tid == skip) continue;
        const auto found = before.find(tid);
        const int64_t delta = ns - (found == before.end() ? 0 : found->second);
        if (delta > 0) used.push_back({delta, tid});
    }
    std::sort(used.rbegin(), used.rend());
    std::string text;
    char part[64];
    for (const auto& [ns, tid] : used) {
        std::snprintf(part, sizeof part, "%s%.1f", text.empty() ? "" : " + ",
                      ns / 1e3 / static_cast<double>(ports));
        text += part;
    }
    return text;
}

struct Result {
    double wallSeconds = 0;
    double elapsedMs = 0; // as the session reports it
    double cpuSeconds = 0;
    int peakThreads = 0;
    size_t probes = 0;
    std::set<uint16_t> open;
    size_t other = 0;         // neither open nor refused
    std::string threadShares; // CPU by thread, the sampler's left out
};

Result scan(engine::Engine& engine, const std::vector<uint16_t>& ports) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Result result;
    engine::PortScanOptions options;
    options.delay = kDelay;

    ThreadPeak peak;
    const auto threadsBefore = threadCpu();
    const double cpuBefore = bench::cpuSeconds();
    const auto begin = Clock::now();
    engine.startPortScan("127.0.0.1", ports, options, [&](const engine::PortScanEvent& event) {
        if (const auto* progress = std::get_if<engine::PortScanProgress>(&event)) {
            result.probes += progress->probes.size();
            for (const auto& probe : progress->probes) {
                if (probe.result.kind == net::ConnectResult::Kind::Open)
                    result.open.insert(probe.port);
                else if (probe.result.kind != net::ConnectResult::Kind::Refused)
                    ++result.other;
            }
        } else if (const auto* end = std::get_if<engine::PortScanFinished>(&event)) {
            result.elapsedMs = end->elapsed;
            std::lock_guard lock(mutex);
            done = true;
            finished.notify_all();
        }
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    result.cpuSeconds = bench::cpuSeconds() - cpuBefore - peak.cpuSeconds();
    result.threadShares = threadShares(threadsBefore, threadCpu(), ports.size(), peak.threadId());
    result.peakThreads = peak.value();
    return result;
}

std::string setText(const std::set<uint16_t>& ports) {
    std::string text;
    for (uint16_t port : ports)
        text += (text.empty() ? "" : ",") + std::to_string(port);
    return text.empty() ? "none" : text;
}

void report(const char* who, const std::string& list, size_t count, const Result& r) {
    const double floor = (count - 1) * std::chrono::duration<double>(kDelay).count();
    std::printf("%s, %s (%zu ports):\n", who, list.c_str(), count);
    std::printf("  wall      %.3f s  (pacing floor %.3f s, %+.2f%%)\n", r.wallSeconds, floor,
                floor > 0 ? 100.0 * (r.wallSeconds - floor) / floor : 0.0);
    if (r.elapsedMs > 0) std::printf("  elapsed   %.3f s as reported\n", r.elapsedMs / 1000.0);
    std::printf("  cpu       %.3f s, %.1f us per port\n", r.cpuSeconds,
                1e6 * r.cpuSeconds / static_cast<double>(count));
    if (r.peakThreads > 0) std::printf("  threads   %d at most\n", r.peakThreads);
    if (!r.threadShares.empty())
        std::printf("  by thread %s us per port\n", r.threadShares.c_str());
    std::printf("  results   %zu, %zu neither open nor refused\n", r.probes, r.other);
    std::printf("  open      %s\n", setText(r.open).c_str());
}

// nmap as fast as it goes, or paced at the engine's delay.
std::optional<Result> runNmap(const std::string& list, size_t count, bool paced) {
    const std::string timing =
        paced ? "--scan-delay " + std::to_string(kDelay.count()) + "ms" : std::string("-T5");
    const std::string command = "nmap -sT -n -Pn " + timing + " --max-retries 0 -p " + list +
                                " 127.0.0.1 -oG - 2>/dev/null";
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    const auto begin = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    Result r;
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    r.cpuSeconds = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
                   seconds(before.ru_stime);
    for (size_t at = 0; (at = output.find("/open/", at)) != std::string::npos; ++at) {
        size_t start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(output[start - 1])))
            --start;
        r.open.insert(static_cast<uint16_t>(std::atoi(output.c_str() + start)));
    }
    r.probes = count;
    report(paced ? "nmap -sT paced like the engine" : "nmap -sT as fast as it goes", list, count,
           r);
    return r;
}

// Socket, connect, the pending error and close; whether the port is open.
bool bareConnect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error == 0) {
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    ::close(fd);
    return error == 0;
}

// One blocking sleep to each slot of the grid, then socket, connect, the
// pending error and close: the least a paced scan does per port. The thread
// sampler runs beside it as beside the engine's scan (its own CPU left out
// of both), so that both pay the same for its wake-ups and /proc reads.
Result bareLoop(const std::vector<uint16_t>& ports) {
    Result r;
    ThreadPeak peak;
    const auto threadsBefore = threadCpu();
    const double cpuBefore = bench::cpuSeconds();
    const auto begin = Clock::now();
    timespec slot{};
    ::clock_gettime(CLOCK_MONOTONIC, &slot);
    for (uint16_t port : ports) {
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &slot, nullptr);
        slot.tv_nsec += std::chrono::nanoseconds(kDelay).count();
        slot.tv_sec += slot.tv_nsec / 1000000000;
        slot.tv_nsec %= 1000000000;
        if (bareConnect(port)) r.open.insert(port);
    }
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    r.cpuSeconds = bench::cpuSeconds() - cpuBefore - peak.cpuSeconds();
    r.threadShares = threadShares(threadsBefore, threadCpu(), ports.size(), peak.threadId());
    r.probes = ports.size();
    return r;
}

// The same connects paced by a timer of an event loop like the engine's,
// re-armed for each slot: what the loop's own wake-up costs, without a
// session or a backend.
Result loopPaced(const std::vector<uint16_t>& ports) {
    Result r;
    net::EventLoop loop;
    std::promise<void> done;
    size_t next = 0;
    ThreadPeak peak;
    const auto threadsBefore = threadCpu();
    const double cpuBefore = bench::cpuSeconds();
    const auto begin = Clock::now();
    std::function<void(net::EventLoop::TimePoint)> step = [&](net::EventLoop::TimePoint slot) {
        if (bareConnect(ports[next])) r.open.insert(ports[next]);
        if (++next == ports.size()) return done.set_value();
        loop.startTimer(slot + kDelay, [&step, slot] { step(slot + kDelay); });
    };
    loop.post([&] { step(Clock::now()); });
    done.get_future().wait();
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    r.cpuSeconds = bench::cpuSeconds() - cpuBefore - peak.cpuSeconds();
    r.threadShares = threadShares(threadsBefore, threadCpu(), ports.size(), peak.threadId());
    r.probes = ports.size();
    return r;
}

double threadCpuSeconds() {
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return cpu.tv_sec + cpu.tv_nsec / 1e9;
}

// The engine's scan and the bare loop at the same time, the bare grid half a
// delay after the engine's: both meet the same load on the machine, which on
// a shared one changes more between two runs than the two differ. Gives the
// engine's CPU (the process's but this thread's and the sampler's) and the
// bare loop's (this thread's).
std::pair<double, double> sideBySide(engine::Engine& engine, const std::vector<uint16_t>& ports) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    engine::PortScanOptions options;
    options.delay = kDelay;
    ThreadPeak peak;
    const double cpuBefore = bench::cpuSeconds();
    const double ownBefore = threadCpuSeconds();
    engine.startPortScan("127.0.0.1", ports, options, [&](const engine::PortScanEvent& event) {
        if (std::holds_alternative<engine::PortScanFinished>(event)) {
            std::lock_guard lock(mutex);
            done = true;
            finished.notify_all();
        }
    });
    timespec slot{};
    ::clock_gettime(CLOCK_MONOTONIC, &slot);
    slot.tv_nsec += std::chrono::nanoseconds(kDelay).count() / 2;
    for (uint16_t port : ports) {
        slot.tv_sec += slot.tv_nsec / 1000000000;
        slot.tv_nsec %= 1000000000;
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &slot, nullptr);
        slot.tv_nsec += std::chrono::nanoseconds(kDelay).count();
        bareConnect(port);
    }
    const double own = threadCpuSeconds() - ownBefore;
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    return {bench::cpuSeconds() - cpuBefore - own - peak.cpuSeconds(), own};
}

// One side-by-side round, printed, its ratio added to ratios.
std::pair<double, double> sideRound(engine::Engine& engine, const std::vector<uint16_t>& ports,
                                    const std::string& list, std::vector<double>& ratios) {
    const auto [engineCpu, bareCpu] = sideBySide(engine, ports);
    ratios.push_back(bareCpu > 0 ? engineCpu / bareCpu : 0.0);
    std::printf("side by side, %s: engine %.1f us, bare loop %.1f us per port; the engine %.2fx\n",
                list.c_str(), 1e6 * engineCpu / static_cast<double>(ports.size()),
                1e6 * bareCpu / static_cast<double>(ports.size()), ratios.back());
    std::fflush(stdout);
    return {engineCpu, bareCpu};
}

} // namespace

int main(int argc, char** argv) {
    bench::enterOwnNamespaces(argv, "bench_port_scan");
    bench::bringLoopbackUp("bench_port_scan");
    std::vector<std::string> lists;
    int rounds = 1;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            lists.emplace_back(argv[i]);
    }
    if (lists.empty()) lists = {"1-1023", "1-65535"};

    std::vector<int> listeners;
    for (uint16_t port : kListening)
        listeners.push_back(listenOn(port));
    int stopPipe[2];
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return 1;
    std::thread acceptor(acceptAll, std::cref(listeners), stopPipe[0]);

    auto unused = std::make_shared<bench::UnusedBackends>();
    engine::Engine engine(unused, unused, net::createSystemConnectBackend(), unused, unused, unused,
                          unused, nullptr);
    std::printf("threads before scanning: %d\n", threadCount());
    for (const std::string& list : lists) {
        proto::PortListError error;
        const auto ranges = proto::parsePortList(list, &error);
        if (!ranges) {
            std::fprintf(stderr, "bench_port_scan: bad port list %s (%s)\n", list.c_str(),
                         error.token.c_str());
            return 2;
        }
        std::vector<uint16_t> ports;
        std::set<uint16_t> expected;
        for (const auto& range : *ranges)
            for (uint32_t port = range.first; port <= range.last; ++port) {
                ports.push_back(static_cast<uint16_t>(port));
                if (kListening.contains(static_cast<uint16_t>(port)))
                    expected.insert(static_cast<uint16_t>(port));
            }
        Result result;
        std::vector<double> ratios, loopRatios, sideRatios;
        double engineTotal = 0, bareTotal = 0;
        if (only == "side") {
            for (int round = 0; round < rounds; ++round) {
                const auto [engineCpu, bareCpu] = sideRound(engine, ports, list, sideRatios);
                engineTotal += engineCpu;
                bareTotal += bareCpu;
            }
            std::sort(sideRatios.begin(), sideRatios.end());
            std::printf("%s: median side by side over %d rounds of the engine's cpu to the bare "
                        "loop's: %.2fx (from %.2fx to %.2fx); of the sums %.2fx\n",
                        list.c_str(), rounds, sideRatios[sideRatios.size() / 2], sideRatios.front(),
                        sideRatios.back(), bareTotal > 0 ? engineTotal / bareTotal : 0.0);
            continue;
        }
        for (int round = 0; round < rounds; ++round) {
            if (only == "bare" || only == "loop") {
                const Result bare = only == "bare" ? bareLoop(ports) : loopPaced(ports);
                std::printf("%s, %s: cpu %.3f s, %.1f us per port\n",
                            only == "bare" ? "bare paced loop" : "loop-paced connects",
                            list.c_str(), bare.cpuSeconds,
                            1e6 * bare.cpuSeconds / static_cast<double>(ports.size()));
                continue;
            }
            result = scan(engine, ports);
            report("engine", list, ports.size(), result);
            if (result.open != expected)
                std::printf("  WRONG: the listeners in the list are %s\n",
                            setText(expected).c_str());
            std::fflush(stdout);
            if (only == "engine") continue;
            const Result bare = bareLoop(ports);
            engineTotal += result.cpuSeconds;
            bareTotal += bare.cpuSeconds;
            ratios.push_back(bare.cpuSeconds > 0 ? result.cpuSeconds / bare.cpuSeconds : 0.0);
            std::printf("bare paced loop, %s: cpu %.3f s, %.1f us per port (by thread %s); the "
                        "engine %.2fx\n",
                        list.c_str(), bare.cpuSeconds,
                        1e6 * bare.cpuSeconds / static_cast<double>(ports.size()),
                        bare.threadShares.c_str(), ratios.back());
            const Result paced = loopPaced(ports);
            loopRatios.push_back(bare.cpuSeconds > 0 ? paced.cpuSeconds / bare.cpuSeconds : 0.0);
            std::printf("loop-paced connects, %s: cpu %.3f s, %.1f us per port; %.2fx the bare "
                        "loop\n",
                        list.c_str(), paced.cpuSeconds,
                        1e6 * paced.cpuSeconds / static_cast<double>(ports.size()),
                        loopRatios.back());
            sideRound(engine, ports, list, sideRatios);
        }
        if (!only.empty()) continue;
        if (rounds > 1) {
            std::sort(ratios.begin(), ratios.end());
            std::printf("%s: median over %d rounds of the engine's cpu to the bare loop's: "
                        "%.2fx (from %.2fx to %.2fx); of the sums %.2fx\n",
                        list.c_str(), rounds, ratios[ratios.size() / 2], ratios.front(),
                        ratios.back(), bareTotal > 0 ? engineTotal / bareTotal : 0.0);
            std::sort(loopRatios.begin(), loopRatios.end());
            std::printf("%s: median of the loop-paced connects' cpu to the bare loop's: %.2fx\n",
                        list.c_str(), loopRatios[loopRatios.size() / 2]);
            std::sort(sideRatios.begin(), sideRatios.end());
            std::printf("%s: median side by side of the engine's cpu to the bare loop's: %.2fx "
                        "(from %.2fx to %.2fx)\n",
                        list.c_str(), sideRatios[sideRatios.size() / 2], sideRatios.front(),
                        sideRatios.back());
            std::fflush(stdout);
        }
        if (!bench::onPath("nmap")) {
            std::printf("nmap -sT, %s: nmap is not installed; no comparison\n", list.c_str());
            continue;
        }
        for (const bool paced : {false, true}) {
            const auto nmap = runNmap(list, ports.size(), paced);
            if (!nmap) continue;
            std::printf("  engine against nmap: cpu per port %.2fx, open sets %s\n",
                        nmap->cpuSeconds > 0 ? result.cpuSeconds / nmap->cpuSeconds : 0.0,
                        nmap->open == result.open ? "identical" : "DIFFERENT");
            std::fflush(stdout);
        }
    }
    const char stop = 0;
    if (::write(stopPipe[1], &stop, 1) != 1) return 1;
    acceptor.join();
    for (int fd : listeners)
        ::close(fd);
    return 0;
}
