// The Connections filter grammar, the socket model's keys, carried-over
// times and in-place updates, and its texts and CSV export.
#include "app/connections/socket_filter.h"
#include "app/connections/socket_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <QSet>

#include <algorithm>
#include <random>
#include <tuple>

using corvane::app::SocketFilter;
using corvane::app::SocketModel;
using corvane::net::SocketEntry;
using corvane::proto::IpAddress;
using State = SocketEntry::State;

namespace {

IpAddress ip(const char* text) {
    return *IpAddress::parse(text);
}

SocketEntry tcp(const char* local, quint16 lport, const char* remote, quint16 rport,
                State state = State::Established, int pid = 0, const char* process = "") {
    SocketEntry e;
    e.protocol = SocketEntry::Protocol::Tcp;
    e.localAddress = ip(local);
    e.localPort = lport;
    if (remote) e.remoteAddress = ip(remote);
    e.remotePort = rport;
    e.state = state;
    e.pid = pid;
    e.processName = process;
    return e;
}

SocketEntry udp(const char* local, quint16 lport) {
    SocketEntry e;
    e.protocol = SocketEntry::Protocol::Udp;
    e.localAddress = ip(local);
    e.localPort = lport;
    return e;
}

QDateTime at(int seconds) {
    return QDateTime(QDate(2026, 3, 1), QTime(14, 3, 0)).addSecs(seconds);
}

QStringList keys(const SocketModel& model) {
    QStringList list;
    for (int row = 0; row < model.count(); ++row)
        list.append(model.keyAt(row));
    return list;
}

// Records the model's row signals as short words, in order.
struct Recorder {
    explicit Recorder(SocketModel& model) {
        QObject::connect(&model, &SocketModel::rowsAboutToChange, [this] { log << "about"; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) {
                             log << QStringLiteral("remove %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) {
                             log << QStringLiteral("insert %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             log << QStringLiteral("data %1-%2").arg(a.row()).arg(b.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { log << "reset"; });
        QObject::connect(&model, &SocketModel::countChanged, [this] { log << "count"; });
        QObject::connect(&model, &SocketModel::rowsChanged, [this](const QList<QString>& moved) {
            log << QStringLiteral("changed [%1]").arg(QStringList(moved).join(','));
        });
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

} // namespace

class SocketModelTest : public QObject {
    Q_OBJECT

private slots:
    void filterGrammar_data();
    void filterGrammar();
    void firstReadAndRepeat();
    void keysAndTwins();
    void sinceCarriesOverAndRenews();
    void fewestMoves();
    void manyReadsMatchAFreshModel_data();
    void manyReadsMatchAFreshModel();
    void sortOrders();
    void settingsChangeWhileAReadIsPrepared_data();
    void settingsChangeWhileAReadIsPrepared();
    void aLargeReadComesInEndpointOrder();
    void firstReadInTheDefaultSort_data();
    void firstReadInTheDefaultSort();
    void filterListeningAndNames();
    void nameTableIsBounded();
    void texts();
    void csvExport();
    void directionControlsWrittenOut_data();
    void directionControlsWrittenOut();
};

void SocketModelTest::filterGrammar_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << ""
                           << "x"
                           << "" << 1 << false << true;
    QTest::newRow("lone star") << "*"
                               << "x"
                               << "" << 1 << false << true;
    QTest::newRow(":44 in 8443") << ":44"
                                 << "x"
                                 << "" << 8443 << true << true;
    QTest::newRow(":44 not 80") << ":44"
                                << "x"
                                << "" << 80 << true << false;
    QTest::newRow(":8080 in 18080") << ":8080"
                                    << "x"
                                    << "" << 18080 << true << true;
    QTest::newRow(":https is 443") << ":https"
                                   << "x"
                                   << "" << 443 << true << true;
    QTest::newRow(":https not 8443") << ":https"
                                     << "x"
                                     << "" << 8443 << true << false;
    QTest::newRow(":http-alt") << ":http-alt"
                               << "x"
                               << "" << 8080 << true << true;
    QTest::newRow("https by port") << "https"
                                   << "x"
                                   << "" << 443 << true << true;
    QTest::newRow("HTTPS by text") << "HTTPS"
                                   << "x"
                                   << "my https box" << 80 << true << true;
    QTest::newRow("https neither") << "https"
                                   << "x"
                                   << "y" << 80 << true << false;
    QTest::newRow("443 in text") << "443"
                                 << "10.0.0.443x"
                                 << "" << 80 << true << true;
    QTest::newRow("0 is no port") << "0"
                                  << "x"
                                  << "" << 0 << true << false;
    QTest::newRow("0 in text") << "0"
                               << "10.1.1.1"
                               << "" << 5 << true << true;
    QTest::newRow("example:443") << "example:443"
                                 << "1.2.3.4"
                                 << "www.example.org" << 443 << true << true;
    QTest::newRow("example:443 wrong port") << "example:443"
                                            << "1.2.3.4"
                                            << "www.example.org" << 80 << true << false;
    QTest::newRow("spaces around colon") << "example : 443"
                                         << "1.2.3.4"
                                         << "example.org" << 443 << true << true;
    QTest::newRow("*:443") << "*:443"
                           << "x"
                           << "" << 443 << true << true;
    QTest::newRow("ssh: no port") << "ssh:"
                                  << "x"
                                  << "" << 22 << true << false;
    QTest::newRow("ssh: text") << "ssh:"
                               << "x"
                               << "sshd" << 1 << true << true;
    QTest::newRow("99999 stays text") << "192.0.2.1:99999"
                                      << "192.0.2.1:99999"
                                      << "" << 1 << true << true;
    QTest::newRow("bracket port") << "[2001:db8::1]:443"
                                  << "2001:db8::10"
                                  << "" << 443 << true << true;
    QTest::newRow("bracket wrong port") << "[2001:db8::1]:443"
                                        << "2001:db8::1"
                                        << "" << 80 << true << false;
    QTest::newRow("bracket alone") << "[2001:db8::1]"
                                   << "2001:db8::1"
                                   << "" << 9 << true << true;
    QTest::newRow("bracket unclosed") << "[2001:db8::1"
                                      << "2001:db8::1"
                                      << "" << 9 << true << true;
    QTest::newRow("bracket spaces kept") << "[ 2001:db8::1 ]"
                                         << "2001:db8::1"
                                         << "" << 9 << true << false;
    QTest::newRow("bare v6") << "2001:db8::1"
                             << "2001:db8::1"
                             << "" << 9 << true << true;
    QTest::newRow("wildcard dot") << "192.0.2.*"
                                  << "192.0.2.7"
                                  << "" << 1 << true << true;
    QTest::newRow("wildcard dot missing") << "192.0.2.*"
                                          << "192.0.20"
                                          << "" << 1 << true << false;
    QTest::newRow("ordered parts") << "fe80*en0"
                                   << "fe80::1%en0"
                                   << "" << 1 << true << true;
    QTest::newRow("parts out of order") << "en0*fe80"
                                        << "fe80::1%en0"
                                        << "" << 1 << true << false;
    QTest::newRow("parts never split") << "fe80*en0"
                                       << "fe80::1"
                                       << "en0" << 1 << true << false;
    QTest::newRow("lone colon") << ":"
                                << "x"
                                << "" << 1 << false << true;
    QTest::newRow(":nosuch") << ":nosuch"
                             << "nosuch"
                             << "nosuch" << 1 << true << false;
}

void SocketModelTest::filterGrammar() {
    QFETCH(QString, filter);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(int, port);
    QFETCH(bool, active);
    QFETCH(bool, expected);
    const SocketFilter parsed(filter);
    QCOMPARE(parsed.isActive(), active);
    QCOMPARE(parsed.matches(text1, text2, quint16(port)), expected);
}

void SocketModelTest::firstReadAndRepeat() {
    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Recorder rec(model);
    {
        SocketModel empty;
        Recorder none(empty);
        empty.setSockets({}, at(0));
        QVERIFY(none.take().isEmpty());
    }

    const std::vector<SocketEntry> read = {tcp("192.0.2.1", 49152, "198.51.100.7", 443),
                                           tcp("192.0.2.1", 49153, "198.51.100.8", 22),
                                           udp("0.0.0.0", 5353)};
    model.setSockets(read, at(2));
    QCOMPARE(rec.take(), QStringList({"about", "insert 0-2", "count", "changed []"}));
    for (int row = 0; row < model.count(); ++row) {
        QCOMPARE(model.shownAt(row).since, at(2));
        QVERIFY(!model.shownAt(row).sinceFrom.isValid());
    }
    model.setSockets(read, at(4));
    QVERIFY(rec.take().isEmpty());

    model.setSockets({}, at(6));
    QCOMPARE(rec.take(), QStringList({"about", "remove 0-2", "count", "changed []"}));
}

void SocketModelTest::keysAndTwins() {
    const auto rows =
        SocketModel::rowsOf({udp("0.0.0.0", 5353), udp("0.0.0.0", 5353),
                             tcp("192.0.2.1", 49152, "198.51.100.7", 443), udp("0.0.0.0", 5353)});
    QStringList got;
    for (const auto& row : rows)
        got << row.key;
    QCOMPARE(got, QStringList({"tcp|192.0.2.1|49152|198.51.100.7|443", "udp|0.0.0.0|5353|",
                               "udp|0.0.0.0|5353|#1", "udp|0.0.0.0|5353|#2"}));
    auto v6 = tcp("fe80::1%2", 22, "fe80::2%2", 50000);
    const auto linkLocal = SocketModel::rowsOf({v6});
    QCOMPARE(linkLocal[0].nameKey, QStringLiteral("fe80::2"));
    QCOMPARE(linkLocal[0].remoteText, QStringLiteral("fe80::2%2"));
}

void SocketModelTest::sinceCarriesOverAndRenews() {
    SocketModel model;
    model.setSockets({tcp("192.0.2.1", 1000, "198.51.100.7", 443)}, at(5));
    Recorder rec(model);
    model.setSockets({tcp("192.0.2.1", 1000, "198.51.100.7", 443, State::CloseWait),
                      tcp("192.0.2.1", 1001, "198.51.100.7", 443)},
                     at(7));
    QCOMPARE(model.shownAt(0).since, at(7));
    QCOMPARE(model.shownAt(0).sinceFrom, at(5));
    QCOMPARE(model.shownAt(0).changedFrom, std::optional<State>(State::Established));
    QCOMPARE(SocketModel::sinceText(model.shownAt(0)),
             QStringLiteral("Changed from Established between 14:03:05 and 14:03:07"));
    QCOMPARE(SocketModel::sinceText(model.shownAt(1)),
             QStringLiteral("Showed up between 14:03:05 and 14:03:07"));
    QCOMPARE(model.data(model.index(0), SocketModel::PhaseRole).value<SocketModel::Phase>(),
             SocketModel::Phase::CloseWait);
    QCOMPARE(rec.take(), QStringList({"data 0-0", "about", "insert 1-1", "count", "changed []"}));
    // Same second: the one-time forms.
    model.setSockets({tcp("192.0.2.1", 1000, "198.51.100.7", 443, State::LastAck)},
                     at(7).addMSecs(300));
    QCOMPARE(SocketModel::sinceText(model.shownAt(0)),
             QStringLiteral("Changed from Close wait at 14:03:07"));
}

void SocketModelTest::fewestMoves() {
    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.sortBy(SocketModel::Column::LocalPort, Qt::AscendingOrder);
    auto read = [](int a, int b, int c, int d) {
        return std::vector<SocketEntry>{
            tcp("10.0.0.1", 1, "10.0.0.9", quint16(a)), tcp("10.0.0.2", 2, "10.0.0.9", quint16(b)),
            tcp("10.0.0.3", 3, "10.0.0.9", quint16(c)), tcp("10.0.0.4", 4, "10.0.0.9", quint16(d))};
    };
    model.setSockets(read(1, 2, 3, 4), at(0));
    Recorder rec(model);
    // The top row goes to the bottom: it alone moves.
    auto moved = read(1, 2, 3, 4);
    moved[0].localPort = 9;
    model.setSockets(moved, at(1));
    QCOMPARE(rec.take(), QStringList({"about", "remove 0-0", "insert 3-3", "changed []"}));
    QCOMPARE(keys(model).last(), QStringLiteral("tcp|10.0.0.1|9|10.0.0.9|1"));
    // Two neighbours trade places: the upper one is taken out and put below.
    SocketModel byProcess;
    byProcess.sortBy(SocketModel::Column::Process, Qt::AscendingOrder);
    std::vector<SocketEntry> four;
    for (const char* name : {"a", "b", "c", "d"})
        four.push_back(
            tcp("10.0.0.1", quint16(name[0]), "10.0.0.9", 80, State::Established, 5, name));
    byProcess.setSockets(four, at(0));
    Recorder trade(byProcess);
    four[1].processName = "c2";
    byProcess.setSockets(four, at(1));
    const QString b = QStringLiteral("tcp|10.0.0.1|98|10.0.0.9|80");
    QCOMPARE(trade.take(), QStringList({"about", "remove 1-1", "insert 2-2",
                                        QStringLiteral("changed [%1]").arg(b)}));
    QCOMPARE(byProcess.keyAt(2), b);
}

void SocketModelTest::manyReadsMatchAFreshModel_data() {
    QTest::addColumn<SocketModel::Column>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("remote address") << SocketModel::Column::RemoteAddress << Qt::AscendingOrder;
    QTest::newRow("state") << SocketModel::Column::State << Qt::AscendingOrder;
    QTest::newRow("process, descending") << SocketModel::Column::Process << Qt::DescendingOrder;
}

// Reads with sockets coming and going, twins, zones, new states and owners,
// and reads that change nothing: after each, the rows are those a fresh model
// shows for the same read, and a list kept only from the row signals holds
// the same keys. A model fed reads compared with the one it shows and a
// model that compares them itself give the same rows, times and signals.
void SocketModelTest::manyReadsMatchAFreshModel() {
    QFETCH(SocketModel::Column, column);
    QFETCH(Qt::SortOrder, order);
    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.sortBy(column, order);
    QStringList mirror;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             mirror.insert(row, model.keyAt(row));
                     });
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex&, int first, int last) { mirror.remove(first, last - first + 1); });

