// The machine model: sightings merged into machines (moves back and forth,
// routers, lost addresses, interfaces), the exact update signals, names by
// zone, and the texts, groups, copies and CSV of the records.

#include "app/discovery/neighbor_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cstdlib>
#include <ctime>

using corvane::app::NeighborModel;
using corvane::engine::DiscoveryMethod;
using corvane::engine::DnsSdService;
using corvane::engine::LanNameProtocol;
using corvane::engine::NeighborSighting;
using corvane::proto::IpAddress;
using corvane::proto::MacAddress;

namespace {

// 2026-03-04 05:06:07.089 UTC, plus whole seconds.
constexpr long long kBaseUs = 1772600767089123LL;

IpAddress ip(const QString& text) {
    return *IpAddress::parse(text.toStdString());
}

// A MAC from its last byte, or a whole colon text.
MacAddress mac(const QString& text) {
    if (text.contains(QLatin1Char(':'))) return *MacAddress::parse(text.toStdString());
    return *MacAddress::parse("00:1a:2b:00:00:" +
                              text.rightJustified(2, QLatin1Char('0')).toStdString());
}

NeighborSighting sighting(uint32_t index, const QString& macText, const QString& address,
                          bool router = false, DiscoveryMethod method = DiscoveryMethod::Arp,
                          int second = 0) {
    NeighborSighting s;
    s.interfaceIndex = index;
    s.mac = mac(macText);
    s.address = ip(address);
    s.router = router;
    s.method = method;
    s.time = corvane::engine::EventTime(std::chrono::microseconds(kBaseUs + second * 1000000LL));
    return s;
}

// "iface/mac/address[/r][/p<previous mac>]" per sighting.
std::vector<NeighborSighting> parseSightings(const QStringList& texts) {
    std::vector<NeighborSighting> result;
    for (const QString& text : texts) {
        const QStringList parts = text.split(QLatin1Char('/'));
        NeighborSighting s = sighting(parts[0].toUInt(), parts[1], parts[2]);
        for (const QString& flag : parts.mid(3)) {
            if (flag == QLatin1String("r")) s.router = true;
            if (flag.startsWith(QLatin1Char('p'))) s.previousMac = mac(flag.mid(1));
        }
        result.push_back(s);
    }
    return result;
}

// "iface/lastbyte: addresses [R] moves" per row.
QStringList describe(const NeighborModel& model) {
    QStringList rows;
    for (int row = 0; row < model.count(); ++row) {
        const NeighborModel::Machine& m = model.machine(row);
        QString text = QStringLiteral("%1/%2:").arg(m.interfaceIndex).arg(m.mac.bytes[5], 0, 16);
        for (const auto& a : m.addresses)
            text += QLatin1Char(' ') + QString::fromStdString(a.address.toString());
        if (m.router) text += QStringLiteral(" R");
        for (const auto& move : m.moves)
            text += QStringLiteral(" %1%2@%3")
                        .arg(move.cameFrom ? QLatin1Char('<') : QLatin1Char('>'))
                        .arg(QString::fromStdString(move.address.toString()))
                        .arg(move.otherMac.bytes[5], 0, 16);
        rows.append(text);
    }
    return rows;
}

corvane::net::NetworkInterface interface(uint32_t index, const char* name,
                                         std::vector<std::pair<const char*, int>> addresses = {}) {
    corvane::net::NetworkInterface result;
    result.index = index;
    result.name = name;
    result.up = true;
    for (const auto& [text, prefix] : addresses) {
        corvane::net::InterfaceAddress a;
        a.address = ip(QString::fromLatin1(text));
        a.prefixLength = prefix;
        result.addresses.push_back(a);
    }
    return result;
}

// Every signal of the model, as one line each, in order.
class Recorder : public QObject {
public:
    explicit Recorder(NeighborModel& model) {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    log << (first == last ? QStringLiteral("insert %1").arg(first)
                                          : QStringLiteral("insert %1-%2").arg(first).arg(last));
                });
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                    log << QStringLiteral("move %1 %2").arg(from).arg(to);
                });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                    QVERIFY(a == b && roles.isEmpty());
                    log << QStringLiteral("data %1").arg(a.row());
                });
        connect(&model, &QAbstractItemModel::modelReset, this,
                [this] { log << QStringLiteral("reset"); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this] { log << QStringLiteral("removed"); });
        connect(&model, &NeighborModel::countChanged, this,
                [this] { log << QStringLiteral("count"); });
    }
    QStringList log;
};

} // namespace

class NeighborModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void merging_data();
    void merging();
    void signalSequence();
    void countsFollowEveryChange();
    void repeatKeepsFirstRecord();
    void keysAndLookups();
    void namesByZone();
    void names_data();
    void names();
    void services();
    void details();
    void groups_data();
    void groups();
    void subnets();
    void copyTexts();
    void csv();
    void directionMarksWrittenOut();
    void roles();

private:
    std::unique_ptr<NeighborModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

public slots:
    void init() {
        model = std::make_unique<NeighborModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setInterfaces({interface(3, "en1", {{"10.0.0.1", 8}}), interface(2, "en0")});
    }
};

void NeighborModelTest::initTestCase() {
    // Local time is UTC here, so every time text below is fixed.
    qputenv("TZ", "UTC");
    tzset();
}

void NeighborModelTest::merging_data() {
    QTest::addColumn<QStringList>("sightings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("changes");

    QTest::newRow("interfaces in list order, unlisted last")
        << QStringList{"9/1/10.9.9.9", "2/2/10.0.0.2", "3/3/10.0.0.3"}
        << QStringList{"3/3: 10.0.0.3", "2/2: 10.0.0.2", "9/1: 10.9.9.9"} << 0;
    QTest::newRow("addresses in rank order")
        << QStringList{"2/1/fe80::1%2", "2/1/fd00::1", "2/1/2001:db8::1", "2/1/10.0.0.1"}
        << QStringList{"2/1: 10.0.0.1 2001:db8::1 fd00::1 fe80::1%2"} << 0;
    QTest::newRow("machines by first address then MAC")
        << QStringList{"2/5/10.0.0.9", "2/4/10.0.0.3", "2/3/2001:db8::1", "2/2/10.0.0.3"}
        << QStringList{"2/2: 10.0.0.3", "2/4: 10.0.0.3", "2/5: 10.0.0.9", "2/3: 2001:db8::1"} << 0;
    QTest::newRow("router promotion stays")
        << QStringList{"2/1/10.0.0.1", "2/2/10.0.0.9", "2/2/10.0.0.9/r", "2/2/10.0.0.9"}
        << QStringList{"2/2: 10.0.0.9 R", "2/1: 10.0.0.1"} << 0;
    QTest::newRow("same MAC on two interfaces")
        << QStringList{"2/1/10.0.0.1", "3/1/10.0.0.1"}
        << QStringList{"3/1: 10.0.0.1", "2/1: 10.0.0.1"} << 0;
    QTest::newRow("move and back")
        << QStringList{"2/1/10.0.0.5", "2/2/10.0.0.6", "2/2/10.0.0.5/p1", "2/1/10.0.0.5/p2"}
        << QStringList{"2/1: 10.0.0.5 >10.0.0.5@2 <10.0.0.5@2",
                       "2/2: 10.0.0.6 <10.0.0.5@1 >10.0.0.5@1"}
        << 2;
    QTest::newRow("previous MAC of no machine")
        << QStringList{"2/1/10.0.0.5/p7"} << QStringList{"2/1: 10.0.0.5 <10.0.0.5@7"} << 1;
    QTest::newRow("old holder without the address still gets the move")
        << QStringList{"2/1/10.0.0.4", "2/2/10.0.0.5/p1"}
        << QStringList{"2/1: 10.0.0.4 >10.0.0.5@2", "2/2: 10.0.0.5 <10.0.0.5@1"} << 1;
    QTest::newRow("machine without address sorts after")
        << QStringList{"2/1/10.0.0.1", "2/9/10.0.0.9", "2/3/10.0.0.1/p1"}
        << QStringList{"2/3: 10.0.0.1 <10.0.0.1@1", "2/9: 10.0.0.9", "2/1: >10.0.0.1@3"} << 1;
    QTest::newRow("zones are not compared within a machine")
        << QStringList{"2/1/fe80::1%2", "2/1/fe80::1%3"} << QStringList{"2/1: fe80::1%2"} << 0;
}

void NeighborModelTest::merging() {
    QFETCH(QStringList, sightings);
    QFETCH(QStringList, rows);
    QFETCH(int, changes);
    // One batch, and the same sightings one by one, end alike.
    model->addSightings(parseSightings(sightings));
    QCOMPARE(describe(*model), rows);
    QCOMPARE(model->changeCount(), changes);
    init();
    for (const QString& one : sightings)
        model->addSightings(parseSightings({one}));
    QCOMPARE(describe(*model), rows);
}

void NeighborModelTest::signalSequence() {
    Recorder recorder(*model);
    model->addSightings({});
    QVERIFY(recorder.log.isEmpty());

    model->addSightings(parseSightings({"2/1/10.0.0.1", "2/2/10.0.0.9"}));
    QCOMPARE(recorder.log, (QStringList{"insert 0-1", "count"}));
    recorder.log.clear();

    // Router promotion moves row 1 up; a repeat changes data in place.
    model->addSightings(parseSightings({"2/2/10.0.0.9/r", "2/1/10.0.0.1"}));
    QCOMPARE(recorder.log, (QStringList{"move 1 0", "data 0", "data 1", "count"}));
    recorder.log.clear();

    model->addSightings(parseSightings({"2/3/10.0.0.5"}));
    QCOMPARE(recorder.log, (QStringList{"insert 2", "count"}));
    recorder.log.clear();

    // 10.0.0.1 goes to a new machine 4: its old holder, left without an
    // address, moves down past machine 3 (destination counted before removal).
    model->addSightings(parseSightings({"2/4/10.0.0.1/p1"}));
    QCOMPARE(recorder.log, (QStringList{"move 1 3", "data 2", "insert 1", "count"}));
    QCOMPARE(describe(*model), (QStringList{"2/2: 10.0.0.9 R", "2/4: 10.0.0.1 <10.0.0.1@1",
                                            "2/3: 10.0.0.5", "2/1: >10.0.0.1@4"}));
    recorder.log.clear();

    model->setName(ip("10.0.0.5"), QStringLiteral("host"));
    model->setName(ip("10.0.0.5"), QStringLiteral("host"));
    QCOMPARE(recorder.log, (QStringList{"data 2"}));
    recorder.log.clear();

    model->clear();
    QCOMPARE(recorder.log, (QStringList{"reset", "count"}));
    QCOMPARE(model->count(), 0);
    recorder.log.clear();

    // New machines of a batch join after its changes, one insert per run of
    // neighbours; machine 9 is new and sighted twice within the batch.
    model->addSightings(parseSightings({"2/3/10.0.0.3", "2/7/10.0.0.7"}));
    recorder.log.clear();
    model->addSightings(parseSightings({"2/9/10.0.0.9", "2/1/10.0.0.1", "2/3/10.0.0.3",
                                        "2/5/10.0.0.5", "2/2/10.0.0.2", "2/9/10.0.0.8"}));
    QCOMPARE(recorder.log, (QStringList{"data 0", "insert 0-1", "insert 3", "insert 5", "count"}));
    QCOMPARE(describe(*model),
             (QStringList{"2/1: 10.0.0.1", "2/2: 10.0.0.2", "2/3: 10.0.0.3", "2/5: 10.0.0.5",
                          "2/7: 10.0.0.7", "2/9: 10.0.0.8 10.0.0.9"}));
}

void NeighborModelTest::countsFollowEveryChange() {
    // The counts are kept as sightings merge; after every step they must
    // match a walk of the records.
    const auto walked = [&] {
        int addresses = 0, routers = 0, changes = 0;
        for (int row = 0; row < model->count(); ++row) {
            const NeighborModel::Machine& m = model->machine(row);
            addresses += int(m.addresses.size());
            routers += m.router ? 1 : 0;
            for (const auto& move : m.moves)
                changes += move.cameFrom ? 1 : 0;
        }
        return std::array<int, 3>{addresses, routers, changes};
    };
    const QList<QStringList> script{
        {"2/1/10.0.0.1", "2/2/10.0.0.2/r", "2/2/10.0.0.3", "2/1/10.0.0.1"},
        // Promotion, a repeat of a router, an address changing hands to a
        // machine new to the batch and on to a known one within it.
        {"2/1/10.0.0.1/r", "2/2/10.0.0.2/r", "2/5/10.0.0.1/p1", "2/2/10.0.0.1/p5"},
        {"3/1/fe80::1%3/r", "2/7/10.0.0.9/p6", "2/1/10.0.0.3/p2", "2/1/10.0.0.3/p2"},
        {},
        {"2/8/10.0.0.8", "2/8/10.0.0.8/r", "2/9/10.0.0.8/p8"},
    };
    for (const QStringList& batch : script) {
        model->addSightings(parseSightings(batch));
        QCOMPARE(
            (std::array<int, 3>{model->addressCount(), model->routerCount(), model->changeCount()}),
            walked());
    }
    QCOMPARE(model->routerCount(), 4);
    QVERIFY(model->changeCount() >= 5);

    model->clear();
    QCOMPARE(
        (std::array<int, 3>{model->addressCount(), model->routerCount(), model->changeCount()}),
        (std::array<int, 3>{}));
    model->addSightings(parseSightings({"2/1/10.0.0.1/r", "2/2/10.0.0.1/p1"}));
    QCOMPARE(
        (std::array<int, 3>{model->addressCount(), model->routerCount(), model->changeCount()}),
        (std::array<int, 3>{1, 1, 1}));
    model->setInterfaces({interface(2, "en0")});
    QCOMPARE(model->addressCount() + model->routerCount() + model->changeCount(), 0);
}

void NeighborModelTest::repeatKeepsFirstRecord() {
    auto first = sighting(2, "1", "10.0.0.1", false, DiscoveryMethod::Cache, 0);
    first.previousMac = mac("7");
    model->addSightings({first});
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->addSightings({sighting(2, "1", "10.0.0.1", false, DiscoveryMethod::Arp, 5)});
    QCOMPARE(changed.count(), 1);
    const auto& address = model->machine(0).addresses[0];
    QCOMPARE(address.method, DiscoveryMethod::Cache);
    QCOMPARE(address.seen.toMSecsSinceEpoch(), kBaseUs / 1000);
    QCOMPARE(QString::fromStdString(address.cameFrom->toString()),
             QStringLiteral("00:1a:2b:00:00:07"));
}

void NeighborModelTest::keysAndLookups() {
    model->addSightings(parseSightings({"2/1/10.0.0.1", "3/1/fe80::1%3", "2/2/fe80::1%2"}));
    QCOMPARE(model->keyAt(0), QStringLiteral("3|00:1a:2b:00:00:01"));
    QCOMPARE(model->keyAt(-1), QString());
    QCOMPARE(model->keyAt(3), QString());
    QCOMPARE(model->rowOf(QStringLiteral("2|00:1a:2b:00:00:02")), 2);
    QCOMPARE(model->rowOf(QStringLiteral("2|00:1A:2B:00:00:02")), -1);
    QCOMPARE(model->rowOf(QString()), -1);
    QCOMPARE(model->rowOf(QStringLiteral("4|00:1a:2b:00:00:01")), -1);
    QCOMPARE(model->machineAt(2, mac("1")), 1);
    QCOMPARE(model->machineAt(5, mac("1")), -1);
    QCOMPARE(model->machineWith(ip("fe80::1")), 0);
    QCOMPARE(model->machineWith(ip("10.0.0.2")), -1);
}

void NeighborModelTest::namesByZone() {
    // fe80::1 on en1 (3) and on en0 (2): a zoned answer names the machine of its link.
    model->addSightings(parseSightings({"3/1/fe80::1%3", "2/2/fe80::1%2"}));
    model->setLanName(ip("fe80::1%2"), LanNameProtocol::Mdns, "two", "");
    model->setServices(ip("fe80::1%2"), {{"_ssh._tcp", ""}});
    QCOMPARE(model->bestName(model->machine(0)), QString());
    QCOMPARE(model->bestName(model->machine(1)), QStringLiteral("two"));
    QVERIFY(model->machine(0).services.empty());
    QCOMPARE(model->machine(1).services.size(), size_t(1));
    // Unzoned: a reverse name goes to every holder, a LAN name to the first.
    model->setName(ip("fe80::1"), QStringLiteral("both"));
    QCOMPARE(model->bestName(model->machine(0)), QStringLiteral("both"));
    QCOMPARE(model->bestName(model->machine(1)), QStringLiteral("both"));
    model->setLanName(ip("fe80::1"), LanNameProtocol::Llmnr, "first", "");
    QCOMPARE(NeighborModel::lanName(model->machine(0), LanNameProtocol::Llmnr),
             QStringLiteral("first"));
    QCOMPARE(NeighborModel::lanName(model->machine(1), LanNameProtocol::Llmnr), QString());
    // Names for addresses nobody holds are dropped.
    model->setLanName(ip("10.1.1.1"), LanNameProtocol::Mdns, "x", "");
    model->setName(ip("10.1.1.1"), "x");
}

void NeighborModelTest::names_data() {
    QTest::addColumn<QString>("reverse"); // reverse name of the second address
    QTest::addColumn<QStringList>("lan"); // protocol:name[:group]
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("label");

    QTest::newRow("reverse name on the second address wins")
        << "box.example.net" << QStringList{"0:mdnsbox"} << "box.example.net"
        << ""
        << "box";
    QTest::newRow("NetBIOS before LLMNR") << "" << QStringList{"1:nas", "2:NAS:WORKGROUP"} << "NAS"
                                          << "NetBIOS"
                                          << "NAS";
    QTest::newRow("mDNS first") << "" << QStringList{"2:NAS", "0:printer.local"} << "printer.local"
                                << "mDNS"
                                << "printer";
    QTest::newRow("unnamed: first address without zone") << "" << QStringList{} << ""
                                                         << ""
                                                         << "10.0.0.1";
}

void NeighborModelTest::names() {
    QFETCH(QString, reverse);
    QFETCH(QStringList, lan);
    model->addSightings(parseSightings({"2/1/10.0.0.1", "2/1/2001:db8::1"}));
    if (!reverse.isEmpty()) model->setName(ip("2001:db8::1"), reverse);
    for (const QString& entry : lan) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        model->setLanName(ip("10.0.0.1"), LanNameProtocol(parts[0].toInt()), parts[1],
                          parts.value(2));
    }
    QString source = QStringLiteral("stale");
    QTEST(model->bestName(model->machine(0), &source), "name");
    QTEST(source, "source");
    QTEST(model->data(model->index(0), NeighborModel::NameSourceRole).toString(), "source");
    QTEST(model->shortLabel(0), "label");
}

