// The Ping tab's view model: target checks as the user types, option clamping,
// shown percentiles in the settings, the export texts, and real ICMP and TCP
// sessions to loopback inside the test's network namespace.

#include "app/core/target_history.h"
#include "app/ping/ping_context.h"
#include "proto/port_list.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/signal_log.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using corvane::app::PingContext;
using corvane::app::PingResultModel;

// A signal that the constructor chains to another (packetSizeChanged to
// effectiveFamilyChanged) shows up in the log just before it, as the chain came first.
using corvane::test::SignalLog;

namespace {

PingResultModel::Sample row(int sequence, PingResultModel::Status status, double rtt,
                            const QString& responder, int ttl, const QString& message = {}) {
    PingResultModel::Sample s;
    s.sequence = sequence;
    s.time = QDateTime(QDate(2026, 12, 26), QTime(9, 5, sequence));
    s.status = status;
    s.responder = responder;
    s.ttl = ttl;
    s.rttMs = rtt;
    s.message = message;
    return s;
}

} // namespace

class PingContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaults();
    void target_data();
    void target();
    void targetSignals();
    void protocolRewordsTargetError();
    void clamping_data();
    void clamping();
    void familyOfLiteral();
    void settingsByName();
    void resetOptions();
    void percentiles();
    void percentilesAcrossTabs();
    void percentilesWithoutSettings();
    void exportTexts();
    void longSeriesTellsItsRowsOncePerPass();

    void icmpSessionToLoopback();
    void icmpSessionByName();
    void tcpSessionToListener();
    void tcpSessionRefusedOnIpv6();
    void destroyWhileRunning();
};

void PingContextTest::initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
}

void PingContextTest::init() {
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QSettings().remove(QStringLiteral("ping/shownPercentiles"));
}

void PingContextTest::defaults() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    QCOMPARE(context.kind(), corvane::app::ToolContext::Ping);
    QCOMPARE(context.title(), QStringLiteral("Ping"));
    QCOMPARE(context.target(), QString());
    QCOMPARE(context.targetError(), QString());
    QVERIFY(!context.targetIsAddress());
    QVERIFY(!context.canStart());
    QVERIFY(!context.running());
    QCOMPARE(context.family(), PingContext::IPv4);
    QCOMPARE(context.effectiveFamily(), PingContext::IPv4);
    QCOMPARE(context.protocol(), PingContext::Icmp);
    QCOMPARE(context.port(), 443);
    QCOMPARE(context.portService(), QStringLiteral("https"));
    QCOMPARE(context.ttl(), 64);
    QCOMPARE(context.payloadSize(), 56);
    QCOMPARE(context.packetSize(), 84);
    QCOMPARE(context.timeoutMs(), 2000);
    QCOMPARE(context.intervalMs(), 1000);
    QVERIFY(!context.dontFragment());
    QCOMPARE(context.availablePercentiles(), QList<int>({0, 50, 95, 99, 100}));
    QCOMPARE(context.shownPercentiles(), QList<int>({50, 95, 99}));
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progressText(), QString());
    QVERIFY(!context.isBusy());
    QVERIFY(!context.hasResults());
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping"));
    QCOMPARE(context.exportSubject(), QString());
    QCOMPARE(context.resultsText(), QString());
    QVERIFY(context.results() && context.results()->parent() == &context);
    // Starting without a target does nothing.
    context.start();
    QVERIFY(!context.running());
}

