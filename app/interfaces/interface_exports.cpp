// The interface model's outputs: the indented text export, the flat CSV of
// one line per address, and the cell, row, column and address copies.
#include "app/core/export_text.h"
#include "app/interfaces/interface_model.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace corvane::app {

namespace {

using net::InterfaceAddress;
using net::NetworkInterface;

// A detail line's label, value and note, their pixel widths those of the
// style's default font; the value narrows with the list, the note takes the rest.
constexpr ResultColumn kColumns[] = {
    {"", 170, 0, nullptr, -1},
    {"", 330, 220, nullptr, -1},
    {"", 0, 0, nullptr, -1},
};
constexpr int kColumnCount = int(std::size(kColumns));
constexpr const char* kCsvKeys[] = {"interface",       "index",    "description", "kind",
                                    "status",          "mac",      "mtu",         "address",
                                    "prefix_length",   "origin",   "state",       "valid_until",
                                    "preferred_until", "gateways", "dns_servers", "dns_suffix",
                                    "dns_search_list", "dhcp",     "dhcp_server", "lease_obtained",
                                    "lease_expires"};

QString addressString(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

QString joinedAddresses(const std::vector<proto::IpAddress>& addresses) {
    QStringList texts;
    for (const proto::IpAddress& address : addresses)
        texts.append(addressString(address));
    return texts.join(QLatin1Char(' '));
}

// Local time as a fixed offset from UTC, ISO 8601 with milliseconds ("Z" at UTC).
QString csvTime(const std::optional<int64_t>& microseconds) {
    if (!microseconds) return {};
    return isoWithOffset(QDateTime::fromMSecsSinceEpoch(*microseconds / 1000));
}

QString kindKeyword(NetworkInterface::Type type) {
    switch (type) {
    case NetworkInterface::Type::Ethernet:
        return QStringLiteral("ethernet");
    case NetworkInterface::Type::WiFi:
        return QStringLiteral("wireless");
    case NetworkInterface::Type::Loopback:
        return QStringLiteral("loopback");
    case NetworkInterface::Type::Tunnel:
        return QStringLiteral("tunnel");
    case NetworkInterface::Type::Other:
        break;
    }
    return QStringLiteral("other");
}

QString originKeyword(InterfaceAddress::Origin origin) {
    switch (origin) {
    case InterfaceAddress::Origin::Unknown:
        return {};
    case InterfaceAddress::Origin::Manual:
        return QStringLiteral("manual");
    case InterfaceAddress::Origin::Dhcp:
        return QStringLiteral("dhcp");
    case InterfaceAddress::Origin::Slaac:
        return QStringLiteral("slaac");
    case InterfaceAddress::Origin::Temporary:
        return QStringLiteral("temporary");
    case InterfaceAddress::Origin::Automatic:
        return QStringLiteral("well_known");
    }
    return {};
}

QString stateKeyword(InterfaceAddress::State state) {
    switch (state) {
    case InterfaceAddress::State::Preferred:
        return QStringLiteral("preferred");
    case InterfaceAddress::State::Deprecated:
        return QStringLiteral("deprecated");
    case InterfaceAddress::State::Tentative:
        return QStringLiteral("tentative");
    case InterfaceAddress::State::Duplicate:
        return QStringLiteral("duplicate");
    case InterfaceAddress::State::Detached:
        return QStringLiteral("invalid");
    }
    return {};
}

} // namespace

QString InterfaceModel::toText() const {
    QString text;
    if (!configuration_.hostName.empty()) {
        std::string name = configuration_.hostName;
        if (!configuration_.domain.empty()) name += "." + configuration_.domain;
        text += tr("Host name: %1").arg(QString::fromStdString(name)) + QLatin1Char('\n');
    }
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          configuration_.time.time_since_epoch())
                          .count();
    const QDateTime read = QDateTime::fromMSecsSinceEpoch(ms);
    text += tr("Read at %1").arg(timeSpanText(read, read)) + QLatin1Char('\n');

    qsizetype width = 0;
    for (const Line& line : lines_)
        if (!line.heading) width = std::max(width, line.label.size());
    width += 2;
    for (const Line& line : lines_) {
        if (line.heading) {
            text += QStringLiteral("\n%1: %2 (%3)\n").arg(line.label, line.value, line.note);
            continue;
        }
        text += QStringLiteral("    ") + line.label.leftJustified(width) + line.value;
        if (!line.note.isEmpty()) text += QStringLiteral("  (") + line.note + QLatin1Char(')');
        text += QLatin1Char('\n');
    }
    return text;
}

const ResultTable& InterfaceModel::columns() {
    static const ResultTable table{"InterfaceList", kColumns, kCsvKeys};
    return table;
}

QString InterfaceModel::toCsv() const {
    QString text = csvHeader(columns());
    for (const NetworkInterface& interface : configuration_.interfaces) {
        const QStringList own{
            QString::fromStdString(interface.name),
            QString::number(interface.index),
            QString::fromStdString(interface.displayName),
            kindKeyword(interface.type),
            interface.up ? QStringLiteral("up") : QStringLiteral("down"),
            interface.mac ? QString::fromStdString(interface.mac->toString()) : QString(),
            interface.mtu > 0 ? QString::number(interface.mtu) : QString(),
        };
        QStringList search;
        for (const std::string& domain : interface.dnsSearchList)
            search.append(QString::fromStdString(domain));
        const QStringList network{
            joinedAddresses(orderedGateways(interface)),
            joinedAddresses(interface.dnsServers),
            QString::fromStdString(interface.dnsSuffix),
            search.join(QLatin1Char(' ')),
            interface.dhcp ? QStringLiteral("true") : QStringLiteral("false"),
            interface.dhcpServer ? addressString(*interface.dhcpServer) : QString(),
            csvTime(interface.leaseObtained),
            csvTime(interface.leaseExpires),
        };
        const std::vector<InterfaceAddress> addresses = orderedAddresses(interface);
        if (addresses.empty()) {
            text += csvLine(own + QStringList(6, QString()) + network);
            continue;
        }
        for (const InterfaceAddress& entry : addresses) {
            const QStringList fields{
                addressString(entry.address), QString::number(entry.prefixLength),
                originKeyword(entry.origin),  stateKeyword(entry.state),
                csvTime(entry.validUntil),    csvTime(entry.preferredUntil),
            };
            text += csvLine(own + fields + network);
        }
    }
    return text;
}

QString InterfaceModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const Line& line = lines_[size_t(row)];
    switch (column) {
    case 0:
        return line.label;
    case 1:
        return line.value;
    case 2:
        return line.note;
    default:
        return {};
    }
}

QString InterfaceModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString InterfaceModel::columnText(int column) const {
    if (column < 0 || column >= kColumnCount) return {};
    QStringList cells;
    for (int row = 0; row < count(); ++row)
        if (!lines_[size_t(row)].heading) cells.append(singleLine(cellText(row, column)));
    return cells.join(QLatin1Char('\n'));
}

QString InterfaceModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    return lines_[size_t(row)].address;
}

bool InterfaceModel::isHeading(int row) const {
    return row >= 0 && row < count() && lines_[size_t(row)].heading;
}

} // namespace corvane::app
