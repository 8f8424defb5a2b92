// The Whois page end to end over real lookups against whois servers of our own
// inside the test namespace: typing and Enter, the running state with Stop,
// the answers appended to the text area, the failure status, the copies, and a
// 1 MiB single-line answer shown broken into lines while its copy is complete.

#include "app/whois/whois_context.h"
#include "tests/app/whois/whois_network.h"
#include "tests/support/whois_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using corvane::app::WhoisContext;
using corvane::test::WhoisReply;
using corvane::test::WhoisTestServer;
using namespace corvane::test::whois;

namespace {

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property WhoisContext whoisContext
    width: 700
    height: 500
    visible: true
    WhoisPage { anchors.fill: parent; context: whoisContext }
}
)";

} // namespace

class WhoisPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedTargetLookedUp();
    void runningStateAndStop();
    void failureStatus();
    void hugeSingleLineAnswer();
    void largeAnswersShownInPieces();

private:
    QQuickItem* item(const char* name) const {
        auto* found = window->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!found) qFatal("no item %s", name);
        return found;
    }
    QObject* menuItem(const char* name) const {
        auto* found = window->findChild<QObject*>(QString::fromLatin1(name));
        if (!found) qFatal("no menu item %s", name);
        return found;
    }
    void click(QQuickItem* target) {
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    QString shownText() const { return item("responseText")->property("text").toString(); }
    bool waitIdle() {
        return QTest::qWaitFor([&] { return !context->running(); }, 15000);
    }

    QQmlEngine engine;
    std::unique_ptr<WhoisContext> context;
    std::unique_ptr<QQuickWindow> window;
};

void WhoisPageTest::initTestCase() {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!corvane::test::inNamespace()) return;
    const QString problem = setUpServers();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void WhoisPageTest::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    context = std::make_unique<WhoisContext>(QStringLiteral("Whois"), nullptr);
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("whoisContext"), QVariant::fromValue(context.get())}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WhoisPageTest::cleanup() {
    window.reset();
    context.reset();
    QLocale::setDefault(QLocale::c());
}

void WhoisPageTest::typedTargetLookedUp() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, "refer: whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43,
                             "domain: EXAMPLE.TEST\r\nWhois Server: 198.51.100.3\r\n");
    // The registrar's block is inserted after the registry's; markup stays text.
    WhoisTestServer registrar("198.51.100.3", 43, "remarks: <b>plain</b> &amp; text\r\n");
    // The page gives the target field the focus: typing goes there at once.
    for (char c : std::string("example.test"))
        QTest::keyClick(window.get(), c);
    QCOMPARE(context->target(), QStringLiteral("example.test"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QVERIFY(context->running());
    QVERIFY(waitIdle());
    const QString text = QStringLiteral(
        "[whois.registry.test (198.51.100.2)]\ndomain: EXAMPLE.TEST\nWhois Server: 198.51.100.3"
        "\n\n[198.51.100.3]\nremarks: <b>plain</b> &amp; text");
    QCOMPARE(context->responseText(), text);
    QCOMPARE(shownText(), text);
    QVERIFY(!item("sessionStatus")->isVisible());
    QVERIFY(!item("inputError")->isVisible());
    QVERIFY(item("targetField")->isEnabled());

    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject* copyAll = menuItem("copyAllTextMenuItem");
    QObject* copySelected = menuItem("copySelectedTextMenuItem");
    QVERIFY(copyAll->property("enabled").toBool());
    QVERIFY(!copySelected->property("enabled").toBool());
    QMetaObject::invokeMethod(copyAll, "triggered");
    QCOMPARE(clipboard->text(), text);
    QMetaObject::invokeMethod(item("responseText"), "select", Q_ARG(int, 37), Q_ARG(int, 44));
    QVERIFY(copySelected->property("enabled").toBool());
    QMetaObject::invokeMethod(copySelected, "triggered");
    QCOMPARE(clipboard->text(), QStringLiteral("domain:"));

    // Look up again by the button: the text is rebuilt from empty, not added to.
    click(item("startButton"));
    QVERIFY(waitIdle());
    QCOMPARE(shownText(), text);
}

void WhoisPageTest::runningStateAndStop() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, "refer: whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43, [](const std::string&) {
        return WhoisReply{"", true};
    });
    context->setTarget(QStringLiteral("example.test"));
    QQuickItem* button = item("startButton");
    QCOMPARE(button->property("text").toString(), QStringLiteral("Look up"));
    click(button);
    QTRY_COMPARE_WITH_TIMEOUT(registry.connections(), 1, 10000);
    QTRY_COMPARE(item("sessionStatus")->property("text").toString(),
                 QStringLiteral("Asking whois.registry.test about example.test…"));
    QCOMPARE(item("sessionStatus")->property("color").value<QColor>(),
             window->property("palette").value<QObject*>()->property("windowText").value<QColor>());
    QCOMPARE(button->property("text").toString(), QStringLiteral("Stop"));
    QVERIFY(button->isEnabled());
    QVERIFY(!item("targetField")->isEnabled());
    QCOMPARE(shownText(), QString()); // the first answer is held back

    click(button);
    QVERIFY(!context->running());
    QCOMPARE(shownText(), QStringLiteral("[whois.iana.org (198.51.100.1)]\n"
                                         "refer: whois.registry.test"));
    QCOMPARE(button->property("text").toString(), QStringLiteral("Look up"));
    QVERIFY(item("targetField")->isEnabled());
    QVERIFY(!item("sessionStatus")->isVisible());
}

