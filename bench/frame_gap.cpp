// How smooth the real main window stays while a tool runs its heaviest case:
// the gaps between the window's frames under X (Xvfb), with something always
// animating so that a frame is due every refresh. Runs in network and mount
// namespaces of its own, with private home folders.
//
//   bench_frame_gap [--cold] [--spin N] [connections|ping|discovery|portscan ...]
//                                                                  (default: all)
//
// --spin N starts N processes that keep a core busy each for as long as the
// bench runs, to load a quiet machine as a busy one is; the load average
// over the last minute is given with each case.
//
// The shader caches (Qt's and the GPU driver's, under XDG_CACHE_HOME) are
// kept in the user's cache folder (corvane-bench/frame-gap there) from run to
// run, as a user's are from one start to the next; --cold empties them
// first. With them empty, the first frame of each kind of page waits for its
// shaders to be compiled, which with Xvfb's software renderer takes a few
// hundred ms.
//
// Cases:
//   connections  a socket watch over 50,000 open TCP sockets on loopback, held
//                by child processes, for 12 s
//   ping start   the half second after a ping session starts, before any
//                sample comes
//   ping fill    then the series fed 1,000,000 samples far faster than the
//                engine sends them (the GUI thread takes them for 10 ms a
//                turn), with the cost of a sample per 100,000 and the
//                time the feeding itself took
//   ping 1M      then 6 s more with one sample every 200 ms, the engine's
//                fastest rate
//   discovery    a sweep of a /18 where 10,000 machines sit in the neighbour
//                cache and answer, on scripted backends, for 20 s
//   portscan     a scan of ports 1-65535 on 127.0.0.1 (200 of them listening)
//                at the fastest settings, until it ends
// Figures per case: frames, the longest gap, p99, gaps over 50 ms, and the
// five longest gaps with their time since the case began; where the case
// opens its tab, the gap to the page's first frame, and where it fills a
// list, the gap over the moment its first rows came and the most CPU time
// the GUI thread spent between two of its frame starts in the second after
// (a figure that depends less on the machine's load than the gaps; it can
// exceed a gap, as the render thread may present a frame without the GUI
// thread).

#include "app/connections/connections_context.h"
#include "app/core/scene_graph_choice.h"
#include "app/core/shared_engine.h"
#include "app/core/tool_context.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"
#include "app/discovery/discover_context.h"
#include "app/ping/ping_context.h"
#include "app/portscan/port_scan_context.h"
#include "bench/bench_support.h"
#include "bench/scripted_lan.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/test_lan.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;
using app::ToolContext;

constexpr const char* kProgram = "bench_frame_gap";
constexpr double kGoalMs = 50;
constexpr double kFillWindowMs = 200;
constexpr int kSockets = 50000;
constexpr int kHolders = 3; // processes that hold the sockets, each under its descriptor limit
constexpr int kSamples = 1000000;
constexpr int kMachines = 10000;
constexpr int kListeningPorts = 200;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// ---- Processes and sockets ----

void raiseFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// A child that opens a listener on loopback and `pairs` connections to it,
// both ends kept open, writes one byte when done and holds them until the
// other end of its hold pipe closes.
struct Holder {
    pid_t pid = -1;
    int ready = -1;
    int hold = -1;
};

Holder holdSockets(int pairs) {
    int ready[2];
    int hold[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
        bench::failWithErrno(kProgram, "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) bench::failWithErrno(kProgram, "fork");
    if (pid > 0) {
        ::close(ready[1]);
        ::close(hold[0]);
        return {pid, ready[0], hold[1]};
    }
    // Only system calls from here: the parent has threads.
    ::close(hold[1]);
    raiseFileLimit();
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 1024) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::_Exit(2);
    for (int i = 0; i < pairs; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0)
            std::_Exit(3);
        if (::accept(listener, nullptr, nullptr) < 0) std::_Exit(4);
    }
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) std::_Exit(5);
    while (::read(hold[0], &byte, 1) > 0) {
    }
    std::_Exit(0);
}

struct SocketHolders {
    std::vector<Holder> holders;

