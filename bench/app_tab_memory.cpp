// What closed tabs give back: the program's window on the tests' scripted
// backends (every echo answered at once) opens 200 Ping tabs, lets them ping,
// and closes them again, for several cycles. Printed: the resident memory
// with the one tab of the start, with all tabs open, and after they closed,
// each as a share of the start. Goal: after a cycle at most 1.3 times the
// start, and no growth from cycle to cycle. With CORVANE_BENCH_MEMORY_DETAIL
// set, each figure is followed by where the memory sits.
//
//   bench_app_tab_memory [TABS] [CYCLES]        (default 200 tabs, 4 cycles)
//
// Runs in namespaces of its own with a private home, on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "app/core/shared_engine.h"
#include "app/core/tool_context.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"
#include "bench/bench_support.h"
#include "tests/support/fake_backends.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace corvane;
constexpr const char* kProgram = "bench_app_tab_memory";

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// Where the resident memory sits, with CORVANE_BENCH_MEMORY_DETAIL set:
// the C++ heap (in use, and freed but held), the main arena's mapping, other
// anonymous mappings (other arenas, large blocks, the script heap) and files.
void printDetail(const char* when) {
    if (std::getenv("CORVANE_BENCH_MEMORY_DETAIL") == nullptr) return;
    std::map<std::string, double> rss;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, kind;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            double kb = 0;
            fields >> kb;
            rss[kind] += kb / 1024.0;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, device, inode, name;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, name);
            kind = name.empty() ? "anonymous" : name[0] == '[' ? name : "files";
        }
    }
    const struct mallinfo2 heap = ::mallinfo2();
    std::printf(
        "  %-10s malloc in use %6.1f (%5.1f of it mapped), held free %6.1f | rss [heap] %6.1f, "
        "anonymous %6.1f, files %6.1f MB\n",
        when, double(heap.uordblks + heap.hblkhd) / 1048576.0, double(heap.hblkhd) / 1048576.0,
        double(heap.fordblks) / 1048576.0, rss["[heap]"], rss["anonymous"], rss["files"]);
}

// Runs the event loop, deferred deletions included, for `ms`.
void runFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::enterOwnNamespaces(argv, kProgram, true);
    bench::usePrivateHome(kProgram, "/tmp/corvane-tab-memory.XXXXXX");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int tabs = argc > 1 ? std::atoi(argv[1]) : 200;
    const int cycles = argc > 2 ? std::atoi(argv[2]) : 4;

    QGuiApplication application(argc, argv);
    test::FakeBackends fakes;
    net::ProbeResult reply;
    reply.kind = net::ProbeResult::Kind::Reply;
    reply.responder = *proto::IpAddress::parse("127.0.0.1");
    reply.roundTripMs = 0.2;
    fakes.probe->echoes.answerAll(reply);
    for (int i = 0; i < tabs; ++i) {
        const std::string address =
            "127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
        fakes.probe->addHost(address, *proto::IpAddress::parse(address));
    }
    app::setEngineBackends(fakes.probe, fakes.dns, fakes.connect, fakes.neighbor, fakes.socketTable,
                           fakes.whois, fakes.interface, fakes.wifi);

    int status = 0;
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        app::WindowManager windows(&engine);
        QQuickWindow* window = windows.openWindow();
        if (window == nullptr) {
            std::fprintf(stderr, "%s: no window\n", kProgram);
            return 1;
        }
        window->setGeometry(0, 0, 1280, 800);
        app::ToolTabModel* model = app::WindowManager::tabModelOf(window);
        runFor(2000);
        const double start = residentMegabytes();
        std::printf("%-28s %8.1f MB\n", "one tab (start)", start);
        printDetail("start");
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            for (int i = 0; i < tabs; ++i) {
                const QString address = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
                model->openToolWith(app::ToolContext::Ping, {{QStringLiteral("target"), address}},
                                    true);
                // Called from here, outside the event loop that runs a real
                // program's launches, a deferred deletion waits for runFor.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            runFor(3000);
            const double open = residentMegabytes();
            printDetail("open");
            while (model->count() > 1)
                model->closeTab(model->count() - 1);
            runFor(3000);
            const double closed = residentMegabytes();
            printDetail("closed");
            std::printf("cycle %d: %d tabs %8.1f MB (%.2fx), closed %8.1f MB (%.2fx)\n", cycle,
                        tabs, open, open / start, closed, closed / start);
            if (closed > 1.3 * start) status = 2;
        }
    }
    return status;
}
