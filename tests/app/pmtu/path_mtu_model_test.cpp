// The path MTU probe model: the wording of each outcome, the conclusion row
// kept last and changed in place, the copy texts and the CSV export.

#include "app/pmtu/path_mtu_model.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using corvane::app::PathMtuModel;
using corvane::app::PingResultModel;
using corvane::net::ProbeResult;
using Kind = ProbeResult::Kind;
using Probe = PathMtuModel::Probe;

namespace {

// 2026-12-26 08:00:00 UTC, 10:00 in the test's time zone.
constexpr qint64 kBaseMs = 1798272000000LL;

Probe probe(int sequence, int size, int attempt, Kind kind, const char* from = nullptr,
            double rtt = 0, int mtu = 0, const std::string& message = {}) {
    ProbeResult result;
    result.kind = kind;
    if (from) result.responder = *corvane::proto::IpAddress::parse(from);
    result.roundTripMs = rtt;
    result.mtu = mtu;
    result.message = message;
    if (kind == Kind::Unreachable) result.unreachable = ProbeResult::Unreachable::Network;
    const PathMtuModel::ProbeTime time(
        std::chrono::microseconds((kBaseMs + sequence * 1000 + 250) * 1000));
    return PathMtuModel::fromProbe(sequence, time, size, size - 28, attempt, result);
}

QVariant role(const PathMtuModel& model, int row, int r) {
    return model.data(model.index(row), r);
}

class SignalLog : public QObject {
public:
    explicit SignalLog(PathMtuModel* model) {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    log << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { log << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    log << QStringLiteral("data %1-%2 %3")
                               .arg(from.row())
                               .arg(to.row())
                               .arg(roles.size());
                });
        connect(model, &PathMtuModel::countChanged, this,
                [this] { log << QStringLiteral("count"); });
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

} // namespace

class PathMtuModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("TZ", "CVT-2");
        tzset();
    }
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void messages_data();
    void messages();
    void rowsAndConclusion();
    void texts();
    void csv();
};

void PathMtuModelTest::messages_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<int>("mtu");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("reply") << int(Kind::Reply) << "" << 1 << 0 << ""
                           << "Reply";
    QTest::newRow("reply from") << int(Kind::Reply) << "192.0.2.9" << 1 << 0 << ""
                                << "192.0.2.9: Reply";
    QTest::newRow("no answer, second try") << int(Kind::Timeout) << "" << 2 << 0 << ""
                                           << "No answer (try 2)";
    QTest::newRow("too big with hint")
        << int(Kind::PacketTooBig) << "198.51.100.2" << 1 << 1400 << ""
        << "198.51.100.2: Packet too big: the next hop takes 1,400 bytes";
    QTest::newRow("too big without hint")
        << int(Kind::PacketTooBig) << "198.51.100.2" << 3 << 0 << ""
        << "198.51.100.2: Packet too big (try 3)";
    QTest::newRow("ttl expired") << int(Kind::TtlExpired) << "198.51.100.2" << 1 << 0 << ""
                                 << "198.51.100.2: TTL expired in transit";
    QTest::newRow("unreachable") << int(Kind::Unreachable) << "198.51.100.2" << 1 << 0 << ""
                                 << "198.51.100.2: Destination network unreachable";
    QTest::newRow("error") << int(Kind::Error) << "" << 1 << 0 << "Message too long"
                           << "Message too long";
    QTest::newRow("error without text") << int(Kind::Error) << "" << 2 << 0 << ""
                                        << "The probe failed (try 2)";
}

void PathMtuModelTest::messages() {
    QFETCH(int, kind);
    QFETCH(QString, from);
    QFETCH(int, attempt);
    QFETCH(int, mtu);
    QFETCH(QString, message);
    const QByteArray fromText = from.toLatin1();
    const Probe p = probe(1, 1500, attempt, Kind(kind), from.isEmpty() ? nullptr : fromText.data(),
                          4, mtu, message.toStdString());
    QTEST(PathMtuModel::message(p), "text");
    QCOMPARE(p.payload, 1472);
    QCOMPARE(p.mtu, mtu);
    QCOMPARE(p.attempt, attempt);
}

