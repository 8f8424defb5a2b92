// Tabs closed in a hurry, while their pages are still being made between
// frames: nothing is left half made (which Qt 6.4 neither frees nor safely
// tears down later), and the program survives each run of closes.
#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"

#include "tests/support/fake_backends.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QTest>

using namespace corvane;
using namespace corvane::app;

class ClosedTabsTest : public QObject {
    Q_OBJECT

private slots:
    void closedWhileBeingMade();
};

void ClosedTabsTest::closedWhileBeingMade() {
    test::FakeBackends fakes;
    net::ProbeResult reply;
    reply.kind = net::ProbeResult::Kind::Reply;
    reply.responder = *proto::IpAddress::parse("192.0.2.1");
    reply.roundTripMs = 1;
    fakes.probe->echoes.answerAll(reply);
    fakes.probe->resolves.returns({reply.responder, net::ResolveResult::Status::Ok, {}});
    setEngineBackends(fakes.probe, fakes.dns, fakes.connect, fakes.neighbor, fakes.socketTable,
                      fakes.whois, fakes.interface, fakes.wifi);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    {
        WindowManager windows(&engine);
        QQuickWindow* window = windows.openWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ToolTabModel* tabs = WindowManager::tabModelOf(window);
        QVERIFY(tabs);
        QQmlIncubationController* pacer = engine.incubationController();
        QVERIFY(pacer);
        for (int run = 0; run < 4; ++run) {
            for (int i = 0; i < 30; ++i)
                tabs->openToolWith(ToolContext::Ping,
                                   {{QStringLiteral("target"), QStringLiteral("host.example")}},
                                   true);
            // Some pages are under way, none is done.
            QTest::qWait(30);
            QVERIFY(pacer->incubatingObjectCount() > 0);
            while (tabs->count() > 1)
                tabs->closeTab(tabs->count() - 1);
            // What the tab left open still makes finishes; nothing of the closed ones stays.
            QTRY_COMPARE(pacer->incubatingObjectCount(), 0);
        }
    }
}

QTEST_MAIN(ClosedTabsTest)
#include "closed_tabs_test.moc"
