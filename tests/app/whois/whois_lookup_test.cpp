// Real lookups from a Whois context against small whois servers of our own on
// test addresses inside the test namespace: the referral chain with the first
// server's answer held back, a chain of one, failures at the referred server,
// a stop while it stalls, a 1 MiB single-line answer, and the target history.

#include "app/core/target_history.h"
#include "app/whois/whois_context.h"
#include "tests/app/whois/whois_network.h"
#include "tests/support/whois_server.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using corvane::app::TargetHistory;
using corvane::app::WhoisContext;
using corvane::test::WhoisReply;
using corvane::test::WhoisTestServer;
using namespace corvane::test::whois;

namespace {

const QString kFirstHeader = QStringLiteral("[whois.iana.org (198.51.100.1)]");
const QString kRegistryHeader = QStringLiteral("[whois.registry.test (198.51.100.2)]");

// Starts the context and waits until its run has ended.
bool lookUp(WhoisContext& context) {
    context.start();
    if (!context.running()) return false;
    return QTest::qWaitFor([&] { return !context.running(); }, 15000);
}

} // namespace

class WhoisLookupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!corvane::test::inNamespace()) return;
        const QString problem = setUpServers();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init() {
        TargetHistory::instance()->clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void referralChain();
    void firstServerAlone();
    void failuresAtTheReferredServer_data();
    void failuresAtTheReferredServer();
    void stopWhileTheReferredServerStalls();
    void destroyedWhileRunning();
    void hugeSingleLineAnswer();
};

void WhoisLookupTest::referralChain() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, "% the root\n\nrefer:        whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43,
                             "\r\n\r\ndomain: EXAMPLE.TEST\r\nregistrar: caf\xC3\xA9\r\n\r\n");
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral(" bücher.Example "));
    QStringList statuses;
    connect(&context, &WhoisContext::sessionChanged,
            [&] { statuses << context.statusText() + (context.running() ? "" : " (idle)"); });
    QSignalSpy cleared(&context, &WhoisContext::responseCleared);

    QVERIFY(lookUp(context));
    QCOMPARE(context.title(), QStringLiteral("Whois bücher.Example"));
    // The ASCII form of a name with non-ASCII letters comes in lower case.
    QCOMPARE(first.received(), std::vector<std::string>{"xn--bcher-kva.example\r\n"});
    QCOMPARE(registry.received(), std::vector<std::string>{"xn--bcher-kva.example\r\n"});
    QCOMPARE(context.responseText(),
             kRegistryHeader + QStringLiteral("\ndomain: EXAMPLE.TEST\nregistrar: café"));
    QCOMPARE(context.shownText(), context.responseText());
    QCOMPARE(statuses,
             QStringList({"Asking whois.iana.org about bücher.Example…",
                          "Asking whois.iana.org about bücher.Example…",
                          "Asking whois.registry.test about bücher.Example…", " (idle)"}));
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(TargetHistory::instance()->entries(), QStringList{"bücher.Example"});
    QCOMPARE(cleared.count(), 0); // nothing to clear on the first run
    QVERIFY(!context.hasResults());
    QVERIFY(context.suggestedExportName("txt").startsWith("whois-b_cher.Example-"));

    // A second run starts from an empty text.
    QSignalSpy text(&context, &WhoisContext::responseTextChanged);
    QVERIFY(lookUp(context));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(text.count(), 2); // cleared, then the registry's block
    QCOMPARE(context.responseText(),
             kRegistryHeader + QStringLiteral("\ndomain: EXAMPLE.TEST\nregistrar: café"));
}

void WhoisLookupTest::firstServerAlone() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, "% the root\r\n\r\n  domain: TEST\r\n");
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral("as064496"));
    QVERIFY(lookUp(context));
    QCOMPARE(first.queries(), std::vector<std::string>{"AS64496"});
    QCOMPARE(context.title(), QStringLiteral("Whois as064496"));
    QCOMPARE(context.responseText(),
             kFirstHeader + QStringLiteral("\n% the root\n\n  domain: TEST"));
    QCOMPARE(context.statusText(), QString());
    QVERIFY(TargetHistory::instance()->entries().isEmpty()); // one answer adds nothing
}

