// Socket table reads against ss(8) on the same sockets: 10,000 and 50,000
// loopback TCP sockets (connected pairs), read without owners (the kernel
// tables alone, beside `ss -tan`) and with owners (a fresh backend, and one
// that has read before, beside `ss -tanp`; the latter also with the holders
// running, where a reader must look at their descriptors again). Runs in a
// network namespace of its own: it re-executes itself under unshare(1) first.
// The sockets are held by child processes (bench/socket_holders.h).

#include "bench/bench_support.h"
#include "bench/socket_holders.h"
#include "net/backends.h"
#include "net/sock_diag.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::net::SocketEntry;

constexpr const char* kProgram = "bench_socket_table";

[[noreturn]] void fail(const std::string& what) {
    corvane::bench::failWithErrno(kProgram, what);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeMs(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's CPU time in ms: on a loaded machine, what a read costs
// without its waits for a core.
double cpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double medianCpuMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        work();
        times.push_back(cpuMs() - start);
    }
    return median(times);
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(work));
    return median(times);
}

// One run of ss with its output thrown away, from fork to its end.
void runSs(const char* options) {
    pid_t pid = ::fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execl("/usr/bin/ss", "ss", options, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_socket_table: ss %s failed\n", options);
        std::exit(1);
    }
}

void tablesOnly() {
    std::vector<SocketEntry> entries;
    std::vector<uint32_t> inodes;
    corvane::net::readInetSockets(SocketEntry::Protocol::Tcp, entries, inodes);
    corvane::net::readInetSockets(SocketEntry::Protocol::Udp, entries, inodes);
}

// The TCP table in two dumps at once, split at the middle local port, as
// the backend reads a large one.
void tablesInHalves(uint16_t split) {
    std::vector<SocketEntry> entries;
    std::vector<uint32_t> inodes;
    if (!corvane::net::readTcpSocketsInHalves(split, entries, inodes)) fail("no halves");
    corvane::net::readInetSockets(SocketEntry::Protocol::Udp, entries, inodes);
}

uint16_t middlePort(const std::vector<SocketEntry>& sockets) {
    std::vector<uint16_t> ports;
    for (const SocketEntry& entry : sockets)
        ports.push_back(entry.localPort);
    std::nth_element(ports.begin(), ports.begin() + std::ptrdiff_t(ports.size() / 2), ports.end());
    return ports[ports.size() / 2];
}

void measure(size_t sockets, corvane::bench::SocketHolders& holding) {
    const std::vector<pid_t>& holders = holding.pids();
    // What a read gives, to be sure every socket is listed with its owner.
    auto backend = corvane::net::createSystemSocketTableBackend();
    const double first = timeMs([&] { backend->sockets(); });
    corvane::net::SocketTable table = backend->sockets();
    const size_t owned = static_cast<size_t>(
        std::count_if(table.sockets.begin(), table.sockets.end(), [&](const SocketEntry& entry) {
            return std::find(holders.begin(), holders.end(), entry.pid) != holders.end();
        }));

    constexpr int runs = 7;
    const double ours = medianMs(runs, tablesOnly);
    const uint16_t split = middlePort(table.sockets);
    const double halves = medianMs(runs, [split] { tablesInHalves(split); });
    const double oursCpu = medianCpuMs(runs, tablesOnly);
    const double halvesCpu = medianCpuMs(runs, [split] { tablesInHalves(split); });
    const double warmCpu = medianCpuMs(runs, [&] { backend->sockets(); });
    const double ss = medianMs(runs, [] { runSs("-tan"); });
    const double cold =
        medianMs(runs, [] { corvane::net::createSystemSocketTableBackend()->sockets(); });
    const double warm = medianMs(runs, [&] { backend->sockets(); });
    const double ssOwners = medianMs(runs, [] { runSs("-tanp"); });
    holding.setRunning(true);
    backend->sockets();
    const double running = medianMs(runs, [&] { backend->sockets(); });
    holding.setRunning(false);

    std::printf("%zu sockets in %zu processes (%zu listed, %zu with their holder as owner)\n",
                sockets, holders.size(), table.sockets.size(), owned);
    std::printf("  without owners: tables %8.2f ms   ss -tan  %8.2f ms   CPU %8.2f ms\n", ours, ss,
                oursCpu);
    std::printf("                  halves %8.2f ms   (TCP in two dumps at once) CPU %8.2f ms\n",
                halves, halvesCpu);
    std::printf("  with owners:    fresh  %8.2f ms   ss -tanp %8.2f ms\n", cold, ssOwners);
    std::printf("                  again  %8.2f ms   (first read of a new backend %.2f ms)"
                "  CPU %8.2f ms\n",
                warm, first, warmCpu);
    std::printf("                  again  %8.2f ms   with the holders running\n", running);
}

} // namespace

int main(int, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, kProgram);
    corvane::bench::bringLoopbackUp(kProgram);
    corvane::bench::SocketHolders holders(kProgram);
    std::printf("median of 7 runs each; ss runs are timed from fork to exit; load %.1f\n",
                corvane::bench::loadAverage());
    for (size_t sockets : {size_t{10000}, size_t{50000}}) {
        holders.growTo(sockets);
        measure(sockets, holders);
    }
    std::printf("load %.1f\n", corvane::bench::loadAverage());
    return 0;
}
