#pragma once
// The machines one discovery session found: one row per interface and MAC,
// with its addresses, names, services and the addresses that changed hands,
// kept in a stable order; with the texts, groups and CSV derived from them
// (neighbor_texts.cpp).

#include "app/core/result_columns.h"
#include "app/core/shared_engine.h"
#include "engine/discovery_types.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::app {

class NeighborModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NeighborModels belong to a DiscoverContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int addressCount READ addressCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int routerCount READ routerCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int changeCount READ changeCount NOTIFY countChanged FINAL)

public:
    enum class Grouping { Network = 0, Subnet = 1, Kind = 2, Maker = 3 };
    Q_ENUM(Grouping)

    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        NameSourceRole,
        ServicesRole,
        AddressesRole,
        MacRole,
        PrivateMacRole,
        InterfaceNameRole,
        RouterRole,
        FoundRole,
        FirstSeenRole,
        ChangedRole,
        DetailsRole,
    };
    Q_ENUM(Role)

    struct Address {
        proto::IpAddress address;
        engine::DiscoveryMethod method = engine::DiscoveryMethod::Cache;
        QDateTime seen;
        QString name;
        std::optional<proto::MacAddress> cameFrom;
    };

    struct AddressMove {
        proto::IpAddress address;
        proto::MacAddress otherMac;
        bool cameFrom = false;
        QDateTime at;
    };

    struct LanNameEntry {
        engine::LanNameProtocol protocol = engine::LanNameProtocol::Mdns;
        QString name;
        QString group;
    };

    struct Machine {
        uint32_t interfaceIndex = 0;
        proto::MacAddress mac;
        std::vector<Address> addresses;
        bool router = false;
        QDateTime firstSeen;
        std::vector<AddressMove> moves;
        std::vector<LanNameEntry> lanNames;
        std::vector<engine::DnsSdService> services;
    };

    struct Group {
        QString name;
        QList<int> rows;
    };

    explicit NeighborModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    int addressCount() const { return addressCount_; }
    int routerCount() const { return routerCount_; }
    int changeCount() const { return changeCount_; }

    Q_INVOKABLE QString shortLabel(int row) const;
    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE int rowOf(const QString& key) const;
    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;
    Q_INVOKABLE QString targetAt(int row) const;

    void setInterfaces(const std::vector<net::NetworkInterface>& interfaces);
    void clear();
    void addSightings(const std::vector<engine::NeighborSighting>& sightings);
    void setName(const proto::IpAddress& address, const QString& name);
    void setLanName(const proto::IpAddress& address, engine::LanNameProtocol protocol,
                    const QString& name, const QString& group);
    void setServices(const proto::IpAddress& address,
                     const std::vector<engine::DnsSdService>& services);

    int machineAt(uint32_t interfaceIndex, const proto::MacAddress& mac) const;
    int machineWith(const proto::IpAddress& address) const;
    static QString keyOf(uint32_t interfaceIndex, const proto::MacAddress& mac);
    // The record of a row in range.
    const Machine& machine(int row) const { return *rows_[size_t(row)].machine; }
    // What the graph's mark of a row in range shows: the RouterRole,
    // PrivateMacRole and ChangedRole of data(), without variants.
    struct MarkFacts {
        bool router = false;
        bool privateMac = false;
        bool changed = false;
    };
    MarkFacts markFacts(int row) const;
    const std::vector<net::NetworkInterface>& interfaces() const { return interfaces_; }

    bool lessThan(const Machine& a, const Machine& b) const;
    int place(int row);
    void changed(int row);

    // Address order: IPv4, other IPv6, unique-local, link-local; then by value.
    static bool addressBefore(const proto::IpAddress& a, const proto::IpAddress& b);

    static QString methodText(engine::DiscoveryMethod method);
    static QString methodKeyword(engine::DiscoveryMethod method);
    static QString protocolText(engine::LanNameProtocol protocol);
    static QString groupingName(Grouping grouping);
    static QString groupingCaption(Grouping grouping);
    static QString lanName(const Machine& machine, engine::LanNameProtocol protocol);
    static QString addressString(const proto::IpAddress& address);

    QString bestName(const Machine& machine, QString* source = nullptr) const;
    QString interfaceName(uint32_t interfaceIndex) const;
    QString subnetOf(const Machine& machine) const;
    QString details(int row) const;
    QList<Group> groups(Grouping grouping) const;
    QString toCsv() const;

    static constexpr int kColumnCount = 6;
    // The machine list's headings and widths, and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    // What places a machine, kept beside the rows so that its row is found by
    // binary search even while its record is being changed.
    // Held as numbers, so that sorting a sweep's thousands of machines
    // compares integers and looks nothing up.
    struct OrderKey {
        uint32_t interfaceIndex = 0;
        int position = 0; // of the interface among the session's
        bool router = false;
        bool hasAddress = false;
        int rank = 0;          // of the first address
        quint64 firstHigh = 0; // its bytes, big-endian; the zone takes no part
        quint64 firstLow = 0;
        quint64 mac = 0; // the MAC address's bytes, big-endian
    };
    // Rows move often: the record stays put, its order key travels with it.
    struct Row {
        OrderKey key;
        std::unique_ptr<Machine> machine;
    };
    using MachineId = std::pair<uint32_t, quint64>;
    static MachineId idOf(uint32_t interfaceIndex, const proto::MacAddress& mac);
    OrderKey orderKeyOf(const Machine& machine) const;
    static bool keyBefore(const OrderKey& a, const OrderKey& b);
    int interfacePosition(uint32_t interfaceIndex) const;
    int findRow(const OrderKey& key) const;
    void remember(const Machine& machine);
    // Sorts machines new to the model and inserts them, a run of neighbours at a time.
    void insertRuns(std::vector<Row>& fresh);
    // The first row, or every row, holding the address; a zoned address must
    // also match the zone it was sighted with.
    QList<int> rowsWith(const proto::IpAddress& address, bool firstOnly) const;
    QString servicesText(const Machine& machine) const;
    QString foundText(const Machine& machine) const;
    static bool changedHands(const Machine& machine);

    std::vector<net::NetworkInterface> interfaces_;
    QHash<uint32_t, int> positions_;
    std::vector<Row> rows_;
    QHash<MachineId, OrderKey> keys_;
    // Kept as sightings merge, so that each batch's count signal walks no rows.
    int addressCount_ = 0;
    int routerCount_ = 0;
    int changeCount_ = 0;
};

} // namespace corvane::app
