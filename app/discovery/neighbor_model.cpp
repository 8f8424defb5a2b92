// The machine model of Net Discovery: merging of sightings into machines, their
// order and updates. Its words (roles, cells, details, groups and the CSV
// export) are in neighbor_texts.cpp.

#include "app/discovery/neighbor_model.h"

#include <algorithm>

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

// ---- Records, order and merging ----
NeighborModel::MachineId NeighborModel::idOf(uint32_t interfaceIndex,
                                             const proto::MacAddress& mac) {
    quint64 id = 0;
    for (uint8_t byte : mac.bytes)
        id = (id << 8) | byte;
    return {interfaceIndex, id};
}

NeighborModel::OrderKey NeighborModel::orderKeyOf(const Machine& machine) const {
    OrderKey key;
    key.interfaceIndex = machine.interfaceIndex;
    key.position = interfacePosition(machine.interfaceIndex);
    key.mac = idOf(machine.interfaceIndex, machine.mac).second;
    key.router = machine.router;
    key.hasAddress = !machine.addresses.empty();
    if (key.hasAddress) {
        const proto::IpAddress& first = machine.addresses.front().address;
        key.rank = addressRank(first);
        const size_t length = first.isV4() ? 4 : 16;
        for (size_t i = 0; i < 16; ++i) {
            const quint64 byte = i < length ? first.bytes[i] : 0;
            (i < 8 ? key.firstHigh : key.firstLow) |= byte << (8 * (7 - i % 8));
        }
    }
    return key;
}

bool NeighborModel::addressBefore(const proto::IpAddress& a, const proto::IpAddress& b) {
    const int rankA = addressRank(a), rankB = addressRank(b);
    if (rankA != rankB) return rankA < rankB;
    return proto::compareAddresses(a, b) < 0;
}

int NeighborModel::interfacePosition(uint32_t interfaceIndex) const {
    return positions_.value(interfaceIndex, int(interfaces_.size()));
}

bool NeighborModel::keyBefore(const OrderKey& a, const OrderKey& b) {
    if (a.position != b.position) return a.position < b.position;
    if (a.router != b.router) return a.router;
    if (a.hasAddress != b.hasAddress) return a.hasAddress;
    // Rank 0 is IPv4 alone, so equal ranks mean one family: bytes decide.
    // Without an address all three are 0 on both sides.
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.firstHigh != b.firstHigh) return a.firstHigh < b.firstHigh;
    if (a.firstLow != b.firstLow) return a.firstLow < b.firstLow;
    return a.mac < b.mac;
}

bool NeighborModel::lessThan(const Machine& a, const Machine& b) const {
    return keyBefore(orderKeyOf(a), orderKeyOf(b));
}

void NeighborModel::remember(const Machine& machine) {
    keys_.insert(idOf(machine.interfaceIndex, machine.mac), orderKeyOf(machine));
}

int NeighborModel::findRow(const OrderKey& key) const {
    // The rows are in order, so the machine is among those that tie with its key.
    auto it = std::lower_bound(
        rows_.begin(), rows_.end(), key,
        [](const Row& row, const OrderKey& wanted) { return keyBefore(row.key, wanted); });
    for (; it != rows_.end(); ++it) {
        if (it->key.interfaceIndex == key.interfaceIndex && it->key.mac == key.mac)
            return int(it - rows_.begin());
        if (keyBefore(key, it->key)) break;
    }
    // Not where the order says: a linear look as the last resort.
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].key.interfaceIndex == key.interfaceIndex && rows_[row].key.mac == key.mac)
            return int(row);
    }
    return -1;
}

int NeighborModel::machineAt(uint32_t interfaceIndex, const proto::MacAddress& mac) const {
    const auto it = keys_.constFind(idOf(interfaceIndex, mac));
    if (it == keys_.constEnd()) return -1;
    return findRow(*it);
}

int NeighborModel::machineWith(const proto::IpAddress& address) const {
    for (size_t row = 0; row < rows_.size(); ++row) {
        for (const Address& held : rows_[row].machine->addresses) {
            if (sameAddress(held.address, address)) return int(row);
        }
    }
    return -1;
}

