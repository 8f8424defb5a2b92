// WifiModel: row texts, filters, the strict row order and in-place rebuilds.
#include "app/wifi/wifi_model.h"

#include "app/core/export_text.h"
#include "app/core/keyed_rows.h"
#include "app/core/visible_text.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace corvane::app {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString hexOf(const std::vector<uint8_t>& bytes, const QString& separator) {
    QStringList parts;
    parts.reserve(qsizetype(bytes.size()));
    for (uint8_t byte : bytes)
        parts.append(QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0')));
    return parts.join(separator);
}

QString unknownText() {
    return WifiModel::tr("Unknown");
}

QString dbmText(const std::optional<int32_t>& value) {
    return value ? QString::number(*value) + QStringLiteral(" dBm") : unknownText();
}

QString bssidText(const net::WifiAccessPoint& ap) {
    return ap.bssid ? QString::fromStdString(ap.bssid->toString()) : WifiModel::tr("Unavailable");
}

QString bandText(int band) {
    switch (band) {
    case 1:
        return WifiModel::tr("2.4 GHz");
    case 2:
        return WifiModel::tr("5 GHz");
    case 3:
        return WifiModel::tr("6 GHz");
    default:
        return unknownText();
    }
}

QString csvBand(int band) {
    switch (band) {
    case 1:
        return QStringLiteral("2.4 GHz");
    case 2:
        return QStringLiteral("5 GHz");
    case 3:
        return QStringLiteral("6 GHz");
    default:
        return {};
    }
}

QString securityText(const std::string& stored) {
    if (stored.empty()) return unknownText();
    QStringList parts = fromUtf8(stored).split(QStringLiteral(" / "));
    for (QString& part : parts) {
        if (part == QLatin1String("Open"))
            part = WifiModel::tr("Open");
        else if (part == QLatin1String("Unknown"))
            part = WifiModel::tr("Unknown");
        else if (part == QLatin1String("Protected (unknown)"))
            part = WifiModel::tr("Protected (unknown)");
        else if (part == QLatin1String("WPA (unknown)"))
            part = WifiModel::tr("WPA (unknown)");
        else if (part == QLatin1String("RSN (unknown)"))
            part = WifiModel::tr("RSN (unknown)");
    }
    return parts.join(QStringLiteral(" / "));
}

QString phyText(const std::string& phy) {
    return phy.empty() ? unknownText() : fromUtf8(phy);
}

QString frequencyText(int frequency) {
    return frequency >= 1 ? WifiModel::tr("%1 MHz").arg(frequency) : unknownText();
}

// -1, 0 or 1 for a < b, equal, a > b.
template <class T> int compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

WifiModel::WifiModel(QObject* parent) : QAbstractListModel(parent) {}

int WifiModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant WifiModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant WifiModel::heldData(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const net::WifiAccessPoint& ap = rows_[size_t(index.row())];
    switch (role) {
    case AccessPointKeyRole:
        return keyOf(ap);
    case Qt::DisplayRole:
    case NetworkNameRole:
        return nameOf(ap);
    case BssidTextRole:
        return bssidText(ap);
    case RssiTextRole:
        return dbmText(ap.rssi);
    case NoiseTextRole:
        return dbmText(ap.noise);
    case ChannelTextRole:
        return ap.channel >= 1 ? QString::number(ap.channel) : unknownText();
    case FrequencyTextRole:
        return frequencyText(ap.frequency);
    case WidthTextRole:
        return ap.width ? QString::number(*ap.width) + QStringLiteral(" MHz") : unknownText();
    case SecurityTextRole:
        return securityText(ap.security);
    case PhyTextRole:
        return phyText(ap.phy);
    case AdapterTextRole:
        return adapterName(ap.adapterId);
    case ConnectedRole:
        return ap.connected;
    case BandTextRole:
        return bandText(bandOf(ap.frequency));
    case DetailsTextRole:
        return tr("%1 · %2 · %3 · Noise: %4")
            .arg(adapterName(ap.adapterId), frequencyText(ap.frequency), phyText(ap.phy),
                 dbmText(ap.noise));
    case TypeTextRole:
        return typeText(ap.bssType);
    default:
        return {};
    }
}

