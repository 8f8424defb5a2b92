// What a running window costs the machine: the CPU time the whole process
// (every thread, the renderer's included) and the X server take while the
// real main window shows one tool at its ordinary work, under Xvfb in network
// and mount namespaces of its own, with private home folders.
//
//   bench_window_cpu [--scale N] [--seconds S] [start|idle|ping|trace|portscan|
//                    connections|discovery ...]   (default: all, 30 s each)
//
// The renderer is chosen as the program chooses it; QT_QUICK_BACKEND or
// QSG_RHI_BACKEND set by the caller are kept (QSG_RHI_BACKEND=opengl gives
// Qt's OpenGL path whatever draws it).
//
// Cases:
//   start        the start page, nothing running
//   idle         a Ping tab not running, its target field focused (the
//                caret blinks)
//   ping         one ping to 127.0.0.1 at a 1 s interval, answered
//   trace        trace rounds (1 s) to 203.0.113.9 over five answering hops
//   portscan     ports 1-65535 of 127.0.0.1 at the default pacing
//   connections  the socket watch over 1,000 open TCP sockets on loopback
//   discovery    a /24 swept and then watched, 60 machines answering
// Each case waits 3 s after it starts before measuring, so that the page's
// first frames and the sweep's start are not counted.
// Figures per case: CPU of this process and of Xvfb in % of one core, frames
// drawn, and the machine's load at the start.

#include "app/connections/connections_context.h"
#include "app/core/scene_graph_choice.h"
#include "app/core/shared_engine.h"
#include "app/core/tool_context.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"
#include "app/discovery/discover_context.h"
#include "app/ping/ping_context.h"
#include "app/portscan/port_scan_context.h"
#include "app/trace/trace_context.h"
#include "bench/bench_support.h"
#include "bench/scripted_lan.h"
#include "bench/socket_holders.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/test_lan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace corvane;
using app::ToolContext;

constexpr const char* kProgram = "bench_window_cpu";
constexpr int kSettleMs = 3000;
constexpr int kWatchedSockets = 1000;
constexpr int kLanMachines = 60;

// utime + stime of a process from /proc, in seconds.
double processCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields 3..15 follow the name; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && (fields >> field); ++index)
        if (index >= 14) ticks += std::stod(field);
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one;
}

// A real event loop that sleeps between events, as the program's does.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

test::FakeBackends& fakes() {
    static test::FakeBackends backends;
    return backends;
}

// eth0 with 10.1.0.1/24 and kLanMachines machines; echoes answered by the
// target, except that a TTL below 6 expires at router 10.9.0.<ttl>.
void scriptBackends() {
    test::FakeBackends& f = fakes();
    bench::scriptLan(f, 24, kLanMachines);
    f.probe->echoes.setScript([](const net::ProbeRequest& request, size_t) {
        if (request.ttl < 6) {
            net::ProbeResult hop = test::FakeProbeBackend::replyFrom(
                *proto::IpAddress::parse("10.9.0." + std::to_string(request.ttl)),
                0.5 + request.ttl * 1.5);
            hop.kind = net::ProbeResult::Kind::TtlExpired;
            return test::FakeAnswer<net::ProbeResult>{hop};
        }
        return test::FakeAnswer<net::ProbeResult>{
            test::FakeProbeBackend::replyFrom(request.target, 9.5)};
    });
}

struct Window {
    QQuickWindow* window = nullptr;
    app::ToolTabModel* tabs = nullptr;
    std::atomic<int> frames{0};
    pid_t xvfb = -1;

    ToolContext* open(ToolContext::Kind kind) { return tabs->contextAt(tabs->openTool(kind)); }
    void closeAll() {
        while (tabs->count() > 0)
            tabs->closeTab(0);
        runFor(500);
    }

    // Lets the case settle, then measures for `seconds`.
    void measure(const char* name, int seconds, const std::function<std::string()>& note = {}) {
        runFor(kSettleMs);
        const std::string load = loadAverage();
        const double self0 = processCpuSeconds(::getpid());
        const double x0 = xvfb > 0 ? processCpuSeconds(xvfb) : 0;
        const int frames0 = frames.load();
        QElapsedTimer timer;
        timer.start();
        runFor(seconds * 1000);
        const double wall = timer.nsecsElapsed() / 1e9;
        const double self = (processCpuSeconds(::getpid()) - self0) / wall * 100;
        const double x = xvfb > 0 ? (processCpuSeconds(xvfb) - x0) / wall * 100 : 0;
        std::printf(
            "%-12s %5.1f s  cpu %6.1f %%  Xvfb %5.1f %%  frames %5d (%5.1f/s)  load %s%s%s\n", name,
            wall, self, x, frames.load() - frames0, (frames.load() - frames0) / wall, load.c_str(),
            note ? "  " : "", note ? note().c_str() : "");
    }
};

// The visible item of that object name under `item`, through the item tree
// (pages made by a Repeater are not the QObject children of the window's).
QQuickItem* findVisible(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible()) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findVisible(child, name)) return found;
    return nullptr;
}

void startCase(Window& w, int seconds) {
    w.measure("start", seconds);
}