    std::mt19937 random(11);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const State states[] = {State::Established, State::TimeWait, State::CloseWait, State::SynSent,
                            State::Listen};
    const auto socket = [&] {
        SocketEntry e = pick(6) == 0 ? udp("0.0.0.0", quint16(5000 + pick(8)))
                                     : tcp("10.0.0.1", quint16(40000 + pick(400)), "203.0.113.9",
                                           quint16(440 + pick(6)), states[pick(5)]);
        if (pick(5) == 0 && e.remoteAddress) {
            e.localAddress = ip("fe80::1");
            e.localAddress.zone = pick(2) ? "eth0" : "eth1";
            e.remoteAddress = ip("fe80::2");
            e.remoteAddress->zone = e.localAddress.zone;
        }
        e.pid = 100 + pick(3);
        e.processName = pick(2) ? "alpha" : "beta";
        e.processPath = pick(2) ? "/usr/bin/a" : "/opt/a";
        return e;
    };
    const auto times = [](const SocketModel& m) {
        QStringList list;
        for (int row = 0; row < m.count(); ++row) {
            const SocketModel::Row& r = m.shownAt(row);
            list << r.since.toString() + r.sinceFrom.toString() +
                        (r.changedFrom ? QString::number(int(*r.changedFrom)) : QString());
        }
        return list;
    };
    // Fed through a preparer whose guesses of the new sockets are off: every
    // third read it prepared a read this model never got (rows it thinks
    // known are not), the next it saw an empty one (all look new).
    SocketModel guessed;
    guessed.sortBy(column, order);
    Recorder modelSignals(model);
    Recorder guessedSignals(guessed);
    SocketModel::Preparer preparer;
    std::vector<SocketEntry> table;
    for (int i = 0; i < 150; ++i)
        table.push_back(socket());
    for (int read = 0; read < 60; ++read) {
        if (read % 3 == 1) preparer.prepare(table);
        if (read % 3 == 2) preparer.prepare({});
        const int churn = read % 5 == 4 ? 0 : 15;
        for (int i = 0; i < churn && !table.empty(); ++i)
            table.erase(table.begin() + pick(int(table.size())));
        for (int i = 0; i < churn; ++i)
            table.insert(table.begin() + pick(int(table.size()) + 1),
                         pick(4) == 0 && !table.empty() ? table[size_t(pick(int(table.size())))]
                                                        : socket());
        // Some reads change only states or owners, some only the order the
        // sockets come in, some nothing at all.
        for (int i = 0; i < (read % 5 == 4 ? read % 3 : 10); ++i) {
            SocketEntry& e = table[size_t(pick(int(table.size())))];
            if (e.protocol == SocketEntry::Protocol::Tcp && pick(2)) e.state = states[pick(5)];
            if (pick(2)) e.pid = 100 + pick(3);
            if (pick(4) == 0) e.processPath = "/usr/local/bin/a";
        }
        if (read % 7 == 3) std::shuffle(table.begin(), table.end(), random);
        model.setSockets(table, at(read));
        SocketModel fresh;
        fresh.sortBy(column, order);
        fresh.setSockets(table, at(read));
        SocketModel::PreparedRead prepared = preparer.prepare(table);
        guessed.setSockets(prepared, at(read));
        QCOMPARE(keys(model), keys(fresh));
        QCOMPARE(keys(guessed), keys(model));
        QCOMPARE(mirror, keys(model));
        QCOMPARE(times(guessed), times(model));
        QCOMPARE(guessedSignals.take(), modelSignals.take());
        for (int row = 0; row < model.count(); ++row)
            for (int cell : {1, 6}) {
                QCOMPARE(model.cellText(row, cell), fresh.cellText(row, cell));
                QCOMPARE(guessed.cellText(row, cell), model.cellText(row, cell));
            }
    }
}

void SocketModelTest::firstReadInTheDefaultSort_data() {
    QTest::addColumn<bool>("listening");
    QTest::addColumn<int>("twins");
    QTest::newRow("listening shown") << true << 3;
    QTest::newRow("listening hidden") << false << 3;
    // From ten twins on, their keys no longer sort as they come.
    QTest::newRow("twelve twins") << true << 12;
    QTest::newRow("twelve twins, listening hidden") << false << 12;
}

// A tab's first read in the default sort shows the rows as a list sorted
// afterwards does, with the same signals.
void SocketModelTest::firstReadInTheDefaultSort() {
    QFETCH(bool, listening);
    QFETCH(int, twins);
    std::vector<SocketEntry> table = {udp("0.0.0.0", 5353),
                                      tcp("192.0.2.1", 22, nullptr, 0, State::Listen),
                                      tcp("192.0.2.1", 49152, "198.51.100.7", 443),
                                      tcp("fe80::1%2", 22, "fe80::2%2", 50000),
                                      tcp("192.0.2.1", 49153, "198.51.100.7", 443),
                                      tcp("192.0.2.1", 40000, "203.0.113.1", 80)};
    for (int i = 0; i < twins; ++i) {
        table.push_back(tcp("192.0.2.1", 1000, "198.51.100.9", 53, State::TimeWait));
        table.push_back(udp("0.0.0.0", 68));
    }
    std::shuffle(table.begin(), table.end(), std::mt19937(3));
    SocketModel first;
    first.setListeningShown(listening);
    Recorder signalsOfFirst(first);
    first.setSockets(table, at(1));
    SocketModel sorted;
    sorted.setListeningShown(listening);
    sorted.sortBy(SocketModel::Column::State, Qt::AscendingOrder);
    Recorder signalsOfSorted(sorted);
    sorted.setSockets(table, at(1));
    sorted.sortBy(SocketModel::Column::RemoteAddress, Qt::AscendingOrder);
    QCOMPARE(keys(first), keys(sorted));
    QCOMPARE(first.count(), listening ? int(table.size()) : 4 + twins);
    QCOMPARE(signalsOfFirst.take(), signalsOfSorted.take());
    for (int row = 0; row < first.count(); ++row)
        QCOMPARE(first.shownAt(row).since, at(1));
}

// A read large enough to be put in order in several parts at once shows its
// rows in endpoint order, each socket once, twins apart.
void SocketModelTest::aLargeReadComesInEndpointOrder() {
    std::mt19937 random(5);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<SocketEntry> table;
    for (int i = 0; i < 40000; ++i) {
        SocketEntry e = tcp(pick(2) ? "10.0.0.1" : "2001:db8::1", quint16(40000 + pick(2000)),
                            pick(3) ? "203.0.113.9" : "2001:db8::9", quint16(440 + pick(4)));
        e.remoteAddress->bytes[e.remoteAddress->isV4() ? 3 : 15] = quint8(pick(200));
        if (pick(50) == 0) e.remoteAddress.reset();
        table.push_back(e);
    }
    SocketModel model;
    model.setSockets(table, at(0));
    QCOMPARE(model.count(), int(table.size()));
    const QStringList shown = keys(model);
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    const auto endpoints = [](const SocketEntry& e) {
        const auto local = corvane::proto::addressKey(e.localAddress);
        const auto remote = corvane::proto::addressKey(*e.remoteAddress);
        return std::tuple(e.remoteAddress->isV6(), remote, e.remotePort, e.localAddress.isV6(),
                          local, e.localPort);
    };
    // Each row's texts are those of its own socket (rows are made in parts at once).
    for (int row = 0; row < model.count(); ++row) {
        const SocketEntry& e = model.shownAt(row).entry;
        QString key = QStringLiteral("tcp|%1|%2|")
                          .arg(SocketModel::nameKeyOf(e.localAddress))
                          .arg(e.localPort);
        if (e.remoteAddress)
            key += QStringLiteral("%1|%2")
                       .arg(SocketModel::nameKeyOf(*e.remoteAddress))
                       .arg(e.remotePort);
        QVERIFY2(model.keyAt(row).startsWith(key), qPrintable(model.keyAt(row)));
    }
    for (int row = 1; row < model.count(); ++row) {
        const SocketEntry& a = model.shownAt(row - 1).entry;
        const SocketEntry& b = model.shownAt(row).entry;
        // Sockets with a remote end come first.
        QVERIFY2(a.remoteAddress || !b.remoteAddress, qPrintable(model.keyAt(row)));
        if (a.remoteAddress && b.remoteAddress)
            QVERIFY2(!(endpoints(b) < endpoints(a)), qPrintable(model.keyAt(row)));
    }
}

void SocketModelTest::sortOrders() {
    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSockets({udp("0.0.0.0", 53), tcp("10.0.0.1", 5, nullptr, 0, State::Listen),
                      tcp("10.0.0.1", 6, "10.0.0.2", 80, State::TimeWait),
                      tcp("10.0.0.1", 7, "10.0.0.3", 80, State::SynSent)},
                     at(0));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.sortBy(SocketModel::Column::State, Qt::AscendingOrder);
    QCOMPARE(keys(model).first(), QStringLiteral("tcp|10.0.0.1|7|10.0.0.3|80"));
    QCOMPARE(keys(model).last(), QStringLiteral("udp|0.0.0.0|53|"));
    model.sortBy(SocketModel::Column::State, Qt::DescendingOrder);
    QCOMPARE(keys(model).first(), QStringLiteral("tcp|10.0.0.1|5|"));
    QCOMPARE(keys(model).last(), QStringLiteral("udp|0.0.0.0|53|"));
    QCOMPARE(layout.count(), 2);
    model.sortBy(SocketModel::Column::State, Qt::DescendingOrder);
    QCOMPARE(layout.count(), 2);
    // No remote end sorts last either way.
    model.sortBy(SocketModel::Column::RemoteAddress, Qt::DescendingOrder);
    QCOMPARE(keys(model).mid(0, 2),
             QStringList({"tcp|10.0.0.1|7|10.0.0.3|80", "tcp|10.0.0.1|6|10.0.0.2|80"}));
    QVERIFY(!model.hasRemoteEndAt(3));
}

void SocketModelTest::settingsChangeWhileAReadIsPrepared_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("filter") << "filter";
    QTest::newRow("filter cleared") << "filter cleared";
    QTest::newRow("sort") << "sort";
    QTest::newRow("listening shown") << "listening";
    QTest::newRow("name") << "name";
}