void PingContextTest::target_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<int>("effectiveFamily");
    const QString icmpPort =
        QStringLiteral("Ping doesn't use ports: enter just the host name or address.");
    const QString tcpPort =
        QStringLiteral("The port goes into its own field: enter just the host name or address.");
    const QString badHost = QStringLiteral("Not a valid host name or IP address.");
    QTest::newRow("empty") << "" << 0 << "" << false << false << 0;
    QTest::newRow("blanks") << "   " << 0 << "" << false << false << 0;
    QTest::newRow("name") << "fileserver" << 0 << "" << true << false << 0;
    QTest::newRow("padded name") << "  fileserver  " << 0 << "" << true << false << 0;
    QTest::newRow("ipv4") << "192.0.2.10" << 0 << "" << true << true << 0;
    QTest::newRow("ipv6") << "2001:db8::1" << 0 << "" << true << true << 1;
    QTest::newRow("name port icmp") << "fileserver:80" << 0 << icmpPort << false << false << 0;
    QTest::newRow("name port tcp") << "fileserver:80" << 1 << tcpPort << false << false << 0;
    QTest::newRow("ipv6 port") << "[2001:db8::1]:80" << 0 << icmpPort << false << false << 0;
    QTest::newRow("port out of range") << "192.0.2.1:99999" << 1 << tcpPort << false << false << 0;
    QTest::newRow("bad host") << "file server" << 0 << badHost << false << false << 0;
    QTest::newRow("bad bracket") << "[fileserver]" << 0 << badHost << false << false << 0;
}

void PingContextTest::target() {
    QFETCH(QString, text);
    QFETCH(int, protocol);
    QFETCH(QString, error);
    QFETCH(bool, canStart);
    QFETCH(bool, isAddress);
    QFETCH(int, effectiveFamily);
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setProtocol(PingContext::Protocol(protocol));
    context.setTarget(text);
    QCOMPARE(context.target(), text); // kept as typed
    QCOMPARE(context.targetError(), error);
    QCOMPARE(context.canStart(), canStart);
    QCOMPARE(context.targetIsAddress(), isAddress);
    QCOMPARE(int(context.effectiveFamily()), effectiveFamily);
    QCOMPARE(context.packetSize(), effectiveFamily == 1 ? 104 : 84);
}

void PingContextTest::targetSignals() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    SignalLog log(&context);
    context.setTarget(QStringLiteral("2001:db8::1"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "packetSizeChanged",
                                      "effectiveFamilyChanged", "canStartChanged"}));
    context.setTarget(QStringLiteral("2001:db8::1"));
    QCOMPARE(log.take(), QStringList());
    context.setTarget(QStringLiteral("2001:db8::2"));
    QCOMPARE(log.take(), QStringList({"targetChanged"}));
    context.setTarget(QStringLiteral("[2001:db8::2]:80"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "packetSizeChanged",
                                      "effectiveFamilyChanged", "canStartChanged"}));
    // A typed blank is a change of the text, not of the parse.
    context.setTarget(QStringLiteral("fileserver"));
    log.take();
    context.setTarget(QStringLiteral("fileserver "));
    QCOMPARE(log.take(), QStringList({"targetChanged"}));
}

void PingContextTest::protocolRewordsTargetError() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("fileserver:80"));
    SignalLog log(&context);
    context.setProtocol(PingContext::Tcp);
    QCOMPARE(log.take(), QStringList({"protocolChanged", "targetChanged"}));
    QCOMPARE(
        context.targetError(),
        QStringLiteral("The port goes into its own field: enter just the host name or address."));
    QVERIFY(!context.canStart());
    context.setProtocol(PingContext::Tcp);
    QCOMPARE(log.take(), QStringList());
}

void PingContextTest::clamping_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("signalsEmitted");
    const QStringList ttl{"ttlChanged"};
    const QStringList payload{"payloadSizeChanged", "packetSizeChanged"};
    const QStringList timeout{"timeoutMsChanged"};
    const QStringList interval{"intervalMsChanged"};
    const QStringList port{"portChanged"};
    QTest::newRow("ttl 0") << QByteArray("ttl") << 0 << 1 << ttl;
    QTest::newRow("ttl 300") << QByteArray("ttl") << 300 << 255 << ttl;
    QTest::newRow("ttl same") << QByteArray("ttl") << 64 << 64 << QStringList();
    QTest::newRow("payload -5") << QByteArray("payloadSize") << -5 << 0 << payload;
    QTest::newRow("payload 70000") << QByteArray("payloadSize") << 70000 << 65500 << payload;
    QTest::newRow("timeout 50") << QByteArray("timeoutMs") << 50 << 100 << timeout;
    QTest::newRow("timeout 99999") << QByteArray("timeoutMs") << 99999 << 60000 << timeout;
    QTest::newRow("interval 100") << QByteArray("intervalMs") << 100 << 200 << interval;
    QTest::newRow("interval 120000") << QByteArray("intervalMs") << 120000 << 60000 << interval;
    QTest::newRow("port 0") << QByteArray("port") << 0 << 1 << port;
    QTest::newRow("port 70000") << QByteArray("port") << 70000 << 65535 << port;
    QTest::newRow("port same") << QByteArray("port") << 443 << 443 << QStringList();
}