    void start(int sockets) {
        const int pairsEach = (sockets / 2 + kHolders - 1) / kHolders;
        for (int i = 0; i < kHolders; ++i)
            holders.push_back(holdSockets(pairsEach));
        for (const Holder& holder : holders) {
            char byte = 0;
            if (::read(holder.ready, &byte, 1) != 1) {
                std::fprintf(stderr, "%s: a socket holder failed\n", kProgram);
                std::exit(1);
            }
        }
    }
    // Each holder also has the hold ends of the ones made before it, so all
    // are closed before any is waited for.
    void stop() {
        for (const Holder& holder : holders)
            ::close(holder.hold);
        for (const Holder& holder : holders) {
            ::waitpid(holder.pid, nullptr, 0);
            ::close(holder.ready);
        }
        holders.clear();
    }
};

// Listening sockets on loopback for the port scan to find, on the ports
// 1000, 1300, ... spread over the range.
std::vector<int> listenOnPorts(int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(1000 + i * 300));
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 64) != 0)
            bench::failWithErrno(kProgram, "listen");
        fds.push_back(fd);
    }
    return fds;
}

// Ephemeral ports for 25,000 connections to one listener need a wider range
// than the default; the namespace's own setting.
void widenPortRange() {
    FILE* file = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "w");
    if (file == nullptr) bench::failWithErrno(kProgram, "ip_local_port_range");
    std::fputs("1024 65000\n", file);
    std::fclose(file);
}

// Busy loops in child processes, ended with the bench (also when it dies).
std::vector<pid_t> spin(int count) {
    std::vector<pid_t> spinners;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid < 0) bench::failWithErrno(kProgram, "fork");
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                __asm__ volatile("");
        }
        spinners.push_back(pid);
    }
    return spinners;
}

double loadAverage() {
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

// ---- Frames ----

// Swap times of the window, taken on the thread that renders.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow* window) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (!recording_.load()) return;
                std::lock_guard lock(mutex_);
                swaps_.push_back(Clock::now());
                renderThreaded_ = QThread::currentThread() != qApp->thread();
            },
            Qt::DirectConnection);
        // Each frame starts on the GUI thread: what that thread spent since
        // the one before is the frame's share of its work, whatever the load.
        QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] {
            if (!recording_.load()) return;
            timespec cpu{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            std::lock_guard lock(mutex_);
            guiCpu_.push_back(
                {msBetween(begun_, Clock::now()), cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6});
        });
    }
    void begin() {
        std::lock_guard lock(mutex_);
        swaps_.clear();
        guiCpu_.clear();
        begun_ = Clock::now();
        recording_ = true;
    }
    // Stops recording; the gaps, each with the time its end came after begin.
    std::vector<std::pair<double, double>> end() {
        recording_ = false;
        std::lock_guard lock(mutex_);
        std::vector<std::pair<double, double>> gaps;
        Clock::time_point last = begun_;
        for (Clock::time_point swap : swaps_) {
            gaps.push_back({msBetween(last, swap), msBetween(begun_, swap)});
            last = swap;
        }
        gaps.push_back({msBetween(last, Clock::now()), msBetween(begun_, Clock::now())});
        return gaps;
    }
    // Per frame: when it started (ms after begin) and the GUI thread's CPU
    // time since the frame before, in ms.
    std::vector<std::pair<double, double>> guiCpu() const {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<double, double>> frames;
        for (size_t i = 1; i < guiCpu_.size(); ++i)
            frames.push_back({guiCpu_[i].first, guiCpu_[i].second - guiCpu_[i - 1].second});
        return frames;
    }
    Clock::time_point begun() const {
        std::lock_guard lock(mutex_);
        return begun_;
    }
    bool renderThreaded() const {
        std::lock_guard lock(mutex_);
        return renderThreaded_;
    }

private:
    mutable std::mutex mutex_;
    std::atomic<bool> recording_{false};
    Clock::time_point begun_;
    std::vector<Clock::time_point> swaps_;
    std::vector<std::pair<double, double>> guiCpu_;
    bool renderThreaded_ = false;
};