QHash<int, QByteArray> WifiModel::roleNames() const {
    return {
        {AccessPointKeyRole, "accessPointKey"},
        {NetworkNameRole, "networkName"},
        {BssidTextRole, "bssidText"},
        {RssiTextRole, "rssiText"},
        {NoiseTextRole, "noiseText"},
        {ChannelTextRole, "channelText"},
        {FrequencyTextRole, "frequencyText"},
        {WidthTextRole, "widthText"},
        {SecurityTextRole, "securityText"},
        {PhyTextRole, "phyText"},
        {AdapterTextRole, "adapterText"},
        {ConnectedRole, "connected"},
        {BandTextRole, "bandText"},
        {DetailsTextRole, "detailsText"},
        {TypeTextRole, "typeText"},
    };
}

QString WifiModel::keyOf(const net::WifiAccessPoint& ap) {
    const QString adapter = fromUtf8(ap.adapterId) + QLatin1Char('/');
    if (ap.bssid) return adapter + QString::fromStdString(ap.bssid->toString());
    return adapter + QStringLiteral("unavailable:") + hexOf(ap.ssid, QString()) + QLatin1Char(':') +
           QString::number(ap.frequency);
}

QString WifiModel::nameOf(const net::WifiAccessPoint& ap) {
    if (ap.ssid.empty()) return tr("Hidden or unavailable SSID");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(
        QByteArrayView(reinterpret_cast<const char*>(ap.ssid.data()), qsizetype(ap.ssid.size())));
    // Printable by code point, so a name holding an emoji shows as its name.
    bool printable = !decoder.hasError();
    for (char32_t c : text.toUcs4()) {
        if (!printable) break;
        printable = QChar::isPrint(c);
    }
    if (!printable) return tr("SSID bytes: %1").arg(hexOf(ap.ssid, QStringLiteral(" ")));
    return text;
}

QString WifiModel::typeText(proto::WifiBssType type) {
    switch (type) {
    case proto::WifiBssType::AccessPoint:
        return tr("Access point");
    case proto::WifiBssType::WifiDirect:
        return tr("Wi-Fi Direct");
    case proto::WifiBssType::AdHoc:
        return tr("Ad hoc");
    case proto::WifiBssType::Mesh:
        return tr("Mesh");
    }
    return unknownText();
}

int WifiModel::bandOf(int f) {
    if (f >= 2400 && f <= 2500) return 1;
    if (f >= 4900 && f <= 5924) return 2;
    if (f >= 5925 && f <= 7125) return 3;
    return 0;
}

QString WifiModel::adapterName(const std::string& adapterId) const {
    for (const net::WifiAdapter& adapter : adapters_)
        if (adapter.id == adapterId) return fromUtf8(adapter.name);
    return fromUtf8(adapterId);
}

