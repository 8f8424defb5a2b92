// The interface model: interface and address order, line texts and tones,
// speeds, in-place updates against resets, and the text, CSV and copy outputs
// byte for byte.

#include "app/interfaces/interface_model.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <ctime>

using corvane::app::InterfaceModel;
using corvane::engine::IpConfiguration;
using corvane::net::InterfaceAddress;
using corvane::net::NetworkInterface;
using corvane::proto::IpAddress;
using Tone = InterfaceModel::Tone;

namespace {

// 2026-03-01 12:00:00 UTC in microseconds.
constexpr int64_t kNoon = 1772366400LL * 1000000;

IpAddress ip(const char* text) {
    return *IpAddress::parse(text);
}

InterfaceAddress addr(const char* text, int prefix, InterfaceAddress::Origin origin,
                      InterfaceAddress::State state = InterfaceAddress::State::Preferred) {
    InterfaceAddress entry;
    entry.address = ip(text);
    entry.prefixLength = prefix;
    entry.origin = origin;
    entry.state = state;
    return entry;
}

NetworkInterface iface(const char* name, NetworkInterface::Type type, bool up) {
    NetworkInterface interface;
    interface.name = name;
    interface.type = type;
    interface.up = up;
    return interface;
}

IpConfiguration config(std::vector<NetworkInterface> interfaces) {
    IpConfiguration configuration;
    configuration.time = corvane::engine::EventTime(std::chrono::microseconds(kNoon + 123456));
    configuration.hostName = "lab";
    configuration.domain = "example.net";
    configuration.interfaces = std::move(interfaces);
    return configuration;
}

void setZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

QStringList labels(const InterfaceModel& model) {
    QStringList out;
    for (const InterfaceModel::Line& line : model.lines())
        out.append(line.heading ? QStringLiteral("# ") + line.label : line.label);
    return out;
}

// An up Ethernet interface with one of every kind of fact.
NetworkInterface fullEthernet() {
    using O = InterfaceAddress::Origin;
    NetworkInterface en = iface("en0", NetworkInterface::Type::Ethernet, true);
    en.index = 4;
    en.displayName = "Ethernet, \"left\" port";
    en.mac = corvane::proto::MacAddress::parse("00:1a:2b:3c:4d:5e");
    en.mtu = 1500;
    en.transmitSpeed = en.receiveSpeed = 1000000000;
    en.addresses = {addr("fe80::1%en0", 64, O::Automatic), addr("2001:db8::9", 64, O::Temporary),
                    addr("169.254.10.20", 16, O::Automatic), addr("2001:db8::5", 64, O::Slaac),
                    addr("192.0.2.10", 24, O::Dhcp)};
    en.addresses[4].validUntil = kNoon + 3600LL * 1000000;
    en.addresses[4].preferredUntil = kNoon + 3600LL * 1000000;
    en.gateways = {ip("fe80::1%en0"), ip("2001:db8::1"), ip("192.0.2.1")};
    en.dnsServers = {ip("192.0.2.53"), ip("2001:db8::53")};
    en.dnsSuffix = "example.net";
    en.dnsSearchList = {"example.net", "lab.example.net"};
    en.dhcp = true;
    en.dhcpServer = ip("192.0.2.2");
    en.leaseObtained = kNoon - 3600LL * 1000000;
    en.leaseExpires = kNoon + 3600LL * 1000000;
    return en;
}

} // namespace

class InterfaceModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        setZone("UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void linesOfAFullInterface();
    void interfaceOrder();
    void addressNotes_data();
    void addressNotes();
    void speeds_data();
    void speeds();
    void updatesInPlace();
    void resetsWhenTheShapeChanges();
    void lastInterfaceGoingDownIsInPlace();
    void copies();
    void textExport();
    void csvExport();
    void csvTimesCarryTheOffset();
};

