// The route rows: the system-own test, the stable sorts with their tie order,
// the matched route, the texts of a route and the two exports.
#include "app/interfaces/route_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

namespace corvane::app {

namespace {

using net::Route;

QString addressString(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

bool sameAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes && a.zone == b.zone;
}

int threeWay(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

int threeWay(uint32_t a, uint32_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Byte order of the zone texts (as unsigned bytes; a prefix comes first).
int zoneOrder(const std::string& a, const std::string& b) {
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int byAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    if (int result = proto::compareAddresses(a, b)) return result;
    return zoneOrder(a.zone, b.zone);
}

// The order that decides between routes their sort column finds equal,
// always ascending.
int tieOrder(const Route& a, const Route& b) {
    if (int result = proto::compareAddresses(a.destination, b.destination)) return result;
    if (int result = threeWay(a.prefixLength, b.prefixLength)) return result;
    if (int result = zoneOrder(a.destination.zone, b.destination.zone)) return result;
    if (int result = threeWay(uint32_t(a.metric), uint32_t(b.metric))) return result;
    if (int result = threeWay(a.interfaceIndex, b.interfaceIndex)) return result;
    if (a.gateway.has_value() != b.gateway.has_value()) return a.gateway ? 1 : -1;
    if (a.gateway) {
        if (int result = byAddress(*a.gateway, *b.gateway)) return result;
    }
    if (int result = threeWay(int(a.origin), int(b.origin))) return result;
    if (int result = threeWay(int(a.kind), int(b.kind))) return result;
    return threeWay(a.table, b.table);
}

uint32_t v4Value(const proto::IpAddress& address) {
    return uint32_t(address.bytes[0]) << 24 | uint32_t(address.bytes[1]) << 16 |
           uint32_t(address.bytes[2]) << 8 | uint32_t(address.bytes[3]);
}

bool isOwnHost(const Route& route, const std::vector<net::NetworkInterface>& interfaces) {
    for (const net::NetworkInterface& interface : interfaces) {
        for (const net::InterfaceAddress& entry : interface.addresses) {
            const proto::IpAddress& address = entry.address;
            if (address.family == route.destination.family &&
                address.bytes == route.destination.bytes)
                return true;
            if (address.isV4() && entry.prefixLength <= 30) {
                const int prefix = std::max(0, entry.prefixLength);
                const uint32_t host = prefix == 0 ? 0xffffffffu : 0xffffffffu >> prefix;
                const uint32_t broadcast = v4Value(address) | host;
                if (route.destination.isV4() && v4Value(route.destination) == broadcast)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

RouteModel::RouteModel(QObject* parent) : QAbstractListModel(parent) {}

RouteModel::~RouteModel() = default;

bool RouteModel::sameRoute(const net::Route& a, const net::Route& b) {
    if (a.gateway.has_value() != b.gateway.has_value()) return false;
    if (a.gateway && !sameAddress(*a.gateway, *b.gateway)) return false;
    return sameAddress(a.destination, b.destination) && a.prefixLength == b.prefixLength &&
           a.interfaceIndex == b.interfaceIndex && a.metric == b.metric && a.origin == b.origin &&
           a.kind == b.kind && a.table == b.table;
}

bool RouteModel::isSystemOwn(const net::Route& route,
                             const std::vector<net::NetworkInterface>& interfaces) {
    const proto::IpAddress& destination = route.destination;
    const auto& bytes = destination.bytes;
    if (destination.isV6()) {
        if (bytes[0] == 0xff && route.prefixLength >= 8) return true;
        if (route.prefixLength != 128) return false;
        static const std::array<uint8_t, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 0, 0, 1};
        if (bytes == kLoopback) return true;
        return isOwnHost(route, interfaces);
    }
    if (bytes[0] >= 224 && bytes[0] <= 239 && route.prefixLength >= 4) return true;
    if (bytes[0] == 127 && route.prefixLength >= 8) return true;
    if (route.prefixLength != 32) return false;
    if (bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255) return true;
    return isOwnHost(route, interfaces);
}

QString RouteModel::originText(net::Route::Origin origin) {
    switch (origin) {
    case Route::Origin::None:
        return {};
    case Route::Origin::Manual:
        return tr("Manual");
    case Route::Origin::System:
        return tr("System");
    case Route::Origin::Dhcp:
        return tr("DHCP");
    case Route::Origin::RouterAdvertisement:
        return tr("Router advertisement");
    }
    return {};
}

QString RouteModel::originKeyword(net::Route::Origin origin) {
    switch (origin) {
    case Route::Origin::None:
        return {};
    case Route::Origin::Manual:
        return QStringLiteral("manual");
    case Route::Origin::System:
        return QStringLiteral("system");
    case Route::Origin::Dhcp:
        return QStringLiteral("dhcp");
    case Route::Origin::RouterAdvertisement:
        return QStringLiteral("router_advertisement");
    }
    return {};
}

QString RouteModel::kindText(net::Route::Kind kind) {
    switch (kind) {
    case Route::Kind::Delivers:
        return {};
    case Route::Kind::Blackhole:
        return tr("Blackhole");
    case Route::Kind::Unreachable:
        return tr("Unreachable");
    case Route::Kind::Prohibit:
        return tr("Prohibited");
    case Route::Kind::Throw:
        return tr("Throw");
    }
    return {};
}

QString RouteModel::kindKeyword(net::Route::Kind kind) {
    switch (kind) {
    case Route::Kind::Delivers:
        return {};
    case Route::Kind::Blackhole:
        return QStringLiteral("blackhole");
    case Route::Kind::Unreachable:
        return QStringLiteral("unreachable");
    case Route::Kind::Prohibit:
        return QStringLiteral("prohibit");
    case Route::Kind::Throw:
        return QStringLiteral("throw");
    }
    return {};
}

QString RouteModel::tableText(uint32_t table) {
    switch (table) {
    case Route::kLocalTable:
        return QStringLiteral("local");
    case Route::kMainTable:
        return QStringLiteral("main");
    case 253:
        return QStringLiteral("default");
    default:
        return QString::number(table);
    }
}

QString RouteModel::destinationText(const net::Route& route) {
    return addressString(route.destination) + QLatin1Char('/') +
           QString::number(route.prefixLength);
}

QString RouteModel::interfaceName(unsigned int index) const {
    for (const net::NetworkInterface& interface : interfaces_) {
        if (interface.index != index) continue;
        if (!interface.name.empty()) return QString::fromStdString(interface.name);
        break;
    }
    return tr("Interface %1").arg(index);
}

QString RouteModel::gatewayCell(const net::Route& route) const {
    if (route.kind != Route::Kind::Delivers) return kindText(route.kind);
    return route.gateway ? addressString(*route.gateway) : tr("On-link");
}

// A route that does not deliver may name no interface (IPv4's do not).
QString RouteModel::interfaceCell(const net::Route& route) const {
    if (route.interfaceIndex == 0 && route.kind != Route::Kind::Delivers) return {};
    return interfaceName(route.interfaceIndex);
}

QString RouteModel::originCell(const net::Route& route) const {
    const QString origin = originText(route.origin);
    if (route.table == Route::kMainTable) return origin;
    const QString table = tableText(route.table);
    return origin.isEmpty() ? tr("Table %1").arg(table) : tr("%1, table %2").arg(origin, table);
}

QString RouteModel::details(const net::Route& route) const {
    QStringList lines;
    const QString destination = destinationText(route);
    lines.append(
        route.prefixLength == 0
            ? tr("%1: the default route, for every address no other route has").arg(destination)
            : destination);
    const QString name = interfaceName(route.interfaceIndex);
    switch (route.kind) {
    case Route::Kind::Delivers:
        lines.append(
            route.gateway
                ? tr("Packets go to the router %1, on %2").arg(addressString(*route.gateway), name)
                : tr("On %1's link: packets go to the destination directly").arg(name));
        break;
    case Route::Kind::Blackhole:
        lines.append(tr("Packets to it are dropped without an answer"));
        break;
    case Route::Kind::Unreachable:
        lines.append(tr("Packets to it are refused: the sender hears the host is unreachable"));
        break;
    case Route::Kind::Prohibit:
        lines.append(
            tr("Packets to it are refused: the sender hears it is administratively prohibited"));
        break;
    case Route::Kind::Throw:
        lines.append(tr("The lookup leaves this table and goes on with the next routing rule"));
        break;
    }
    lines.append(tr("Metric %1: of the routes to the same prefix, the one with the lowest metric "
                    "wins")
                     .arg(uint32_t(route.metric)));
    switch (route.origin) {
    case Route::Origin::Manual:
        lines.append(tr("Set up by hand, or by a program such as a VPN client"));
        break;
    case Route::Origin::System:
        lines.append(tr("The system's own, for its interfaces' networks and addresses"));
        break;
    case Route::Origin::Dhcp:
        lines.append(tr("From a DHCP server"));
        break;
    case Route::Origin::RouterAdvertisement:
        lines.append(tr("From a router's advertisement"));
        break;
    case Route::Origin::None:
        break;
    }
    if (route.table != Route::kMainTable)
        lines.append(tr("In routing table %1, not the main one: routing rules choose when it is "
                        "asked")
                         .arg(tableText(route.table)));
    return lines.join(QLatin1Char('\n'));
}

bool RouteModel::before(const net::Route& a, const net::Route& b) const {
    int result = 0;
    switch (sortColumn_) {
    case Destination:
        result = proto::compareAddresses(a.destination, b.destination);
        if (result == 0) result = threeWay(a.prefixLength, b.prefixLength);
        if (result == 0) result = zoneOrder(a.destination.zone, b.destination.zone);
        break;
    case Gateway:
        // On-link routes go last in both orders.
        if (a.gateway.has_value() != b.gateway.has_value()) return a.gateway.has_value();
        if (a.gateway) result = byAddress(*a.gateway, *b.gateway);
        break;
    case Interface:
        result = QString::compare(interfaceCell(a), interfaceCell(b), Qt::CaseInsensitive);
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
        if (result == 0) result = threeWay(a.interfaceIndex, b.interfaceIndex);
        break;
    case Metric:
        result = threeWay(uint32_t(a.metric), uint32_t(b.metric));
        break;
    case Origin: {
        // Routes without origin (or table) go last in both orders.
        const QString aText = originCell(a);
        const QString bText = originCell(b);
        if (aText.isEmpty() != bText.isEmpty()) return bText.isEmpty();
        result = QString::compare(aText, bText, Qt::CaseInsensitive);
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
        break;
    }
    }
    if (result != 0) return sortOrder_ == Qt::AscendingOrder ? result < 0 : result > 0;
    return tieOrder(a, b) < 0;
}

void RouteModel::setRoutes(const std::vector<net::Route>& routes,
                           const std::vector<net::NetworkInterface>& interfaces) {
    routes_ = routes;
    interfaces_ = interfaces;
    showRoutes();
}

void RouteModel::setAllShown(bool shown) {
    if (shown == allShown_) return;
    allShown_ = shown;
    showRoutes();
}

void RouteModel::showRoutes() {
    const int matchedBefore = matchedRow();
    const int countBefore = count();
    beginResetModel();
    rows_.clear();
    for (const Route& route : routes_)
        if (allShown_ || !isSystemOwn(route, interfaces_)) rows_.push_back(route);
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const Route& a, const Route& b) { return before(a, b); });
    endResetModel();
    if (count() != countBefore) emit countChanged();
    if (matchedRow() != matchedBefore) emit matchedRowChanged();
}

int RouteModel::systemOwnCount() const {
    return int(std::count_if(routes_.begin(), routes_.end(), [this](const Route& route) {
        return isSystemOwn(route, interfaces_);
    }));
}

int RouteModel::matchedRow() const {
    if (!matched_) return -1;
    for (size_t row = 0; row < rows_.size(); ++row)
        if (sameRoute(rows_[row], *matched_)) return int(row);
    return -1;
}

void RouteModel::setMatched(const std::optional<net::Route>& route) {
    if (route.has_value() == matched_.has_value() && (!route || sameRoute(*route, *matched_)))
        return;
    const int oldRow = matchedRow();
    matched_ = route;
    const int newRow = matchedRow();
    if (oldRow >= 0) emit dataChanged(index(oldRow), index(oldRow), {MatchedRole});
    if (newRow >= 0) emit dataChanged(index(newRow), index(newRow), {MatchedRole});
    if (oldRow != newRow) emit matchedRowChanged();
}

void RouteModel::sortBy(int column) {
    if (column < Destination || column > Origin) return;
    const int matchedBefore = matchedRow();
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    sortColumn_ = Column(column);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return before(rows_[size_t(a)], rows_[size_t(b)]); });
    std::vector<Route> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (size_t row = 0; row < order.size(); ++row) {
        sorted.push_back(std::move(rows_[size_t(order[row])]));
        newRowOf[size_t(order[row])] = int(row);
    }
    rows_ = std::move(sorted);
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& old : persistent)
        moved.append(index(newRowOf[size_t(old.row())], 0));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    if (matchedRow() != matchedBefore) emit matchedRowChanged();
    emit sortChanged();
}

int RouteModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RouteModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant RouteModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this || index.parent().isValid() ||
        index.column() != 0 || index.row() < 0 || index.row() >= count())
        return {};
    const Route& route = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return rowText(index.row());
    case DestinationRole:
        return destinationText(route);
    case DefaultRouteRole:
        return route.prefixLength == 0;
    case GatewayRole:
        // A route that does not deliver says what it does in its place.
        if (route.kind != Route::Kind::Delivers) return kindText(route.kind);
        return route.gateway ? addressString(*route.gateway) : QString();
    case InterfaceNameRole:
        return interfaceCell(route);
    case MetricRole:
        return QString::number(uint32_t(route.metric));
    case OriginRole:
        return originCell(route);
    case SystemOwnRole:
        return isSystemOwn(route, interfaces_);
    case MatchedRole:
        return matched_.has_value() && sameRoute(route, *matched_);
    case DetailsRole:
        return details(route);
    default:
        return {};
    }
}