void NeighborModelTest::services() {
    model->addSightings(parseSightings({"2/1/fe80::1%2"}));
    QCOMPARE(model->shortLabel(0), QStringLiteral("fe80::1"));
    const std::vector<DnsSdService> list = {
        {"_ipp._tcp", "Office"}, {"_smb._tcp", ""}, {"_ipp._tcp", "Office 2"}};
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->setServices(ip("fe80::1%2"), list);
    model->setServices(ip("fe80::1%2"), list);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->data(model->index(0), NeighborModel::ServicesRole).toString(),
             QStringLiteral("ipp, smb"));
    QVERIFY(model->details(0).contains(
        QStringLiteral("Services: Office (_ipp._tcp), _smb._tcp, Office 2 (_ipp._tcp)")));
    // An empty LAN name changes nothing; the same one again neither.
    model->setLanName(ip("fe80::1%2"), LanNameProtocol::Mdns, "", "");
    model->setLanName(ip("fe80::1%2"), LanNameProtocol::NetBios, "PC", "HOME");
    model->setLanName(ip("fe80::1%2"), LanNameProtocol::NetBios, "PC", "HOME");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model->machine(0).lanNames.size(), size_t(1));
}

void NeighborModelTest::details() {
    model->addSightings(parseSightings({"2/1/10.0.0.5/r"}));
    auto moved = sighting(2, "02:00:00:00:00:09", "10.0.0.5", false, DiscoveryMethod::Arp, 61);
    moved.previousMac = mac("1");
    model->addSightings({moved});
    model->setLanName(ip("10.0.0.5"), LanNameProtocol::NetBios, "NEW", "HOME");
    // Row 0 is the router that lost its only address; row 1 the new holder.
    QCOMPARE(model->keyAt(0), QStringLiteral("2|00:1a:2b:00:00:01"));
    QCOMPARE(model->details(0),
             QStringLiteral("A router\n"
                            "MAC address 00:1a:2b:00:00:01, with the maker's prefix 00:1a:2b\n"
                            "On en0\n"
                            "No address of its own anymore\n"
                            "10.0.0.5 went to 02:00:00:00:00:09 at 05:07:08."));
    QCOMPARE(model->details(1),
             QStringLiteral("NEW\n"
                            "NEW in HOME, as it tells with NetBIOS\n"
                            "MAC address 02:00:00:00:00:09, a private one: the device made it up, "
                            "so it doesn't tell the maker.\n"
                            "On en0\n"
                            "10.0.0.5: ARP, 05:07:08\n"
                            "10.0.0.5 came from 00:1a:2b:00:00:01 at 05:07:08: another device had "
                            "it before, or this one pretends to have it."));
    QCOMPARE(model->details(2), QString());
    QCOMPARE(model->targetAt(0), QString());
    QCOMPARE(model->shortLabel(0), QStringLiteral("00:1a:2b:00:00:01"));
}