void InterfaceModelTest::linesOfAFullInterface() {
    InterfaceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setConfiguration(config({fullEthernet()}));
    const QStringList expected{"# en0",
                               "MAC address",
                               "Speed",
                               "MTU",
                               "IPv4 address",
                               "Link-local IPv4 address",
                               "IPv6 address",
                               "Temporary IPv6 address",
                               "Link-local IPv6 address",
                               "Default gateway",
                               "",
                               "",
                               "DHCP",
                               "DHCP server",
                               "Lease obtained",
                               "Lease expires",
                               "DNS servers",
                               "",
                               "DNS suffix",
                               "DNS search list",
                               ""};
    QCOMPARE(labels(model), expected);
    const auto& lines = model.lines();
    QCOMPARE(lines[0].value, "Up");
    QCOMPARE(lines[0].note, "Ethernet, Ethernet, \"left\" port");
    QCOMPARE(lines[0].tone, Tone::Good);
    QCOMPARE(lines[2].value, "1 Gbit/s");
    QCOMPARE(lines[3].value, "1,500 bytes");
    QCOMPARE(lines[4].value, "192.0.2.10/24");
    QCOMPARE(lines[4].address, "192.0.2.10");
    // IPv4 gateways first, then IPv6 in stored order.
    QCOMPARE(lines[9].value, "192.0.2.1");
    QCOMPARE(lines[10].value, "fe80::1%en0");
    QCOMPARE(lines[11].value, "2001:db8::1");
    QCOMPARE(lines[12].value, "On");
    QCOMPARE(lines[12].address, QString());
    QCOMPARE(lines[13].address, "192.0.2.2");
    QCOMPARE(lines[14].value, "2026-03-01 11:00:00");
    QCOMPARE(lines[20].value, "lab.example.net");
    QCOMPARE(lines[20].address, QString());
    for (size_t i = 1; i < lines.size(); ++i)
        QCOMPARE(lines[i].tone, Tone::Normal);
    QCOMPARE(model.data(model.index(0), InterfaceModel::ToneRole).toInt(), int(Tone::Good));
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), "Up");
    QVERIFY(!model.data(model.index(0), Qt::UserRole + 40).isValid());
    QCOMPARE(model.roleNames().size(), 5);
}

void InterfaceModelTest::interfaceOrder() {
    using T = NetworkInterface::Type;
    NetworkInterface down = iface("en1", T::Ethernet, false);
    down.displayName = "en1"; // the name again adds nothing to the note
    NetworkInterface lo = iface("lo", T::Loopback, true);
    lo.addresses = {addr("::1", 128, InterfaceAddress::Origin::Automatic),
                    addr("127.0.0.1", 8, InterfaceAddress::Origin::Automatic)};
    InterfaceModel model;
    model.setConfiguration(config({down, lo, iface("wg0", T::Tunnel, true),
                                   iface("en2", T::Other, false), iface("wl0", T::WiFi, true)}));
    QCOMPARE(labels(model), (QStringList{"# wg0", "DHCP", "# wl0", "DHCP", "# lo", "IPv4 address",
                                         "IPv6 address", "# en1", "DHCP", "# en2", "DHCP"}));
    QCOMPARE(model.lines()[5].note, "loopback, mask 255.0.0.0");
    QCOMPARE(model.lines()[6].note, "loopback");
    const InterfaceModel::Line& heading = model.lines()[7];
    QCOMPARE(heading.value, "Down");
    QCOMPARE(heading.note, "Ethernet");
    QCOMPARE(heading.tone, Tone::Muted);
    // Linux knows DHCP only from leases: without one the line says so.
    QCOMPARE(model.lines()[8].value, "No lease found");
    QCOMPARE(model.lines()[8].tone, Tone::Muted);
    QCOMPARE(model.lines()[2].note, "Wi-Fi");
    QCOMPARE(model.configuration().interfaces[0].name, std::string("wg0"));
}