// A read is prepared elsewhere while the filter, sort or names change here:
// applied after the change, it shows what a fresh model with the new
// settings shows, through row signals a list can follow, and hands back the
// rows of the sockets it ended.
void SocketModelTest::settingsChangeWhileAReadIsPrepared() {
    QFETCH(QString, change);
    const auto settle = [&](SocketModel& m, bool changed) {
        m.setListeningShown(change == "listening" ? changed : false);
        if (change == "filter cleared") m.setFilter(changed ? "" : "curl");
        if (change == "filter" && changed) m.setFilter("443");
        if (change == "sort" && changed)
            m.sortBy(SocketModel::Column::Process, Qt::DescendingOrder);
        if (change == "name" && changed) {
            m.setFilter("example");
            m.setName(ip("203.0.113.7"), "www.example.org");
        }
    };
    std::vector<SocketEntry> first, second;
    for (int i = 0; i < 60; ++i) {
        const QByteArray remote = "203.0.113." + QByteArray::number(1 + i % 9);
        const SocketEntry e =
            i % 10 == 0
                ? tcp("10.0.0.1", quint16(20 + i), nullptr, 0, State::Listen)
                : tcp("10.0.0.1", quint16(40000 + i), remote.constData(), quint16(i % 2 ? 443 : 80),
                      State::Established, 100 + i % 3, i % 3 ? "curl" : "sshd");
        if (i % 7 != 3) first.push_back(e);
        if (i % 5 != 1) second.push_back(e);
    }
    // Some sockets change state between the reads.
    for (size_t i = 0; i < second.size(); i += 4)
        if (second[i].remoteAddress) second[i].state = State::TimeWait;
    const auto inSecond = [&](const SocketEntry& e) {
        return std::any_of(second.begin(), second.end(),
                           [&](const SocketEntry& f) { return f.localPort == e.localPort; });
    };
    const size_t ended = size_t(std::count_if(first.begin(), first.end(),
                                              [&](const SocketEntry& e) { return !inSecond(e); }));

    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    settle(model, false);
    QStringList mirror;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int from, int to) {
                         for (int row = from; row <= to; ++row)
                             mirror.insert(row, model.keyAt(row));
                     });
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex&, int from, int to) { mirror.remove(from, to - from + 1); });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { mirror = keys(model); });
    SocketModel::Preparer preparer;
    SocketModel::PreparedRead read = preparer.prepare(first);
    model.setSockets(read, at(0));
    read = preparer.prepare(second);
    settle(model, true);
    model.setSockets(read, at(5));
    QCOMPARE(read.gone.size(), ended);

    SocketModel fresh;
    settle(fresh, false);
    fresh.setSockets(first, at(0));
    settle(fresh, true);
    fresh.setSockets(second, at(5));
    QVERIFY(fresh.count() > 0);
    QCOMPARE(keys(model), keys(fresh));
    QCOMPARE(mirror, keys(model));
    for (int row = 0; row < model.count(); ++row)
        QCOMPARE(model.copyRowText(row), fresh.copyRowText(row));
}

