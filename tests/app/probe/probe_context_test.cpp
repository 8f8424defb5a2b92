// The target part the four probing tools share: the same checks and family
// rules in each, a target with a port in each tool's own words, and a lookup
// that fails worded alike (in English and German) by the session's family.

#include "app/core/shared_engine.h"
#include "app/ping/ping_context.h"
#include "app/pmtu/path_mtu_context.h"
#include "app/portscan/port_scan_context.h"
#include "app/trace/trace_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QTest>
#include <QTranslator>

#include <memory>

using corvane::app::PathMtuContext;
using corvane::app::PingContext;
using corvane::app::PortScanContext;
using corvane::app::ProbeContext;
using corvane::app::TraceContext;
using corvane::net::ResolveResult;
using corvane::proto::IpAddress;

namespace {

std::unique_ptr<ProbeContext> makeContext(const QString& tool) {
    if (tool == QLatin1String("ping")) return std::make_unique<PingContext>(tool, nullptr);
    if (tool == QLatin1String("trace")) return std::make_unique<TraceContext>(tool, nullptr);
    if (tool == QLatin1String("mtu")) return std::make_unique<PathMtuContext>(tool, nullptr);
    return std::make_unique<PortScanContext>(tool, nullptr);
}

// The session's error text: each tool keeps it under the same name.
QString sessionError(const ProbeContext& context) {
    return context.property("sessionError").toString();
}

const QStringList kTools{"ping", "trace", "mtu", "portscan"};

} // namespace

class ProbeContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void targets_data();
    void targets();
    void failedLookups_data();
    void failedLookups();
    void familyOfTheSession_data();
    void familyOfTheSession();

private:
    corvane::test::FakeBackends fakes;
};

void ProbeContextTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("server1", *IpAddress::parse("192.0.2.7"));
}

void ProbeContextTest::init() {
    fakes.probe->resolves.release();
    fakes.probe->resolves.setScript([this](const std::string& host, const IpAddress::Family& f) {
        return fakes.probe->tableAnswer(host, f);
    });
}

void ProbeContextTest::targets_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<int>("effective");
    QTest::addColumn<bool>("canStart");
    const QStringList portTexts{
        "Ping doesn't use ports: enter just the host name or address.",
        "Traceroute doesn't use ports: enter just the host name or address.",
        "The path MTU doesn't go by ports: enter just the host name or address.",
        "The ports go in the Ports field: enter just the host name or address here.",
    };
    for (qsizetype i = 0; i < kTools.size(); ++i) {
        const QByteArray tool = kTools[i].toLatin1();
        QTest::newRow(tool + " empty") << kTools[i] << "" << 1 << "" << false << 1 << false;
        QTest::newRow(tool + " name") << kTools[i] << " server1 " << 1 << "" << false << 1 << true;
        QTest::newRow(tool + " IPv4 address")
            << kTools[i] << "192.0.2.1" << 1 << "" << true << 0 << true;
        QTest::newRow(tool + " IPv6 address")
            << kTools[i] << "2001:db8::1" << 0 << "" << true << 1 << true;
        QTest::newRow(tool + " bad host")
            << kTools[i] << "exa mple" << 0 << "Not a valid host name or IP address." << false << 0
            << false;
        QTest::newRow(tool + " port")
            << kTools[i] << "server1:80" << 0 << portTexts[i] << false << 0 << false;
    }
}

void ProbeContextTest::targets() {
    QFETCH(QString, tool);
    QFETCH(QString, target);
    QFETCH(int, chosen);
    QFETCH(QString, error);
    QFETCH(bool, isAddress);
    QFETCH(int, effective);
    QFETCH(bool, canStart);
    const auto context = makeContext(tool);
    context->setFamily(ProbeContext::Family(chosen));
    context->setTarget(target);
    QCOMPARE(context->targetError(), error);
    QCOMPARE(context->targetIsAddress(), isAddress);
    QCOMPARE(int(context->effectiveFamily()), effective);
    QCOMPARE(int(context->family()), chosen);
    QCOMPARE(context->canStart(), canStart);
}

