// The neighbour model's words: roles and their texts, the method, protocol
// and grouping names, details, subnets and groups, cells, copies and the CSV export.

#include "app/discovery/neighbor_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace corvane::app {

namespace {

bool isLinkLocal(const proto::IpAddress& a) {
    return a.isV6() && a.bytes[0] == 0xFE && (a.bytes[1] & 0xC0) == 0x80;
}

bool privateMac(const proto::MacAddress& mac) {
    return (mac.bytes[0] & 0x02) != 0;
}

QString macText(const proto::MacAddress& mac) {
    return QString::fromStdString(mac.toString());
}

QString timeText(const QDateTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString serviceText(const engine::DnsSdService& service, const QString& pattern) {
    const QString type = QString::fromStdString(service.type);
    if (service.instance.empty()) return type;
    return pattern.arg(QString::fromStdString(service.instance), type);
}

} // namespace

int NeighborModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> NeighborModel::roleNames() const {
    return {
        {KeyRole, "key"},
        {NameRole, "name"},
        {NameSourceRole, "nameSource"},
        {ServicesRole, "services"},
        {AddressesRole, "addresses"},
        {MacRole, "mac"},
        {PrivateMacRole, "privateMac"},
        {InterfaceNameRole, "interfaceName"},
        {RouterRole, "router"},
        {FoundRole, "found"},
        {FirstSeenRole, "firstSeen"},
        {ChangedRole, "changed"},
        {DetailsRole, "details"},
    };
}

QVariant NeighborModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant NeighborModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid()) return {};
    const int row = index.row();
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *rows_[size_t(row)].machine;
    switch (role) {
    case KeyRole:
        return keyOf(machine.interfaceIndex, machine.mac);
    case Qt::DisplayRole:
    case NameRole:
        return bestName(machine);
    case NameSourceRole: {
        QString source;
        bestName(machine, &source);
        return source;
    }
    case ServicesRole:
        return servicesText(machine);
    case AddressesRole: {
        QStringList texts;
        for (const Address& address : machine.addresses)
            texts.append(addressString(address.address));
        return texts;
    }
    case MacRole:
        return macText(machine.mac);
    case PrivateMacRole:
        return privateMac(machine.mac);
    case InterfaceNameRole:
        return interfaceName(machine.interfaceIndex);
    case RouterRole:
        return machine.router;
    case FoundRole:
        return foundText(machine);
    case FirstSeenRole:
        return timeText(machine.firstSeen);
    case ChangedRole:
        return changedHands(machine);
    case DetailsRole:
        return details(row);
    default:
        return {};
    }
}

QString NeighborModel::keyOf(uint32_t interfaceIndex, const proto::MacAddress& mac) {
    return QString::number(interfaceIndex) + QLatin1Char('|') + macText(mac);
}

QString NeighborModel::methodText(engine::DiscoveryMethod method) {
    switch (method) {
    case engine::DiscoveryMethod::Cache:
        return tr("neighbor cache");
    case engine::DiscoveryMethod::Arp:
        return tr("ARP");
    case engine::DiscoveryMethod::Ndp:
        return tr("NDP");
    case engine::DiscoveryMethod::AllNodes:
        return tr("all-nodes ping");
    case engine::DiscoveryMethod::Eui64:
        return tr("EUI-64 guess");
    }
    return {};
}

QString NeighborModel::methodKeyword(engine::DiscoveryMethod method) {
    switch (method) {
    case engine::DiscoveryMethod::Cache:
        return QStringLiteral("cache");
    case engine::DiscoveryMethod::Arp:
        return QStringLiteral("arp");
    case engine::DiscoveryMethod::Ndp:
        return QStringLiteral("ndp");
    case engine::DiscoveryMethod::AllNodes:
        return QStringLiteral("all_nodes");
    case engine::DiscoveryMethod::Eui64:
        return QStringLiteral("eui64");
    }
    return {};
}

QString NeighborModel::protocolText(engine::LanNameProtocol protocol) {
    switch (protocol) {
    case engine::LanNameProtocol::Mdns:
        return QStringLiteral("mDNS");
    case engine::LanNameProtocol::Llmnr:
        return QStringLiteral("LLMNR");
    case engine::LanNameProtocol::NetBios:
        return QStringLiteral("NetBIOS");
    }
    return {};
}

