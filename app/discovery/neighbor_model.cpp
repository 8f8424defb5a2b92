// The machine model of Net Discovery: merging of sightings into machines, their
// order and updates, and every text, group and export made from the records.

#include "app/discovery/neighbor_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace corvane::app {

namespace {

QDateTime localTime(const engine::EventTime& time) {
    // Truncated toward zero, as integer division does.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.time_since_epoch().count() / 1000));
}

int addressRank(const proto::IpAddress& a) {
    if (a.isV4()) return 0;
    if (a.bytes[0] == 0xFC || a.bytes[0] == 0xFD) return 2;
    if (a.bytes[0] == 0xFE && (a.bytes[1] & 0xC0) == 0x80) return 3;
    return 1;
}

bool isLinkLocal(const proto::IpAddress& a) {
    return addressRank(a) == 3;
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

// ISO 8601 with milliseconds at the local offset of that instant, Z for UTC.
QString isoText(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const QDateTime fixed = time.toOffsetFromUtc(offset);
    QString text = fixed.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset == 0) return text + QLatin1Char('Z');
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString serviceText(const engine::DnsSdService& service, const QString& pattern) {
    const QString type = QString::fromStdString(service.type);
    if (service.instance.empty()) return type;
    return pattern.arg(QString::fromStdString(service.instance), type);
}

bool sameServices(const std::vector<engine::DnsSdService>& a,
                  const std::vector<engine::DnsSdService>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].instance != b[i].instance) return false;
    }
    return true;
}

bool sameAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    return proto::compareAddresses(a, b) == 0;
}

} // namespace

NeighborModel::NeighborModel(QObject* parent) : QAbstractListModel(parent) {}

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
    if (!index.isValid() || index.parent().isValid()) return {};
    const int row = index.row();
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *m_rows[size_t(row)].machine;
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

int NeighborModel::addressCount() const {
    int n = 0;
    for (const Row& row : m_rows)
        n += int(row.machine->addresses.size());
    return n;
}

int NeighborModel::routerCount() const {
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const Row& row) { return row.machine->router; }));
}

int NeighborModel::changeCount() const {
    int n = 0;
    for (const Row& row : m_rows) {
        for (const AddressMove& move : row.machine->moves)
            n += move.cameFrom ? 1 : 0;
    }
    return n;
}

// ---- Records, order and merging ----

QString NeighborModel::keyOf(uint32_t interfaceIndex, const proto::MacAddress& mac) {
    return QString::number(interfaceIndex) + QLatin1Char('|') + macText(mac);
}

NeighborModel::MachineId NeighborModel::idOf(uint32_t interfaceIndex,
                                             const proto::MacAddress& mac) {
    quint64 id = 0;
    for (uint8_t byte : mac.bytes)
        id = (id << 8) | byte;
    return {interfaceIndex, id};
}

NeighborModel::OrderKey NeighborModel::orderKeyOf(const Machine& machine) {
    OrderKey key;
    key.interfaceIndex = machine.interfaceIndex;
    key.mac = machine.mac;
    key.router = machine.router;
    key.hasAddress = !machine.addresses.empty();
    if (key.hasAddress) {
        const proto::IpAddress& first = machine.addresses.front().address;
        key.rank = addressRank(first);
        key.first = first.bytes;
        if (first.isV4()) std::fill(key.first.begin() + 4, key.first.end(), uint8_t(0));
    }
    return key;
}

bool NeighborModel::addressBefore(const proto::IpAddress& a, const proto::IpAddress& b) {
    const int rankA = addressRank(a), rankB = addressRank(b);
    if (rankA != rankB) return rankA < rankB;
    return proto::compareAddresses(a, b) < 0;
}

int NeighborModel::interfacePosition(uint32_t interfaceIndex) const {
    return m_positions.value(interfaceIndex, int(m_interfaces.size()));
}