QHash<int, QByteArray> RouteModel::roleNames() const {
    return {{DestinationRole, "destination"}, {DefaultRouteRole, "defaultRoute"},
            {GatewayRole, "gateway"},         {InterfaceNameRole, "interfaceName"},
            {MetricRole, "metric"},           {OriginRole, "origin"},
            {SystemOwnRole, "systemOwn"},     {MatchedRole, "matched"},
            {DetailsRole, "details"}};
}

QString RouteModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const Route& route = rows_[size_t(row)];
    switch (column) {
    case Destination:
        return destinationText(route);
    case Gateway:
        return gatewayCell(route);
    case Interface:
        return interfaceCell(route);
    case Metric:
        return QString::number(uint32_t(route.metric));
    case Origin:
        return originCell(route);
    default:
        return {};
    }
}

QString RouteModel::copyRowText(int row) const {
    return joinedRowText(*this, row, 5);
}

QString RouteModel::columnText(int column) const {
    return joinedColumnText(*this, column, 5);
}

QString RouteModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    const Route& route = rows_[size_t(row)];
    return route.gateway ? addressString(*route.gateway) : QString();
}

QString RouteModel::rowText(int row) const {
    if (row < 0 || row >= count()) return {};
    QStringList cells;
    for (int column = Destination; column <= Metric; ++column)
        cells.append(cellText(row, column));
    if (QString origin = cellText(row, Origin); !origin.isEmpty()) cells.append(origin);
    return cells.join(QStringLiteral("  "));
}