void SocketModelTest::filterListeningAndNames() {
    SocketModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setListeningShown(false);
    model.setSockets({tcp("0.0.0.0", 22, nullptr, 0, State::Listen, 10, "sshd"),
                      tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established, 11, "curl")},
                     at(0));
    QCOMPARE(model.count(), 1);
    QSignalSpy filterSpy(&model, &SocketModel::filterChanged);
    model.setFilter("sshd");
    QCOMPARE(model.count(), 0);
    QVERIFY(model.hasHiddenListeningMatches());
    model.setFilter("sshd");
    QCOMPARE(filterSpy.count(), 1);
    model.setFilter(" sshd ");
    QCOMPARE(filterSpy.count(), 2);
    model.setFilter("example");
    QCOMPARE(model.count(), 0);
    model.setName(ip("10.0.0.2"), "www.example.org");
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.nameAt(0), QStringLiteral("www.example.org"));
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    model.setName(ip("10.0.0.2"), "www.example.org");
    QCOMPARE(data.count(), 0);
    model.setNamesShown(false);
    QCOMPARE(model.count(), 0);
    model.setFilter("");
    QCOMPARE(model.nameAt(0), QString());
    QCOMPARE(model.columnText(8), QString());
    QCOMPARE(model.copyRowText(0).count('\t'), 7);
}

