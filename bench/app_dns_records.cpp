// A DNS record list with large record data, as the DNS Lookup page shows it:
// the longest stall of the GUI thread after the records arrive, after the
// pointer rests on the data (its tool tip), and the memory the window holds
// for them; for the page, also the most CPU time the GUI thread used in one
// step, the part of a stall a loaded machine does not add to.
//
//   bench_app_dns_records [REPEATS]        (default 3)
//
// Cases: one TXT record of 64 KiB (257 strings of 255 characters, the size
// of a large key or a padded answer), of 1 MiB, and 200 ordinary records,
// in the list alone; then the whole page over a lookup whose TXT answer is
// the largest a record holds (65,280 bytes in 256 strings), on scripted
// backends: the answer arriving, and the switch to the text view; and the
// same for an answer of 4,000 A records over TCP (64 KB, the most a TCP
// message holds), and for 4,000 records in the answer to every type.
// Goal: no stall over 50 ms on the GUI thread, and memory in proportion to
// the data (a 64 KiB record costs about what its text does, not megabytes).
// Each figure is the median of REPEATS runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise; the memory is the growth of the resident
// set over the run of the case.

#include "app/core/shared_engine.h"
#include "app/dns/dns_context.h"
#include "app/dns/dns_record_model.h"
#include "bench/gui_steps.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using corvane::app::DnsRecordModel;

const char* kScene = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property DnsRecordModel model
    width: 1016
    height: 720
    visible: true
    DnsRecordList { anchors.fill: parent; records: model }
}
)";

long rssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// A TXT record's data in the codec's presentation form: quoted strings of
// 255 characters, separated by spaces.
QString txtData(int bytes) {
    QString text;
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    int written = 0;
    while (written < bytes) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += QLatin1Char('"');
        const int size = std::min(255, bytes - written);
        for (int i = 0; i < size; ++i)
            text += alphabet.at((written + i * 7) % alphabet.size());
        text += QLatin1Char('"');
        written += size;
    }
    return text;
}

DnsRecordModel::Record txt(const QString& owner, const QString& data) {
    DnsRecordModel::Record record;
    record.type = corvane::proto::DnsType::TXT;
    record.name = owner;
    record.ttl = 300;
    record.dnsClass = QStringLiteral("IN");
    record.typeName = QStringLiteral("TXT");
    record.value = data;
    return record;
}

class Bench {
public:
    Bench() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(&model)}})));
        if (!window) {
            std::fprintf(stderr, "bench_app_dns_records: %s\n",
                         qPrintable(component.errorString()));
            std::exit(1);
        }
        frame();
    }

    void frame() {
        bool drawn = false;
        auto connection =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
        window->update();
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(connection);
    }

    // The longest time the GUI thread did not come back to its event loop
    // within `ms`, with a timer asking it to every millisecond.
    double longestStall(int ms) {
        const corvane::bench::GuiSteps steps;
        while (steps.clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lastStallCpu = steps.longestCpuMs();
        return steps.longestMs();
    }
    // The most CPU time the GUI thread used in one step of the last longestStall.
    double lastStallCpu = 0;

    // The pointer to the data column of the first row, where the tool tip of
    // cut-short data comes up after its delay.
    void hoverData() {
        const QPointF at(window->width() - 40, 24 + 24 + 12);
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
    }
    void leave() {
        const QPointF at(-10, -10);
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
    }

    // Whether a popup (the tool tip) is open over the window.
    bool tipShown() const { return popupIn(window->contentItem()); }
    static bool popupIn(QQuickItem* item) {
        if (item->inherits("QQuickPopupItem") && item->isVisible()) return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), popupIn);
    }

    QQmlEngine engine;
    DnsRecordModel model;
    std::unique_ptr<QQuickWindow> window;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The answer to one query: its question back, with one TXT record of
// `strings` strings of 255 bytes when it asks for TXT, `addresses` A records
// when it asks for A (or, with `everyType`, whatever it asks for: addresses
// of its own for each type), else no record.
std::vector<uint8_t> answer(const std::vector<uint8_t>& query, int strings, int addresses = 0,
                            bool everyType = false) {
    size_t at = 12;
    while (at < query.size() && query[at] != 0)
        at += query[at] + 1;
    const size_t questionEnd = at + 5;
    const uint16_t type = uint16_t(query[at + 1] << 8 | query[at + 2]);
    const bool txt = type == 16 && strings > 0;
    const int count = txt ? 1 : type == 1 || everyType ? addresses : 0;
    std::vector<uint8_t> reply{query[0],       query[1], 0x81, 0x80, 0, 1, uint8_t(count >> 8),
                               uint8_t(count), 0,        0,    0,    0};
    reply.insert(reply.end(), query.begin() + 12, query.begin() + long(questionEnd));
    for (int i = 0; i < count && !txt; ++i) {
        const uint8_t record[] = {
            0xc0,       0x0c,         0, 1, 0, 1, 0, 0, 1, 44, 0, 4, 10, uint8_t(i >> 8),
            uint8_t(i), uint8_t(type)};
        reply.insert(reply.end(), std::begin(record), std::end(record));
    }
    if (txt) {
        const size_t length = size_t(strings) * 256;
        const uint8_t record[] = {
            0xc0, 0x0c, 0, 16, 0, 1, 0, 0, 1, 44, uint8_t(length >> 8), uint8_t(length & 0xff)};
        reply.insert(reply.end(), std::begin(record), std::end(record));
        for (int i = 0; i < strings; ++i) {
            reply.push_back(255);
            for (int j = 0; j < 255; ++j)
                reply.push_back(uint8_t('A' + (i + j * 7) % 26));
        }
    }
    return reply;
}

