#pragma once
// The Wi-Fi network list: the last scan's access points, filtered by adapter,
// band and type, sorted by a column, one row per access point key, kept in place
// from one scan to the next.

#include "app/core/result_columns.h"
#include "net/wifi_records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvane::app {

class WifiModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WifiModels belong to WifiContexts")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Column { Network = 0, Type, Signal, Band, Channel, Width, Security };
    Q_ENUM(Column)

    enum Role {
        AccessPointKeyRole = Qt::UserRole + 1,
        NetworkNameRole,
        BssidTextRole,
        RssiTextRole,
        NoiseTextRole,
        ChannelTextRole,
        FrequencyTextRole,
        WidthTextRole,
        SecurityTextRole,
        PhyTextRole,
        AdapterTextRole,
        ConnectedRole,
        BandTextRole,
        DetailsTextRole,
        TypeTextRole,
    };

    static constexpr int kColumnCount = 7;
    // The network list's columns, which sort by themselves, and the CSV
    // export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    explicit WifiModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }

    void setSnapshot(const net::WifiSnapshot& snapshot);
    void setFilters(const QString& adapterId, int band, int type);
    void sortBy(Column column, Qt::SortOrder order);
    Column sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    static QString keyOf(const net::WifiAccessPoint& accessPoint);
    static QString nameOf(const net::WifiAccessPoint& accessPoint);
    static QString typeText(proto::WifiBssType type);
    static int bandOf(int frequencyMhz);

    QString adapterName(const std::string& adapterId) const;
    bool before(const net::WifiAccessPoint& a, const net::WifiAccessPoint& b) const;
    const net::WifiAccessPoint& accessPointAt(int row) const { return rows_[size_t(row)]; }

    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE int rowOf(const QString& key) const;
    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;

    QString toCsv() const;

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    void rebuild();

    std::vector<net::WifiAccessPoint> accessPoints_;
    std::vector<net::WifiAdapter> adapters_;
    std::vector<net::WifiAccessPoint> rows_;
    QString adapterFilter_;
    int bandFilter_ = 0;
    int typeFilter_ = 0;
    Column sortColumn_ = Signal;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    QDateTime scanTime_;
};

} // namespace corvane::app
