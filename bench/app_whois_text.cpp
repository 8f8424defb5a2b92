// The Whois page showing large answers: the longest step of the GUI thread
// from the engine's answer arriving until the page's text area holds all of
// it, and how long that took.
//
//   bench_app_whois_text [REPEATS]        (default 3)
//
// The answers reach the page's context as the engine posts them, one event
// each, on the GUI thread. Cases: 1 MiB of 70-character lines (the engine
// keeps at most 1 MiB of an answer); 2.3 MB of 75-character lines, cut there;
// one line of 380 KB; an endless stream of one line, cut at 1 MiB; 256 KiB on
// one line; a referral chain of three servers answering 1 MiB each; and a
// 2 KiB answer after 1 MiB already shown. Goal: no step of the GUI thread
// over 50 ms for any of them. Each figure is the median of REPEATS runs on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "app/whois/whois_context.h"
#include "bench/bench_support.h"
#include "bench/gui_steps.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using corvane::app::WhoisContext;

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property WhoisContext whoisContext
    width: 1100
    height: 700
    visible: true
    WhoisPage { anchors.fill: parent; context: whoisContext }
}
)";

struct Answer {
    std::string server;
    std::string text;
    bool cut = false;
};

std::string lines(size_t bytes, size_t width) {
    std::string text;
    text.reserve(bytes + width);
    for (int i = 0; text.size() < bytes; ++i) {
        std::string line = "remarks: " + std::to_string(i) + ' ';
        line.resize(width - 2, 'a');
        text += line + "\r\n";
    }
    text.resize(bytes);
    return text;
}

corvane::engine::WhoisEvent answered(const Answer& answer) {
    corvane::engine::WhoisAnswered event;
    event.server = {answer.server, 43};
    event.address = *corvane::proto::IpAddress::parse("198.51.100.2");
    event.text = answer.text;
    event.cut = answer.cut;
    return event;
}

struct Figures {
    double longestStep = 0;    // ms
    double shown = 0;          // ms until the text area holds all of the text
    double longestStepCpu = 0; // ms of the GUI thread's CPU time in its costliest step
};

class Page {
public:
    explicit Page(QQmlEngine& engine)
        : context(std::make_unique<WhoisContext>(QStringLiteral("Whois"), nullptr)) {
        QQmlComponent component(&engine);
        component.setData(kWindow, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("whoisContext"), QVariant::fromValue(context.get())}})));
        if (!window) {
            std::fprintf(stderr, "bench_app_whois_text: %s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        area = window->findChild<QQuickItem*>(QStringLiteral("responseText"));
        settle(300);
    }

    bool allShown() const {
        return area->property("length").toInt() == context->shownText().size();
    }

    // Lets the event loop run for `ms`, with a frame due all the time.
    void settle(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            window->update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // Posts the answers' events and measures the GUI thread's longest step,
    // with a timer asking for its turn every millisecond and a frame always
    // due, until the text area holds all of the shown text.
    Figures feed(const std::vector<Answer>& answers) {
        corvane::bench::GuiSteps steps([this] { window->update(); });
        const QElapsedTimer& clock = steps.clock;
        size_t handled = 0;
        int posted = 0;
        for (const Answer& answer : answers) {
            const corvane::engine::WhoisEvent event = answered(answer);
            QTimer::singleShot(++posted, context.get(), [this, event, &handled] {
                context->handleEvent(event);
                ++handled;
            });
        }
        while (handled < answers.size() || !allShown()) {
            if (clock.elapsed() > 60000) {
                std::fprintf(stderr, "bench_app_whois_text: the text never showed in full\n");
                std::exit(1);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double shown = clock.nsecsElapsed() / 1e6;
        // The frame after the last piece counts too.
        const qint64 end = clock.elapsed() + 100;
        while (clock.elapsed() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return {steps.longestMs(), shown, steps.longestCpuMs()};
    }

    std::unique_ptr<WhoisContext> context;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* area = nullptr;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "corvane.style");
    const corvane::bench::PrivateHome home("bench_app_whois_text");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    const size_t mib = 1048576;
    const std::string registry = "whois.registry.test";
    struct Case {
        const char* name;
        std::vector<Answer> before; // shown first, not measured
        std::vector<Answer> answers;
    };
    const Case cases[] = {
        {"1 MiB of 70-character lines", {}, {{registry, lines(mib, 70)}}},
        {"2.3 MB of 75-character lines, cut", {}, {{registry, lines(mib, 75), true}}},
        {"380 KB on one line", {}, {{registry, "whois: " + std::string(380000, 'x')}}},
        {"endless line, cut at 1 MiB", {}, {{registry, std::string(mib, 'x'), true}}},
        {"256 KiB on one line", {}, {{registry, std::string(mib / 4, 'x')}}},
        {"three servers of 1 MiB each",
         {},
         {{registry, lines(mib, 70)},
          {"whois.registrar.test", lines(mib, 75)},
          {"whois.reseller.test", std::string(mib, 'x'), true}}},
        {"2 KiB after 1 MiB",
         {{registry, lines(mib, 70)}},
         {{"whois.registrar.test", lines(2048, 70)}}},
    };
    std::printf("%-36s %18s %14s %14s\n", "case", "longest step (ms)", "all shown (ms)",
                "its CPU (ms)");
    for (const Case& c : cases) {
        std::vector<double> steps, shown, cpu;
        for (int i = 0; i < repeats; ++i) {
            Page page(engine);
            if (!c.before.empty()) page.feed(c.before);
            const Figures figures = page.feed(c.answers);
            steps.push_back(figures.longestStep);
            shown.push_back(figures.shown);
            cpu.push_back(figures.longestStepCpu);
        }
        std::printf("%-36s %18.1f %14.1f %14.1f\n", c.name, median(steps), median(shown),
                    median(cpu));
        std::fflush(stdout);
    }
    return 0;
}