const char* kPage = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property DnsContext dnsContext
    width: 1016
    height: 720
    visible: true
    DnsPage { anchors.fill: parent; context: dnsContext }
}
)";

// The DNS Lookup page over the scripted backends: the lookup's answer
// arriving, then the text view.
// The engine keeps the backends it was given first, so the cases share one set.
void pageCase(Bench& bench, corvane::test::FakeBackends& fakes, int repeats, const char* name,
              int strings, int addresses, bool everyType = false) {
    fakes.dns->exchanges.setScript([=](const corvane::net::DnsExchange& request, size_t) {
        corvane::net::DnsExchangeResult result;
        result.status = corvane::net::DnsExchangeResult::Status::Answered;
        result.reply = answer(request.message, strings, addresses, everyType);
        return corvane::test::FakeAnswer<corvane::net::DnsExchangeResult>{result};
    });
    std::vector<double> shown, text, memory, shownCpu, textCpu;
    for (int i = 0; i < repeats; ++i) {
        corvane::app::DnsContext context(QStringLiteral("DNS Lookup"), nullptr);
        QQmlComponent component(&bench.engine);
        component.setData(kPage, QUrl());
        std::unique_ptr<QQuickWindow> window(
            qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
                {{QStringLiteral("dnsContext"), QVariant::fromValue(&context)}})));
        if (!window) {
            std::fprintf(stderr, "bench_app_dns_records: %s\n",
                         qPrintable(component.errorString()));
            std::exit(1);
        }
        bench.longestStall(500);
        const long before = rssKiB();
        context.setServer(QStringLiteral("192.0.2.53"));
        context.setName(QStringLiteral("big.example"));
        context.setProbeCommonNames(false);
        if (addresses > 0) context.setTransport(corvane::app::DnsContext::Transport::Tcp);
        const size_t asked = fakes.dns->exchanges.count();
        context.start();
        if (everyType) {
            // All thirteen answers reach the GUI thread together, as from a
            // server that holds them back and sends them at once.
            fakes.dns->exchanges.waitForCount(asked + 13);
            QThread::msleep(300);
            corvane::app::sharedEngine().runAndWait([] {});
        }
        shown.push_back(bench.longestStall(2000));
        shownCpu.push_back(bench.lastStallCpu);
        if (context.records()->count() == 0) {
            std::fprintf(stderr, "bench_app_dns_records: the lookup brought no record\n");
            std::exit(1);
        }
        context.setTextView(true);
        text.push_back(bench.longestStall(1500));
        textCpu.push_back(bench.lastStallCpu);
        auto* dig = window->findChild<QQuickItem*>(QStringLiteral("digText"));
        if (!dig ||
            dig->property("length").toInt() < std::max(65280 * (strings > 0), addresses * 20) ||
            !dig->isVisible()) {
            std::fprintf(
                stderr,
                "bench_app_dns_records: the text view does not show the answer (%d, %d records)\n",
                dig ? dig->property("length").toInt() : -1, context.records()->count());
            std::exit(1);
        }
        memory.push_back((rssKiB() - before) / 1024.0);
    }
    std::printf("%-26s %14.1f %16s %12.1f %14.1f\n", name, median(shown), "", median(memory),
                median(shownCpu));
    std::printf("%-26s %14.1f %16s %12s %14.1f\n", "page: its text view", median(text), "", "",
                median(textCpu));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "corvane.style");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Bench bench;

    const QString owner = QStringLiteral("big.example.");
    std::vector<DnsRecordModel::Record> ordinary;
    for (int i = 0; i < 200; ++i)
        ordinary.push_back(txt(QStringLiteral("r%1.example.").arg(i), txtData(60)));
    struct Case {
        const char* name;
        std::vector<DnsRecordModel::Record> records;
    };
    const Case cases[] = {
        {"one 64 KiB TXT record", {txt(owner, txtData(65536))}},
        {"one 1 MiB TXT record", {txt(owner, txtData(1048576))}},
        {"200 records of 60 bytes", ordinary},
    };
    std::printf("%-26s %14s %16s %12s %14s\n", "case", "records (ms)", "tool tip (ms)",
                "memory (MiB)", "its CPU (ms)");
    for (const Case& c : cases) {
        std::vector<double> shown, tip, memory;
        for (int i = 0; i < repeats; ++i) {
            bench.model.clear();
            bench.leave();
            bench.longestStall(300);
            const long before = rssKiB();
            auto records = c.records;
            // The list makes its rows inside setRecords: that counts as a stall too.
            QElapsedTimer set;
            set.start();
            bench.model.setRecords(std::move(records));
            const double inside = set.nsecsElapsed() / 1e6;
            shown.push_back(std::max(inside, bench.longestStall(1000)));
            bench.hoverData();
            tip.push_back(bench.longestStall(1500));
            if (c.records.size() == 1 && !bench.tipShown()) {
                std::fprintf(stderr, "bench_app_dns_records: no tool tip came up\n");
                std::exit(1);
            }
            memory.push_back((rssKiB() - before) / 1024.0);
        }
        std::printf("%-26s %14.1f %16.1f %12.1f\n", c.name, median(shown), median(tip),
                    median(memory));
        std::fflush(stdout);
    }
    corvane::test::FakeBackends fakes;
    corvane::test::installFakes(fakes);
    pageCase(bench, fakes, repeats, "page: 64 KiB TXT answer", 255, 0);
    pageCase(bench, fakes, repeats, "page: 4,000 A over TCP", 0, 4000);
    // A hostile server: every one of the 13 types answered with 4,000 records
    // of its own, the answers coming together.
    pageCase(bench, fakes, repeats, "page: 13 x 4,000 over TCP", 0, 4000, true);
    return 0;
}
