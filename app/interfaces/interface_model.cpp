// The interface lines: interface and address order, the facts that get a
// line, their wording and tones, and in-place updates across re-reads.
#include "app/interfaces/interface_model.h"

#include "app/core/visible_text.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace corvane::app {

namespace {

using net::InterfaceAddress;
using net::NetworkInterface;
using Origin = InterfaceAddress::Origin;
using State = InterfaceAddress::State;
using Tone = InterfaceModel::Tone;

const QString kJoin = QStringLiteral(", ");

QString addressString(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

bool isV4LinkLocal(const proto::IpAddress& address) {
    return address.isV4() && address.bytes[0] == 169 && address.bytes[1] == 254;
}

bool isV6LinkLocal(const proto::IpAddress& address) {
    return address.isV6() && address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80;
}

bool isLoopbackAddress(const proto::IpAddress& address) {
    if (address.isV4()) return address.bytes[0] == 127;
    static const std::array<uint8_t, 16> kLoopback6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return address.bytes == kLoopback6;
}

int addressRank(const InterfaceAddress& entry) {
    const proto::IpAddress& address = entry.address;
    if (address.isV4()) return isV4LinkLocal(address) ? 1 : 0;
    if (isV6LinkLocal(address)) return 4;
    return entry.origin == Origin::Temporary ? 3 : 2;
}

int interfaceRank(const NetworkInterface& interface) {
    if (!interface.up) return 2;
    return interface.type == NetworkInterface::Type::Loopback ? 1 : 0;
}

// Microseconds since the epoch as local "yyyy-MM-dd HH:mm:ss".
QString timeText(int64_t microseconds) {
    return QDateTime::fromMSecsSinceEpoch(microseconds / 1000)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString netmaskText(int prefixLength) {
    uint32_t mask = 0;
    if (prefixLength >= 32)
        mask = 0xffffffffu;
    else if (prefixLength > 0)
        mask = 0xffffffffu << (32 - prefixLength);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mask >> 24)
        .arg((mask >> 16) & 0xff)
        .arg((mask >> 8) & 0xff)
        .arg(mask & 0xff);
}

QString kindWord(NetworkInterface::Type type) {
    switch (type) {
    case NetworkInterface::Type::Ethernet:
        return InterfaceModel::tr("Ethernet");
    case NetworkInterface::Type::WiFi:
        return InterfaceModel::tr("Wi-Fi");
    case NetworkInterface::Type::Loopback:
        return InterfaceModel::tr("Loopback");
    case NetworkInterface::Type::Tunnel:
        return InterfaceModel::tr("Tunnel");
    case NetworkInterface::Type::Other:
        break;
    }
    return InterfaceModel::tr("Other");
}

// A speed in bit/s with the largest unit that keeps the number under 1000
// once rounded to one decimal: 999 999 999 bit/s reads 1 Gbit/s, never
// 1000 Mbit/s.
QString speedText(uint64_t bitsPerSecond) {
    const QLocale locale;
    if (bitsPerSecond < 1000)
        return InterfaceModel::tr("%1 bit/s").arg(locale.toString(qulonglong(bitsPerSecond)));
    struct Unit {
        double size;
        const char* text;
    };
    static const std::array<Unit, 3> kUnits{{
        {1e3, QT_TRANSLATE_NOOP("corvane::app::InterfaceModel", "%1 kbit/s")},
        {1e6, QT_TRANSLATE_NOOP("corvane::app::InterfaceModel", "%1 Mbit/s")},
        {1e9, QT_TRANSLATE_NOOP("corvane::app::InterfaceModel", "%1 Gbit/s")},
    }};
    size_t unit = bitsPerSecond >= 1000000000u ? 2 : bitsPerSecond >= 1000000u ? 1 : 0;
    double rounded = std::round(double(bitsPerSecond) / kUnits[unit].size * 10.0) / 10.0;
    if (rounded >= 1000.0 && unit + 1 < kUnits.size()) {
        ++unit;
        rounded = std::round(double(bitsPerSecond) / kUnits[unit].size * 10.0) / 10.0;
    }
    const QString number = rounded == std::floor(rounded) && std::abs(rounded) < 9.0e15
                               ? locale.toString(qlonglong(rounded))
                               : locale.toString(rounded, 'f', 1);
    return InterfaceModel::tr(kUnits[unit].text).arg(number);
}

QString originWord(const InterfaceAddress& entry) {
    const proto::IpAddress& address = entry.address;
    switch (entry.origin) {
    case Origin::Manual:
        return InterfaceModel::tr("manual");
    case Origin::Dhcp:
        return address.isV4() ? InterfaceModel::tr("DHCP") : InterfaceModel::tr("DHCPv6");
    case Origin::Slaac:
        return InterfaceModel::tr("SLAAC");
    case Origin::Automatic:
        if (isLoopbackAddress(address)) return InterfaceModel::tr("loopback");
        if (isV4LinkLocal(address)) return InterfaceModel::tr("self-assigned");
        return {};
    case Origin::Unknown:
    case Origin::Temporary:
        break;
    }
    return {};
}

QString stateWord(State state) {
    switch (state) {
    case State::Deprecated:
        return InterfaceModel::tr("deprecated");
    case State::Tentative:
        return InterfaceModel::tr("tentative, not in use yet");
    case State::Duplicate:
        return InterfaceModel::tr("duplicate: another host on the link has it");
    case State::Detached:
        return InterfaceModel::tr("not in use");
    case State::Preferred:
        break;
    }
    return {};
}

InterfaceModel::Line addressLine(const InterfaceAddress& entry, Tone detailTone) {
    const proto::IpAddress& address = entry.address;
    InterfaceModel::Line line;
    if (address.isV4())
        line.label = isV4LinkLocal(address) ? InterfaceModel::tr("Link-local IPv4 address")
                                            : InterfaceModel::tr("IPv4 address");
    else if (isV6LinkLocal(address))
        line.label = InterfaceModel::tr("Link-local IPv6 address");
    else
        line.label = entry.origin == Origin::Temporary
                         ? InterfaceModel::tr("Temporary IPv6 address")
                         : InterfaceModel::tr("IPv6 address");
    line.address = addressString(address);
    line.value = QStringLiteral("%1/%2").arg(line.address, QString::number(entry.prefixLength));
    if (entry.state == State::Duplicate)
        line.tone = Tone::Bad;
    else if (entry.state != State::Preferred)
        line.tone = Tone::Muted;
    else
        line.tone = detailTone;

    QStringList notes;
    if (QString origin = originWord(entry); !origin.isEmpty()) notes.append(origin);
    if (address.isV4())
        notes.append(InterfaceModel::tr("mask %1").arg(netmaskText(entry.prefixLength)));
    if (QString state = stateWord(entry.state); !state.isEmpty()) notes.append(state);
    if (entry.validUntil)
        notes.append((entry.origin == Origin::Dhcp ? InterfaceModel::tr("lease ends %1")
                                                   : InterfaceModel::tr("valid until %1"))
                         .arg(timeText(*entry.validUntil)));
    if (entry.preferredUntil && entry.state == State::Preferred &&
        (!entry.validUntil || *entry.validUntil != *entry.preferredUntil))
        notes.append(InterfaceModel::tr("preferred until %1").arg(timeText(*entry.preferredUntil)));
    line.note = notes.join(kJoin);
    return line;
}

bool sameShape(const std::vector<InterfaceModel::Line>& a,
               const std::vector<InterfaceModel::Line>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].heading != b[i].heading || a[i].label != b[i].label) return false;
    return true;
}