void PingContextTest::clamping() {
    QFETCH(QByteArray, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(QStringList, signalsEmitted);
    PingContext context(QStringLiteral("Ping"), nullptr);
    SignalLog log(&context);
    // By name, as settings maps and the command line set them.
    QVERIFY(context.setProperty(property.constData(), value));
    QCOMPARE(context.property(property.constData()).toInt(), stored);
    QCOMPARE(log.take(), signalsEmitted);
    // Another value clamped to the same bound changes nothing.
    if (value != stored) {
        QVERIFY(context.setProperty(property.constData(), value < stored ? value - 1 : value + 1));
        QCOMPARE(log.take(), QStringList());
    }
}

void PingContextTest::familyOfLiteral() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    SignalLog log(&context);
    context.setFamily(PingContext::IPv6);
    QCOMPARE(log.take(), QStringList({"familyChanged"}));
    QCOMPARE(context.effectiveFamily(), PingContext::IPv4);
    QCOMPARE(context.packetSize(), 84);

    context.setTarget(QStringLiteral("fileserver"));
    QCOMPARE(log.take(),
             QStringList({"targetChanged", "packetSizeChanged", "effectiveFamilyChanged"}));
    QCOMPARE(context.packetSize(), 104);
    context.setFamily(PingContext::IPv4);
    QCOMPARE(log.take(),
             QStringList({"familyChanged", "packetSizeChanged", "effectiveFamilyChanged"}));
    QCOMPARE(context.port(), 443);
    context.setPort(22);
    QCOMPARE(context.portService(), QStringLiteral("ssh"));
    context.setPort(1);
    QCOMPARE(context.portService(), QString::fromLatin1(corvane::proto::tcpServiceName(1)));
}

void PingContextTest::settingsByName() {
    // Launch requests and tool links set enums by their key names.
    PingContext context(QStringLiteral("Ping"), nullptr);
    QVERIFY(context.setProperty("target", QStringLiteral("fileserver")));
    QVERIFY(context.setProperty("protocol", QStringLiteral("Tcp")));
    QVERIFY(context.setProperty("family", QStringLiteral("IPv6")));
    QVERIFY(context.setProperty("dontFragment", true));
    QCOMPARE(context.protocol(), PingContext::Tcp);
    QCOMPARE(context.family(), PingContext::IPv6);
    QVERIFY(context.dontFragment());
    QVERIFY(context.canStart());
    QVERIFY(!context.setProperty("packetSize", 10)); // read-only
}

void PingContextTest::resetOptions() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("fileserver"));
    context.setFamily(PingContext::IPv6);
    context.setProtocol(PingContext::Tcp);
    context.setPort(22);
    context.setTtl(5);
    context.setPayloadSize(1000);
    context.setTimeoutMs(2000);
    context.setDontFragment(true);
    SignalLog log(&context);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList({"ttlChanged", "payloadSizeChanged", "packetSizeChanged",
                                      "dontFragmentChanged"}));
    QCOMPARE(context.ttl(), 64);
    QCOMPARE(context.payloadSize(), 56);
    QVERIFY(!context.dontFragment());
    QCOMPARE(context.target(), QStringLiteral("fileserver"));
    QCOMPARE(context.family(), PingContext::IPv6);
    QCOMPARE(context.protocol(), PingContext::Tcp);
    QCOMPARE(context.port(), 22);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList());
}

