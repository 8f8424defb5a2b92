// The socket model's mechanics: keys, carried-over times, filter, sort and
// the in-place update with the fewest row removals and insertions.
#include "app/connections/socket_model.h"

#include <QSet>

#include <algorithm>

namespace corvane::app {

namespace {

using Entry = net::SocketEntry;

QString textOf(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

int three(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareZones(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    const int c = proto::compareAddresses(a, b);
    return c != 0 ? c : compareZones(a.zone, b.zone);
}

int compareEndpoints(const Entry& a, const Entry& b) {
    const bool ra = a.remoteAddress.has_value();
    const bool rb = b.remoteAddress.has_value();
    if (ra != rb) return ra ? -1 : 1;
    int c = 0;
    if (ra) {
        if ((c = compareAddress(*a.remoteAddress, *b.remoteAddress))) return c;
        if ((c = three(a.remotePort, b.remotePort))) return c;
        if ((c = compareAddress(a.localAddress, b.localAddress))) return c;
        if ((c = three(a.localPort, b.localPort))) return c;
        return three(int(a.protocol), int(b.protocol));
    }
    if ((c = three(int(a.protocol), int(b.protocol)))) return c;
    if ((c = three(a.localPort, b.localPort))) return c;
    return compareAddress(a.localAddress, b.localAddress);
}

int stateRank(Entry::State state) {
    static constexpr Entry::State order[] = {
        Entry::State::SynSent,  Entry::State::SynReceived, Entry::State::Established,
        Entry::State::CloseWait, Entry::State::FinWait1,   Entry::State::FinWait2,
        Entry::State::Closing,  Entry::State::LastAck,     Entry::State::TimeWait,
        Entry::State::Closed,   Entry::State::DeleteTcb,   Entry::State::Listen,
        Entry::State::Unknown,  Entry::State::None};
    for (int i = 0; i < 14; ++i)
        if (order[i] == state) return i;
    return 14;
}

} // namespace

SocketModel::SocketModel(QObject* parent) : QAbstractListModel(parent) {}

QString SocketModel::nameKeyOf(const proto::IpAddress& address) {
    if (address.isV6()) return textOf(proto::IpAddress::v6(address.bytes, {}));
    return textOf(address);
}

std::vector<SocketModel::Row> SocketModel::rowsOf(const std::vector<net::SocketEntry>& sockets) {
    std::vector<Row> rows;
    rows.reserve(sockets.size());
    for (const Entry& socket : sockets) {
        Row row;
        row.entry = socket;
        row.localText = textOf(socket.localAddress);
        QString key = socket.protocol == Entry::Protocol::Tcp ? QStringLiteral("tcp|")
                                                              : QStringLiteral("udp|");
        key += row.localText + QLatin1Char('|') + QString::number(socket.localPort) +
               QLatin1Char('|');
        if (socket.remoteAddress) {
            row.remoteText = textOf(*socket.remoteAddress);
            row.nameKey = nameKeyOf(*socket.remoteAddress);
            key += row.remoteText + QLatin1Char('|') + QString::number(socket.remotePort);
        }
        row.key = key;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return compareEndpoints(a.entry, b.entry) < 0;
    });
    // Twins share their endpoints; their place among each other numbers them.
    for (size_t i = 1, twin = 0; i < rows.size(); ++i) {
        if (compareEndpoints(rows[i - 1].entry, rows[i].entry) == 0) {
            ++twin;
            rows[i].key += QLatin1Char('#') + QString::number(twin);
        } else {
            twin = 0;
        }
    }
    return rows;
}

void SocketModel::setSockets(const std::vector<net::SocketEntry>& sockets,
                             const QDateTime& readTime) {
    std::vector<Row> fresh = rowsOf(sockets);
    QHash<QString, const Row*> old;
    old.reserve(qsizetype(rows_.size()));
    for (const Row& row : rows_)
        old.insert(row.key, &row);
    for (Row& row : fresh) {
        const auto found = old.constFind(row.key);
        if (found == old.constEnd()) {
            row.since = readTime;
            row.sinceFrom = readTime_;
        } else if ((*found)->entry.state == row.entry.state) {
            row.since = (*found)->since;
            row.sinceFrom = (*found)->sinceFrom;
            row.changedFrom = (*found)->changedFrom;
        } else {
            row.since = readTime;
            row.sinceFrom = readTime_;
            row.changedFrom = (*found)->entry.state;
        }
    }
    rows_ = std::move(fresh);
    readTime_ = readTime;
    showSockets();
}

void SocketModel::showSockets() {
    std::vector<Row> result;
    for (const Row& row : rows_)
        if ((listeningShown_ || row.entry.remoteAddress) && matches(row)) result.push_back(row);
    std::sort(result.begin(), result.end(),
              [this](const Row& a, const Row& b) { return before(a, b); });
    changeRowsTo(result);
}

bool SocketModel::matches(const Row& row) const {
    const QString process = QString::fromStdString(row.entry.processName);
    if (filter_.matches(row.localText, process, row.entry.localPort)) return true;
    if (!row.entry.remoteAddress) return false;
    return filter_.matches(row.remoteText, nameOf(row), row.entry.remotePort) ||
           filter_.matches(row.remoteText, process, row.entry.remotePort);
}

bool SocketModel::before(const Row& a, const Row& b) const {
    bool lackA = false, lackB = false;
    int d = 0;
    const Entry& x = a.entry;
    const Entry& y = b.entry;
    switch (sortColumn_) {
    case Column::Protocol:
        d = three(int(x.protocol), int(y.protocol));
        break;
    case Column::LocalAddress:
        d = compareAddress(x.localAddress, y.localAddress);
        break;
    case Column::LocalPort:
        d = three(x.localPort, y.localPort);
        break;
    case Column::RemoteAddress:
        lackA = !x.remoteAddress;
        lackB = !y.remoteAddress;
        if (!lackA && !lackB) d = compareAddress(*x.remoteAddress, *y.remoteAddress);
        break;
    case Column::RemotePort:
        lackA = !x.remoteAddress;
        lackB = !y.remoteAddress;
        if (!lackA && !lackB) d = three(x.remotePort, y.remotePort);
        break;
    case Column::State:
        lackA = x.state == Entry::State::None;
        lackB = y.state == Entry::State::None;
        if (!lackA && !lackB) d = three(stateRank(x.state), stateRank(y.state));
        break;
    case Column::Since:
        d = a.since < b.since ? -1 : (b.since < a.since ? 1 : 0);
        break;
    case Column::Name: {
        const QString na = nameOf(a);
        const QString nb = nameOf(b);
        lackA = na.isEmpty();
        lackB = nb.isEmpty();
        if (!lackA && !lackB) {
            const int c = QString::compare(na, nb, Qt::CaseInsensitive);
            d = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        break;
    }
    case Column::Process:
        lackA = x.pid == 0 && x.processName.empty();
        lackB = y.pid == 0 && y.processName.empty();
        if (!lackA && !lackB) {
            const int c = QString::compare(QString::fromStdString(x.processName),
                                           QString::fromStdString(y.processName),
                                           Qt::CaseInsensitive);
            d = c < 0 ? -1 : (c > 0 ? 1 : three(x.pid, y.pid));
        }
        break;
    }
    if (lackA != lackB) return lackB;
    if (!lackA && d != 0) return sortOrder_ == Qt::AscendingOrder ? d < 0 : d > 0;
    const int e = compareEndpoints(x, y);
    if (e != 0) return e < 0;
    return a.key < b.key;
}

void SocketModel::changeRowsTo(const std::vector<Row>& target) {
    bool changing = false;
    const auto aboutToChange = [&] {
        if (!changing) {
            changing = true;
            emit rowsAboutToChange();
        }
    };
    const int startCount = count();

    QHash<QString, int> placeOf;
    placeOf.reserve(qsizetype(target.size()));
    for (int i = 0; i < int(target.size()); ++i)
        placeOf.insert(target[size_t(i)].key, i);

    // Removes, bottom up, each run of rows for which `gone` holds.
    const auto removeRuns = [&](const std::vector<bool>& gone) {
        int last = int(shownRows_.size()) - 1;
        while (last >= 0) {
            if (!gone[size_t(last)]) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && gone[size_t(first - 1)])
                --first;
            aboutToChange();
            beginRemoveRows(QModelIndex(), first, last);
            shownRows_.erase(shownRows_.begin() + first, shownRows_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
    };

    std::vector<bool> vanished(shownRows_.size());
    for (size_t i = 0; i < shownRows_.size(); ++i)
        vanished[i] = !placeOf.contains(shownRows_[i].key);
    removeRuns(vanished);

    // The rows on a longest increasing run of new indexes keep their place.
    const size_t n = shownRows_.size();
    std::vector<int> newIndex(n);
    for (size_t i = 0; i < n; ++i)
        newIndex[i] = placeOf.value(shownRows_[i].key);
    std::vector<int> tops;           // row number at the top of each pile
    std::vector<int> predecessor(n, -1);
    for (int i = 0; i < int(n); ++i) {
        const auto pile = std::lower_bound(tops.begin(), tops.end(), newIndex[size_t(i)],
                                           [&](int top, int value) {
                                               return newIndex[size_t(top)] < value;
                                           });
        if (pile != tops.begin()) predecessor[size_t(i)] = *(pile - 1);
        if (pile == tops.end())
            tops.push_back(i);
        else
            *pile = i;
    }
    std::vector<bool> moved(n, true);
    for (int i = tops.empty() ? -1 : tops.back(); i >= 0; i = predecessor[size_t(i)])
        moved[size_t(i)] = false;
    QList<QString> movedKeys;
    for (size_t i = 0; i < n; ++i)
        if (moved[i]) movedKeys.append(shownRows_[i].key);
    removeRuns(moved);

    static const QList<int> changedRoles = {Qt::DisplayRole, SocketStateRole, PhaseRole,
                                            SinceRole,       SinceFirstReadRole, DetailsRole,
                                            ProcessRole,     ProcessIdRole};
    size_t g = 0, l = 0;
    while (g < target.size()) {
        if (l < shownRows_.size() && shownRows_[l].key == target[g].key) {
            Row& shown = shownRows_[l];
            const Row& next = target[g];
            if (shown.entry.state != next.entry.state || shown.entry.pid != next.entry.pid ||
                shown.entry.processName != next.entry.processName ||
                shown.entry.processPath != next.entry.processPath || shown.since != next.since) {
                shown = next;
                const QModelIndex at = index(int(l));
                emit dataChanged(at, at, changedRoles);
            }
            ++g;
            ++l;
            continue;
        }
        size_t o = target.size();
        if (l < shownRows_.size()) {
            const auto found = placeOf.constFind(shownRows_[l].key);
            if (found != placeOf.constEnd() && size_t(*found) > g) o = size_t(*found);
        }
        aboutToChange();
        beginInsertRows(QModelIndex(), int(l), int(l + (o - g)) - 1);
        shownRows_.insert(shownRows_.begin() + qsizetype(l), target.begin() + qsizetype(g),
                          target.begin() + qsizetype(o));
        endInsertRows();
        l += o - g;
        g = o;
    }
    if (count() != startCount) emit countChanged();
    if (changing) emit rowsChanged(movedKeys);
}

void SocketModel::sortBy(Column column, Qt::SortOrder order) {
    if (column == sortColumn_ && order == sortOrder_) return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    QStringList keys;
    for (const QModelIndex& at : persistent)
        keys.append(keyAt(at.row()));
    std::sort(shownRows_.begin(), shownRows_.end(),
              [this](const Row& a, const Row& b) { return before(a, b); });
    QModelIndexList now;
    for (const QString& key : keys) {
        const int row = key.isEmpty() ? -1 : rowOf(key);
        now.append(row >= 0 ? index(row) : QModelIndex());
    }
    changePersistentIndexList(persistent, now);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SocketModel::boundNames() {
    if (names_.size() < kNameLimit) return;
    QSet<QString> inUse;
    for (const Row& row : rows_)
        if (!row.nameKey.isEmpty()) inUse.insert(row.nameKey);
    for (auto it = names_.begin(); it != names_.end();)
        it = inUse.contains(it.key()) ? std::next(it) : names_.erase(it);
}

void SocketModel::setName(const proto::IpAddress& address, const QString& name) {
    const QString key = nameKeyOf(address);
    const auto found = names_.constFind(key);
    if (found != names_.constEnd() && *found == name) return;
    if (found == names_.constEnd()) boundNames();
    names_.insert(key, name);
    if (!namesShown_) return;
    if (sortColumn_ == Column::Name || filter_.isActive()) showSockets();
    static const QList<int> roles = {Qt::DisplayRole, NameRole, DetailsRole};
    for (int row = 0; row < count(); ++row) {
        if (shownRows_[size_t(row)].nameKey == key) emit dataChanged(index(row), index(row), roles);
    }
}

void SocketModel::setNamesShown(bool shown) {
    if (shown == namesShown_) return;
    namesShown_ = shown;
    if (sortColumn_ == Column::Name || filter_.isActive()) showSockets();
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {Qt::DisplayRole, NameRole, DetailsRole});
}

void SocketModel::setListeningShown(bool shown) {
    if (shown == listeningShown_) return;
    listeningShown_ = shown;
    showSockets();
}

void SocketModel::setFilter(const QString& text) {
    if (text == filterText_) return;
    filterText_ = text;
    filter_ = SocketFilter(text);
    showSockets();
    emit filterChanged();
}

bool SocketModel::hasHiddenListeningMatches() const {
    if (listeningShown_) return false;
    return std::any_of(rows_.begin(), rows_.end(),
                       [this](const Row& row) { return !row.entry.remoteAddress && matches(row); });
}


} // namespace corvane::app
