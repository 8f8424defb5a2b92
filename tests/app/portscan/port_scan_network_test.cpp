// Real port scans from the Port Scan context on the system backends: loopback
// listeners in the test's network namespace are found open, the rest closed.

#include "app/portscan/port_scan_context.h"
#include "tests/support/qt_namespace.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <vector>

using corvane::app::PortScanContext;

namespace {

// Listens on a free port of `address` and reports it.
std::unique_ptr<QTcpServer> listener(const QHostAddress& address) {
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address, 0)) return nullptr;
    return server;
}

} // namespace

class PortScanNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void loopbackListeners_data();
    void loopbackListeners();
    void stopMidScan();
};

void PortScanNetworkTest::loopbackListeners_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("family");
    QTest::newRow("IPv4") << "127.0.0.1"
                          << "127.0.0.1" << 0;
    QTest::newRow("IPv6") << "::1"
                          << "::1" << 0;
    QTest::newRow("localhost by name") << "localhost"
                                       << "127.0.0.1" << 0;
}

void PortScanNetworkTest::loopbackListeners() {
    REQUIRE_NAMESPACE();
    QFETCH(QString, target);
    QFETCH(QString, address);
    QFETCH(int, family);
    const QHostAddress host(address);
    auto first = listener(host);
    auto second = listener(host);
    if (!first || !second) QSKIP("no listener on this loopback address");
    const uint16_t a = first->serverPort();
    const uint16_t b = second->serverPort();
    // A window of ports around both listeners; the others are closed.
    const uint16_t low = std::min(a, b) > 20 ? std::min(a, b) - 20 : 1;
    const QString ports = QStringLiteral("%1-%2,%3").arg(low).arg(low + 40).arg(std::max(a, b));

    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(target);
    context.setFamily(PortScanContext::Family(family));
    context.setPorts(ports);
    context.setDelayMs(5);
    QVERIFY(context.canStart());
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 20000);
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resolvedAddress(), address);

    const auto* results = context.results();
    QCOMPARE(results->tested(), results->total());
    std::vector<uint16_t> expected{a, b};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(results->openPorts(), expected);
    QCOMPARE(results->open(), 2);
    QCOMPARE(results->closed(), results->total() - 2);
    QVERIFY2(context.summaryText().contains(
                 QStringLiteral(": 2 open, %1 closed").arg(results->total() - 2)),
             qPrintable(context.summaryText()));
    // Each open port has its row right below its partition, with a time.
    int openRows = 0;
    for (int row = 0; row < results->count(); ++row) {
        const QModelIndex index = results->index(row);
        if (!results->data(index, corvane::app::PortScanModel::IsPortRole).toBool()) continue;
        ++openRows;
        QVERIFY(results->data(index, corvane::app::PortScanModel::RttRole)
                    .toString()
                    .endsWith(QStringLiteral(" ms")));
    }
    QCOMPARE(openRows, 2);
    QCOMPARE(context.resultsCsv().count(QStringLiteral(",open,")), 2);
}

void PortScanNetworkTest::stopMidScan() {
    REQUIRE_NAMESPACE();
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(QStringLiteral("127.0.0.1"));
    context.setPorts(QStringLiteral("1-65535"));
    context.setDelayMs(5);
    context.start();
    QTRY_VERIFY(context.results()->tested() > 0);
    context.stop();
    QVERIFY(!context.running());
    const int tested = context.results()->tested();
    QVERIFY(tested < 65535);
    QTest::qWait(300); // nothing of the stopped session arrives afterwards
    QCOMPARE(context.results()->tested(), tested);
    const QLocale locale;
    QVERIFY2(
        context.summaryText().startsWith(QStringLiteral("%1 of %2 ports: ")
                                             .arg(locale.toString(tested), locale.toString(65535))),
        qPrintable(context.summaryText()));
    QCOMPARE(context.progress(), -1.0);
}

QTEST_MAIN(PortScanNetworkTest)
#include "port_scan_network_test.moc"