void PathMtuModelTest::rowsAndConclusion() {
    PathMtuModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(&model);
    model.clear(); // empty: no reset, no signal
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(model.roleNames().value(257), QByteArray("sequence"));
    QCOMPARE(model.roleNames().value(264), QByteArray("silentlyDropped"));

    model.append(probe(1, 1500, 1, Kind::PacketTooBig, "198.51.100.2", 0, 1400));
    model.append(probe(2, 1400, 1, Kind::Reply, "203.0.113.6", 2.5));
    QCOMPARE(log.take(), QStringList({"inserted 0-0", "count", "inserted 1-1", "count"}));
    model.conclude(1400, false);
    QCOMPARE(log.take(), QStringList({"inserted 2-2", "count"}));
    QCOMPARE(model.count(), 3);
    QCOMPARE(role(model, 2, PathMtuModel::ResponseRole).toString(), QStringLiteral("Path MTU"));
    QCOMPARE(role(model, 2, PathMtuModel::SizeRole).toString(), QStringLiteral("1,400"));
    QCOMPARE(role(model, 2, PathMtuModel::SequenceRole).toInt(), 0);
    QCOMPARE(role(model, 2, PathMtuModel::PassedRole).toBool(), true);
    QCOMPARE(role(model, 2, PathMtuModel::IsConclusionRole).toBool(), true);
    QCOMPARE(role(model, 2, PathMtuModel::TimeRole).toString(), QString());
    // A second conclusion changes the row in place.
    model.conclude(1300, true);
    QCOMPARE(log.take(), QStringList({"data 2-2 0"}));
    QCOMPARE(model.count(), 3);
    QCOMPARE(role(model, 2, PathMtuModel::ResponseRole).toString(),
             QStringLiteral("Path MTU (bigger packets vanished without a word)"));
    QCOMPARE(role(model, 2, PathMtuModel::SilentlyDroppedRole).toBool(), true);
    model.conclude(1300, false);
    QCOMPARE(role(model, 2, PathMtuModel::ResponseRole).toString(), QStringLiteral("Path MTU"));
    log.take();
    // A late probe goes before the conclusion, which stays last.
    model.append(probe(3, 1300, 1, Kind::Timeout));
    QCOMPARE(log.take(), QStringList({"inserted 2-2", "count"}));
    QCOMPARE(role(model, 3, PathMtuModel::IsConclusionRole).toBool(), true);
    QCOMPARE(role(model, 2, PathMtuModel::IsConclusionRole).toBool(), false);
    QCOMPARE(role(model, 2, PathMtuModel::PassedRole).toBool(), false);
    QCOMPARE(role(model, 1, PathMtuModel::PassedRole).toBool(), true);
    QCOMPARE(role(model, 1, PathMtuModel::RttRole).toString(), QStringLiteral("2.50 ms"));
    QCOMPARE(role(model, 0, PathMtuModel::RttRole).toString(), QString());
    QCOMPARE(role(model, 0, PathMtuModel::TimeRole).toString(), QStringLiteral("10:00:01"));
    QCOMPARE(role(model, 0, PathMtuModel::SilentlyDroppedRole).toBool(), false);
    QVERIFY(!role(model, 0, 999).isValid());
    QVERIFY(!role(model, 4, PathMtuModel::SizeRole).isValid());

    model.clear();
    QCOMPARE(log.take(), QStringList({"reset", "count"}));
    QCOMPARE(model.count(), 0);
}

void PathMtuModelTest::texts() {
    PathMtuModel model(nullptr);
    model.append(probe(1, 1500, 1, Kind::PacketTooBig, "198.51.100.2", 0, 1400));
    model.append(probe(2, 1400, 1, Kind::Reply, "203.0.113.6", 2.5));
    model.conclude(1400, true);
    QCOMPARE(model.cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(model.cellText(2, 0), QString());
    QCOMPARE(model.cellText(2, 2), QStringLiteral("1,400"));
    QCOMPARE(model.cellText(0, 5), QString());
    QCOMPARE(model.cellText(3, 0), QString());
    QCOMPARE(model.rowText(0), QStringLiteral("1\t10:00:01\t1,500\t198.51.100.2: Packet too big: "
                                              "the next hop takes 1,400 bytes\t"));
    QCOMPARE(model.rowText(2),
             QStringLiteral("\t\t1,400\tPath MTU (bigger packets vanished without a word)\t"));
    QCOMPARE(model.rowText(-1), QString());
    QCOMPARE(model.columnText(2), QStringLiteral("1,500\n1,400\n1,400"));
    QCOMPARE(model.columnText(4), QStringLiteral("\n2.50 ms\n"));
    QCOMPARE(model.columnText(5), QString());
    QCOMPARE(model.addressText(0), QStringLiteral("198.51.100.2"));
    QCOMPARE(model.addressText(1), QStringLiteral("203.0.113.6"));
    QCOMPARE(model.addressText(2), QString());
}

void PathMtuModelTest::csv() {
    PathMtuModel model(nullptr);
    const QString header = QStringLiteral(
        "sequence,time,size,payload,attempt,status,responder,mtu,rtt_ms,message\r\n");
    QCOMPARE(model.toCsv(), header);
    model.append(probe(1, 1500, 1, Kind::PacketTooBig, "198.51.100.2", 0, 1400));
    model.append(probe(2, 1400, 1, Kind::PacketTooBig, "198.51.100.6", 0, 0));
    model.append(probe(3, 1300, 2, Kind::Timeout));
    model.append(probe(4, 1300, 1, Kind::Reply, "203.0.113.6", 2.5));
    model.append(probe(5, 1301, 1, Kind::Error, nullptr, 0, 0, "Couldn't send, \"DF\" set"));
    model.conclude(1300, false);
    QCOMPARE(model.toCsv(),
             header +
                 QStringLiteral(
                     "1,2026-12-26T10:00:01.250+02:00,1500,1472,1,packet_too_big,198.51.100.2,"
                     "1400,,\"198.51.100.2: Packet too big: the next hop takes 1,400 bytes\"\r\n") +
                 QStringLiteral(
                     "2,2026-12-26T10:00:02.250+02:00,1400,1372,1,packet_too_big,198.51.100.6,,,"
                     "198.51.100.6: Packet too big\r\n"
                     "3,2026-12-26T10:00:03.250+02:00,1300,1272,2,timeout,,,,No answer (try 2)\r\n"
                     "4,2026-12-26T10:00:04.250+02:00,1300,1272,1,reply,203.0.113.6,,2.500,"
                     "203.0.113.6: Reply\r\n"
                     "5,2026-12-26T10:00:05.250+02:00,1301,1273,1,error,,,,"
                     "\"Couldn't send, \"\"DF\"\" set\"\r\n"));
}

QTEST_GUILESS_MAIN(PathMtuModelTest)
#include "path_mtu_model_test.moc"
