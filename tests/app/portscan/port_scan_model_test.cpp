// The port scan result model: partitioning, batches folded into tallies and
// open-port rows in place, tooltips, copied cells and the CSV byte for byte.

#include "app/portscan/port_scan_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <ctime>

using corvane::app::PortScanModel;
using corvane::engine::PortProbe;
using corvane::net::ConnectResult;
using corvane::proto::PortRange;
using Kind = corvane::net::ConnectResult::Kind;

namespace {

std::vector<PortRange> ranges(const char* text) {
    return *corvane::proto::parsePortList(text);
}

// 2026-12-26 09:05:00 UTC plus `ms`.
PortProbe probe(uint16_t port, Kind kind, double elapsedMs = 1.5, int ms = 0,
                std::string message = {}) {
    PortProbe p;
    p.port = port;
    p.time = corvane::engine::EventTime(std::chrono::microseconds(
        (1798275900000LL + ms) * 1000LL + 250)); // a quarter ms past, truncated away
    p.result.kind = kind;
    p.result.elapsedMs = elapsedMs;
    p.result.message = std::move(message);
    if (kind == Kind::Unreachable)
        p.result.unreachable = corvane::net::ProbeResult::Unreachable::Host;
    return p;
}

QStringList column(const PortScanModel& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), role).toString();
    return values;
}

} // namespace

class PortScanModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void partitionSize_data();
    void partitionSize();
    void partitions_data();
    void partitions();
    void openRowsInPlace();
    void firstResultCounts();
    void tooltips_data();
    void tooltips();
    void cells();
    void csv();
};

void PortScanModelTest::initTestCase() {
    // A fixed local offset without DST, so CSV times compare byte for byte.
    qputenv("TZ", "CET-1");
    tzset();
}

void PortScanModelTest::partitionSize_data() {
    QTest::addColumn<int>("ports");
    QTest::addColumn<int>("size");
    for (const auto& [ports, size] : std::initializer_list<std::pair<int, int>>{{1, 64},
                                                                                {4096, 64},
                                                                                {4097, 128},
                                                                                {8192, 128},
                                                                                {8193, 256},
                                                                                {16384, 256},
                                                                                {32768, 512},
                                                                                {32769, 1024},
                                                                                {65535, 1024}})
        QTest::addRow("%d", ports) << ports << size;
}

void PortScanModelTest::partitionSize() {
    QFETCH(int, ports);
    QFETCH(int, size);
    QCOMPARE(PortScanModel::partitionSize(ports), size);
}

void PortScanModelTest::partitions_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("lastTotal");
    QTest::newRow("two ranges") << "20-30,100" << 2 << "20–30"
                                << "100" << 1;
    QTest::newRow("one port") << "443" << 1 << "443"
                              << "443" << 1;
    QTest::newRow("well-known") << "1-1023" << 16 << "1–64"
                                << "961–1023" << 63;
    QTest::newRow("all") << "1-65535" << 64 << "1–1024"
                         << "64513–65535" << 1023;
    QTest::newRow("range split at 64") << "60-70,65000-65535" << 10 << "60–70"
                                       << "65512–65535" << 24;
}

void PortScanModelTest::partitions() {
    QFETCH(QString, list);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, lastTotal);
    PortScanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &PortScanModel::modelReset);
    QSignalSpy tally(&model, &PortScanModel::tallyChanged);
    const auto parsed = ranges(list.toUtf8().constData());
    model.setPorts(parsed);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(tally.size(), 1);
    QCOMPARE(model.count(), rows);
    QCOMPARE(model.total(), int(corvane::proto::portCount(parsed)));
    QCOMPARE(model.portList().size(), std::size_t(model.total()));
    QVERIFY(std::is_sorted(model.portList().begin(), model.portList().end()));
    QCOMPARE(model.data(model.index(0), PortScanModel::PortsRole).toString(), first);
    QCOMPARE(model.data(model.index(rows - 1), PortScanModel::PortsRole).toString(), last);
    QCOMPARE(model.data(model.index(rows - 1), PortScanModel::TotalRole).toInt(), lastTotal);
    QCOMPARE(model.data(model.index(0), PortScanModel::IsPortRole).toBool(), false);
    QCOMPARE(model.tested(), 0);
    QVERIFY(!model.data(model.index(0), PortScanModel::RttRole + 1).isValid());
}