QList<int> NeighborModel::rowsWith(const proto::IpAddress& address, bool firstOnly) const {
    QList<int> rows;
    for (size_t row = 0; row < rows_.size(); ++row) {
        for (const Address& held : rows_[row].machine->addresses) {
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
    const Machine& machine = *rows_[size_t(row)].machine;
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
    interfaces_ = interfaces;
    positions_.clear();
    for (size_t i = 0; i < interfaces_.size(); ++i) {
        if (!positions_.contains(interfaces_[i].index))
            positions_.insert(interfaces_[i].index, int(i));
    }
    rows_.clear();
    keys_.clear();
    addressCount_ = routerCount_ = changeCount_ = 0;
    endResetModel();
    emit countChanged();
}

void NeighborModel::clear() {
    setInterfaces({});
}

int NeighborModel::place(int row) {
    if (row < 0 || row >= count()) return row;
    const OrderKey key = orderKeyOf(*rows_[size_t(row)].machine);
    rows_[size_t(row)].key = key;
    // The other rows are in order: count those before by binary search.
    const int others = count() - 1;
    int low = 0, high = others;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int at = mid < row ? mid : mid + 1;
        if (keyBefore(rows_[size_t(at)].key, key))
            low = mid + 1;
        else
            high = mid;
    }
    const int n = low;
    if (n == row) return row;
    beginMoveRows({}, row, row, {}, n > row ? n + 1 : n);
    const auto at = rows_.begin();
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
    fresh.reserve(sightings.size());
    freshAt.reserve(qsizetype(sightings.size()));
    const auto freshMachine = [&](uint32_t interfaceIndex,
                                  const proto::MacAddress& mac) -> Machine* {
        const auto it = freshAt.constFind(idOf(interfaceIndex, mac));
        return it == freshAt.constEnd() ? nullptr : fresh[*it].machine.get();
    };

    // A read of the neighbour cache gives all its sightings one time, and a
    // local time costs the C library a look at the time zone each.
    std::optional<engine::EventTime> lastTime;
    QDateTime t;
    for (const engine::NeighborSighting& sighting : sightings) {
        if (sighting.time != lastTime) {
            lastTime = sighting.time;
            t = localTime(sighting.time);
        }

        if (sighting.previousMac) {
            const auto drop = [&](Machine& holder) {
                addressCount_ -= int(std::erase_if(holder.addresses, [&](const Address& held) {
                    return sameAddress(held.address, sighting.address);
                }));
                holder.moves.push_back({sighting.address, sighting.mac, false, t});
            };
            if (Machine* waiting = freshMachine(sighting.interfaceIndex, *sighting.previousMac)) {
                drop(*waiting);
            } else if (const int old = machineAt(sighting.interfaceIndex, *sighting.previousMac);
                       old >= 0) {
                Machine& holder = *rows_[size_t(old)].machine;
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
            if (row >= 0) machine = rows_[size_t(row)].machine.get();
        }
        if (machine) {
            if (sighting.router && !machine->router) {
                machine->router = true;
                ++routerCount_;
            }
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
                ++addressCount_;
            }
            if (sighting.previousMac) {
                machine->moves.push_back({sighting.address, *sighting.previousMac, true, t});
                ++changeCount_;
            }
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
        if (sighting.previousMac) {
            created->moves.push_back({sighting.address, *sighting.previousMac, true, t});
            ++changeCount_;
        }
        ++addressCount_;
        routerCount_ += sighting.router ? 1 : 0;
        freshAt.insert(idOf(sighting.interfaceIndex, sighting.mac), fresh.size());
        fresh.push_back(Row{OrderKey{}, std::move(created)});
    }

    insertRuns(fresh);
    emit countChanged();
}

void NeighborModel::insertRuns(std::vector<Row>& fresh) {
    for (Row& row : fresh)
        row.key = orderKeyOf(*row.machine);
    const auto before = [](const Row& a, const Row& b) { return keyBefore(a.key, b.key); };
    std::sort(fresh.begin(), fresh.end(), before);
    keys_.reserve(keys_.size() + qsizetype(fresh.size()));
    size_t from = 0; // rows before it are settled
    for (size_t first = 0; first < fresh.size();) {
        const auto at =
            std::upper_bound(rows_.begin() + qsizetype(from), rows_.end(), fresh[first], before);
        size_t last = first + 1;
        while (last < fresh.size() && (at == rows_.end() || before(fresh[last], *at)))
            ++last;
        const int position = int(at - rows_.begin());
        const int length = int(last - first);
        beginInsertRows({}, position, position + length - 1);
        for (size_t i = first; i < last; ++i)
            keys_.insert({fresh[i].key.interfaceIndex, fresh[i].key.mac}, fresh[i].key);
        rows_.insert(at, std::make_move_iterator(fresh.begin() + qsizetype(first)),
                     std::make_move_iterator(fresh.begin() + qsizetype(last)));
        endInsertRows();
        from = size_t(position + length);
        first = last;
    }
}

void NeighborModel::setName(const proto::IpAddress& address, const QString& name) {
    for (int row : rowsWith(address, false)) {
        bool named = false;
        for (Address& held : rows_[size_t(row)].machine->addresses) {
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
    Machine& machine = *rows_[size_t(rows.front())].machine;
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
    Machine& machine = *rows_[size_t(rows.front())].machine;
    if (sameServices(machine.services, services)) return;
    machine.services = services;
    changed(rows.front());
}

} // namespace corvane::app