void NeighborModelTest::groups_data() {
    QTest::addColumn<QStringList>("sightings");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("groups"); // "name: rows"

    const QStringList mixed = {"3/a4:83:e7:00:00:01/10.0.0.1", "2/00:1a:2b:00:00:02/10.0.0.2",
                               "2/02:00:00:00:00:03/10.0.0.3/r", "2/a4:83:e7:00:00:04/10.0.0.4"};
    QTest::newRow("network") << mixed << 0 << QStringList{"en1: 0", "en0: 1 2 3"};
    QTest::newRow("kind: routers, hosts, private")
        << mixed << 2 << QStringList{"Routers: 1", "Hosts: 0 2 3"};
    QTest::newRow("maker: prefixes ascending, private last")
        << mixed << 3 << QStringList{"00:1A:2B: 2", "A4:83:E7: 0 3", "Private MAC addresses: 1"};
    QTest::newRow("kind without routers")
        << QStringList{"2/02:00:00:00:00:01/10.0.0.1", "2/00:1a:2b:00:00:02/10.0.0.2"} << 2
        << QStringList{"Hosts: 1", "Private MAC addresses: 0"};
    QTest::newRow("subnet") << QStringList{"3/1/10.0.0.7", "2/2/172.16.5.9", "2/3/2001:db8:1:2::5",
                                           "2/3/fe80::3%2", "2/4/fe80::4%2"}
                            << 1
                            << QStringList{"10.0.0.0/8: 0", "172.16.5.0/24: 1",
                                           "2001:db8:1:2::/64: 2", "Link-local only on en0: 3"};
    QTest::newRow("empty") << QStringList{} << 1 << QStringList{};
}