void WhoisPageTest::failureStatus() {
    REQUIRE_WHOIS_SERVERS();
    // The referred server's port is closed: it refuses.
    const uint16_t closed = corvane::test::closedTcpPort(kRegistryAddress);
    WhoisTestServer first(kFirstAddress, 43,
                          "refer: whois.registry.test:" + std::to_string(closed) + "\n");
    context->setTarget(QStringLiteral("example.test"));
    window->setWidth(320);
    QQuickItem* button = item("startButton");
    QTRY_VERIFY(button->mapToScene(QPointF(button->width(), 0)).x() <= 320);
    click(button);
    QVERIFY(context->running());
    QVERIFY(waitIdle());
    QQuickItem* status = item("sessionStatus");
    const QString error = QStringLiteral("whois.registry.test:%1 refused the connection: nothing "
                                         "listens on port %1.")
                              .arg(closed);
    QCOMPARE(status->property("text").toString(), error);
    QVERIFY(status->isVisible());
    QCOMPARE(status->property("color").value<QColor>(), QColor(0xff, 0xa6, 0xb2));
    QVERIFY(status->property("lineCount").toInt() > 1); // wraps in the narrow window
    QVERIFY(shownText().endsWith("\n[" + error + "]"));
}

void WhoisPageTest::hugeSingleLineAnswer() {
    REQUIRE_WHOIS_SERVERS();
    const int cap = 1048576;
    WhoisTestServer first(kFirstAddress, 43, "refer: whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43, "whois: " + std::string(cap, 'x'));
    context->setTarget(QStringLiteral("example.test"));
    click(item("startButton"));
    QVERIFY(waitIdle());
    // The text area takes the text a piece at a time.
    QTRY_COMPARE_WITH_TIMEOUT(shownText().size(), context->shownText().size(), 10000);
    QCOMPARE(shownText(), context->shownText());
    QVERIFY(shownText().size() > context->responseText().size());
    QMetaObject::invokeMethod(menuItem("copyAllTextMenuItem"), "triggered");
    QCOMPARE(QGuiApplication::clipboard()->text(), context->responseText());
    QVERIFY(context->responseText().contains("whois: " + QString(cap - 7, QLatin1Char('x')) +
                                             "\n[Cut off here"));
}

// A large answer reaches the text area a piece a turn of the event loop, so
// that laying it out never holds the window; in the end the area shows all of
// every answer, also one that came while the pieces of another were going in.
void WhoisPageTest::largeAnswersShownInPieces() {
    auto answered = [](const char* host, std::string text) {
        corvane::engine::WhoisAnswered event;
        event.server = {host, 43};
        event.address = *corvane::proto::IpAddress::parse("198.51.100.2");
        event.text = std::move(text);
        return event;
    };
    std::string lines;
    for (int i = 0; lines.size() < 300000; ++i)
        lines += "remarks: line " + std::to_string(i) + "\r\n";
    context->handleEvent(answered("whois.registry.test", lines));
    const int first = item("responseText")->property("length").toInt();
    QVERIFY(first > 0);
    QVERIFY2(first <= WhoisContext::kShownPieceLimit, qPrintable(QString::number(first)));
    QVERIFY(shownText().endsWith(QLatin1Char('\n'))); // a piece ends with a whole line
    QVERIFY(context->shownText().startsWith(shownText()));
    QTest::qWait(1);
    context->handleEvent(answered("whois.registrar.test", std::string(200000, 'x')));
    QTRY_COMPARE_WITH_TIMEOUT(shownText().size(), context->shownText().size(), 10000);
    QCOMPARE(shownText(), context->shownText());
    QMetaObject::invokeMethod(menuItem("copyAllTextMenuItem"), "triggered");
    QCOMPARE(QGuiApplication::clipboard()->text(), context->responseText());
}

QTEST_MAIN(WhoisPageTest)

#include "whois_page_test.moc"