void idleCase(Window& w, int seconds) {
    w.open(ToolContext::Ping);
    runFor(500);
    w.window->requestActivate();
    auto* input = findVisible(w.window->contentItem(), QStringLiteral("targetInput"));
    if (input != nullptr) input->forceActiveFocus();
    w.measure("idle", seconds, [input] {
        return input != nullptr && input->hasActiveFocus() ? "caret in the target field"
                                                           : "target field not focused";
    });
    w.closeAll();
}

void pingCase(Window& w, int seconds) {
    auto* ping = qobject_cast<app::PingContext*>(w.open(ToolContext::Ping));
    ping->setTarget(QStringLiteral("127.0.0.1"));
    ping->setIntervalMs(1000);
    ping->start();
    w.measure("ping", seconds,
              [ping] { return "samples " + std::to_string(ping->results()->count()); });
    ping->stop();
    w.closeAll();
}

void traceCase(Window& w, int seconds) {
    auto* trace = qobject_cast<app::TraceContext*>(w.open(ToolContext::Trace));
    trace->setTarget(QStringLiteral("203.0.113.9"));
    trace->start();
    w.measure("trace", seconds, [trace] {
        return trace->statusText().toStdString() + trace->sessionError().toStdString();
    });
    trace->stop();
    w.closeAll();
}

void portScanCase(Window& w, int seconds) {
    auto* scan = qobject_cast<app::PortScanContext*>(w.open(ToolContext::PortScan));
    scan->setTarget(QStringLiteral("127.0.0.1"));
    scan->setPorts(QStringLiteral("1-65535"));
    scan->start();
    w.measure("portscan", seconds, [scan] {
        return scan->summaryText().toStdString() + " " + scan->sessionError().toStdString();
    });
    scan->stop();
    w.closeAll();
}

void connectionsCase(Window& w, int seconds) {
    bench::SocketHolders holders(kProgram);
    holders.growTo(kWatchedSockets);
    auto* connections = qobject_cast<app::ConnectionsContext*>(w.open(ToolContext::Connections));
    w.measure("connections", seconds, [connections] {
        return "rows " + std::to_string(connections->results()->rowCount()) + "; " +
               connections->summaryText().toStdString();
    });
    w.closeAll();
}

void discoveryCase(Window& w, int seconds) {
    auto* discovery = qobject_cast<app::DiscoverContext*>(w.open(ToolContext::Discover));
    discovery->stop();
    discovery->setRanges(QStringLiteral("10.1.0.0/24"));
    discovery->setWatch(true);
    discovery->start();
    w.measure("discovery", seconds, [discovery] {
        return "machines " + std::to_string(discovery->results()->rowCount()) + "; " +
               discovery->statusText().toStdString();
    });
    discovery->stop();
    w.closeAll();
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::enterOwnNamespaces(argv, kProgram, true);
    bench::bringLoopbackUp(kProgram);

    int scale = 1;
    int seconds = 30;
    std::vector<std::string> cases;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc)
            scale = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else
            cases.push_back(arg);
    }
    if (cases.empty())
        cases = {"start", "idle", "ping", "trace", "portscan", "connections", "discovery"};
    const std::map<std::string, void (*)(Window&, int)> runs = {
        {"start", startCase},        {"idle", idleCase},         {"ping", pingCase},
        {"trace", traceCase},        {"portscan", portScanCase}, {"connections", connectionsCase},
        {"discovery", discoveryCase}};

    const std::string root = bench::usePrivateHome(kProgram, "/tmp/corvane-window-cpu.XXXXXX");
    ::setenv("TZ", "UTC", 0);
    Window w;
    ::setenv("DISPLAY", bench::startXvfb(kProgram, w.xvfb, scale).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (scale > 1) ::setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);

    int status = 0;
    {
        QGuiApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("corvane"));
        const app::SceneGraphChoice choice = app::applySceneGraphChoice();
        scriptBackends();
        // Ping, trace and discovery on scripted backends; port scan and
        // socket watch on the system's, inside this namespace.
        test::FakeBackends& f = fakes();
        test::installFakes(f, {.connect = nullptr, .socketTable = nullptr});

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        app::WindowManager windows(&engine);
        w.window = windows.openWindow();
        if (w.window == nullptr) {
            std::fprintf(stderr, "%s: no window\n", kProgram);
            return 1;
        }
        w.window->setGeometry(0, 0, 1280, 800);
        w.tabs = app::WindowManager::tabModelOf(w.window);
        QObject::connect(
            w.window, &QQuickWindow::frameSwapped, w.window, [&w] { ++w.frames; },
            Qt::DirectConnection);
        runFor(2000);
        const auto api = w.window->rendererInterface()->graphicsApi();
        std::printf("scale %d, renderer: %s%s\n", scale,
                    api == QSGRendererInterface::Software ? "software" : "hardware interface (RHI)",
                    choice == app::SceneGraphChoice::Software ? " (chosen: OpenGL draws on the CPU)"
                                                              : "");

        for (const std::string& name : cases) {
            const auto run = runs.find(name);
            if (run == runs.end()) {
                std::fprintf(stderr, "%s: no case %s\n", kProgram, name.c_str());
                status = 2;
                continue;
            }
            run->second(w, seconds);
        }
        w.window->close();
    }
    ::kill(w.xvfb, SIGTERM);
    ::waitpid(w.xvfb, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