void PortScanModelTest::openRowsInPlace() {
    PortScanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPorts(ranges("1-200"));
    QCOMPARE(column(model, PortScanModel::PortsRole),
             (QStringList{"1–64", "65–128", "129–192", "193–200"}));

    QSignalSpy inserted(&model, &PortScanModel::rowsInserted);
    QSignalSpy changed(&model, &PortScanModel::dataChanged);
    QSignalSpy count(&model, &PortScanModel::countChanged);
    QSignalSpy tally(&model, &PortScanModel::tallyChanged);
    // Out of port order, across partitions, with refused ports between.
    model.addOutcomes({probe(25, Kind::Open), probe(80, Kind::Open, 0.25), probe(24, Kind::Refused),
                       probe(22, Kind::Open), probe(199, Kind::TimedOut)});
    QCOMPARE(column(model, PortScanModel::PortsRole),
             (QStringList{"1–64", "22", "25", "65–128", "80", "129–192", "193–200"}));
    QCOMPARE(inserted.size(), 3);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1); // 25 under 1–64
    QCOMPARE(inserted.at(1).at(1).toInt(), 3); // 80 under 65–128, which moved to row 2
    QCOMPARE(inserted.at(2).at(1).toInt(), 1); // 22 before 25
    // One dataChanged per touched partition, in the order first touched.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 3);
    QCOMPARE(changed.at(2).at(0).toModelIndex().row(), 6);
    QCOMPARE(
        changed.at(0).at(2).value<QList<int>>(),
        (QList<int>{PortScanModel::TestedRole, PortScanModel::OpenRole, PortScanModel::ClosedRole,
                    PortScanModel::TimedOutRole, PortScanModel::UnreachableRole,
                    PortScanModel::FailedRole, PortScanModel::DetailsRole}));
    QCOMPARE(count.size(), 1);
    QCOMPARE(tally.size(), 1);

    QCOMPARE(model.tested(), 5);
    QCOMPARE(model.open(), 3);
    QCOMPARE(model.closed(), 1);
    QCOMPARE(model.timedOut(), 1);
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, PortScanModel::TestedRole).toInt(), 3);
    QCOMPARE(model.data(first, PortScanModel::OpenRole).toInt(), 2);
    QCOMPARE(model.data(first, PortScanModel::ClosedRole).toInt(), 1);
    const QModelIndex ssh = model.index(1);
    QCOMPARE(model.data(ssh, PortScanModel::IsPortRole).toBool(), true);
    QCOMPARE(model.data(ssh, PortScanModel::ServiceRole).toString(), QStringLiteral("ssh"));
    QCOMPARE(model.data(ssh, PortScanModel::RttRole).toString(), QStringLiteral("1.50 ms"));
    QCOMPARE(model.data(ssh, PortScanModel::TotalRole).toInt(), 0);
    QCOMPARE(model.data(ssh, PortScanModel::DetailsRole).toString(), QString());
    QCOMPARE(model.data(model.index(4), PortScanModel::RttRole).toString(),
             QStringLiteral("0.250 ms"));
    QCOMPARE(model.openPorts(), (std::vector<uint16_t>{22, 25, 80}));

    // A new start drops everything.
    model.setPorts(ranges("443"));
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.open(), 0);
    QCOMPARE(model.total(), 1);
}

void PortScanModelTest::firstResultCounts() {
    PortScanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPorts(ranges("20-30"));
    QSignalSpy tally(&model, &PortScanModel::tallyChanged);
    QSignalSpy changed(&model, &PortScanModel::dataChanged);
    model.addOutcomes({probe(21, Kind::Refused), probe(21, Kind::Open)});
    QCOMPARE(model.closed(), 1);
    QCOMPARE(model.open(), 0);
    QCOMPARE(model.count(), 1);
    model.addOutcomes({probe(21, Kind::Open)});
    QCOMPARE(model.open(), 0);
    QCOMPARE(model.tested(), 1);
    // A port that was not scanned changes nothing, not even the tally signal.
    tally.clear();
    changed.clear();
    model.addOutcomes({probe(31, Kind::Open), probe(19, Kind::Open)});
    QCOMPARE(tally.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.tested(), 1);
    model.addOutcomes({});
    QCOMPARE(tally.size(), 0);
}

void PortScanModelTest::tooltips_data() {
    QTest::addColumn<std::vector<PortProbe>>("probes");
    QTest::addColumn<QString>("details");

    std::vector<PortProbe> example;
    for (uint16_t port = 1; port <= 64; ++port) {
        const Kind kind = port == 22 || port == 25 ? Kind::Open
                          : port == 23             ? Kind::TimedOut
                                                   : Kind::Refused;
        example.push_back(probe(port, kind));
    }
    QTest::newRow("three lines") << example
                                 << "Open: 22, 25\nClosed: 1–21, 24, 26–64\nTimed out: 23";

    std::vector<PortProbe> refused;
    for (uint16_t port = 1; port <= 10; ++port)
        refused.push_back(probe(port, Kind::Refused));
    QTest::newRow("all refused") << refused << QString();
    QTest::newRow("nothing tested") << std::vector<PortProbe>{} << QString();

    std::vector<PortProbe> runs;
    for (uint16_t port = 1; port <= 27; port += 2)
        runs.push_back(probe(port, Kind::Open)); // 14 separate runs
    runs.push_back(probe(2, Kind::Refused));
    QTest::newRow("more than 12 runs")
        << runs << "Open: 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, …\nClosed: 2";

    // One line is enough when it carries messages; equal messages appear once.
    QTest::newRow("messages") << std::vector<PortProbe>{probe(5, Kind::Unreachable),
                                                        probe(6, Kind::Unreachable),
                                                        probe(9, Kind::Unreachable)}
                              << "Unreachable: 5–6, 9 (Destination host unreachable)";
    QTest::newRow("errors with and without text")
        << std::vector<PortProbe>{probe(3, Kind::Error, 0, 0, "Too many open files"),
                                  probe(4, Kind::Error), probe(7, Kind::Error),
                                  probe(8, Kind::Refused)}
        << "Closed: 8\nFailed: 3–4, 7 (Too many open files; The connect failed)";
}

