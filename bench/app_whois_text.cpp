// Showing whois answers in a wrapped read-only text area, as the Whois page
// does: from handing the text over to the next frame on screen.
//
//   bench_app_whois_text [REPEATS]        (default 5)
//
// Cases: a 1 MiB answer on one line in the shown form the Whois context makes
// (the line broken into pieces), 1 MiB of ordinary 70-character lines, a
// 256 KiB line without the breaks (the cost grows with the square of the
// length: 1 MiB would take about 16 times as long), 1 MiB of lines appended
// after a block, and a small block after 1 MiB appended versus the whole text
// set again. Goal: a 1 MiB answer, the largest the engine passes on, shows
// within half a second, and a small block is appended within a frame or
// two, however much text stands before it. Each figure is
// the median of REPEATS runs, on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.

#include "app/whois/whois_context.h"
#include "bench/bench_support.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using corvane::app::WhoisContext;

const char* kScene = R"(
import QtQuick
import QtQuick.Controls.Fusion
ScrollView {
    TextArea {
        objectName: "area"
        readOnly: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        persistentSelection: true
    }
}
)";

class Bench {
public:
    Bench() {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1100, 600);
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root) {
            std::fprintf(stderr, "bench_app_whois_text: %s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        root->setParentItem(view.contentItem());
        root->setSize(QSizeF(view.width(), view.height()));
        area = root->findChild<QQuickItem*>(QStringLiteral("area"));
        area->setProperty("font", QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view.show();
        frame();
    }

    // Waits for the next frame drawn after the scene changed.
    void frame() {
        bool drawn = false;
        auto connection =
            QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        view.update();
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(connection);
    }

    void setText(const QString& text) { area->setProperty("text", text); }
    // As the page adds a part to the shown text `all` (which ends with it): an
    // empty area, or a large part that outweighs all before it, takes the
    // whole text, as that lays out faster than an insertion.
    void append(const QString& part, const QString& all) {
        const int length = area->property("length").toInt();
        if (length == 0 || (part.size() > 65536 && part.size() >= length))
            setText(all);
        else
            QMetaObject::invokeMethod(area, "insert", Q_ARG(int, length), Q_ARG(QString, part));
    }

    // Milliseconds from `change` to the frame that shows it, after `prepare`.
    double timed(const std::function<void()>& prepare, const std::function<void()>& change) {
        prepare();
        frame();
        QElapsedTimer timer;
        timer.start();
        change();
        frame();
        return timer.nsecsElapsed() / 1e6;
    }

    QQuickView view;
    QQuickItem* area = nullptr;
};

// The shown form of one registry answer, as the Whois context makes it.
QString shown(const std::string& answer) {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    corvane::engine::WhoisAnswered event;
    event.server = {"whois.registry.test", 43};
    event.address = *corvane::proto::IpAddress::parse("198.51.100.2");
    event.text = answer;
    context.handleEvent(event);
    return context.shownText();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const corvane::bench::PrivateHome home("bench_app_whois_text");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Bench bench;

    const int mib = 1048576;
    const QString oneLine = shown(std::string(mib, 'x'));
    std::string lines;
    while (lines.size() < static_cast<size_t>(mib))
        lines += std::string(68, 'a') + "\r\n";
    const QString manyLines = shown(lines);
    const QString unbroken(mib / 4, QLatin1Char('x'));
    const QString block =
        QStringLiteral("\n\n") + shown("domain: EXAMPLE.TEST\r\n" + lines.substr(0, 2048));

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"1 MiB on one line, as shown", [&] { bench.setText({}); },
         [&] { bench.append(oneLine, oneLine); }},
        {"1 MiB of 70-character lines", [&] { bench.setText({}); },
         [&] { bench.append(manyLines, manyLines); }},
        {"256 KiB on one line, unbroken", [&] { bench.setText({}); },
         [&] { bench.setText(unbroken); }},
        {"1 MiB of lines after a 2 KiB block, appended", [&] { bench.setText(block); },
         [&] {
             bench.append(QStringLiteral("\n\n") + manyLines,
                          block + QStringLiteral("\n\n") + manyLines);
         }},
        {"2 KiB block after 1 MiB, appended", [&] { bench.setText(manyLines); },
         [&] { bench.append(block, manyLines + block); }},
        {"2 KiB block after 1 MiB, all set again", [&] { bench.setText(manyLines); },
         [&] { bench.setText(manyLines + block); }},
    };
    for (const Case& c : cases) {
        std::vector<double> took;
        for (int i = 0; i < repeats; ++i)
            took.push_back(bench.timed(c.prepare, c.change));
        std::printf("%-42s %9.1f ms\n", c.name, median(took));
        std::fflush(stdout);
    }
    return 0;
}