bool NeighborModel::keyBefore(const OrderKey& a, const OrderKey& b) const {
    if (!m_interfaces.empty()) {
        const int pa = interfacePosition(a.interfaceIndex),
                  pb = interfacePosition(b.interfaceIndex);
        if (pa != pb) return pa < pb;
    }
    if (a.router != b.router) return a.router;
    if (a.hasAddress != b.hasAddress) return a.hasAddress;
    if (a.hasAddress) {
        // Rank 0 is IPv4 alone, so equal ranks mean one family: bytes decide.
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.first != b.first) return a.first < b.first;
    }
    return a.mac.bytes < b.mac.bytes;
}

bool NeighborModel::lessThan(const Machine& a, const Machine& b) const {
    return keyBefore(orderKeyOf(a), orderKeyOf(b));
}

void NeighborModel::remember(const Machine& machine) {
    m_keys.insert(idOf(machine.interfaceIndex, machine.mac), orderKeyOf(machine));
}

int NeighborModel::findRow(const OrderKey& key) const {
    // The rows are in order, so the machine is among those that tie with its key.
    auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), key,
        [this](const Row& row, const OrderKey& wanted) { return keyBefore(row.key, wanted); });
    for (; it != m_rows.end(); ++it) {
        if (it->key.interfaceIndex == key.interfaceIndex && it->key.mac == key.mac)
            return int(it - m_rows.begin());
        if (keyBefore(key, it->key)) break;
    }
    // Not where the order says: a linear look as the last resort.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].key.interfaceIndex == key.interfaceIndex && m_rows[row].key.mac == key.mac)
            return int(row);
    }
    return -1;
}

int NeighborModel::machineAt(uint32_t interfaceIndex, const proto::MacAddress& mac) const {
    const auto it = m_keys.constFind(idOf(interfaceIndex, mac));
    if (it == m_keys.constEnd()) return -1;
    return findRow(*it);
}

int NeighborModel::machineWith(const proto::IpAddress& address) const {
    for (size_t row = 0; row < m_rows.size(); ++row) {
        for (const Address& held : m_rows[row].machine->addresses) {
            if (sameAddress(held.address, address)) return int(row);
        }
    }
    return -1;
}

QList<int> NeighborModel::rowsWith(const proto::IpAddress& address, bool firstOnly) const {
    QList<int> rows;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        for (const Address& held : m_rows[row].machine->addresses) {
            if (!sameAddress(held.address, address)) continue;
            // fe80::1 on two links are two addresses: a zone picks its link.
            if (!address.zone.empty() && held.address.zone != address.zone) continue;
            rows.append(int(row));
            if (firstOnly) return rows;
            break;
        }
    }
    return rows;
}

QString NeighborModel::keyAt(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *m_rows[size_t(row)].machine;
    return keyOf(machine.interfaceIndex, machine.mac);
}

int NeighborModel::rowOf(const QString& key) const {
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar <= 0) return -1;
    bool ok = false;
    const uint32_t index = key.left(bar).toUInt(&ok);
    if (!ok) return -1;
    const auto mac = proto::MacAddress::parse(key.mid(bar + 1).toStdString());
    if (!mac) return -1;
    const int row = machineAt(index, *mac);
    // Only the exact text names the machine.
    return row >= 0 && keyAt(row) == key ? row : -1;
}

void NeighborModel::setInterfaces(const std::vector<net::NetworkInterface>& interfaces) {
    beginResetModel();
    m_interfaces = interfaces;
    m_positions.clear();
    for (size_t i = 0; i < m_interfaces.size(); ++i) {
        if (!m_positions.contains(m_interfaces[i].index))
            m_positions.insert(m_interfaces[i].index, int(i));
    }
    m_rows.clear();
    m_keys.clear();
    endResetModel();
    emit countChanged();
}

void NeighborModel::clear() {
    setInterfaces({});
}

int NeighborModel::place(int row) {
    if (row < 0 || row >= count()) return row;
    const OrderKey key = orderKeyOf(*m_rows[size_t(row)].machine);
    m_rows[size_t(row)].key = key;
    // The other rows are in order: count those before by binary search.
    const int others = count() - 1;
    int low = 0, high = others;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int at = mid < row ? mid : mid + 1;
        if (keyBefore(m_rows[size_t(at)].key, key))
            low = mid + 1;
        else
            high = mid;
    }
    const int n = low;
    if (n == row) return row;
    beginMoveRows({}, row, row, {}, n > row ? n + 1 : n);
    const auto at = m_rows.begin();
    if (n < row)
        std::rotate(at + n, at + row, at + row + 1);
    else
        std::rotate(at + row, at + row + 1, at + n + 1);
    endMoveRows();
    return n;
}

