// The socket model's mechanics: keys, carried-over times, filter, sort and
// the in-place update with the fewest row removals and insertions.
#include "app/connections/socket_model.h"

#include "app/core/keyed_rows.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <system_error>
#include <thread>

namespace corvane::app {

namespace {

using Entry = net::SocketEntry;

QString textOf(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

int three(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareZones(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    const int c = proto::compareAddresses(a, b);
    return c != 0 ? c : compareZones(a.zone, b.zone);
}

using Order = SocketModel::Order;

quint64 familyBit(const proto::IpAddress& address) {
    return address.isV6() ? 1 : 0;
}

constexpr quint64 kRemoteZone = 1;
constexpr quint64 kLocalZone = 2;

// The order of endpoints: sockets with a remote end first, by remote address
// (zone), remote port, local address (zone), local port and protocol; the
// others by protocol, local port and local address (zone). The words 0-3 and
// 4-6 are each followed by a zone in the comparison; word 8 tells which
// zones are set, so that the entries are looked at only then.
Order orderOf(const Entry& e) {
    Order order{};
    const proto::AddressKey local = proto::addressKey(e.localAddress);
    const quint64 protocol = quint64(e.protocol);
    const quint64 zones = (e.localAddress.zone.empty() ? 0 : kLocalZone) |
                          (e.remoteAddress && !e.remoteAddress->zone.empty() ? kRemoteZone : 0);
    if (e.remoteAddress) {
        const proto::AddressKey remote = proto::addressKey(*e.remoteAddress);
        order = {0,
                 familyBit(*e.remoteAddress),
                 remote.high,
                 remote.low,
                 (quint64(e.remotePort) << 1) | familyBit(e.localAddress),
                 local.high,
                 local.low,
                 (quint64(e.localPort) << 8) | protocol,
                 zones};
    } else {
        order = {(quint64(1) << 40) | (protocol << 17) | (quint64(e.localPort) << 1) |
                     familyBit(e.localAddress),
                 local.high,
                 local.low,
                 0,
                 0,
                 0,
                 0,
                 0,
                 zones};
    }
    return order;
}

int compareWords(const Order& a, const Order& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// A socket's zones, where its order says it has them.
struct Zones {
    std::string_view local;
    std::string_view remote;
};

Zones zonesOf(const Entry& e) {
    return {e.localAddress.zone, e.remoteAddress ? std::string_view(e.remoteAddress->zone) : ""};
}

// -1, 0 or 1 in the order of endpoints; `x` and `y` give the zones.
int compareKeys(const Order& a, const Zones& x, const Order& b, const Zones& y) {
    int c = compareWords(a, b, 0, 4);
    if (c != 0) return c;
    const quint64 zones = a[8] | b[8];
    // Word 0 is 0 for sockets with a remote end only, and here both have it.
    if (a[0] != 0) return zones & kLocalZone ? compareZones(x.local, y.local) : 0;
    if ((zones & kRemoteZone) && (c = compareZones(x.remote, y.remote))) return c;
    if ((c = compareWords(a, b, 4, 7))) return c;
    if ((zones & kLocalZone) && (c = compareZones(x.local, y.local))) return c;
    return compareWords(a, b, 7, 8);
}

int compareOrders(const Order& a, const Entry& x, const Order& b, const Entry& y) {
    return compareKeys(a, zonesOf(x), b, zonesOf(y));
}

int stateRank(Entry::State state) {
    static constexpr Entry::State order[] = {
        Entry::State::SynSent,   Entry::State::SynReceived, Entry::State::Established,
        Entry::State::CloseWait, Entry::State::FinWait1,    Entry::State::FinWait2,
        Entry::State::Closing,   Entry::State::LastAck,     Entry::State::TimeWait,
        Entry::State::Closed,    Entry::State::DeleteTcb,   Entry::State::Listen,
        Entry::State::Unknown,   Entry::State::None};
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
    RowList none;
    size_t added = 0;
    std::vector<Row*> changed;
    PreparedRead read = Preparer().prepare(sockets);
    std::vector<Row> rows;
    for (std::unique_ptr<Row>& row : rowsOf(read, none, added, {}, {}, changed, false))
        rows.push_back(std::move(*row));
    return rows;
}

namespace {

// Many sockets share an address (a busy server's, loopback): its text is
// made once and shared while it repeats.
class AddressText {
public:
    const QString& operator()(const proto::IpAddress& a) {
        if (text_.isNull() || a.family != address_.family || a.bytes != address_.bytes ||
            a.zone != address_.zone) {
            address_ = a;
            text_ = textOf(a);
        }
        return text_;
    }

private:
    proto::IpAddress address_;
    QString text_;
};

struct RowTexts {
    AddressText local;
    AddressText remote;
};

// A row for a socket the model has not shown, all but its id and times.
std::unique_ptr<SocketModel::Row> makeRow(Entry socket, const Order& order, quint32 twin,
                                          RowTexts& texts) {
    auto row = std::make_unique<SocketModel::Row>();
    row->entry = std::move(socket);
    const Entry& e = row->entry;
    row->order = order;
    row->localText = texts.local(e.localAddress);
    QString key =
        e.protocol == Entry::Protocol::Tcp ? QStringLiteral("tcp|") : QStringLiteral("udp|");
    key += row->localText + QLatin1Char('|') + QString::number(e.localPort) + QLatin1Char('|');
    if (e.remoteAddress) {
        row->remoteText = texts.remote(*e.remoteAddress);
        // Without a zone the name's key is the address's own text.
        row->nameKey = e.remoteAddress->zone.empty() ? row->remoteText
                                                     : SocketModel::nameKeyOf(*e.remoteAddress);
        key += row->remoteText + QLatin1Char('|') + QString::number(e.remotePort);
    }
    if (twin > 0) key += QLatin1Char('#') + QString::number(twin);
    row->key = key;
    return row;
}

// At tens of thousands of sockets, putting a read in order is most of its
// preparation: it is done in a few parts at once, each of at least this many
// sockets, on threads of their own.
constexpr size_t kPartsAtMost = 4;
constexpr size_t kPartAtLeast = 8192;

// Runs work(part, begin, end) for `parts` parts of [0, count) at once; a
// part that gets no thread runs here.
template <class Work> void inParts(size_t parts, size_t count, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(parts);
    for (size_t part = 1; part < parts; ++part) {
        const size_t begin = count * part / parts;
        const size_t end = count * (part + 1) / parts;
        try {
            helpers.emplace_back([&work, part, begin, end] { work(part, begin, end); });
        } catch (const std::system_error&) {
            work(part, begin, end);
        }
    }
    work(size_t{0}, size_t{0}, count / parts);
    for (std::thread& helper : helpers)
        helper.join();
}

size_t partsFor(size_t count) {
    return std::min<size_t>({kPartsAtMost, std::max<size_t>(1, std::thread::hardware_concurrency()),
                             std::max<size_t>(1, count / kPartAtLeast)});
}

// The same order as std::sort with a strict total order gives, sorted in
// parts at once and merged.
template <class T, class Less> void sortInParts(std::vector<T>& items, const Less& less) {
    const size_t parts = partsFor(items.size());
    if (parts < 2) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    const size_t n = items.size();
    const auto at = [&](size_t part) {
        return items.begin() + std::ptrdiff_t(n * std::min(part, parts) / parts);
    };
    inParts(parts, n,
            [&](size_t part, size_t, size_t) { std::sort(at(part), at(part + 1), less); });
    for (size_t width = 1; width < parts; width *= 2) {
        const size_t merges = (parts + 2 * width - 1) / (2 * width);
        inParts(merges, merges, [&](size_t merge, size_t, size_t) {
            const size_t first = merge * 2 * width;
            if (first + width < parts)
                std::inplace_merge(at(first), at(first + width), at(first + 2 * width), less);
        });
    }
}

} // namespace

namespace {

std::atomic<quint64> nextPreparer{1};
// Row ids, unique among all models: rows are made ahead by any preparer.
std::atomic<quint64> nextRowId{1};

quint64 takeRowIds(size_t count) {
    return nextRowId.fetch_add(count, std::memory_order_relaxed);
}

} // namespace

SocketModel::Preparer::Preparer() : id_(nextPreparer.fetch_add(1, std::memory_order_relaxed)) {}

qint32 SocketModel::Preparer::Owners::find(qint32 pid, const std::string& name,
                                           const std::string& path) const {
    const auto first = firstOf.constFind(pid);
    for (qint32 k = first == firstOf.constEnd() ? -1 : *first; k >= 0; k = list[size_t(k)].next) {
        const Owner& owner = list[size_t(k)];
        if (owner.name == name && owner.path == path) return k;
    }
    return -1;
}

quint32 SocketModel::Preparer::Owners::add(const Entry& e) {
    const qint32 found = find(e.pid, e.processName, e.processPath);
    if (found >= 0) return quint32(found);
    const qint32 k = qint32(list.size());
    auto first = firstOf.find(e.pid);
    list.push_back({e.pid, first == firstOf.end() ? -1 : *first, e.processName, e.processPath});
    firstOf.insert(e.pid, k);
    return quint32(k);
}

SocketModel::PreparedRead SocketModel::Preparer::prepare(std::vector<net::SocketEntry> sockets,
                                                         const QDateTime& readTime) {
    struct Sorted {
        Order order;
        quint32 index;
    };
    const size_t n = sockets.size();
    std::vector<Sorted> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = {orderOf(sockets[i]), quint32(i)};
    // The kernel lists a table that did not change in the same order as
    // before: then the order the last read was put in holds again, and
    // tens of thousands of sockets need not be sorted (without zones, which
    // the words do not tell apart).
    bool asBefore = n > 0 && n == last_.size() && lastPlaces_.size() == n;
    for (size_t i = 0; asBefore && i < n; ++i) {
        const Order& o = sorted[lastPlaces_[i]].order;
        asBefore = o[8] == 0 && o == last_[i].order;
    }
    if (asBefore) {
        std::vector<Sorted> placed(n);
        for (size_t i = 0; i < n; ++i)
            placed[i] = sorted[lastPlaces_[i]];
        sorted.swap(placed);
    } else {
        sortInParts(sorted, [&](const Sorted& a, const Sorted& b) {
            // Without zones the words alone decide.
            if ((a.order[8] | b.order[8]) == 0) {
                for (size_t i = 0; i < 8; ++i)
                    if (a.order[i] != b.order[i]) return a.order[i] < b.order[i];
                return a.index < b.index;
            }
            const int c = compareOrders(a.order, sockets[a.index], b.order, sockets[b.index]);
            return c != 0 ? c < 0 : a.index < b.index;
        });
    }
    PreparedRead read;
    read.preparer = id_;
    read.serial = ++serial_;
    read.base = serial_ > 1 ? serial_ - 1 : 0;
    // The entries stay where they came: gathering them in order moved every
    // one of tens of thousands, each from anywhere in the read.
    read.sockets = std::move(sockets);
    read.places.resize(n);
    read.orders.resize(n);
    read.twins.resize(n);
    read.made.resize(n);
    read.from.assign(n, -1);
    read.changed.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        read.places[i] = sorted[i].index;
        read.orders[i] = sorted[i].order;
    }
    sorted = {};

    // What the comparison reads of each socket, its owner as a number that
    // compares with the last read's, taken in the order the sockets came:
    // the entries are then read one after another, and the loop below, in
    // endpoint order, jumps about only in this small table.
    struct Brief {
        qint32 pid = 0;
        quint32 owner = 0;
        State state = State::None;
    };
    Owners owners;
    std::vector<Brief> brief(n);
    for (size_t j = 0; j < n; ++j) {
        const Entry& e = read.sockets[j];
        // A process's sockets often come one after another.
        const Owner* last = j > 0 ? &owners.list[brief[j - 1].owner] : nullptr;
        const bool asLast = last && last->pid == e.pid && last->name == e.processName &&
                            last->path == e.processPath;
        brief[j] = {e.pid, asLast ? brief[j - 1].owner : owners.add(e), e.state};
    }
    std::vector<qint32> ownerWas(owners.list.size());
    for (size_t k = 0; k < owners.list.size(); ++k) {
        const Owner& owner = owners.list[k];
        ownerWas[k] = lastOwners_.find(owner.pid, owner.name, owner.path);
    }

    const auto lastZones = [this](const Seen& seen) {
        if (seen.zones == 0) return Zones{};
        const auto& zones = lastZones_[seen.zones - 1];
        return Zones{zones.first, zones.second};
    };
    std::vector<Seen> seen(n);
    std::vector<std::pair<std::string, std::string>> zoned;
    std::vector<size_t> toMake; // the sockets that get a new row
    bool same = n == last_.size();
    size_t p = 0; // the first of the last read's sockets not before this one
    // Zones are looked up in the entries only where the order says there are some.
    const auto zonesAt = [&read](size_t i) {
        return read.orders[i][8] == 0 ? Zones{} : zonesOf(read.at(i));
    };
    for (size_t i = 0; i < n; ++i) {
        const Order& o = read.orders[i];
        const Brief& socket = brief[read.places[i]];
        const Zones zones = zonesAt(i);
        const bool twin = i > 0 && compareKeys(read.orders[i - 1], zonesAt(i - 1), o, zones) == 0;
        read.twins[i] = twin ? read.twins[i - 1] + 1 : 0;
        if (!twin) {
            while (p < last_.size() &&
                   compareKeys(last_[p].order, lastZones(last_[p]), o, zones) < 0)
                ++p;
        }
        Seen& now = seen[i];
        now.order = o;
        now.pid = socket.pid;
        now.owner = socket.owner;
        now.state = socket.state;
        if (o[8] != 0) {
            zoned.emplace_back(zones.local, zones.remote);
            now.zones = quint32(zoned.size());
        }
        const size_t at = p + read.twins[i];
        if (at < last_.size() &&
            compareKeys(last_[at].order, lastZones(last_[at]), o, zones) == 0) {
            const Seen& was = last_[at];
            read.from[i] = qint32(at);
            read.changed[i] = was.state != socket.state || was.pid != socket.pid ||
                              ownerWas[now.owner] != qint32(was.owner);
            same = same && at == i && !read.changed[i];
            continue;
        }
        same = false;
        toMake.push_back(i);
    }
    read.same = same;
    // A tab's first read makes a row for each of tens of thousands of
    // sockets, and the next read waits behind it: made in parts at once.
    const auto makeRows = [&](size_t, size_t begin, size_t end) {
        RowTexts texts;
        for (size_t k = begin; k < end; ++k) {
            const size_t i = toMake[k];
            read.made[i] = makeRow(std::move(read.sockets[read.places[i]]), read.orders[i],
                                   read.twins[i], texts);
        }
    };
    const size_t parts = partsFor(toMake.size());
    if (parts < 2)
        makeRows(0, 0, toMake.size());
    else
        inParts(parts, toMake.size(), makeRows);
    // The rows made ahead get their ids and times here, so that the GUI
    // thread need not touch each of them (a tab's first read makes 50,000).
    read.time = readTime;
    read.previousTime = read.base != 0 ? lastTime_ : QDateTime();
    lastTime_ = readTime;
    size_t made = 0;
    for (const std::unique_ptr<Row>& row : read.made)
        made += row ? 1 : 0;
    quint64 id = takeRowIds(made);
    for (const std::unique_ptr<Row>& row : read.made) {
        if (!row) continue;
        row->id = id++;
        row->since = read.time;
        row->sinceFrom = read.previousTime;
    }
    for (size_t i = 0; i < n && read.orders[i][0] == 0; ++i)
        ++read.withRemote;
    read.twinsInKeyOrder =
        std::all_of(read.twins.begin(), read.twins.end(), [](quint32 twin) { return twin < 10; });
    last_ = std::move(seen);
    lastPlaces_ = read.places;
    lastZones_ = std::move(zoned);
    lastOwners_ = std::move(owners);
    return read;
}

namespace {

// Brings a row up to date with its socket in a new read; true when what it
// shows changed (then it takes the new entry).
template <class TakeEntry>
bool renew(SocketModel::Row& row, const Entry& socket, const QDateTime& readTime,
           const QDateTime& previousReadTime, TakeEntry&& take) {
    const Entry& was = row.entry;
    row.changed = was.state != socket.state || was.pid != socket.pid ||
                  was.processName != socket.processName || was.processPath != socket.processPath;
    if (was.state != socket.state) {
        row.since = readTime;
        row.sinceFrom = previousReadTime;
        row.changedFrom = was.state;
    }
    if (row.changed) take(row.entry);
    return row.changed;
}

} // namespace

// Rows in endpoint order, with the times they showed up or changed state. A
// socket that `previous` (the last read's rows, in the same order) holds too
// takes its row from there, brought up to date; `changed` gets those whose
// shown values changed. What stays in `previous` is the sockets gone. With
// `compared`, `previous` is the read that `read` was compared with, and the
// comparison says which row is whose.
SocketModel::RowList SocketModel::rowsOf(PreparedRead& read, RowList& previous, size_t& added,
                                         const QDateTime& readTime,
                                         const QDateTime& previousReadTime,
                                         std::vector<Row*>& changed, bool compared) {
    const size_t n = read.orders.size();
    RowList rows;
    rows.reserve(n);
    // Rows made ahead carry their times, unless those are not this model's.
    const bool timesHold = read.time == readTime && read.previousTime == previousReadTime;
    const auto fresh = [&](size_t i, RowTexts& texts) {
        std::unique_ptr<Row> row = std::move(read.made[i]);
        ++added;
        if (!row) {
            row = makeRow(std::move(read.sockets[read.places[i]]), read.orders[i], read.twins[i],
                          texts);
            row->id = takeRowIds(1);
        } else if (timesHold) {
            rows.push_back(std::move(row));
            return;
        }
        row->since = readTime;
        row->sinceFrom = previousReadTime;
        rows.push_back(std::move(row));
    };
    RowTexts texts;
    if (compared) {
        // Only the rows of changed sockets are looked at: the others'
        // memory is not touched at all.
        for (size_t i = 0; i < n; ++i) {
            if (read.from[i] < 0) {
                fresh(i, texts);
                continue;
            }
            std::unique_ptr<Row>& row = previous[size_t(read.from[i])];
            if (read.changed[i] &&
                renew(*row, read.sockets[read.places[i]], readTime, previousReadTime,
                      [&](Entry& entry) { entry = std::move(read.sockets[read.places[i]]); }))
                changed.push_back(row.get());
            rows.push_back(std::move(row));
        }
        std::erase(previous, nullptr);
        return rows;
    }
    const auto compare = [](const Row& row, const Order& o, const Entry& e) {
        return compareOrders(row.order, row.entry, o, e);
    };
    // The previous rows stay readable here while they are handed over.
    std::vector<Row*> known(previous.size());
    for (size_t i = 0; i < previous.size(); ++i)
        known[i] = previous[i].get();
    size_t p = 0; // the first previous row not before this one's endpoints
    for (size_t i = 0; i < n; ++i) {
        const Entry& socket = read.at(i);
        const Order& o = read.orders[i];
        const quint32 twin = read.twins[i];
        if (twin == 0) {
            while (p < known.size() && compare(*known[p], o, socket) < 0)
                ++p;
        }
        const size_t same = p + twin;
        if (same < known.size() && compare(*known[same], o, socket) == 0) {
            Row& row = *known[same];
            // Endpoints equal, the rest compared here: unchanged, it is kept.
            if (renew(row, socket, readTime, previousReadTime,
                      [&](Entry& entry) { entry = socket; }))
                changed.push_back(&row);
            rows.push_back(std::move(previous[same]));
            continue;
        }
        fresh(i, texts);
    }
    std::erase(previous, nullptr);
    return rows;
}

void SocketModel::setSockets(const std::vector<net::SocketEntry>& sockets,
                             const QDateTime& readTime) {
    PreparedRead read = preparer_.prepare(sockets, readTime);
    setSockets(read, readTime);
}

void SocketModel::setSockets(PreparedRead& read, const QDateTime& readTime) {
    // Compared with the read these rows show: the comparison holds as it is.
    const bool compared =
        read.base != 0 && read.preparer == shownPreparer_ && read.base == shownSerial_;
    shownPreparer_ = read.preparer;
    shownSerial_ = read.serial;
    if (compared && read.same) {
        readTime_ = readTime;
        return;
    }
    // The rows of sockets gone are shown until the update has removed them.
    RowList gone = std::move(rows_);
    std::vector<Row*> changed;
    size_t added = 0;
    rows_ = rowsOf(read, gone, added, readTime, readTime_, changed, compared);
    readTime_ = readTime;
    // A read that brings, ends and changes no socket shows what is shown:
    // working that out anew touches every row several times (tens of
    // milliseconds at 50,000 rows, most of it waiting for memory).
    if (gone.empty() && changed.empty() && added == 0) return;
    showSockets(true, &read);
    for (Row* row : changed)
        row->changed = false;
    // No longer shown: they go with the spent read.
    read.gone = std::move(gone);
}

void SocketModel::showSockets(bool afterRead, const PreparedRead* read) {
    std::vector<const Row*> result;
    result.reserve(rows_.size());
    const auto inOrder = [this](const Row* a, const Row* b) { return before(*a, *b); };
    // The rows of a read come in endpoint order, the default sort's: the
    // first read of a tab so sorted shows them as they are, the sockets with
    // a remote end first, without a pass over tens of thousands of rows.
    if (afterRead && read && count() == 0 && !filter_.isActive() &&
        sortColumn_ == Column::RemoteAddress && sortOrder_ == Qt::AscendingOrder &&
        read->twinsInKeyOrder && read->withRemote <= rows_.size()) {
        const size_t shown = listeningShown_ ? rows_.size() : read->withRemote;
        for (size_t i = 0; i < shown; ++i)
            result.push_back(rows_[i].get());
        changeRowsTo(result);
        return;
    }
    for (const std::unique_ptr<Row>& row : rows_)
        if ((listeningShown_ || row->entry.remoteAddress) && matches(*row))
            result.push_back(row.get());
    // With nothing shown yet (a tab's first read) there is no order to keep:
    // the rows are only sorted, without three more passes over all of them.
    if (afterRead && count() > 0) {
        // A read changes the sort values of changed rows only: the others
        // shown before keep their order, and the rest is sorted and merged in.
        for (const Row* row : result)
            row->listed = true;
        std::vector<const Row*> kept;
        kept.reserve(result.size());
        for (int i = 0; i < count(); ++i) {
            const Row& row = shownAt(i);
            if (row.listed && !row.changed) {
                kept.push_back(&row);
                row.listed = false;
            }
        }
        std::vector<const Row*> placed;
        for (const Row* row : result) {
            if (row->listed) placed.push_back(row);
            row->listed = false;
        }
        // They come in endpoint order, already that of the default sort.
        if (!std::is_sorted(placed.begin(), placed.end(), inOrder))
            std::sort(placed.begin(), placed.end(), inOrder);
        // Few rows are placed among many kept: each finds its place by
        // halving, so that the kept rows are not all compared (two rows'
        // memory each). Placed rows go after kept ones that sort the same,
        // as std::merge puts them.
        result.clear();
        auto from = kept.cbegin();
        for (const Row* row : placed) {
            const auto to = std::upper_bound(from, kept.cend(), row, inOrder);
            result.insert(result.end(), from, to);
            result.push_back(row);
            from = to;
        }
        result.insert(result.end(), from, kept.cend());
    } else if (!std::is_sorted(result.begin(), result.end(), inOrder)) {
        // The rows come in endpoint order, already that of the default sort.
        std::sort(result.begin(), result.end(), inOrder);
    }
    changeRowsTo(result);
}

bool SocketModel::matches(const Row& row) const {
    if (!filter_.isActive()) return true;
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
        if (!lackA && !lackB) {
            d = compareWords(a.order, b.order, 1, 4);
            if (d == 0) d = compareZones(x.remoteAddress->zone, y.remoteAddress->zone);
        }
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
            const int c =
                QString::compare(QString::fromStdString(x.processName),
                                 QString::fromStdString(y.processName), Qt::CaseInsensitive);
            d = c < 0 ? -1 : (c > 0 ? 1 : three(x.pid, y.pid));
        }
        break;
    }
    if (lackA != lackB) return lackB;
    if (!lackA && d != 0) return sortOrder_ == Qt::AscendingOrder ? d < 0 : d > 0;
    const int e = compareOrders(a.order, x, b.order, y);
    if (e != 0) return e < 0;
    return a.key < b.key;
}

const SocketModel::Row& SocketModel::shownAt(int row) const {
    const size_t at = size_t(row);
    if (at < shownRows_.size()) return *shownRows_[at];
    return *tail_[tail_.size() - 1 - (at - shownRows_.size())];
}

void SocketModel::moveGapTo(size_t row) {
    while (shownRows_.size() > row) {
        tail_.push_back(std::move(shownRows_.back()));
        shownRows_.pop_back();
    }
    while (shownRows_.size() < row) {
        shownRows_.push_back(std::move(tail_.back()));
        tail_.pop_back();
    }
}

void SocketModel::changeRowsTo(const std::vector<const Row*>& target) {
    bool changing = false;
    const auto aboutToChange = [&] {
        if (!changing) {
            changing = true;
            emit rowsAboutToChange();
        }
    };
    const int startCount = count();
    // Into an empty list every row goes in one insertion.
    if (startCount == 0) {
        if (target.empty()) return;
        aboutToChange();
        beginInsertRows(QModelIndex(), 0, int(target.size()) - 1);
        shownRows_.assign(target.begin(), target.end());
        endInsertRows();
        emit countChanged();
        emit rowsChanged({});
        return;
    }

    for (int i = 0; i < count(); ++i)
        shownAt(i).place = -1;
    for (int i = 0; i < int(target.size()); ++i)
        target[size_t(i)]->place = i;

    // Removes, bottom up, each run of rows for which `gone` holds.
    const auto removeRuns = [&](const std::vector<bool>& gone) {
        int last = count() - 1;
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
            moveGapTo(size_t(last) + 1);
            shownRows_.resize(size_t(first));
            endRemoveRows();
            last = first - 1;
        }
    };