void PortScanModelTest::tooltips() {
    QFETCH(std::vector<PortProbe>, probes);
    QFETCH(QString, details);
    PortScanModel model;
    model.setPorts(ranges("1-64"));
    model.addOutcomes(probes);
    QCOMPARE(model.data(model.index(0), PortScanModel::DetailsRole).toString(), details);
}

void PortScanModelTest::cells() {
    PortScanModel model;
    model.setPorts(ranges("20-30,12345"));
    model.addOutcomes({probe(22, Kind::Open), probe(23, Kind::Refused), probe(12345, Kind::Open),
                       probe(24, Kind::TimedOut)});
    // Rows: 20–30, 22, 12345, 12345 (open).
    QCOMPARE(model.count(), 4);
    QCOMPARE(model.cellText(0, 0), QStringLiteral("20–30"));
    QCOMPARE(model.cellText(0, 1), QStringLiteral("3 of 11"));
    QCOMPARE(model.cellText(1, 1), QStringLiteral("open ssh 1.50 ms"));
    QCOMPARE(model.cellText(3, 1), QStringLiteral("open 1.50 ms"));
    QCOMPARE(model.cellText(1, 2), QString());
    QCOMPARE(model.cellText(-1, 0), QString());
    QCOMPARE(model.cellText(0, 7), QString());
    QCOMPARE(model.cellText(0, -1), QString());
    // No unreachable or failed port: five cells.
    QCOMPARE(model.rowText(0), QStringLiteral("20–30\t3 of 11\t1\t1\t1"));
    QCOMPARE(model.rowText(1), QStringLiteral("22\topen ssh 1.50 ms\t\t\t"));
    QCOMPARE(model.rowText(4), QString());
    QCOMPARE(model.columnText(0), QStringLiteral("20–30\n22\n12345\n12345"));
    QCOMPARE(model.columnText(7), QString());
    model.addOutcomes({probe(25, Kind::Error)});
    QCOMPARE(model.rowText(0), QStringLiteral("20–30\t4 of 11\t1\t1\t1\t1"));
    model.addOutcomes({probe(26, Kind::Unreachable)});
    QCOMPARE(model.rowText(0), QStringLiteral("20–30\t5 of 11\t1\t1\t1\t1\t1"));
    QCOMPARE(model.cellText(2, 1), QStringLiteral("1 of 1"));
}

void PortScanModelTest::csv() {
    PortScanModel model;
    model.setPorts(ranges("20-30"));
    const QString header = QStringLiteral("port,status,service,time,rtt_ms,responder,message\r\n");
    QCOMPARE(model.toCsv(), header);
    PortProbe withResponder = probe(26, Kind::Unreachable, 3.25, 40);
    withResponder.result.responder = *corvane::proto::IpAddress::parse("192.0.2.1");
    model.addOutcomes({probe(22, Kind::Open, 1.5, 0), probe(21, Kind::Refused, 0.0625, 10),
                       probe(23, Kind::TimedOut, 2000, 20),
                       probe(25, Kind::Error, 0, 30, "Connect failed, \"badly\""), withResponder});
    QCOMPARE(
        model.toCsv(),
        header +
            "21,closed,ftp,2026-12-26T10:05:00.010+01:00,0.063,,\r\n"
            "22,open,ssh,2026-12-26T10:05:00.000+01:00,1.500,,\r\n"
            "23,timeout,telnet,2026-12-26T10:05:00.020+01:00,,,\r\n"
            "25,error,smtp,2026-12-26T10:05:00.030+01:00,,,\"Connect failed, \"\"badly\"\"\"\r\n"
            "26,unreachable,,2026-12-26T10:05:00.040+01:00,3.250,192.0.2.1,"
            "Destination host unreachable\r\n");
}

QTEST_MAIN(PortScanModelTest)
#include "port_scan_model_test.moc"