void PingContextTest::percentiles() {
    QSettings().setValue(QStringLiteral("ping/shownPercentiles"),
                         QStringLiteral("99,50,abc, 95,095"));
    {
        PingContext context(QStringLiteral("Ping"), nullptr);
        QCOMPARE(context.shownPercentiles(), QList<int>({50, 99}));
        QSignalSpy changed(&context, &PingContext::shownPercentilesChanged);
        context.setPercentileShown(95, true);
        QCOMPARE(context.shownPercentiles(), QList<int>({50, 95, 99}));
        QCOMPARE(QSettings().value(QStringLiteral("ping/shownPercentiles")).toString(),
                 QStringLiteral("50,95,99"));
        QCOMPARE(changed.count(), 1);
        context.setPercentileShown(42, true);
        context.setPercentileShown(95, true);
        context.setPercentileShown(0, false);
        QCOMPARE(changed.count(), 1);
        context.setPercentileShown(50, false);
        context.setPercentileShown(95, false);
        context.setPercentileShown(99, false);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(context.shownPercentiles(), QList<int>());
        QCOMPARE(QSettings().value(QStringLiteral("ping/shownPercentiles")).toString(), QString());
    }
    // Nothing shown is a choice too.
    PingContext later(QStringLiteral("Ping"), nullptr);
    QCOMPARE(later.shownPercentiles(), QList<int>());
}

void PingContextTest::percentilesAcrossTabs() {
    PingContext first(QStringLiteral("Ping"), nullptr);
    PingContext second(QStringLiteral("Ping 2"), nullptr);
    first.setPercentileShown(100, true);
    first.setPercentileShown(0, true);
    QCOMPARE(first.shownPercentiles(), QList<int>({0, 50, 95, 99, 100}));
    QCOMPARE(second.shownPercentiles(), QList<int>({50, 95, 99}));
    PingContext third(QStringLiteral("Ping 3"), nullptr);
    QCOMPARE(third.shownPercentiles(), QList<int>({0, 50, 95, 99, 100}));
}

void PingContextTest::percentilesWithoutSettings() {
    QSettings().setValue(QStringLiteral("ping/shownPercentiles"), QStringLiteral("0"));
    QCoreApplication::setOrganizationName(QString());
    PingContext context(QStringLiteral("Ping"), nullptr);
    QCOMPARE(context.shownPercentiles(), QList<int>({50, 95, 99}));
    context.setPercentileShown(95, false);
    QCOMPARE(context.shownPercentiles(), QList<int>({50, 99}));
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCOMPARE(QSettings().value(QStringLiteral("ping/shownPercentiles")).toString(),
             QStringLiteral("0"));
}

void PingContextTest::exportTexts() {
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    PingContext context(QStringLiteral("Ping fileserver"), nullptr);
    PingResultModel& results = *context.results();
    QSignalSpy hasResults(&context, &PingContext::hasResultsChanged);
    QSignalSpy progress(&context, &PingContext::progressChanged);
    results.append(row(1, PingResultModel::Reply, 1234.5, QStringLiteral("192.0.2.10"), 57));
    results.append(row(2, PingResultModel::Timeout, 0, {}, -1));
    results.append(row(3, PingResultModel::Unreachable, 3, QStringLiteral("192.0.2.1"), 250,
                       QStringLiteral("Destination host unreachable")));
    results.append(row(4, PingResultModel::Error, 0, {}, -1, QStringLiteral("line\r\nbreak")));
    QCOMPARE(hasResults.count(), 4);
    QCOMPARE(progress.count(), 4);
    QVERIFY(context.hasResults());
    QCOMPARE(
        context.resultsText(),
        QStringLiteral("Ping fileserver\n"
                       "#  Time      Response                                 TTL  RTT\n"
                       "1  09:05:01  192.0.2.10                               57   1,234.5 ms\n"
                       "2  09:05:02  Request timed out\n"
                       "3  09:05:03  192.0.2.1: Destination host unreachable  250\n"
                       "4  09:05:04  line break\n"));
    QCOMPARE(context.resultsCsv(), results.toCsv());
    QLocale::setDefault(QLocale::c());
}