bool sameLine(const InterfaceModel::Line& a, const InterfaceModel::Line& b) {
    return a.heading == b.heading && a.label == b.label && a.value == b.value && a.note == b.note &&
           a.tone == b.tone && a.address == b.address;
}

} // namespace

InterfaceModel::InterfaceModel(QObject* parent) : QAbstractListModel(parent) {}

InterfaceModel::~InterfaceModel() = default;

std::vector<net::InterfaceAddress>
InterfaceModel::orderedAddresses(const net::NetworkInterface& interface) {
    std::vector<InterfaceAddress> addresses = interface.addresses;
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const InterfaceAddress& a, const InterfaceAddress& b) {
                         return addressRank(a) < addressRank(b);
                     });
    return addresses;
}

std::vector<proto::IpAddress>
InterfaceModel::orderedGateways(const net::NetworkInterface& interface) {
    std::vector<proto::IpAddress> gateways = interface.gateways;
    std::stable_partition(gateways.begin(), gateways.end(),
                          [](const proto::IpAddress& address) { return address.isV4(); });
    return gateways;
}

void InterfaceModel::appendLines(std::vector<Line>& lines, const net::NetworkInterface& interface) {
    Line heading;
    heading.heading = true;
    heading.label = QString::fromStdString(interface.name);
    heading.value = interface.up ? tr("Up") : tr("Down");
    heading.note = kindWord(interface.type);
    // This system often gives the interface's own name as its display name.
    if (!interface.displayName.empty() && interface.displayName != interface.name)
        heading.note += kJoin + QString::fromStdString(interface.displayName);
    heading.tone = interface.up ? Tone::Good : Tone::Muted;
    lines.push_back(std::move(heading));

    const Tone tone = interface.up ? Tone::Normal : Tone::Muted;
    const auto add = [&](const QString& label, const QString& value, bool offersValue) {
        Line line;
        line.label = label;
        line.value = value;
        line.tone = tone;
        if (offersValue) line.address = value;
        lines.push_back(std::move(line));
    };
    // A list fact labels its first line only.
    const auto addList = [&](const QString& label, const QStringList& values, bool offersValue) {
        for (qsizetype i = 0; i < values.size(); ++i)
            add(i == 0 ? label : QString(), values[i], offersValue);
    };
    const auto addressTexts = [](const std::vector<proto::IpAddress>& addresses) {
        QStringList texts;
        for (const proto::IpAddress& address : addresses)
            texts.append(addressString(address));
        return texts;
    };

    if (interface.mac)
        add(tr("MAC address"), QString::fromStdString(interface.mac->toString()), true);
    const uint64_t transmit = uint64_t(interface.transmitSpeed);
    const uint64_t receive = uint64_t(interface.receiveSpeed);
    if (transmit != 0 || receive != 0)
        add(tr("Speed"),
            transmit == receive
                ? speedText(transmit)
                : tr("%1 sending, %2 receiving").arg(speedText(transmit), speedText(receive)),
            false);
    if (interface.mtu > 0)
        add(tr("MTU"), tr("%1 bytes").arg(QLocale().toString(interface.mtu)), false);
    for (const InterfaceAddress& entry : orderedAddresses(interface))
        lines.push_back(addressLine(entry, tone));
    addList(tr("Default gateway"), addressTexts(orderedGateways(interface)), true);
    // The system tells DHCP only by the leases its clients leave: without one
    // the interface may still be DHCP's, so "Off" would claim too much.
    if (interface.type != NetworkInterface::Type::Loopback)
        add(tr("DHCP"), interface.dhcp ? tr("On") : tr("No lease found"), false);
    if (interface.dhcpServer) add(tr("DHCP server"), addressString(*interface.dhcpServer), true);
    if (interface.leaseObtained)
        add(tr("Lease obtained"), timeText(*interface.leaseObtained), false);
    if (interface.leaseExpires) add(tr("Lease expires"), timeText(*interface.leaseExpires), false);
    if (interface.dhcpv6Server)
        add(tr("DHCPv6 server"), addressString(*interface.dhcpv6Server), true);
    addList(tr("DNS servers"), addressTexts(interface.dnsServers), true);
    if (!interface.dnsSuffix.empty())
        add(tr("DNS suffix"), QString::fromStdString(interface.dnsSuffix), false);
    QStringList search;
    for (const std::string& domain : interface.dnsSearchList)
        search.append(QString::fromStdString(domain));
    addList(tr("DNS search list"), search, false);
}