void InterfaceModelTest::addressNotes_data() {
    using O = InterfaceAddress::Origin;
    using S = InterfaceAddress::State;
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("validSeconds");     // from noon; -1: none
    QTest::addColumn<qint64>("preferredSeconds"); // likewise
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("tone");
    const int ok = int(S::Preferred);
    QTest::newRow("self-assigned") << "169.254.10.20" << 16 << int(O::Automatic) << ok << -1LL
                                   << -1LL << "Link-local IPv4 address"
                                   << "self-assigned, mask 255.255.0.0" << int(Tone::Normal);
    QTest::newRow("prefix 0") << "192.0.2.1" << 0 << int(O::Manual) << ok << -1LL << -1LL
                              << "IPv4 address"
                              << "manual, mask 0.0.0.0" << int(Tone::Normal);
    QTest::newRow("prefix 33") << "192.0.2.1" << 33 << int(O::Unknown) << ok << -1LL << -1LL
                               << "IPv4 address"
                               << "mask 255.255.255.255" << int(Tone::Normal);
    QTest::newRow("temporary link-local")
        << "fe80::7" << 64 << int(O::Temporary) << ok << -1LL << -1LL << "Link-local IPv6 address"
        << "" << int(Tone::Normal);
    // A numeric zone reads like a placeholder to QString::arg.
    QTest::newRow("numeric zone") << "fe80::7%2" << 64 << int(O::Automatic) << ok << -1LL << -1LL
                                  << "Link-local IPv6 address"
                                  << "" << int(Tone::Normal);
    QTest::newRow("dhcp v4 lease")
        << "192.0.2.10" << 24 << int(O::Dhcp) << ok << 3600LL << 3600LL << "IPv4 address"
        << "DHCP, mask 255.255.255.0, lease ends 2026-03-01 13:00:00" << int(Tone::Normal);
    QTest::newRow("dhcpv6 preferred earlier")
        << "2001:db8::10" << 64 << int(O::Dhcp) << ok << 7200LL << 1800LL << "IPv6 address"
        << "DHCPv6, lease ends 2026-03-01 14:00:00, preferred until 2026-03-01 12:30:00"
        << int(Tone::Normal);
    QTest::newRow("slaac deprecated")
        << "2001:db8::11" << 64 << int(O::Slaac) << int(S::Deprecated) << 600LL << 60LL
        << "IPv6 address"
        << "SLAAC, deprecated, valid until 2026-03-01 12:10:00" << int(Tone::Muted);
    QTest::newRow("tentative") << "2001:db8::12" << 64 << int(O::Manual) << int(S::Tentative)
                               << -1LL << -1LL << "IPv6 address"
                               << "manual, tentative, not in use yet" << int(Tone::Muted);
    QTest::newRow("duplicate") << "192.0.2.13" << 24 << int(O::Manual) << int(S::Duplicate) << -1LL
                               << -1LL << "IPv4 address"
                               << "manual, mask 255.255.255.0, duplicate: another host on the "
                                  "link has it"
                               << int(Tone::Bad);
    QTest::newRow("detached") << "2001:db8::14" << 64 << int(O::Unknown) << int(S::Detached) << -1LL
                              << 60LL << "IPv6 address"
                              << "not in use" << int(Tone::Muted);
}

void InterfaceModelTest::addressNotes() {
    QFETCH(QString, address);
    QFETCH(int, prefix);
    QFETCH(int, origin);
    QFETCH(int, state);
    QFETCH(qint64, validSeconds);
    QFETCH(qint64, preferredSeconds);
    InterfaceAddress entry = addr(address.toLatin1().constData(), prefix,
                                  InterfaceAddress::Origin(origin), InterfaceAddress::State(state));
    if (validSeconds >= 0) entry.validUntil = kNoon + validSeconds * 1000000;
    if (preferredSeconds >= 0) entry.preferredUntil = kNoon + preferredSeconds * 1000000;
    NetworkInterface tunnel = iface("tun0", NetworkInterface::Type::Tunnel, true);
    tunnel.addresses = {entry};
    std::vector<InterfaceModel::Line> lines;
    InterfaceModel::appendLines(lines, tunnel);
    QCOMPARE(lines.size(), size_t(3)); // heading, address, DHCP
    QTEST(lines[1].label, "label");
    QTEST(lines[1].note, "note");
    QTEST(int(lines[1].tone), "tone");
    QCOMPARE(lines[1].value, address + QLatin1Char('/') + QString::number(prefix));
}