void NeighborModelTest::groups() {
    QFETCH(QStringList, sightings);
    QFETCH(int, grouping);
    model->addSightings(parseSightings(sightings));
    QStringList texts;
    for (const auto& group : model->groups(NeighborModel::Grouping(grouping))) {
        QStringList rows;
        for (int row : group.rows)
            rows << QString::number(row);
        texts << group.name + QStringLiteral(": ") + rows.join(QLatin1Char(' '));
    }
    QTEST(texts, "groups");
}

void NeighborModelTest::subnets() {
    // Machine 9's only address goes to machine 8.
    model->addSightings(parseSightings({"2/9/10.0.0.6", "2/8/10.0.0.6/p9"}));
    const int row = model->rowOf(QStringLiteral("2|00:1a:2b:00:00:09"));
    QCOMPARE(model->subnetOf(model->machine(row)), QStringLiteral("No address"));
    QCOMPARE(model->interfaceName(7), QStringLiteral("Interface 7"));
}

void NeighborModelTest::copyTexts() {
    model->addSightings(parseSightings(
        {"2/02:00:00:00:00:01/10.0.0.1/r", "2/02:00:00:00:00:01/fe80::1%2", "2/2/10.0.0.2/p1"}));
    model->setLanName(ip("10.0.0.1"), LanNameProtocol::Mdns, "gw.local", "");
    model->setServices(ip("10.0.0.1"), {{"_http._tcp", "Admin"}});
    QCOMPARE(model->cellText(0, 0), QStringLiteral("10.0.0.1, fe80::1%2"));
    QCOMPARE(model->cellText(0, 1), QStringLiteral("router gw.local mDNS http"));
    QCOMPARE(model->cellText(0, 2), QStringLiteral("02:00:00:00:00:01 private"));
    QCOMPARE(model->cellText(0, 4), QStringLiteral("ARP"));
    QCOMPARE(model->cellText(1, 1), QStringLiteral("address changed hands"));
    QCOMPARE(model->cellText(1, 5), QStringLiteral("05:06:07"));
    QCOMPARE(model->cellText(0, 6), QString());
    QCOMPARE(model->cellText(2, 0), QString());
    QCOMPARE(model->rowText(0), QStringLiteral("10.0.0.1, fe80::1%2\trouter gw.local mDNS http\t"
                                               "02:00:00:00:00:01 private\ten0\tARP\t05:06:07"));
    QCOMPARE(model->columnText(3), QStringLiteral("en0\nen0"));
    QCOMPARE(model->columnText(-1), QString());
    QCOMPARE(model->columnText(6), QString());
    QCOMPARE(model->addressText(0), QStringLiteral("10.0.0.1\nfe80::1%2"));
    QCOMPARE(model->targetAt(0), QStringLiteral("10.0.0.1"));
    QCOMPARE(model->targetAt(5), QString());
}