// Past 10,000 rows a burst of probes changes the progress and the results
// flag once, at the next pass of the event loop; a cleared series at once.
void PingContextTest::longSeriesTellsItsRowsOncePerPass() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    PingResultModel& results = *context.results();
    for (int i = 1; i <= 10000; ++i)
        results.append(row(i, PingResultModel::Reply, 1, QStringLiteral("192.0.2.10"), 57));
    QSignalSpy hasResults(&context, &PingContext::hasResultsChanged);
    QSignalSpy progress(&context, &PingContext::progressChanged);
    for (int i = 10001; i <= 10005; ++i)
        results.append(row(i, PingResultModel::Reply, 1, QStringLiteral("192.0.2.10"), 57));
    QCOMPARE(progress.count(), 0);
    QCOMPARE(hasResults.count(), 0);
    QTRY_COMPARE(progress.count(), 1);
    QCOMPARE(hasResults.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(progress.count(), 1);
    results.clear();
    QCOMPARE(progress.count(), 2);
    QCOMPARE(hasResults.count(), 2);
    QVERIFY(!context.hasResults());
    QCoreApplication::processEvents();
    QCOMPARE(progress.count(), 2);
}

void PingContextTest::icmpSessionToLoopback() {
    REQUIRE_NAMESPACE();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("127.0.0.1"));
    context.setIntervalMs(200);
    SignalLog log(&context);
    context.start();
    QCOMPARE(log.take(), QStringList({"titleChanged", "runningChanged", "canStartChanged",
                                      "progressChanged", "sessionChanged"}));
    QVERIFY(context.running());
    QVERIFY(context.isBusy());
    QVERIFY(!context.canStart());
    QCOMPARE(context.title(), QStringLiteral("Ping 127.0.0.1"));
    QCOMPARE(context.statusText(), QStringLiteral("Resolving 127.0.0.1…"));
    QCOMPARE(context.progressText(), context.statusText());
    QCOMPARE(context.exportSubject(), QStringLiteral("127.0.0.1"));

    QTRY_COMPARE(context.resolvedAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(context.statusText(), QStringLiteral("Pinging 127.0.0.1 with 56 bytes of data"));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries().value(0),
             QStringLiteral("127.0.0.1"));
    QTRY_VERIFY(context.results()->count() >= 2);
    const int rows = context.results()->count();
    QCOMPARE(context.progressText(),
             QStringLiteral("Pinging 127.0.0.1 with 56 bytes of data: %1 probes").arg(rows));
    const PingResultModel::Sample first = context.results()->samples().front();
    QCOMPARE(first.sequence, 1);
    QCOMPARE(first.status, PingResultModel::Reply);
    QCOMPARE(first.responder, QStringLiteral("127.0.0.1"));
    QVERIFY(first.rttMs >= 0 && first.rttMs < 1000);
    // An address target's export title is the tab's title alone.
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping 127.0.0.1"));
    QVERIFY(context.resultsText().startsWith(QStringLiteral("Ping 127.0.0.1\n#  ")));

    // Options edited while running leave the session's line alone.
    context.setPayloadSize(100);
    QCOMPARE(context.statusText(), QStringLiteral("Pinging 127.0.0.1 with 56 bytes of data"));

    context.stop();
    QVERIFY(!context.running());
    QVERIFY(context.canStart());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(context.resolvedAddress(), QStringLiteral("127.0.0.1"));
    const int kept = context.results()->count();
    QTest::qWait(500);
    QCOMPARE(context.results()->count(), kept);
    context.stop(); // not running: nothing
    QVERIFY(!context.running());

    // A new start clears the rows of the last session.
    QSignalSpy reset(context.results(), &QAbstractItemModel::modelReset);
    context.start();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
    QTRY_VERIFY(context.results()->count() >= 1);
    context.stop();
    QCOMPARE(context.statusText(), QString());
}

