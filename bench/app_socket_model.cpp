// The Connections list's cost per read: the socket model's update at 10,000
// and 50,000 sockets with 0, 1, 10 and 100 % churn between reads, and a real
// watch of 50,000 loopback sockets (the engine's read, the hand-over to the
// GUI thread and the update) against the shortest interval, 200 ms, once with
// the sockets' holders asleep and once with them running (a reader of the
// owners need not look again at processes that have not run). The machine's
// load is printed beside the watch's figures.
//
//   bench_app_socket_model [READS [model|watch]]   (default: 20 reads a figure, both parts)
//
// Churn is the share of sockets that close between two reads, as many new
// ones opening in their stead; the model sorts by remote address, without
// listening sockets, as a new Connections tab does (three more figures sort
// by state, process and since at 1 % churn). The real watch runs in a
// network namespace of its own (the program re-executes itself under
// unshare(1)); its sockets are held by child processes of at most 16,000
// sockets each, so no process needs a descriptor limit above what it may have.
// Each update is put in order off the GUI thread, as the page does, and the
// share left on the GUI thread is given apart.
//
// Run it with TZ set: without it the C library looks at /etc/localtime again
// for every local time; this program sets TZ=UTC when it is not set.

#include "app/connections/connections_context.h"
#include "app/connections/socket_model.h"
#include "app/core/shared_engine.h"
#include "bench/bench_support.h"
#include "bench/socket_holders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <numeric>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::app::SocketModel;
using corvane::net::SocketEntry;
using corvane::proto::IpAddress;

constexpr const char* kProgram = "bench_app_socket_model";
constexpr double kGoalMs = 200.0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, in milliseconds: on a loaded machine the
// figure that does not count waiting for a core. A large read is put in
// order on several threads, so the calling thread's own time would miss
// theirs; nothing else runs here while the model figures are taken.
double processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    double medianMs = 0;
    double worstMs = 0;
};

Figures figuresOf(std::vector<double> took) {
    std::sort(took.begin(), took.end());
    return {took[took.size() / 2], took.back()};
}

// A busy host's table: connections to a few thousand peers (IPv4 and IPv6)
// in every TCP state, some UDP ones, listeners, and the owning programs.
class SyntheticHost {
public:
    explicit SyntheticHost(size_t sockets) : random_(7) {
        for (size_t i = 0; i < sockets; ++i)
            sockets_.push_back(next());
    }

    const std::vector<SocketEntry>& sockets() const { return sockets_; }

    // Closes `share` of the sockets, anywhere in the table, and opens as many.
    void churn(double share) {
        const size_t closing = size_t(double(sockets_.size()) * share + 0.5);
        std::vector<size_t> places(sockets_.size());
        std::iota(places.begin(), places.end(), size_t{0});
        std::shuffle(places.begin(), places.end(), random_);
        for (size_t i = 0; i < closing; ++i)
            sockets_[places[i]] = next();
    }

private:
    SocketEntry next() {
        static constexpr SocketEntry::State states[] = {
            SocketEntry::State::Established, SocketEntry::State::Established,
            SocketEntry::State::Established, SocketEntry::State::Established,
            SocketEntry::State::TimeWait,    SocketEntry::State::CloseWait,
            SocketEntry::State::SynSent,     SocketEntry::State::FinWait2};
        static const char* const programs[] = {"firefox-esr",     "sshd",     "postgres", "nginx",
                                               "systemd-resolve", "chromium", "java",     "curl"};
        const uint32_t serial = serial_++;
        SocketEntry e;
        const uint32_t kind = serial % 50;
        e.protocol = kind == 0 ? SocketEntry::Protocol::Udp : SocketEntry::Protocol::Tcp;
        const bool v6 = serial % 4 == 0;
        // Unique local ends keep the sockets apart; a few listeners among them.
        const uint16_t port = uint16_t(1024 + serial % 64000);
        const uint8_t localByte = uint8_t(1 + serial / 64000);
        if (v6) {
            e.localAddress = *IpAddress::parse("2001:db8::1");
            e.localAddress.bytes[14] = localByte;
        } else {
            e.localAddress = *IpAddress::parse("198.51.100.1");
            e.localAddress.bytes[3] = localByte;
        }
        e.localPort = port;
        if (kind == 1) {
            e.state = SocketEntry::State::Listen;
        } else if (kind != 0 || serial % 3 != 0) {
            const uint32_t peer = std::uniform_int_distribution<uint32_t>(0, 2999)(random_);
            IpAddress remote = *IpAddress::parse(v6 ? "2001:db8:1::" : "203.0.113.0");
            remote.bytes[v6 ? 14 : 2] = uint8_t(peer >> 8);
            remote.bytes[v6 ? 15 : 3] = uint8_t(peer);
            e.remoteAddress = remote;
            e.remotePort = uint16_t(peer % 3 == 0 ? 443 : (peer % 3 == 1 ? 80 : 5432));
            if (e.protocol == SocketEntry::Protocol::Tcp)
                e.state = states[std::uniform_int_distribution<size_t>(0, 7)(random_)];
        }
        const size_t program = std::uniform_int_distribution<size_t>(0, 7)(random_);
        e.pid = int32_t(1000 + program * 17);
        e.processName = programs[program];
        e.processPath = std::string("/usr/bin/") + programs[program];
        return e;
    }