void SocketModelTest::nameTableIsBounded() {
    SocketModel model;
    model.setSockets({tcp("10.0.0.1", 5000, "10.9.9.9", 443)}, at(0));
    model.setName(ip("10.9.9.9"), "kept.example");
    for (int i = 0; i < SocketModel::kNameLimit + 10; ++i) {
        const std::array<uint8_t, 4> b = {10, 1, uint8_t(i >> 8), uint8_t(i)};
        model.setName(IpAddress::v4(b), QStringLiteral("n%1").arg(i));
    }
    QVERIFY(model.nameCount() <= SocketModel::kNameLimit);
    QVERIFY(model.hasNameFor("10.9.9.9"));
    QCOMPARE(model.nameAt(0), QStringLiteral("kept.example"));
}

void SocketModelTest::texts() {
    SocketModel model;
    auto sshd = tcp("::", 22, nullptr, 0, State::Listen, 812, "sshd");
    sshd.processPath = "/usr/sbin/sshd";
    auto dns = udp("192.0.2.7", 443);
    auto lone = tcp("2001:db8::5", 40000, "2001:db8::1", 443, State::Established, 77, "");
    model.setSockets({sshd, dns, lone}, at(0));
    model.setName(ip("2001:db8::1"), "host.example");
    const int v6 = model.rowOf("tcp|2001:db8::5|40000|2001:db8::1|443");
    const int listen = model.rowOf("tcp|::|22|");
    const int u = model.rowOf("udp|192.0.2.7|443|");
    QCOMPARE(model.details(listen),
             QStringLiteral("A TCP socket that listens on port 22 (ssh) of all of this computer's "
                            "addresses\nListening: it waits for connections.\nOpened by sshd, "
                            "process 812: /usr/sbin/sshd\nThere at the first read, at 14:03:00"));
    QCOMPARE(model.details(u), QStringLiteral("A UDP socket on 192.0.2.7:443\nThere at the first "
                                              "read, at 14:03:00"));
    QCOMPARE(model.rowText(v6), QStringLiteral("TCP  [2001:db8::5]:40000  [2001:db8::1]:443 "
                                               "(host.example)  Established  process 77"));
    QCOMPARE(model.rowText(listen), QStringLiteral("TCP  [::]:22  *  Listening  sshd (812)"));
    QCOMPARE(model.addressText(v6), QStringLiteral("2001:db8::1"));
    QCOMPARE(model.addressText(v6, 3), QStringLiteral("2001:db8::5"));
    QCOMPARE(model.cellText(v6, 1), QStringLiteral("77"));
    QCOMPARE(model.cellText(v6, 5), QStringLiteral("443 https"));
    QCOMPARE(model.cellText(u, 3), QStringLiteral("443"));
    QCOMPARE(model.data(model.index(u), SocketModel::SocketStateRole).toString(), QString());
    QVERIFY(model.data(model.index(listen), SocketModel::ListeningRole).toBool());
    QCOMPARE(SocketModel::phaseOf(State::Closed), SocketModel::Phase::Closing);
    QCOMPARE(SocketModel::phaseOf(State::Unknown), SocketModel::Phase::None);
    QCOMPARE(model.roleNames().size(), 17);
    QCOMPARE(model.rowOf("nope"), -1);
    QCOMPARE(model.cellText(99, 0), QString());
}