void InterfaceModelTest::speeds_data() {
    QTest::addColumn<qint64>("transmit");
    QTest::addColumn<qint64>("receive");
    QTest::addColumn<QString>("value"); // empty: no line
    QTest::newRow("none") << 0LL << 0LL << "";
    QTest::newRow("bit/s") << 999LL << 999LL << "999 bit/s";
    QTest::newRow("1.5 kbit/s") << 1500LL << 1500LL << "1.5 kbit/s";
    QTest::newRow("100 Mbit/s") << 100000000LL << 100000000LL << "100 Mbit/s";
    QTest::newRow("2.5 Gbit/s") << 2500000000LL << 2500000000LL << "2.5 Gbit/s";
    QTest::newRow("grouped Gbit/s") << 1234000000000LL << 1234000000000LL << "1,234 Gbit/s";
    // Just under a unit boundary reads as the next unit, never as "1000".
    QTest::newRow("under 1 Gbit/s") << 999999999LL << 999999999LL << "1 Gbit/s";
    QTest::newRow("under 1 Mbit/s") << 999950LL << 999950LL << "1 Mbit/s";
    QTest::newRow("999.9 kbit/s") << 999949LL << 999949LL << "999.9 kbit/s";
    QTest::newRow("asymmetric") << 0LL << 1000000000LL << "0 bit/s sending, 1 Gbit/s receiving";
}

void InterfaceModelTest::speeds() {
    QFETCH(qint64, transmit);
    QFETCH(qint64, receive);
    QFETCH(QString, value);
    NetworkInterface en = iface("en0", NetworkInterface::Type::Loopback, true);
    en.transmitSpeed = transmit;
    en.receiveSpeed = receive;
    std::vector<InterfaceModel::Line> lines;
    InterfaceModel::appendLines(lines, en);
    if (value.isEmpty()) {
        QCOMPARE(lines.size(), size_t(1));
        return;
    }
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines[1].label, "Speed");
    QCOMPARE(lines[1].value, value);
}

void InterfaceModelTest::updatesInPlace() {
    InterfaceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &InterfaceModel::dataChanged);
    QSignalSpy reset(&model, &InterfaceModel::modelReset);
    QSignalSpy counted(&model, &InterfaceModel::countChanged);
    model.setConfiguration(config({}));
    QCOMPARE(changed.count() + reset.count() + counted.count(), 0);

    IpConfiguration first = config({fullEthernet()});
    model.setConfiguration(first);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(counted.count(), 1);
    model.setConfiguration(first);
    QCOMPARE(changed.count() + reset.count() + counted.count(), 2);

    // A lease that runs longer and an address that went deprecated: two lines change.
    IpConfiguration second = first;
    auto& en = second.interfaces[0];
    en.leaseExpires = *en.leaseExpires + 60LL * 1000000;
    en.addresses[3].state = InterfaceAddress::State::Deprecated;
    model.setConfiguration(second);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed[0][0].toModelIndex().row(), 6); // the SLAAC address
    QCOMPARE(changed[0][1].toModelIndex().row(), 6);
    QVERIFY(changed[0][2].value<QList<int>>().isEmpty());
    QCOMPARE(changed[1][0].toModelIndex().row(), 15); // lease expires
    QCOMPARE(model.lines()[6].tone, Tone::Muted);
    QCOMPARE(model.lines()[15].value, "2026-03-01 13:01:00");
}