void PingContextTest::icmpSessionByName() {
    REQUIRE_NAMESPACE();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("  localhost "));
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Ping localhost"));
    QCOMPARE(context.statusText(), QStringLiteral("Resolving localhost…"));
    QTRY_COMPARE(context.resolvedAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(context.statusText(),
             QStringLiteral("Pinging localhost [127.0.0.1] with 56 bytes of data"));
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping localhost [127.0.0.1]"));
    QCOMPARE(context.exportSubject(), QStringLiteral("localhost"));
    QVERIFY(context.suggestedExportName(QStringLiteral("csv"))
                .startsWith(QStringLiteral("ping-localhost-")));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries().value(0),
             QStringLiteral("localhost"));
    QTRY_COMPARE(context.results()->count(), 1);
    // Editing the target while running changes neither the line nor the title.
    context.setTarget(QStringLiteral("elsewhere"));
    QCOMPARE(context.statusText(),
             QStringLiteral("Pinging localhost [127.0.0.1] with 56 bytes of data"));
    context.stop();
    QCOMPARE(context.title(), QStringLiteral("Ping localhost"));
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping localhost [127.0.0.1]"));
}

void PingContextTest::tcpSessionToListener() {
    REQUIRE_NAMESPACE();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    const QString service = QString::fromLatin1(corvane::proto::tcpServiceName(uint16_t(port)));
    const QString portText = service.isEmpty() ? QString::number(port)
                                               : QStringLiteral("%1 (%2)").arg(port).arg(service);
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("127.0.0.1"));
    context.setProtocol(PingContext::Tcp);
    context.setPort(port);
    context.setIntervalMs(200);
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Ping 127.0.0.1:%1").arg(port));
    QCOMPARE(context.exportSubject(), QStringLiteral("127.0.0.1:%1").arg(port));
    QTRY_VERIFY(context.results()->count() >= 2);
    QCOMPARE(context.statusText(),
             QStringLiteral("Connecting to 127.0.0.1 on TCP port %1").arg(portText));
    QCOMPARE(context.results()->samples().front().status, PingResultModel::Reply);
    QCOMPARE(context.results()->cellText(0, 2), QStringLiteral("127.0.0.1"));
    QCOMPARE(context.exportTitle(), context.title());
    context.stop();
}

void PingContextTest::tcpSessionRefusedOnIpv6() {
    REQUIRE_NAMESPACE();
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6)) QSKIP("no IPv6 loopback in this namespace");
    }
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("::1"));
    context.setProtocol(PingContext::Tcp);
    context.setIntervalMs(200);
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Ping [::1]:443"));
    QTRY_VERIFY(context.results()->count() >= 1);
    QCOMPARE(context.statusText(), QStringLiteral("Connecting to ::1 on TCP port 443 (https)"));
    QCOMPARE(context.results()->samples().front().status, PingResultModel::Refused);
    QCOMPARE(context.results()->cellText(0, 2),
             QStringLiteral("::1: Connection refused: nothing listens on the port"));
    QCOMPARE(context.results()->cellText(0, 4), QString());
    QCOMPARE(context.results()->lossText(),
             QStringLiteral("Loss: 100% (%1 of %1)").arg(context.results()->count()));
    // The address is in the title already.
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping [::1]:443"));
    context.stop();
}

void PingContextTest::destroyWhileRunning() {
    REQUIRE_NAMESPACE();
    auto context = std::make_unique<PingContext>(QStringLiteral("Ping"), nullptr);
    context->setTarget(QStringLiteral("127.0.0.1"));
    context->setIntervalMs(200);
    context->start();
    QTRY_VERIFY(context->results()->count() >= 1);
    context.reset(); // stops the session; nothing queued may touch it afterwards
    QTest::qWait(500);
}

QTEST_GUILESS_MAIN(PingContextTest)
#include "ping_context_test.moc"