// With `openedMs`, the case began by opening its tab, done that many ms
// after it began: the gap that ends with the new page's first frame and
// the figures after it are given apart. With `filledMs`, the list got its
// first rows that many ms after the case began: the longest gap over that
// moment and the 200 ms after it, whose frames make the list's first rows,
// is given too.
void report(const char* name, std::vector<std::pair<double, double>> gaps, double seconds,
            const std::string& note, double openedMs = -1, double filledMs = -1,
            const std::vector<std::pair<double, double>>& guiCpu = {}) {
    const auto figures = [](auto from, auto to) {
        std::vector<double> lengths;
        for (auto gap = from; gap != to; ++gap)
            lengths.push_back(gap->first);
        std::sort(lengths.begin(), lengths.end());
        const size_t over = size_t(
            std::count_if(lengths.begin(), lengths.end(), [](double ms) { return ms > kGoalMs; }));
        const double p99 = lengths[std::min(lengths.size() - 1, lengths.size() * 99 / 100)];
        return std::tuple(lengths.back(), p99, over);
    };
    const auto [longest, p99, over] = figures(gaps.begin(), gaps.end());
    std::printf("%-12s %6.1f s  frames %6zu  longest %7.1f ms  p99 %6.1f ms  over %.0f ms: %zu\n",
                name, seconds, gaps.size() - 1, longest, p99, kGoalMs, over);
    const auto shown = std::find_if(gaps.begin(), gaps.end(),
                                    [&](const auto& gap) { return gap.second >= openedMs; });
    if (openedMs >= 0 && gaps.end() - shown > 1) {
        const auto [after, afterP99, afterOver] = figures(shown + 1, gaps.end());
        std::printf("             gap to the page's first frame %.1f ms; after it: longest %.1f"
                    " ms, p99 %.1f ms, over %.0f ms: %zu\n",
                    shown->first, after, afterP99, kGoalMs, afterOver);
    }
    // The rows are made in the frame after the one in flight when they came.
    double fillGap = -1;
    for (const auto& [length, end] : gaps)
        if (filledMs >= 0 && end >= filledMs && end - length <= filledMs + kFillWindowMs)
            fillGap = std::max(fillGap, length);
    if (fillGap >= 0)
        std::printf("             longest gap as the first rows came (at %.2f s): %.1f ms\n",
                    filledMs / 1000, fillGap);
    // A list filled in slices takes some frames more: its first second.
    double fillCpu = -1;
    for (const auto& [start, cpu] : guiCpu)
        if (filledMs >= 0 && start >= filledMs && start <= filledMs + 1000)
            fillCpu = std::max(fillCpu, cpu);
    if (fillCpu >= 0)
        std::printf(
            "             most GUI-thread CPU between frame starts in the second after: %.1f ms\n",
            fillCpu);
    if (!guiCpu.empty()) {
        auto costliest = guiCpu;
        std::sort(costliest.begin(), costliest.end(),
                  [](auto& a, auto& b) { return a.second > b.second; });
        std::printf("             most GUI-thread CPU between frame starts (ms @ s):");
        for (size_t i = 0; i < std::min<size_t>(5, costliest.size()); ++i)
            std::printf("  %.1f @ %.2f", costliest[i].second, costliest[i].first / 1000);
        std::printf("\n");
    }
    std::sort(gaps.begin(), gaps.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::printf("             longest gaps (ms @ s):");
    for (size_t i = 0; i < std::min<size_t>(5, gaps.size()); ++i)
        std::printf("  %.1f @ %.2f", gaps[i].first, gaps[i].second / 1000);
    std::printf("\n");
    if (!note.empty()) std::printf("             %s\n", note.c_str());
    std::printf("             load average %.1f\n", loadAverage());
    std::fflush(stdout);
}

// When a model first holds rows, in ms after `since`; -1 until then.
class FirstRows {
public:
    FirstRows(QAbstractItemModel* model, Clock::time_point since) {
        const auto check = [this, model, since] {
            if (ms_ < 0 && model->rowCount() > 0) ms_ = msBetween(since, Clock::now());
        };
        connections_ = {QObject::connect(model, &QAbstractItemModel::rowsInserted, model, check),
                        QObject::connect(model, &QAbstractItemModel::modelReset, model, check),
                        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, check)};
        check();
    }
    ~FirstRows() {
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
    }
    double ms() const { return ms_; }

private:
    double ms_ = -1;
    std::vector<QMetaObject::Connection> connections_;
};

// How long a call takes on the GUI thread, in ms.
double timed(const std::function<void()>& call) {
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.nsecsElapsed() / 1e6;
}

std::string msText(const char* what, double ms) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.1f ms", what, ms);
    return text;
}

// Runs the event loop until `done` holds or `ms` have passed.
void runFor(int ms, const std::function<bool()>& done = nullptr) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !(done && done())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// ---- The scripted backends ----