void NeighborModelTest::csv() {
    QCOMPARE(
        model->toCsv(),
        QStringLiteral("interface,mac,address,name,router,found_by,seen,previous_mac,mdns_name,"
                       "llmnr_name,netbios_name,netbios_group,services\r\n"));
    auto v6 = sighting(2, "1", "2001:db8::1", false, DiscoveryMethod::Eui64, 1);
    auto ll = sighting(2, "1", "fe80::1%2", false, DiscoveryMethod::Ndp, 2);
    ll.previousMac = mac("5");
    model->addSightings({sighting(2, "1", "10.0.0.1"), v6, ll});
    model->setName(ip("10.0.0.1"), QStringLiteral("box, the \"first\""));
    model->setLanName(ip("10.0.0.1"), LanNameProtocol::NetBios, "BOX", "HOME");
    model->setLanName(ip("10.0.0.1"), LanNameProtocol::Llmnr, "box", "");
    model->setServices(ip("10.0.0.1"), {{"_smb._tcp", "Box"}, {"_ssh._tcp", ""}});
    const QString tail = QStringLiteral(",,box,BOX,HOME,Box._smb._tcp; _ssh._tcp\r\n");
    QCOMPARE(
        model->toCsv(),
        QStringLiteral("interface,mac,address,name,router,found_by,seen,previous_mac,mdns_name,"
                       "llmnr_name,netbios_name,netbios_group,services\r\n") +
            QStringLiteral("en0,00:1a:2b:00:00:01,10.0.0.1,\"box, the \"\"first\"\"\",false,arp,"
                           "2026-03-04T05:06:07.089Z,") +
            tail +
            QStringLiteral("en0,00:1a:2b:00:00:01,2001:db8::1,,false,eui64,"
                           "2026-03-04T05:06:08.089Z,") +
            tail +
            QStringLiteral("en0,00:1a:2b:00:00:01,fe80::1%2,,false,ndp,"
                           "2026-03-04T05:06:09.089Z,00:1a:2b:00:00:05") +
            tail);
}