void WhoisLookupTest::failuresAtTheReferredServer_data() {
    QTest::addColumn<QString>("referral");
    QTest::addColumn<QString>("block");
    const uint16_t closed =
        corvane::test::inNamespace() ? corvane::test::closedTcpPort("198.51.100.3") : 0;
    const QString port = QString::number(closed);
    QTest::newRow("times out after part of its answer")
        << "whois.registry.test"
        << kRegistryHeader + "\ndomain: EXAMPLE.TEST\nstat\n"
                             "[whois.registry.test didn't finish its answer within 0.3 s.]";
    QTest::newRow("refuses") << "198.51.100.3:" + port
                             << "[198.51.100.3:" + port + "]\n[198.51.100.3:" + port +
                                    " refused the connection: nothing listens on port " + port +
                                    ".]";
}

void WhoisLookupTest::failuresAtTheReferredServer() {
    REQUIRE_WHOIS_SERVERS();
    QFETCH(QString, referral);
    QFETCH(QString, block);
    WhoisTestServer first(kFirstAddress, 43, "refer: " + referral.toStdString() + "\n");
    WhoisTestServer registry(kRegistryAddress, 43, [](const std::string&) {
        return WhoisReply{"domain: EXAMPLE.TEST\r\nstat", true};
    });
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral("example.test"));
    context.setTimeoutMs(300);
    QVERIFY(lookUp(context));
    // The first server's block stands, then the failure block.
    QCOMPARE(context.responseText(), kFirstHeader + "\nrefer: " + referral + "\n\n" + block);
    const QString error = block.mid(block.lastIndexOf('[') + 1).chopped(1);
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QVERIFY(TargetHistory::instance()->entries().isEmpty());
    QVERIFY(context.canStart());
}

void WhoisLookupTest::stopWhileTheReferredServerStalls() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, "refer: whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43, [](const std::string&) {
        return WhoisReply{"late", true};
    });
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral("example.test"));
    context.setTimeoutMs(300);
    context.start();
    QTRY_COMPARE_WITH_TIMEOUT(registry.connections(), 1, 10000);
    QSignalSpy running(&context, &WhoisContext::runningChanged);
    context.stop();
    QCOMPARE(running.count(), 1);
    QVERIFY(!context.running());
    QCOMPARE(context.responseText(), kFirstHeader + "\nrefer: whois.registry.test");
    QCOMPARE(context.statusText(), QString());
    // Past the stopped exchange's deadline: nothing of that session arrives.
    QSignalSpy changes(&context, &WhoisContext::responseTextChanged);
    QTest::qWait(500);
    QCOMPARE(changes.count(), 0);
    context.stop(); // a second stop does nothing
    QCOMPARE(running.count(), 1);
}

void WhoisLookupTest::destroyedWhileRunning() {
    REQUIRE_WHOIS_SERVERS();
    WhoisTestServer first(kFirstAddress, 43, [](const std::string&) {
        return WhoisReply{"partial", true};
    });
    auto context = std::make_unique<WhoisContext>(QStringLiteral("Whois"), nullptr);
    context->setTarget(QStringLiteral("example.test"));
    context->setTimeoutMs(200);
    context->start();
    QTRY_COMPARE_WITH_TIMEOUT(first.connections(), 1, 10000);
    context.reset(); // stops the session, blocking until the engine has ended it
    QTest::qWait(400);
}

void WhoisLookupTest::hugeSingleLineAnswer() {
    REQUIRE_WHOIS_SERVERS();
    const int cap = 1048576;
    WhoisTestServer first(kFirstAddress, 43, "refer: whois.registry.test\n");
    WhoisTestServer registry(kRegistryAddress, 43, std::string(cap + 5000, 'x'));
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral("example.test"));
    QSignalSpy appended(&context, &WhoisContext::responseAppended);
    QVERIFY(lookUp(context));

    // The text to copy is complete; the shown text breaks the line into pieces.
    const QString note = QStringLiteral("[Cut off here: the response goes on past 1 MiB.]");
    QCOMPARE(context.responseText(),
             kRegistryHeader + "\n" + QString(cap, QLatin1Char('x')) + "\n" + note);
    const QString shown = context.shownText();
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended.at(0).at(0).toString(), shown);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2 + cap / WhoisContext::kShownLineLimit);
    for (const QString& line : lines)
        QVERIFY(line.size() <= WhoisContext::kShownLineLimit);
    QCOMPARE(context.responseTextBetween(0, static_cast<int>(shown.size())),
             context.responseText());
    QCOMPARE(TargetHistory::instance()->entries(), QStringList{"example.test"});
}

QTEST_GUILESS_MAIN(WhoisLookupTest)

#include "whois_lookup_test.moc"