void NeighborModel::changed(int row) {
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {});
}

void NeighborModel::addSightings(const std::vector<engine::NeighborSighting>& sightings) {
    if (sightings.empty()) return;
    // Machines new to this batch wait here and join the rows at its end, one
    // insert per run of neighbouring rows: a sweep's first batch can bring
    // thousands, and every insert signal costs each view a pass.
    std::vector<Row> fresh;
    QHash<MachineId, size_t> freshAt;
    const auto freshMachine = [&](uint32_t interfaceIndex,
                                  const proto::MacAddress& mac) -> Machine* {
        const auto it = freshAt.constFind(idOf(interfaceIndex, mac));
        return it == freshAt.constEnd() ? nullptr : fresh[*it].machine.get();
    };

    for (const engine::NeighborSighting& sighting : sightings) {
        const QDateTime t = localTime(sighting.time);

        if (sighting.previousMac) {
            const auto drop = [&](Machine& holder) {
                std::erase_if(holder.addresses, [&](const Address& held) {
                    return sameAddress(held.address, sighting.address);
                });
                holder.moves.push_back({sighting.address, sighting.mac, false, t});
            };
            if (Machine* waiting = freshMachine(sighting.interfaceIndex, *sighting.previousMac)) {
                drop(*waiting);
            } else if (const int old = machineAt(sighting.interfaceIndex, *sighting.previousMac);
                       old >= 0) {
                Machine& holder = *m_rows[size_t(old)].machine;
                drop(holder);
                remember(holder);
                changed(place(old));
            }
        }

        Address address{sighting.address, sighting.method, t, QString(), sighting.previousMac};
        int row = -1;
        Machine* machine = freshMachine(sighting.interfaceIndex, sighting.mac);
        if (!machine) {
            row = machineAt(sighting.interfaceIndex, sighting.mac);
            if (row >= 0) machine = m_rows[size_t(row)].machine.get();
        }
        if (machine) {
            machine->router = machine->router || sighting.router;
            const bool known = std::any_of(
                machine->addresses.begin(), machine->addresses.end(),
                [&](const Address& held) { return sameAddress(held.address, address.address); });
            if (!known) {
                const auto at =
                    std::upper_bound(machine->addresses.begin(), machine->addresses.end(), address,
                                     [](const Address& a, const Address& b) {
                                         return addressBefore(a.address, b.address);
                                     });
                machine->addresses.insert(at, std::move(address));
            }
            if (sighting.previousMac)
                machine->moves.push_back({sighting.address, *sighting.previousMac, true, t});
            if (row >= 0) {
                remember(*machine);
                changed(place(row));
            }
            continue;
        }

        auto created = std::make_unique<Machine>();
        created->interfaceIndex = sighting.interfaceIndex;
        created->mac = sighting.mac;
        created->addresses.push_back(std::move(address));
        created->router = sighting.router;
        created->firstSeen = t;
        if (sighting.previousMac)
            created->moves.push_back({sighting.address, *sighting.previousMac, true, t});
        freshAt.insert(idOf(sighting.interfaceIndex, sighting.mac), fresh.size());
        fresh.push_back(Row{OrderKey{}, std::move(created)});
    }

    insertRuns(fresh);
    emit countChanged();
}

void NeighborModel::insertRuns(std::vector<Row>& fresh) {
    for (Row& row : fresh)
        row.key = orderKeyOf(*row.machine);
    const auto before = [this](const Row& a, const Row& b) { return keyBefore(a.key, b.key); };
    std::sort(fresh.begin(), fresh.end(), before);
    size_t from = 0; // rows before it are settled
    for (size_t first = 0; first < fresh.size();) {
        const auto at =
            std::upper_bound(m_rows.begin() + qsizetype(from), m_rows.end(), fresh[first], before);
        size_t last = first + 1;
        while (last < fresh.size() && (at == m_rows.end() || before(fresh[last], *at)))
            ++last;
        const int position = int(at - m_rows.begin());
        const int length = int(last - first);
        beginInsertRows({}, position, position + length - 1);
        for (size_t i = first; i < last; ++i)
            m_keys.insert(idOf(fresh[i].key.interfaceIndex, fresh[i].key.mac), fresh[i].key);
        m_rows.insert(at, std::make_move_iterator(fresh.begin() + qsizetype(first)),
                      std::make_move_iterator(fresh.begin() + qsizetype(last)));
        endInsertRows();
        from = size_t(position + length);
        first = last;
    }
}