QString NeighborModel::groupingName(Grouping grouping) {
    switch (grouping) {
    case Grouping::Network:
        return tr("Network");
    case Grouping::Subnet:
        return tr("Subnet");
    case Grouping::Kind:
        return tr("Kind");
    case Grouping::Maker:
        return tr("Maker (MAC prefix)");
    }
    return {};
}

QString NeighborModel::groupingCaption(Grouping grouping) {
    switch (grouping) {
    case Grouping::Network:
        return tr("Grouped by network");
    case Grouping::Subnet:
        return tr("Grouped by subnet");
    case Grouping::Kind:
        return tr("Grouped by kind");
    case Grouping::Maker:
        return tr("Grouped by maker's MAC prefix");
    }
    return {};
}

QString NeighborModel::addressString(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

QString NeighborModel::lanName(const Machine& machine, engine::LanNameProtocol protocol) {
    for (const LanNameEntry& entry : machine.lanNames) {
        if (entry.protocol == protocol) return entry.name;
    }
    return {};
}

QString NeighborModel::bestName(const Machine& machine, QString* source) const {
    if (source) source->clear();
    // Names come from the network: shown with their direction marks written
    // out; the export keeps them as they came.
    for (const Address& address : machine.addresses) {
        if (!address.name.isEmpty()) return withVisibleDirectionMarks(address.name);
    }
    for (auto protocol : {engine::LanNameProtocol::Mdns, engine::LanNameProtocol::NetBios,
                          engine::LanNameProtocol::Llmnr}) {
        const QString name = lanName(machine, protocol);
        if (name.isEmpty()) continue;
        if (source) *source = protocolText(protocol);
        return withVisibleDirectionMarks(name);
    }
    return {};
}

QString NeighborModel::interfaceName(uint32_t interfaceIndex) const {
    for (const net::NetworkInterface& interface : interfaces_) {
        if (interface.index == interfaceIndex) return QString::fromStdString(interface.name);
    }
    return tr("Interface %1").arg(interfaceIndex);
}

QString NeighborModel::servicesText(const Machine& machine) const {
    QStringList labels;
    for (const engine::DnsSdService& service : machine.services) {
        QString label = QString::fromStdString(service.type);
        label = label.left(label.indexOf(QLatin1Char('.')));
        if (label.startsWith(QLatin1Char('_'))) label.remove(0, 1);
        if (!labels.contains(label)) labels.append(label);
    }
    return labels.join(QStringLiteral(", "));
}

QString NeighborModel::foundText(const Machine& machine) const {
    static constexpr std::array kOrder = {
        engine::DiscoveryMethod::Arp, engine::DiscoveryMethod::Ndp,
        engine::DiscoveryMethod::AllNodes, engine::DiscoveryMethod::Eui64,
        engine::DiscoveryMethod::Cache};
    QStringList texts;
    for (engine::DiscoveryMethod method : kOrder) {
        if (std::any_of(machine.addresses.begin(), machine.addresses.end(),
                        [method](const Address& a) { return a.method == method; }))
            texts.append(methodText(method));
    }
    return texts.join(QStringLiteral(", "));
}

bool NeighborModel::changedHands(const Machine& machine) {
    return !machine.moves.empty();
}

NeighborModel::MarkFacts NeighborModel::markFacts(int row) const {
    const Machine& machine = *rows_[size_t(row)].machine;
    return {machine.router, privateMac(machine.mac), changedHands(machine)};
}

QString NeighborModel::shortLabel(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *rows_[size_t(row)].machine;
    const QString name = bestName(machine);
    if (!name.isEmpty()) return name.left(name.indexOf(QLatin1Char('.')));
    if (!machine.addresses.empty()) {
        proto::IpAddress plain = machine.addresses.front().address;
        plain.zone.clear();
        return addressString(plain);
    }
    return macText(machine.mac);
}

QString NeighborModel::details(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *rows_[size_t(row)].machine;
    QStringList lines;
    const QString name = bestName(machine);
    if (!name.isEmpty()) lines.append(name);
    for (const LanNameEntry& entry : machine.lanNames) {
        const QString name = withVisibleDirectionMarks(entry.name);
        if (entry.group.isEmpty())
            lines.append(tr("%1, as it tells with %2").arg(name, protocolText(entry.protocol)));
        else
            lines.append(tr("%1 in %2, as it tells with %3")
                             .arg(name, withVisibleDirectionMarks(entry.group),
                                  protocolText(entry.protocol)));
    }
    if (!machine.services.empty()) {
        QStringList services;
        for (const engine::DnsSdService& service : machine.services)
            services.append(serviceText(service, QStringLiteral("%1 (%2)")));
        lines.append(tr("Services: %1").arg(services.join(QStringLiteral(", "))));
    }
    if (machine.router) lines.append(tr("A router"));
    const QString mac = macText(machine.mac);
    if (privateMac(machine.mac))
        lines.append(tr("MAC address %1, a private one: the device made it up, so it doesn't tell "
                        "the maker.")
                         .arg(mac));
    else
        lines.append(tr("MAC address %1, with the maker's prefix %2")
                         .arg(mac, QString::fromStdString(machine.mac.ouiText())));
    lines.append(tr("On %1").arg(interfaceName(machine.interfaceIndex)));
    if (machine.addresses.empty()) lines.append(tr("No address of its own anymore"));
    for (const Address& address : machine.addresses)
        lines.append(tr("%1: %2, %3")
                         .arg(addressString(address.address), methodText(address.method),
                              timeText(address.seen)));
    for (const AddressMove& move : machine.moves) {
        if (move.cameFrom)
            lines.append(
                tr("%1 came from %2 at %3: another device had it before, or this one "
                   "pretends to have it.")
                    .arg(addressString(move.address), macText(move.otherMac), timeText(move.at)));
        else
            lines.append(
                tr("%1 went to %2 at %3.")
                    .arg(addressString(move.address), macText(move.otherMac), timeText(move.at)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString NeighborModel::subnetOf(const Machine& machine) const {
    const auto v4 = std::find_if(machine.addresses.begin(), machine.addresses.end(),
                                 [](const Address& a) { return a.address.isV4(); });
    if (v4 != machine.addresses.end()) {
        for (const net::NetworkInterface& interface : interfaces_) {
            if (interface.index != machine.interfaceIndex) continue;
            for (const net::InterfaceAddress& own : interface.addresses) {
                if (!own.address.isV4() || own.prefixLength > 31) continue;
                const auto block = proto::AddressRange::fromPrefix(own.address, own.prefixLength);
                if (block.contains(v4->address)) return QString::fromStdString(block.toString());
            }
        }
        return QString::fromStdString(proto::AddressRange::fromPrefix(v4->address, 24).toString());
    }
    for (const Address& address : machine.addresses) {
        if (isLinkLocal(address.address)) continue;
        proto::IpAddress plain = address.address;
        plain.zone.clear();
        return QString::fromStdString(proto::AddressRange::fromPrefix(plain, 64).toString());
    }
    if (machine.addresses.empty()) return tr("No address");
    return tr("Link-local only on %1").arg(interfaceName(machine.interfaceIndex));
}

QList<NeighborModel::Group> NeighborModel::groups(Grouping grouping) const {
    const QString routers = tr("Routers"), hosts = tr("Hosts"),
                  privates = tr("Private MAC addresses");
    QList<Group> result;
    // By network the rows come interface by interface: the group of the row
    // before is looked up again, not its name made for every row.
    uint32_t lastInterface = 0;
    qsizetype lastGroup = -1;
    for (int row = 0; row < count(); ++row) {
        const Machine& machine = *rows_[size_t(row)].machine;
        QString name;
        switch (grouping) {
        case Grouping::Network:
            if (lastGroup >= 0 && machine.interfaceIndex == lastInterface) {
                result[lastGroup].rows.append(row);
                continue;
            }
            name = interfaceName(machine.interfaceIndex);
            break;
        case Grouping::Subnet:
            name = subnetOf(machine);
            break;
        case Grouping::Kind:
            name = machine.router ? routers : privateMac(machine.mac) ? privates : hosts;
            break;
        case Grouping::Maker:
            name = privateMac(machine.mac)
                       ? privates
                       : QString::fromStdString(machine.mac.ouiText()).toUpper();
            break;
        }
        auto group = std::find_if(result.begin(), result.end(),
                                  [&](const Group& g) { return g.name == name; });
        if (group == result.end()) {
            result.append({name, {row}});
            group = result.end() - 1;
        } else {
            group->rows.append(row);
        }
        lastInterface = machine.interfaceIndex;
        lastGroup = group - result.begin();
    }
    if (grouping == Grouping::Kind) {
        const QStringList order = {routers, hosts, privates};
        std::stable_sort(result.begin(), result.end(), [&](const Group& a, const Group& b) {
            return order.indexOf(a.name) < order.indexOf(b.name);
        });
    } else if (grouping == Grouping::Maker) {
        std::stable_sort(result.begin(), result.end(), [&](const Group& a, const Group& b) {
            const bool pa = a.name == privates, pb = b.name == privates;
            if (pa != pb) return pb;
            return !pa && a.name < b.name;
        });
    }
    return result;
}

QString NeighborModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *rows_[size_t(row)].machine;
    switch (column) {
    case 0: {
        QStringList texts;
        for (const Address& address : machine.addresses)
            texts.append(addressString(address.address));
        return texts.join(QStringLiteral(", "));
    }
    case 1: {
        QStringList words;
        if (machine.router) words.append(tr("router"));
        QString source;
        const QString name = bestName(machine, &source);
        if (!name.isEmpty()) words.append(name);
        if (!source.isEmpty()) words.append(source);
        const QString services = servicesText(machine);
        if (!services.isEmpty()) words.append(services);
        if (changedHands(machine)) words.append(tr("address changed hands"));
        return words.join(QLatin1Char(' '));
    }
    case 2:
        return privateMac(machine.mac) ? macText(machine.mac) + tr(" private")
                                       : macText(machine.mac);
    case 3:
        return interfaceName(machine.interfaceIndex);
    case 4:
        return foundText(machine);
    case 5:
        return timeText(machine.firstSeen);
    default:
        return {};
    }
}

QString NeighborModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString NeighborModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString NeighborModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    QStringList texts;
    for (const Address& address : rows_[size_t(row)].machine->addresses)
        texts.append(addressString(address.address));
    return texts.join(QLatin1Char('\n'));
}

QString NeighborModel::targetAt(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *rows_[size_t(row)].machine;
    if (machine.addresses.empty()) return {};
    return addressString(machine.addresses.front().address);
}

namespace {

// The machine list's columns, their pixel widths those of the style's default
// font; Name takes what the others leave. A MAC address and a time show whole.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("NeighborList", "Addresses"), 270, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("NeighborList", "Name"), 0, 100, nullptr, -1},
    {QT_TRANSLATE_NOOP("NeighborList", "MAC address"), 170, 0, "00:00:00:00:00:00", -1},
    {QT_TRANSLATE_NOOP("NeighborList", "Interface"), 120, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("NeighborList", "Found by"), 180, 120, nullptr, -1},
    {QT_TRANSLATE_NOOP("NeighborList", "Found at"), 72, 0, "00:00:00", -1},
};
static_assert(std::size(kColumns) == NeighborModel::kColumnCount);
constexpr const char* kCsvKeys[] = {
    "interface",    "mac",       "address",    "name",         "router",        "found_by", "seen",
    "previous_mac", "mdns_name", "llmnr_name", "netbios_name", "netbios_group", "services"};

} // namespace

const ResultTable& NeighborModel::columns() {
    static const ResultTable table{"NeighborList", kColumns, kCsvKeys};
    return table;
}

QString NeighborModel::toCsv() const {
    QString csv = csvHeader(columns());
    for (const Row& row : rows_) {
        const Machine& machine = *row.machine;
        QString netbiosGroup;
        for (const LanNameEntry& entry : machine.lanNames) {
            if (entry.protocol == engine::LanNameProtocol::NetBios) {
                netbiosGroup = entry.group;
                break;
            }
        }
        QStringList services;
        for (const engine::DnsSdService& service : machine.services)
            services.append(serviceText(service, QStringLiteral("%1.%2")));
        const QString iface = interfaceName(machine.interfaceIndex);
        const QString mac = macText(machine.mac);
        for (const Address& address : machine.addresses) {
            const QStringList fields = {
                iface,
                mac,
                addressString(address.address),
                address.name,
                machine.router ? QStringLiteral("true") : QStringLiteral("false"),
                methodKeyword(address.method),
                isoWithOffset(address.seen),
                address.cameFrom ? macText(*address.cameFrom) : QString(),
                lanName(machine, engine::LanNameProtocol::Mdns),
                lanName(machine, engine::LanNameProtocol::Llmnr),
                lanName(machine, engine::LanNameProtocol::NetBios),
                netbiosGroup,
                services.join(QStringLiteral("; ")),
            };
            csv += csvLine(fields);
        }
    }
    return csv;
}

} // namespace corvane::app