void InterfaceModelTest::resetsWhenTheShapeChanges() {
    using T = NetworkInterface::Type;
    InterfaceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    NetworkInterface a = iface("a0", T::Ethernet, true);
    NetworkInterface b = iface("b0", T::Ethernet, true);
    model.setConfiguration(config({a, b}));
    QSignalSpy reset(&model, &InterfaceModel::modelReset);
    QSignalSpy counted(&model, &InterfaceModel::countChanged);
    QSignalSpy changed(&model, &InterfaceModel::dataChanged);

    // a0 going down moves behind b0: same number of lines, other labels.
    a.up = false;
    model.setConfiguration(config({a, b}));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(counted.count(), 0);
    QCOMPARE(labels(model), (QStringList{"# b0", "DHCP", "# a0", "DHCP"}));

    // An address more: another count.
    b.addresses = {addr("192.0.2.7", 24, InterfaceAddress::Origin::Manual)};
    model.setConfiguration(config({a, b}));
    QCOMPARE(reset.count(), 2);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(model.count(), 5);
    QCOMPARE(changed.count(), 0);
}

void InterfaceModelTest::lastInterfaceGoingDownIsInPlace() {
    using T = NetworkInterface::Type;
    NetworkInterface a = iface("a0", T::Ethernet, true);
    NetworkInterface b = iface("b0", T::Ethernet, true);
    b.addresses = {addr("192.0.2.7", 24, InterfaceAddress::Origin::Manual)};
    InterfaceModel model;
    model.setConfiguration(config({a, b}));
    QSignalSpy reset(&model, &InterfaceModel::modelReset);
    QSignalSpy changed(&model, &InterfaceModel::dataChanged);
    b.up = false;
    model.setConfiguration(config({a, b}));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(model.lines()[2].value, "Down");
    for (size_t row = 2; row < 5; ++row)
        QCOMPARE(model.lines()[row].tone, Tone::Muted);
}

void InterfaceModelTest::copies() {
    InterfaceModel model;
    NetworkInterface en = fullEthernet();
    en.addresses[0].address.zone.clear();
    model.setConfiguration(config({en, iface("lo", NetworkInterface::Type::Loopback, false)}));
    QCOMPARE(model.valueAt(0), "en0");
    QCOMPARE(model.valueAt(4), "192.0.2.10/24");
    QCOMPARE(model.valueAt(-1), QString());
    QCOMPARE(model.valueAt(model.count()), QString());
    QCOMPARE(model.rowText(0), "en0\tUp\tEthernet, Ethernet, \"left\" port");
    QCOMPARE(model.rowText(1), "MAC address\t00:1a:2b:3c:4d:5e\t");
    QCOMPARE(model.rowText(-1), QString());
    QCOMPARE(model.cellText(4, 2), "DHCP, mask 255.255.255.0, lease ends 2026-03-01 13:00:00");
    QCOMPARE(model.cellText(4, -1), QString());
    QCOMPARE(model.cellText(4, 3), QString());
    QCOMPARE(model.addressText(4), "192.0.2.10");
    QCOMPARE(model.addressText(1), "00:1a:2b:3c:4d:5e");
    QCOMPARE(model.addressText(2), QString());
    QCOMPARE(model.addressText(model.count()), QString());
    QVERIFY(model.isHeading(0));
    QVERIFY(!model.isHeading(1));
    QVERIFY(!model.isHeading(-1));
    QVERIFY(model.isHeading(model.count() - 1)); // lo, down, has no lines
    // Headings stay out of a column; unlabelled list lines give empty entries.
    const QStringList column = model.columnText(0).split(QLatin1Char('\n'));
    QCOMPARE(column.size(), model.count() - 2);
    QCOMPARE(column.first(), "MAC address");
    QCOMPARE(column[9], QString());
    QCOMPARE(model.columnText(-1), QString());
    QCOMPARE(model.columnText(3), QString());

    InterfaceModel headingsOnly;
    headingsOnly.setConfiguration(config({iface("lo", NetworkInterface::Type::Loopback, true)}));
    QCOMPARE(headingsOnly.columnText(0), QString());
}