void SocketModelTest::csvExport() {
    SocketModel model;
    QCOMPARE(model.toCsv(), QStringLiteral("protocol,local_address,local_port,remote_address,"
                                           "remote_port,remote_name,state,since,process,pid\r\n"));
    QCOMPARE(model.columnText(0), QString());
    const QDateTime utc = QDateTime(QDate(2026, 3, 1), QTime(14, 3, 0, 250), Qt::UTC);
    model.setSockets({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established, 9, "a,\"b\"\tc"),
                      udp("0.0.0.0", 53)},
                     utc);
    const QStringList lines = model.toCsv().split("\r\n");
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QStringLiteral("tcp,10.0.0.1,5000,10.0.0.2,443,,established,"
                                      "2026-03-01T14:03:00.250Z,\"a,\"\"b\"\"\tc\",9"));
    QCOMPARE(lines[2], QStringLiteral("udp,0.0.0.0,53,,,,,2026-03-01T14:03:00.250Z,,"));
    QCOMPARE(model.copyRowText(0).split('\t')[1], QStringLiteral("a,\"b\" c 9"));
    const QDateTime plus2 = utc.toOffsetFromUtc(7200);
    model.setSockets({udp("0.0.0.1", 1)}, plus2);
    QVERIFY(model.toCsv().contains("T16:03:00.250+02:00"));
}