test::FakeBackends& fakes() {
    static test::FakeBackends backends;
    return backends;
}

// eth0 with 10.1.0.1/16 and 10,000 machines; echoes held.
void scriptLan() {
    test::FakeBackends& f = fakes();
    bench::scriptLan(f, 16, kMachines);
    // Echoes are never answered within the bench: the ping case feeds its samples itself.
    f.probe->echoes.holdAll();
    f.probe->addHost("localhost", *proto::IpAddress::parse("127.0.0.1"));
}

// ---- The cases ----

struct Bench {
    QQuickWindow* window = nullptr;
    app::ToolTabModel* tabs = nullptr;
    FrameClock* clock = nullptr;

    ToolContext* open(ToolContext::Kind kind) {
        const int index = tabs->openTool(kind);
        return tabs->contextAt(index);
    }
    void close(ToolContext* context) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->contextAt(i) == context) tabs->closeTab(i);
        runFor(500);
    }
};

// Whether every tab of the window has its page: a tab's first page is made
// a part at a time between frames.
bool pagesMade(QQuickWindow* window) {
    auto* pages = window->findChild<QQuickItem*>(QStringLiteral("toolPages"));
    const int count = pages ? pages->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* page = nullptr;
        QMetaObject::invokeMethod(pages, "itemAt", Q_RETURN_ARG(QQuickItem*, page), Q_ARG(int, i));
        QObject* loader =
            page ? page->findChild<QObject*>(QStringLiteral("toolPageLoader")) : nullptr;
        if (!loader || loader->property("item").value<QObject*>() == nullptr) return false;
    }
    return count > 0;
}

// Runs the event loop for `ms`; the ms after `since` when the window's
// pages were all made, -1 if they were not.
double runWatchingPages(Bench& bench, int ms, Clock::time_point since) {
    double madeMs = -1;
    runFor(ms, [&] {
        if (madeMs < 0 && pagesMade(bench.window)) madeMs = msBetween(since, Clock::now());
        return false;
    });
    return madeMs;
}

void connectionsCase(Bench& bench) {
    raiseFileLimit();
    SocketHolders holders;
    holders.start(kSockets);
    runFor(300);
    QElapsedTimer timer;
    bench.clock->begin();
    const Clock::time_point begun = bench.clock->begun();
    timer.start();
    ToolContext* context = nullptr;
    const double openMs = timed([&] { context = bench.open(ToolContext::Connections); });
    auto* connections = qobject_cast<app::ConnectionsContext*>(context);
    const FirstRows firstRows(connections->results(), begun);
    const double madeMs = runWatchingPages(bench, 12000, begun);
    const auto gaps = bench.clock->end();
    report("connections", gaps, timer.elapsed() / 1000.0,
           msText("tab opened in", openMs) + ", " + msText("page made by", madeMs) + "; rows " +
               std::to_string(connections->results()->rowCount()) + "; " +
               connections->summaryText().toStdString(),
           openMs, firstRows.ms(), bench.clock->guiCpu());
    bench.close(context);
    holders.stop();
}