void InterfaceModelTest::textExport() {
    NetworkInterface en = iface("en0", NetworkInterface::Type::Ethernet, true);
    en.mac = corvane::proto::MacAddress::parse("00:1a:2b:3c:4d:5e");
    en.addresses = {addr("192.0.2.10", 24, InterfaceAddress::Origin::Manual)};
    NetworkInterface longName =
        iface("a-very-long-interface-name-xx0", NetworkInterface::Type::Other, false);
    longName.dnsSearchList = {"example.net"};
    InterfaceModel model;
    model.setConfiguration(config({en, longName}));
    // The longest detail label is "DNS search list" (15), so values start at 4 + 15 + 2.
    QCOMPARE(model.toText(), QStringLiteral("Host name: lab.example.net\n"
                                            "Read at 2026-03-01 12:00:00 UTC\n"
                                            "\n"
                                            "en0: Up (Ethernet)\n"
                                            "    MAC address      00:1a:2b:3c:4d:5e\n"
                                            "    IPv4 address     192.0.2.10/24  (manual, mask "
                                            "255.255.255.0)\n"
                                            "    DHCP             No lease found\n"
                                            "\n"
                                            "a-very-long-interface-name-xx0: Down (Other)\n"
                                            "    DHCP             No lease found\n"
                                            "    DNS search list  example.net\n"));

    IpConfiguration bare = config({});
    bare.hostName.clear();
    model.setConfiguration(bare);
    QCOMPARE(model.toText(), "Read at 2026-03-01 12:00:00 UTC\n");
    bare.hostName = "solo";
    bare.domain.clear();
    model.setConfiguration(bare);
    QCOMPARE(model.toText(), "Host name: solo\nRead at 2026-03-01 12:00:00 UTC\n");
}

void InterfaceModelTest::csvExport() {
    InterfaceModel model;
    const QString header = QStringLiteral(
        "interface,index,description,kind,status,mac,mtu,address,prefix_length,origin,state,"
        "valid_until,preferred_until,gateways,dns_servers,dns_suffix,dns_search_list,dhcp,"
        "dhcp_server,lease_obtained,lease_expires\r\n");
    model.setConfiguration(config({}));
    QCOMPARE(model.toCsv(), header);

    NetworkInterface en = fullEthernet();
    en.addresses.resize(3); // the link-local, temporary and self-assigned ones
    en.addresses[1].state = InterfaceAddress::State::Detached;
    en.addresses[0].address.zone.clear();
    NetworkInterface bare = iface("tun0", NetworkInterface::Type::Tunnel, false);
    bare.index = 9;
    bare.mtu = -1;
    model.setConfiguration(config({en, bare}));
    const QString network =
        QStringLiteral("192.0.2.1 fe80::1%en0 2001:db8::1,192.0.2.53 2001:db8::53,example.net,"
                       "example.net lab.example.net,true,192.0.2.2,2026-03-01T11:00:00.000Z,"
                       "2026-03-01T13:00:00.000Z\r\n");
    const QString own =
        QStringLiteral("en0,4,\"Ethernet, \"\"left\"\" port\",ethernet,up,00:1a:2b:3c:4d:5e,1500,");
    QCOMPARE(model.toCsv(), header + own + "169.254.10.20,16,well_known,preferred,,," + network +
                                own + "2001:db8::9,64,temporary,invalid,,," + network + own +
                                "fe80::1,64,well_known,preferred,,," + network +
                                "tun0,9,,tunnel,down,,,,,,,,,,,,,false,,,\r\n");
}

void InterfaceModelTest::csvTimesCarryTheOffset() {
    setZone("Etc/GMT-2"); // UTC+02:00
    NetworkInterface en = iface("en0", NetworkInterface::Type::Ethernet, true);
    en.addresses = {addr("192.0.2.10", 24, InterfaceAddress::Origin::Unknown)};
    en.addresses[0].validUntil = kNoon + 1500; // cut to whole milliseconds
    InterfaceModel model;
    model.setConfiguration(config({en}));
    const QString csv = model.toCsv();
    setZone("UTC");
    QVERIFY2(csv.contains(",192.0.2.10,24,,preferred,2026-03-01T14:00:00.001+02:00,,"),
             qPrintable(csv));
}

QTEST_GUILESS_MAIN(InterfaceModelTest)
#include "interface_model_test.moc"