bool WifiModel::before(const net::WifiAccessPoint& a, const net::WifiAccessPoint& b) const {
    // Present values before missing ones in either order; then the value; then the key.
    bool hasA = true, hasB = true;
    int c = 0;
    switch (sortColumn_) {
    case Network:
        hasA = !a.ssid.empty();
        hasB = !b.ssid.empty();
        if (hasA && hasB) {
            c = nameOf(a).compare(nameOf(b), Qt::CaseInsensitive);
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
            if (c == 0) c = compare(a.ssid, b.ssid);
        }
        break;
    case Type: {
        const int r = typeText(a.bssType).compare(typeText(b.bssType), Qt::CaseInsensitive);
        c = r < 0 ? -1 : (r > 0 ? 1 : 0);
        break;
    }
    case Signal:
        hasA = a.rssi.has_value();
        hasB = b.rssi.has_value();
        if (hasA && hasB) c = compare(*a.rssi, *b.rssi);
        break;
    case Band:
        hasA = bandOf(a.frequency) != 0;
        hasB = bandOf(b.frequency) != 0;
        if (hasA && hasB) c = compare(bandOf(a.frequency), bandOf(b.frequency));
        break;
    case Channel:
        hasA = a.channel > 0;
        hasB = b.channel > 0;
        if (hasA && hasB) c = compare(a.channel, b.channel);
        break;
    case Width:
        hasA = a.width.has_value();
        hasB = b.width.has_value();
        if (hasA && hasB) c = compare(*a.width, *b.width);
        break;
    case Security: {
        hasA = !a.security.empty() && a.security != "Unknown";
        hasB = !b.security.empty() && b.security != "Unknown";
        if (hasA && hasB) {
            const int r =
                securityText(a.security).compare(securityText(b.security), Qt::CaseInsensitive);
            c = r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        break;
    }
    }
    if (hasA != hasB) return hasA;
    if (hasA && c != 0) return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    return keyOf(a) < keyOf(b);
}

void WifiModel::setSnapshot(const net::WifiSnapshot& snapshot) {
    accessPoints_ = snapshot.accessPoints;
    adapters_ = snapshot.adapters;
    scanTime_ = QDateTime::fromMSecsSinceEpoch(snapshot.time / 1000);
    rebuild();
}

void WifiModel::setFilters(const QString& adapterId, int band, int type) {
    if (adapterId == adapterFilter_ && band == bandFilter_ && type == typeFilter_) return;
    adapterFilter_ = adapterId;
    bandFilter_ = band;
    typeFilter_ = type;
    rebuild();
}

void WifiModel::rebuild() {
    std::vector<net::WifiAccessPoint> wanted;
    QSet<QString> keys;
    for (const net::WifiAccessPoint& ap : accessPoints_) {
        if (!adapterFilter_.isEmpty() && adapterFilter_ != fromUtf8(ap.adapterId)) continue;
        if (bandFilter_ != 0 && bandFilter_ != bandOf(ap.frequency)) continue;
        if (typeFilter_ != 0 && typeFilter_ != int(ap.bssType) + 1) continue;
        const QString key = keyOf(ap);
        if (keys.contains(key)) continue;
        keys.insert(key);
        wanted.push_back(ap);
    }
    std::sort(wanted.begin(), wanted.end(),
              [this](const auto& a, const auto& b) { return before(a, b); });

    const int n = int(rows_.size());
    for (int r = n - 1; r >= 0; --r) {
        if (keys.contains(keyOf(rows_[size_t(r)]))) continue;
        beginRemoveRows({}, r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
    }
    for (int i = 0; i < int(wanted.size()); ++i) {
        const QString key = keyOf(wanted[size_t(i)]);
        int c = -1;
        for (int j = i; j < int(rows_.size()); ++j) {
            if (keyOf(rows_[size_t(j)]) == key) {
                c = j;
                break;
            }
        }
        if (c < 0) {
            beginInsertRows({}, i, i);
            rows_.insert(rows_.begin() + i, wanted[size_t(i)]);
            endInsertRows();
            continue;
        }
        if (c != i) {
            beginMoveRows({}, c, c, {}, i);
            net::WifiAccessPoint moved = std::move(rows_[size_t(c)]);
            rows_.erase(rows_.begin() + c);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
        }
        rows_[size_t(i)] = wanted[size_t(i)];
        const QModelIndex at = index(i, 0);
        emit dataChanged(at, at, {});
    }
    if (int(rows_.size()) != n) emit countChanged();
}

void WifiModel::sortBy(Column column, Qt::SortOrder order) {
    if (column < Network || column > Security) return;
    if (order != Qt::AscendingOrder && order != Qt::DescendingOrder) return;
    if (column == sortColumn_ && order == sortOrder_) return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(
        persistent, keptThrough(*this, persistent, [this] {
            std::sort(rows_.begin(), rows_.end(),
                      [this](const auto& a, const auto& b) { return before(a, b); });
        }));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString WifiModel::keyAt(int row) const {
    return row >= 0 && row < count() ? keyOf(rows_[size_t(row)]) : QString();
}

int WifiModel::rowOf(const QString& key) const {
    for (int row = 0; row < count(); ++row)
        if (keyOf(rows_[size_t(row)]) == key) return row;
    return -1;
}

QString WifiModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const net::WifiAccessPoint& ap = rows_[size_t(row)];
    const QModelIndex at = index(row, 0);
    switch (column) {
    case Network: {
        QString name = nameOf(ap);
        if (ap.connected) name = tr("%1 (connected)").arg(name);
        return name + QLatin1Char(' ') + bssidText(ap);
    }
    case Type:
        return data(at, TypeTextRole).toString();
    case Signal:
        return data(at, RssiTextRole).toString();
    case Band:
        return data(at, BandTextRole).toString();
    case Channel:
        return data(at, ChannelTextRole).toString();
    case Width:
        return data(at, WidthTextRole).toString();
    case Security:
        return data(at, SecurityTextRole).toString();
    default:
        return {};
    }
}

QString WifiModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString WifiModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString WifiModel::addressText(int row) const {
    if (row < 0 || row >= count() || !rows_[size_t(row)].bssid) return {};
    return QString::fromStdString(rows_[size_t(row)].bssid->toString());
}

namespace {

// The list's columns, their pixel widths those of the style's default font,
// in the page's translation context; signal, channel and width show whole.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("WifiPage", "Network / BSSID"), 300, 120, nullptr, WifiModel::Network},
    {QT_TRANSLATE_NOOP("WifiPage", "Type"), 110, 85, nullptr, WifiModel::Type},
    {QT_TRANSLATE_NOOP("WifiPage", "Signal"), 90, 70, "-100 dBm", WifiModel::Signal},
    {QT_TRANSLATE_NOOP("WifiPage", "Band"), 80, 65, "2.4 GHz", WifiModel::Band},
    {QT_TRANSLATE_NOOP("WifiPage", "Channel"), 90, 75, "165", WifiModel::Channel},
    {QT_TRANSLATE_NOOP("WifiPage", "Width"), 90, 70, "160 MHz", WifiModel::Width},
    {QT_TRANSLATE_NOOP("WifiPage", "Security"), 170, 100, nullptr, WifiModel::Security},
};
static_assert(std::size(kColumns) == WifiModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"Scanned at",    "Adapter",   "SSID",       "SSID hex",
                                    "BSSID",         "Type",      "Band",       "Channel",
                                    "Frequency MHz", "Width MHz", "Signal dBm", "Noise dBm",
                                    "Security",      "PHY",       "Connected"};

} // namespace

const ResultTable& WifiModel::columns() {
    static const ResultTable table{"WifiPage", kColumns, kCsvKeys};
    return table;
}

QString WifiModel::toCsv() const {
    static const char* const kTypes[] = {"access_point", "wifi_direct", "ad_hoc", "mesh"};
    QString text = csvHeader(columns());
    const QString scanned = scanTime_.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const auto number = [](const std::optional<int32_t>& v) {
        return v ? QString::number(*v) : QString();
    };
    for (const net::WifiAccessPoint& ap : rows_) {
        const int type = int(ap.bssType);
        const QStringList fields = {
            scanned,
            adapterName(ap.adapterId),
            nameOf(ap),
            hexOf(ap.ssid, QString()),
            ap.bssid ? QString::fromStdString(ap.bssid->toString()) : QString(),
            type >= 0 && type <= 3 ? QString::fromLatin1(kTypes[type]) : QString(),
            csvBand(bandOf(ap.frequency)),
            ap.channel > 0 ? QString::number(ap.channel) : QString(),
            ap.frequency > 0 ? QString::number(ap.frequency) : QString(),
            number(ap.width),
            number(ap.rssi),
            number(ap.noise),
            fromUtf8(ap.security),
            fromUtf8(ap.phy),
            ap.connected ? QStringLiteral("true") : QStringLiteral("false"),
        };
        text += csvLine(fields);
    }
    return text;
}

} // namespace corvane::app