// A name told on the LAN may hold a right-to-left override: shown and copied
// written out, exported as it came.
void NeighborModelTest::directionMarksWrittenOut() {
    model->addSightings({sighting(2, "1", "10.0.0.1")});
    const QString told = QStringLiteral("abc\u202egpj.exe");
    model->setLanName(ip("10.0.0.1"), LanNameProtocol::NetBios, told, QStringLiteral("W\u2066G"));
    const QString shown = QStringLiteral("abc\\226\\128\\174gpj.exe");
    QCOMPARE(model->index(0).data(NeighborModel::NameRole).toString(), shown);
    QCOMPARE(model->cellText(0, 1), shown + QStringLiteral(" NetBIOS"));
    QVERIFY(model->details(0).contains(shown + QStringLiteral(" in W\\226\\129\\166G")));
    QVERIFY(model->toCsv().contains(told + QStringLiteral(",W\u2066G,")));
}

void NeighborModelTest::roles() {
    model->addSightings(
        parseSightings({"2/02:00:00:00:00:01/10.0.0.1", "2/02:00:00:00:00:01/fe80::1%2"}));
    const QModelIndex at = model->index(0);
    const auto names = model->roleNames();
    QCOMPARE(names.value(257), QByteArray("key"));
    QCOMPARE(names.value(269), QByteArray("details"));
    QCOMPARE(at.data(NeighborModel::AddressesRole).toStringList(),
             (QStringList{"10.0.0.1", "fe80::1%2"}));
    QCOMPARE(at.data(NeighborModel::PrivateMacRole).toBool(), true);
    QCOMPARE(at.data(NeighborModel::FoundRole).toString(), QStringLiteral("ARP"));
    QCOMPARE(at.data(NeighborModel::ChangedRole).toBool(), false);
    QCOMPARE(at.data(NeighborModel::InterfaceNameRole).toString(), QStringLiteral("en0"));
    QVERIFY(!model->index(0).data(Qt::UserRole + 40).isValid());
    QCOMPARE(model->rowCount(at), 0);
    // The methods in their fixed order, once each.
    auto cache = sighting(2, "02:00:00:00:00:01", "2001:db8::9", false, DiscoveryMethod::Cache);
    auto nodes = sighting(2, "02:00:00:00:00:01", "2001:db8::8", false, DiscoveryMethod::AllNodes);
    model->addSightings({cache, nodes});
    QCOMPARE(at.data(NeighborModel::FoundRole).toString(),
             QStringLiteral("ARP, all-nodes ping, neighbor cache"));
}

QTEST_GUILESS_MAIN(NeighborModelTest)
#include "neighbor_model_test.moc"