void ProbeContextTest::failedLookups_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("status"); // scripted; 0 leaves the host table to answer
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("error");
    for (const QString& tool : kTools) {
        const QByteArray name = tool.toLatin1();
        const bool scan = tool == QLatin1String("portscan");
        QTest::newRow(name + " no such host") << tool << "nowhere" << 0 << 0 << false
                                              << "nowhere doesn't resolve: there's no such host.";
        QTest::newRow(name + " no IPv6")
            << tool << "server1" << 1 << 0 << false << "server1 has no IPv6 address.";
        QTest::newRow(name + " try again")
            << tool << "server1" << 0 << 3 << false
            << (tool == QLatin1String("mtu") ? "Couldn't resolve server1: resolver busy"
                                             : "Couldn't resolve server1 right now: resolver busy");
        QTest::newRow(name + " other")
            << tool << "server1" << 0 << 4 << false << "Couldn't resolve server1: resolver busy";
        QTest::newRow(name + " German no such host")
            << tool << "nowhere" << 0 << 0 << true
            << "nowhere lässt sich nicht auflösen: Diesen Host gibt es nicht.";
        QTest::newRow(name + " German no IPv6")
            << tool << "server1" << 1 << 0 << true << "server1 hat keine IPv6-Adresse.";
        QTest::newRow(name + " German other")
            << tool << "server1" << 0 << 4 << true
            << (scan ? "server1 ließ sich nicht auflösen: resolver busy"
                     : "server1 konnte nicht aufgelöst werden: resolver busy");
    }
    QTest::newRow("ping German try again")
        << "ping"
        << "server1" << 0 << 3 << true
        << "server1 konnte gerade nicht aufgelöst werden: resolver busy";
    QTest::newRow("portscan German try again")
        << "portscan"
        << "server1" << 0 << 3 << true << "server1 ließ sich gerade nicht auflösen: resolver busy";
}

void ProbeContextTest::failedLookups() {
    QFETCH(QString, tool);
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(int, status);
    QFETCH(bool, german);
    QFETCH(QString, error);
    if (status != 0) {
        fakes.probe->resolves.setScript([=](const std::string&, const IpAddress::Family&) {
            ResolveResult r;
            r.status = ResolveResult::Status(status);
            r.message = "resolver busy";
            return r;
        });
    }
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/corvane_de.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    const auto context = makeContext(tool);
    context->setTarget(target);
    context->setFamily(ProbeContext::Family(family));
    QVERIFY(context->canStart());
    QVERIFY(QMetaObject::invokeMethod(context.get(), "start"));
    QTRY_VERIFY(context->canStart());
    const QString text = sessionError(*context);
    if (german) QCoreApplication::removeTranslator(&translator);
    QCOMPARE(text, error);
}

void ProbeContextTest::familyOfTheSession_data() {
    QTest::addColumn<QString>("tool");
    for (const QString& tool : kTools)
        QTest::newRow(tool.toLatin1()) << tool;
}

// The family buttons may change while a lookup runs; the failure tells of
// the family the session asked for.
void ProbeContextTest::familyOfTheSession() {
    QFETCH(QString, tool);
    const auto context = makeContext(tool);
    context->setTarget(QStringLiteral("server1"));
    context->setFamily(ProbeContext::IPv6);
    const size_t before = fakes.probe->resolves.count();
    fakes.probe->resolves.hold();
    QVERIFY(QMetaObject::invokeMethod(context.get(), "start"));
    QVERIFY(fakes.probe->resolves.waitForCount(before + 1));
    context->setFamily(ProbeContext::IPv4);
    fakes.probe->resolves.release();
    QTRY_VERIFY(context->canStart());
    QCOMPARE(sessionError(*context), QStringLiteral("server1 has no IPv6 address."));
}

QTEST_MAIN(ProbeContextTest)
#include "probe_context_test.moc"