void InterfaceModel::setConfiguration(const engine::IpConfiguration& configuration) {
    engine::IpConfiguration copy = configuration;
    std::stable_sort(copy.interfaces.begin(), copy.interfaces.end(),
                     [](const NetworkInterface& a, const NetworkInterface& b) {
                         return interfaceRank(a) < interfaceRank(b);
                     });
    std::vector<Line> lines;
    for (const NetworkInterface& interface : copy.interfaces)
        appendLines(lines, interface);
    configuration_ = std::move(copy);

    if (sameShape(lines, lines_)) {
        for (size_t row = 0; row < lines.size(); ++row) {
            if (sameLine(lines[row], lines_[row])) continue;
            lines_[row] = std::move(lines[row]);
            const QModelIndex at = index(int(row), 0);
            emit dataChanged(at, at);
        }
        return;
    }
    const size_t before = lines_.size();
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
    if (lines_.size() != before) emit countChanged();
}

int InterfaceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant InterfaceModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant InterfaceModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this || index.parent().isValid() ||
        index.column() != 0 || index.row() < 0 || index.row() >= count())
        return {};
    const Line& line = lines_[size_t(index.row())];
    switch (role) {
    case HeadingRole:
        return line.heading;
    case LabelRole:
        return line.label;
    case Qt::DisplayRole:
    case ValueRole:
        return line.value;
    case NoteRole:
        return line.note;
    case ToneRole:
        return int(line.tone);
    default:
        return {};
    }
}

QHash<int, QByteArray> InterfaceModel::roleNames() const {
    return {{HeadingRole, "heading"},
            {LabelRole, "label"},
            {ValueRole, "value"},
            {NoteRole, "note"},
            {ToneRole, "tone"}};
}

QString InterfaceModel::valueAt(int row) const {
    if (row < 0 || row >= count()) return {};
    const Line& line = lines_[size_t(row)];
    return line.heading ? line.label : line.value;
}

} // namespace corvane::app