void NeighborModel::setName(const proto::IpAddress& address, const QString& name) {
    for (int row : rowsWith(address, false)) {
        bool named = false;
        for (Address& held : m_rows[size_t(row)].machine->addresses) {
            if (!sameAddress(held.address, address) || held.name == name) continue;
            held.name = name;
            named = true;
        }
        if (named) changed(row);
    }
}

void NeighborModel::setLanName(const proto::IpAddress& address, engine::LanNameProtocol protocol,
                               const QString& name, const QString& group) {
    if (name.isEmpty()) return;
    const QList<int> rows = rowsWith(address, true);
    if (rows.isEmpty()) return;
    Machine& machine = *m_rows[size_t(rows.front())].machine;
    auto entry = std::find_if(machine.lanNames.begin(), machine.lanNames.end(),
                              [&](const LanNameEntry& e) { return e.protocol == protocol; });
    if (entry == machine.lanNames.end()) {
        machine.lanNames.push_back({protocol, name, group});
    } else {
        if (entry->name == name && entry->group == group) return;
        entry->name = name;
        entry->group = group;
    }
    changed(rows.front());
}

void NeighborModel::setServices(const proto::IpAddress& address,
                                const std::vector<engine::DnsSdService>& services) {
    const QList<int> rows = rowsWith(address, true);
    if (rows.isEmpty()) return;
    Machine& machine = *m_rows[size_t(rows.front())].machine;
    if (sameServices(machine.services, services)) return;
    machine.services = services;
    changed(rows.front());
}

// ---- Texts ----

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
    for (const net::NetworkInterface& interface : m_interfaces) {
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

QString NeighborModel::shortLabel(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *m_rows[size_t(row)].machine;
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
    const Machine& machine = *m_rows[size_t(row)].machine;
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
        for (const net::NetworkInterface& interface : m_interfaces) {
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
    for (int row = 0; row < count(); ++row) {
        const Machine& machine = *m_rows[size_t(row)].machine;
        QString name;
        switch (grouping) {
        case Grouping::Network:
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
        if (group == result.end())
            result.append({name, {row}});
        else
            group->rows.append(row);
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
    const Machine& machine = *m_rows[size_t(row)].machine;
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
    for (const Address& address : m_rows[size_t(row)].machine->addresses)
        texts.append(addressString(address.address));
    return texts.join(QLatin1Char('\n'));
}

QString NeighborModel::targetAt(int row) const {
    if (row < 0 || row >= count()) return {};
    const Machine& machine = *m_rows[size_t(row)].machine;
    if (machine.addresses.empty()) return {};
    return addressString(machine.addresses.front().address);
}

QString NeighborModel::toCsv() const {
    const QString crlf = QStringLiteral("\r\n");
    QString csv = QStringLiteral("interface,mac,address,name,router,found_by,seen,previous_mac,"
                                 "mdns_name,llmnr_name,netbios_name,netbios_group,services") +
                  crlf;
    for (const Row& row : m_rows) {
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
                isoText(address.seen),
                address.cameFrom ? macText(*address.cameFrom) : QString(),
                lanName(machine, engine::LanNameProtocol::Mdns),
                lanName(machine, engine::LanNameProtocol::Llmnr),
                lanName(machine, engine::LanNameProtocol::NetBios),
                netbiosGroup,
                services.join(QStringLiteral("; ")),
            };
            QStringList quoted;
            for (const QString& field : fields)
                quoted.append(csvField(field));
            csv += quoted.join(QLatin1Char(',')) + crlf;
        }
    }
    return csv;
}

} // namespace corvane::app