void SocketModelTest::directionControlsWrittenOut_data() {
    QTest::addColumn<QChar>("control");
    QTest::addColumn<QString>("shown"); // how the window and copies write it

    QTest::newRow("right-to-left override") << QChar(0x202E) << "\\226\\128\\174";
    QTest::newRow("left-to-right embedding") << QChar(0x202A) << "\\226\\128\\170";
    QTest::newRow("left-to-right isolate") << QChar(0x2066) << "\\226\\129\\166";
    QTest::newRow("pop isolate") << QChar(0x2069) << "\\226\\129\\169";
    // Their neighbours reorder nothing and stay.
    QTest::newRow("paragraph separator") << QChar(0x2029) << QString(QChar(0x2029));
    QTest::newRow("narrow no-break space") << QChar(0x202F) << QString(QChar(0x202F));
    QTest::newRow("invisible plus") << QChar(0x2064) << QString(QChar(0x2064));
    QTest::newRow("inhibit symmetric swapping") << QChar(0x206A) << QString(QChar(0x206A));
}

// A process named "abc<U+202E>gpj.exe" must not read "abcexe.jpg" in the list,
// its tool tip, the menu or a copy; the exports keep the name as it came.
void SocketModelTest::directionControlsWrittenOut() {
    QFETCH(QChar, control);
    QFETCH(QString, shown);
    const QString name = QStringLiteral("abc") + control + QStringLiteral("gpj.exe");
    const QString seen = QStringLiteral("abc") + shown + QStringLiteral("gpj.exe");
    SocketModel model;
    auto e = tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established, 9, "");
    e.processName = name.toStdString();
    e.processPath = (QStringLiteral("/tmp/") + name).toStdString();
    model.setSockets({e}, at(0));

    QCOMPARE(model.data(model.index(0), SocketModel::ProcessRole).toString(), seen);
    QCOMPARE(model.shownProcessAt(0), seen);
    QVERIFY2(
        model.details(0).contains(QStringLiteral("Opened by %1, process 9: /tmp/%1").arg(seen)),
        qPrintable(model.details(0)));
    QVERIFY(model.rowText(0).endsWith(seen + QStringLiteral(" (9)")));
    QCOMPARE(model.cellText(0, 1), seen + QStringLiteral(" 9"));
    QCOMPARE(model.copyRowText(0).split('\t')[1], seen + QStringLiteral(" 9"));
    QCOMPARE(model.columnText(1), seen + QStringLiteral(" 9"));

    QCOMPARE(model.processAt(0), name); // what the filter matches
    QCOMPARE(model.exportCellText(0, 1), name + QStringLiteral(" 9"));
    QVERIFY(model.toCsv().contains(QStringLiteral(",") + name + QStringLiteral(",9\r\n")));
}

QTEST_GUILESS_MAIN(SocketModelTest)
#include "socket_model_test.moc"