QString RouteModel::toText() const {
    QList<QStringList> table;
    table.append({tr("Destination"), tr("Gateway"), tr("Interface"), tr("Metric"), tr("Origin")});
    for (int row = 0; row < count(); ++row) {
        QStringList cells;
        for (int column = Destination; column <= Origin; ++column)
            cells.append(cellText(row, column));
        table.append(cells);
    }
    std::array<qsizetype, 5> widths{};
    for (const QStringList& cells : table)
        for (int column = 0; column < 5; ++column)
            widths[size_t(column)] = std::max(widths[size_t(column)], cells[column].size());
    QString text;
    for (const QStringList& cells : table) {
        QString line;
        for (int column = 0; column < 4; ++column)
            line += cells[column].leftJustified(widths[size_t(column)] + 2);
        line += cells[4];
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

namespace {

// The list's columns, their pixel widths those of the style's default font;
// a metric shows whole, the other cells are elided where they must be.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("RouteList", "Destination"), 280, 130, nullptr, RouteModel::Destination},
    {QT_TRANSLATE_NOOP("RouteList", "Gateway"), 220, 100, nullptr, RouteModel::Gateway},
    {QT_TRANSLATE_NOOP("RouteList", "Interface"), 140, 90, nullptr, RouteModel::Interface},
    {QT_TRANSLATE_NOOP("RouteList", "Metric"), 80, 64, "4294967295", RouteModel::Metric},
    {QT_TRANSLATE_NOOP("RouteList", "Origin"), 160, 100, nullptr, RouteModel::Origin},
};
static_assert(std::size(kColumns) == RouteModel::Origin + 1);
constexpr const char* kCsvKeys[] = {"destination",     "prefix_length", "gateway", "interface",
                                    "interface_index", "metric",        "origin"};

} // namespace

const ResultTable& RouteModel::columns() {
    static const ResultTable table{"RouteList", kColumns, kCsvKeys};
    return table;
}

QString RouteModel::toCsv() const {
    const QString crLf = QStringLiteral("\r\n");
    QString text = csvHeader(columns());
    for (const Route& route : rows_) {
        // A route that does not deliver has its type's keyword for a
        // gateway; a table other than main follows the origin keyword.
        QString origin = originKeyword(route.origin);
        if (route.table != Route::kMainTable) {
            if (!origin.isEmpty()) origin += QLatin1Char(' ');
            origin += QStringLiteral("table_") + tableText(route.table);
        }
        const QStringList fields{
            addressString(route.destination),
            QString::number(route.prefixLength),
            route.kind != Route::Kind::Delivers
                ? kindKeyword(route.kind)
                : (route.gateway ? addressString(*route.gateway) : QString()),
            interfaceCell(route),
            QString::number(route.interfaceIndex),
            QString::number(uint32_t(route.metric)),
            origin,
        };
        text += csvLine(fields);
    }
    return text;
}

} // namespace corvane::app