void pingCase(Bench& bench) {
    auto* ping = qobject_cast<app::PingContext*>(bench.open(ToolContext::Ping));
    ping->setTarget(QStringLiteral("127.0.0.1"));
    ping->setIntervalMs(app::PingContext::kIntervalMsMin);
    ping->setTimeoutMs(app::PingContext::kTimeoutMsMax);
    runFor(1000);
    QElapsedTimer timer;
    // The session starts apart from the fill: an engine's first probe comes
    // a round trip after the start, never in the same pass of the loop.
    bench.clock->begin();
    timer.start();
    const double startMs = timed([&] { ping->start(); });
    runFor(500);
    auto gaps = bench.clock->end();
    report("ping start", gaps, timer.elapsed() / 1000.0, msText("started in", startMs));
    bench.clock->begin();
    timer.restart();

    int sequence = 0;
    auto base =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()) -
        std::chrono::hours(56);
    const auto probeEvent = [&] {
        ++sequence;
        engine::PingProbe probe;
        probe.sequence = sequence;
        probe.time = base + std::chrono::milliseconds(200) * sequence;
        probe.result.kind = net::ProbeResult::Kind::Reply;
        probe.result.responder = *proto::IpAddress::parse("127.0.0.1");
        probe.result.roundTripMs = 0.8 + (sequence % 97) * 0.01 + (sequence % 1009 == 0 ? 40 : 0);
        probe.result.replyTtl = 64;
        if (sequence % 1999 == 0) {
            probe.result.kind = net::ProbeResult::Kind::Timeout;
            probe.result.responder.reset();
            probe.result.roundTripMs = 0;
        }
        return engine::PingEvent(probe);
    };
    // Far faster than the engine sends (5 a second at most): each turn of the
    // loop takes events for 10 ms, so the frames show what the page costs.
    QTimer feeder;
    feeder.setInterval(0);
    QElapsedTimer slice;
    QElapsedTimer stretch;
    stretch.start();
    double fedMs = 0;
    int turns = 0;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        ++turns;
        slice.start();
        while (sequence < kSamples && slice.elapsed() < 10) {
            ping->handleEvent(probeEvent());
            if (sequence % 100000 == 0) {
                std::printf("             %7d samples: %.1f us a sample\n", sequence,
                            stretch.nsecsElapsed() / 1e3 / 100000);
                stretch.restart();
            }
        }
        fedMs += slice.nsecsElapsed() / 1e6;
        if (sequence >= kSamples) feeder.stop();
    });
    feeder.start();
    runFor(600000, [&] { return ping->results()->count() >= kSamples; });
    const double fillSeconds = timer.elapsed() / 1000.0;
    gaps = bench.clock->end();
    report("ping fill", gaps, fillSeconds,
           "samples " + std::to_string(ping->results()->count()) + "; " + msText("feeding", fedMs) +
               " in " + std::to_string(turns) + " turns",
           -1, -1, bench.clock->guiCpu());

    QTimer steady;
    steady.setInterval(app::PingContext::kIntervalMsMin);
    QObject::connect(&steady, &QTimer::timeout, [&] { ping->handleEvent(probeEvent()); });
    bench.clock->begin();
    timer.restart();
    steady.start();
    runFor(6000);
    steady.stop();
    gaps = bench.clock->end();
    report("ping 1M", gaps, timer.elapsed() / 1000.0,
           "samples " + std::to_string(ping->results()->count()));
    ping->stop();
    bench.close(ping);
}

void discoveryCase(Bench& bench) {
    QElapsedTimer timer;
    bench.clock->begin();
    const Clock::time_point begun = bench.clock->begun();
    timer.start();
    app::DiscoverContext* discovery = nullptr;
    const double openMs = timed([&] {
        discovery = qobject_cast<app::DiscoverContext*>(bench.open(ToolContext::Discover));
    });
    discovery->stop();
    discovery->setRanges(QStringLiteral("10.1.0.0/18"));
    discovery->setDelayMs(app::DiscoverContext::kDelayMsMin);
    discovery->setWorkers(app::DiscoverContext::kWorkersMax);
    const FirstRows firstRows(discovery->results(), begun);
    const double startMs = timed([&] { discovery->start(); });
    const double madeMs = runWatchingPages(bench, 20000, begun);
    const auto gaps = bench.clock->end();
    report("discovery", gaps, timer.elapsed() / 1000.0,
           msText("tab opened in", openMs) + ", " + msText("page made by", madeMs) + ", " +
               msText("started in", startMs) + "; machines " +
               std::to_string(discovery->results()->rowCount()) + "; " +
               discovery->inputError().toStdString() + discovery->statusText().toStdString(),
           openMs, firstRows.ms(), bench.clock->guiCpu());
    discovery->stop();
    bench.close(discovery);
}