    std::vector<bool> vanished(shownRows_.size());
    for (int i = 0; i < count(); ++i)
        vanished[size_t(i)] = shownAt(i).place < 0;
    removeRuns(vanished);

    // The rows on a longest increasing run of new indexes keep their place.
    const size_t n = size_t(count());
    std::vector<int> newIndex(n);
    for (size_t i = 0; i < n; ++i)
        newIndex[i] = shownAt(int(i)).place;
    std::vector<int> tops; // row number at the top of each pile
    std::vector<int> predecessor(n, -1);
    for (int i = 0; i < int(n); ++i) {
        const auto pile =
            std::lower_bound(tops.begin(), tops.end(), newIndex[size_t(i)],
                             [&](int top, int value) { return newIndex[size_t(top)] < value; });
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
        if (moved[i]) movedKeys.append(shownAt(int(i)).key);
    removeRuns(moved);

    static const QList<int> changedRoles = {Qt::DisplayRole, SocketStateRole,    PhaseRole,
                                            SinceRole,       SinceFirstReadRole, DetailsRole,
                                            ProcessRole,     ProcessIdRole};
    size_t g = 0, l = 0;
    while (g < target.size()) {
        if (l < size_t(count()) && shownAt(int(l)).id == target[g]->id) {
            // A row lasts as long as its socket: the read changed it in place.
            if (target[g]->changed) {
                const QModelIndex at = index(int(l));
                emit dataChanged(at, at, changedRoles);
            }
            ++g;
            ++l;
            continue;
        }
        size_t o = target.size();
        if (l < size_t(count())) {
            const int found = shownAt(int(l)).place;
            if (found >= 0 && size_t(found) > g) o = size_t(found);
        }
        aboutToChange();
        beginInsertRows(QModelIndex(), int(l), int(l + (o - g)) - 1);
        moveGapTo(l);
        shownRows_.insert(shownRows_.end(), target.begin() + qsizetype(g),
                          target.begin() + qsizetype(o));
        endInsertRows();
        l += o - g;
        g = o;
    }
    moveGapTo(size_t(count()));
    if (count() != startCount) emit countChanged();
    if (changing) emit rowsChanged(movedKeys);
}

void SocketModel::sortBy(Column column, Qt::SortOrder order) {
    if (column == sortColumn_ && order == sortOrder_) return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(
        persistent, keptThrough(*this, persistent, [this] {
            std::sort(shownRows_.begin(), shownRows_.end(),
                      [this](const Row* a, const Row* b) { return before(*a, *b); });
        }));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SocketModel::boundNames() {
    if (names_.size() < kNameLimit) return;
    QSet<QString> inUse;
    for (const std::unique_ptr<Row>& row : rows_)
        if (!row->nameKey.isEmpty()) inUse.insert(row->nameKey);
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
    // One signal per run of rows of that address: a busy peer has thousands.
    for (int row = 0; row < count(); ++row) {
        if (shownAt(row).nameKey != key) continue;
        int last = row;
        while (last + 1 < count() && shownAt(last + 1).nameKey == key)
            ++last;
        emit dataChanged(index(row), index(last), roles);
        row = last;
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
    return std::any_of(rows_.begin(), rows_.end(), [this](const std::unique_ptr<Row>& row) {
        return !row->entry.remoteAddress && matches(*row);
    });
}

} // namespace corvane::app