    std::mt19937 random_;
    std::vector<SocketEntry> sockets_;
    uint32_t serial_ = 0;
};

struct Case {
    size_t sockets;
    double share;
    SocketModel::Column column = SocketModel::Column::RemoteAddress;
    const char* sort = "";
};

void modelUpdates(int reads) {
    std::printf("model update (median and worst of %d reads after a first one)\n", reads);
    std::vector<Case> cases;
    for (size_t sockets : {size_t{10000}, size_t{50000}})
        for (double share : {0.0, 0.01, 0.10, 1.0})
            cases.push_back({sockets, share});
    // Other sorts than the default one.
    cases.push_back({50000, 0.01, SocketModel::Column::State, "  by state"});
    cases.push_back({50000, 0.01, SocketModel::Column::Process, "  by process"});
    cases.push_back({50000, 0.01, SocketModel::Column::Since, "  by since"});
    for (const Case& c : cases) {
        {
            const size_t sockets = c.sockets;
            const double share = c.share;
            SyntheticHost host(sockets);
            SocketModel model;
            model.setListeningShown(false);
            model.sortBy(c.column, Qt::AscendingOrder);
            QDateTime time = QDateTime::currentDateTime();
            // The page prepares each read off the GUI thread and applies it
            // there, every read of a watch through one preparer.
            SocketModel::Preparer preparer;
            auto start = Clock::now();
            {
                SocketModel::PreparedRead prepared = preparer.prepare(host.sockets());
                model.setSockets(prepared, time);
            }
            const double first = msSince(start);
            std::vector<double> took, cpu, applied;
            for (int read = 0; read < reads; ++read) {
                host.churn(share);
                time = time.addMSecs(200);
                start = Clock::now();
                const double cpuStart = processCpuMs();
                SocketModel::PreparedRead prepared = preparer.prepare(host.sockets());
                const auto applyStart = Clock::now();
                model.setSockets(prepared, time);
                applied.push_back(msSince(applyStart));
                cpu.push_back(processCpuMs() - cpuStart);
                took.push_back(msSince(start));
            }
            const Figures f = figuresOf(took);
            const Figures a = figuresOf(applied);
            const Figures cpuFigures = figuresOf(cpu);
            std::printf("  %6zu sockets %3.0f %% churn  median %7.2f ms  worst %7.2f ms"
                        "  CPU median %7.2f ms  on the GUI thread median %7.2f ms worst %7.2f ms"
                        "  (first read %7.2f ms, %d rows)%s\n",
                        sockets, share * 100, f.medianMs, f.worstMs, cpuFigures.medianMs,
                        a.medianMs, a.worstMs, first, model.count(), c.sort);
        }
    }
}

// --- The real watch -------------------------------------------------------

// The system's socket table backend, timing each read it makes for the engine.
class TimedSocketTable final : public corvane::net::SocketTableBackend {
public:
    TimedSocketTable() : system_(corvane::net::createSystemSocketTableBackend()) {}

    struct Read {
        Clock::time_point start;
        qint64 endMs = 0; // wall clock, as the snapshot's time counts
        double ms = 0;
    };

    corvane::net::SocketTable sockets() override {
        const auto start = Clock::now();
        corvane::net::SocketTable table = system_->sockets();
        const auto end = std::chrono::system_clock::now();
        std::lock_guard lock(mutex_);
        reads_.push_back(
            {start,
             std::chrono::duration_cast<std::chrono::milliseconds>(end.time_since_epoch()).count(),
             msSince(start)});
        return table;
    }

    // The read a snapshot of that time came from: the last to end before it.
    Read readOf(const QDateTime& snapshotTime) {
        std::lock_guard lock(mutex_);
        const qint64 at = snapshotTime.toMSecsSinceEpoch();
        for (auto read = reads_.rbegin(); read != reads_.rend(); ++read)
            if (read->endMs <= at) return *read;
        std::fprintf(stderr, "%s: a snapshot from no read\n", kProgram);
        std::exit(1);
    }
    // The table as it is now, read apart from the watch: a copy of every
    // read would be counted in the watch's figures.
    static std::vector<SocketEntry> table() {
        return corvane::net::createSystemSocketTableBackend()->sockets().sockets;
    }

private:
    std::unique_ptr<corvane::net::SocketTableBackend> system_;
    std::mutex mutex_;
    std::vector<Read> reads_;
};