void portScanCase(Bench& bench) {
    const std::vector<int> listeners = listenOnPorts(kListeningPorts);
    auto* scan = qobject_cast<app::PortScanContext*>(bench.open(ToolContext::PortScan));
    scan->setTarget(QStringLiteral("127.0.0.1"));
    scan->setPorts(QStringLiteral("1-65535"));
    scan->setDelayMs(app::PortScanContext::kDelayMsMin);
    scan->setWorkers(app::PortScanContext::kWorkersMax);
    runFor(1000);
    QElapsedTimer timer;
    bench.clock->begin();
    timer.start();
    const double startMs = timed([&] { scan->start(); });
    runFor(420000, [&] { return !scan->running(); });
    const auto gaps = bench.clock->end();
    report("portscan", gaps, timer.elapsed() / 1000.0,
           msText("started in", startMs) + "; " + scan->summaryText().toStdString() + " " +
               scan->sessionError().toStdString());
    scan->stop();
    bench.close(scan);
    for (int fd : listeners)
        ::close(fd);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show up as they come, also in a file
    bench::enterOwnNamespaces(argv, kProgram, true);
    bench::bringLoopbackUp(kProgram);
    widenPortRange();
    raiseFileLimit();

    std::vector<std::string> cases;
    bool cold = false;
    int spinners = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cold")
            cold = true;
        else if (std::string(argv[i]) == "--spin" && i + 1 < argc)
            spinners = std::atoi(argv[++i]);
        else
            cases.push_back(argv[i]);
    }
    if (cases.empty()) cases = {"connections", "ping", "discovery", "portscan"};
    const std::vector<pid_t> spinning = spin(spinners);

    // Read before the private home replaces the user's folders.
    const std::string caches = bench::userCacheFolder() + "/corvane-bench/frame-gap";
    const std::string root = bench::usePrivateHome(kProgram, "/tmp/corvane-frame-gap.XXXXXX");
    if (cold) std::filesystem::remove_all(caches);
    const bool warm = std::filesystem::exists(caches);
    std::filesystem::create_directories(caches);
    ::setenv("XDG_CACHE_HOME", caches.c_str(), 1);
    std::printf("shader caches: %s\n", warm ? "kept from an earlier run"
                                            : "empty: every shader is compiled as first used");
    ::setenv("TZ", "UTC", 0);
    pid_t xvfb = -1;
    if (std::getenv("DISPLAY") == nullptr)
        ::setenv("DISPLAY", bench::startXvfb(kProgram, xvfb).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    int status = 0;
    {
        QGuiApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("corvane"));
        // The renderer the program would pick (QSG_RHI_BACKEND=opengl gives the GPU path).
        const bool software = app::applySceneGraphChoice() == app::SceneGraphChoice::Software;
        std::printf("renderer: %s\n", software ? "software (chosen)" : "as Qt picks it");
        scriptLan();
        // Ping and discovery on scripted backends; port scan and socket watch
        // on the system's, inside this namespace.
        test::FakeBackends& f = fakes();
        test::installFakes(f, {.connect = nullptr, .socketTable = nullptr});

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        app::WindowManager windows(&engine);
        Bench bench;
        bench.window = windows.openWindow();
        if (bench.window == nullptr) {
            std::fprintf(stderr, "%s: no window\n", kProgram);
            return 1;
        }
        bench.window->setGeometry(0, 0, 1280, 800);
        bench.tabs = app::WindowManager::tabModelOf(bench.window);
        // A property animation on the GUI thread: a frame is due every
        // refresh, and only comes when the GUI thread gets to it.
        QQmlComponent ticker(&engine);
        ticker.setData("import QtQuick\nRectangle { width: 2; height: 2; color: 'red';"
                       " NumberAnimation on x { from: 0; to: 200; duration: 1000;"
                       " loops: Animation.Infinite } }",
                       QUrl());
        auto* tick = qobject_cast<QQuickItem*>(ticker.create());
        if (tick == nullptr) {
            std::fprintf(stderr, "%s: %s\n", kProgram, qPrintable(ticker.errorString()));
            return 1;
        }
        tick->setParentItem(bench.window->contentItem());
        tick->setZ(1e6);
        FrameClock clock(bench.window);
        bench.clock = &clock;
        runFor(2000);

        for (const std::string& name : cases) {
            if (name == "connections")
                connectionsCase(bench);
            else if (name == "ping")
                pingCase(bench);
            else if (name == "discovery")
                discoveryCase(bench);
            else if (name == "portscan")
                portScanCase(bench);
            else {
                std::fprintf(stderr, "%s: no case %s\n", kProgram, name.c_str());
                status = 2;
            }
        }
        std::printf("render loop: %s\n",
                    clock.renderThreaded() ? "threaded" : "on the GUI thread (basic)");
        delete tick;
        bench.window->close();
    }
    for (pid_t pid : spinning) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    const std::string cleanup = "rm -rf '" + root + "'";
    if (std::system(cleanup.c_str()) != 0) status = 1;
    return status;
}