void watchOnce(int reads, const std::shared_ptr<TimedSocketTable>& table,
               const corvane::bench::SocketHolders& holders, const char* holding);

void realWatch(int reads) {
    corvane::bench::bringLoopbackUp(kProgram);
    corvane::bench::SocketHolders holders(kProgram);
    holders.growTo(50000);

    auto table = std::make_shared<TimedSocketTable>();
    corvane::app::setEngineBackends(nullptr, nullptr, nullptr, nullptr, table, nullptr, nullptr,
                                    nullptr);
    watchOnce(reads, table, holders, "asleep");
    holders.setRunning(true);
    watchOnce(reads, table, holders, "running");
}

void watchOnce(int reads, const std::shared_ptr<TimedSocketTable>& table,
               const corvane::bench::SocketHolders& holders, const char* holding) {
    const double loadBefore = corvane::bench::loadAverage();
    // Every read is followed at once by the next as long as the interval is
    // shorter than a read; what counts is from a read's start to the list
    // being updated on the GUI thread, and apart the part after the read.
    std::vector<double> total, read, after, update;
    size_t rows = 0;
    {
        corvane::app::ConnectionsContext context(QStringLiteral("Connections"), nullptr);
        context.setIntervalMs(200);
        size_t snapshots = 0;
        QDateTime shown;
        QObject::connect(&context, &corvane::app::ConnectionsContext::sessionChanged, [&] {
            if (!context.readTime().isValid() || context.readTime() == shown) return;
            shown = context.readTime();
            // The first read of a tab fills an empty list; it is not a steady figure.
            if (snapshots++ > 0) {
                const TimedSocketTable::Read from = table->readOf(shown);
                total.push_back(msSince(from.start));
                read.push_back(from.ms);
                after.push_back(total.back() - from.ms);
            }
            rows = size_t(context.model().count());
            if (total.size() >= size_t(reads)) QCoreApplication::exit(0);
        });
        QTimer::singleShot(std::chrono::seconds(120), [] { QCoreApplication::exit(1); });
        if (QCoreApplication::exec() != 0) {
            std::fprintf(stderr, "%s: the watch gave too few reads\n", kProgram);
            std::exit(1);
        }
        context.setPaused(true);
    }
    // The same table again in a model of its own, for the update's share.
    const std::vector<SocketEntry> last = TimedSocketTable::table();
    SocketModel model;
    model.setListeningShown(false);
    QDateTime time = QDateTime::currentDateTime();
    SocketModel::Preparer preparer;
    {
        SocketModel::PreparedRead prepared = preparer.prepare(last);
        model.setSockets(prepared, time);
    }
    std::vector<double> applied;
    for (int i = 0; i < reads; ++i) {
        time = time.addMSecs(200);
        const auto start = Clock::now();
        SocketModel::PreparedRead prepared = preparer.prepare(last);
        const auto applyStart = Clock::now();
        model.setSockets(prepared, time);
        applied.push_back(msSince(applyStart));
        update.push_back(msSince(start));
    }

    const Figures t = figuresOf(total);
    const Figures r = figuresOf(read);
    const Figures u = figuresOf(update);
    const Figures h = figuresOf(after);
    std::printf("real watch of %zu loopback sockets in %zu processes, %s (%zu rows shown),"
                " load %.1f-%.1f\n",
                last.size(), holders.pids().size(), holding, rows, loadBefore,
                corvane::bench::loadAverage());
    std::printf("  engine read           median %8.2f ms  worst %8.2f ms\n", r.medianMs, r.worstMs);
    std::printf("  read's end to list    median %8.2f ms  worst %8.2f ms\n", h.medianMs, h.worstMs);
    const Figures a = figuresOf(applied);
    std::printf("  model update alone    median %8.2f ms  worst %8.2f ms\n", u.medianMs, u.worstMs);
    std::printf("    of it on the GUI thread median %8.2f ms  worst %8.2f ms\n", a.medianMs,
                a.worstMs);
    std::printf("  read to updated list  median %8.2f ms  worst %8.2f ms  %s\n", t.medianMs,
                t.worstMs, t.worstMs < kGoalMs ? "within 200 ms" : "OVER 200 ms");
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, kProgram);
    if (!std::getenv("TZ")) ::setenv("TZ", "UTC", 1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QCoreApplication app(argc, argv);
    const std::string part = argc > 2 ? argv[2] : "";
    if (part != "watch") modelUpdates(reads);
    if (part != "model") realWatch(reads);
    return 0;
}
