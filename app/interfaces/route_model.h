#pragma once
// The routing table of the Interfaces tool's Routes view: one row per route,
// the system's own routes hidden unless asked for, sortable by any of the five
// columns with a fixed tie order, and the route of the last lookup marked.

#include "app/core/result_columns.h"
#include "net/system_records.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace corvane::app {

class RouteModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RouteModels belong to an InterfacesContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(Column sortColumn READ sortColumn NOTIFY sortChanged FINAL)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder NOTIFY sortChanged FINAL)
    Q_PROPERTY(int matchedRow READ matchedRow NOTIFY matchedRowChanged FINAL)

public:
    enum Column { Destination = 0, Gateway = 1, Interface = 2, Metric = 3, Origin = 4 };
    Q_ENUM(Column)
    // The list's columns, which sort by themselves, and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    enum Role {
        DestinationRole = Qt::UserRole + 1,
        DefaultRouteRole,
        GatewayRole,
        InterfaceNameRole,
        MetricRole,
        OriginRole,
        SystemOwnRole,
        MatchedRole,
        DetailsRole,
    };

    explicit RouteModel(QObject* parent = nullptr);
    ~RouteModel() override;

    int count() const { return int(rows_.size()); }
    Column sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    int matchedRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The same column again reverses the order; another column sorts ascending.
    Q_INVOKABLE void sortBy(int column);
    Q_INVOKABLE QString cellText(int row, int column) const;
    // The five cells joined by tabs, for the results menu.
    Q_INVOKABLE QString copyRowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    // The row's gateway; empty for an on-link route or one without a gateway.
    Q_INVOKABLE QString addressText(int row) const;

    void setRoutes(const std::vector<net::Route>& routes,
                   const std::vector<net::NetworkInterface>& interfaces);
    void setAllShown(bool shown);
    bool allShown() const { return allShown_; }
    // Routes held in all, shown or not.
    int totalCount() const { return int(routes_.size()); }
    // How many of all the routes are the system's own.
    int systemOwnCount() const;
    void setMatched(const std::optional<net::Route>& route);

    // The row on one line, cells joined by two spaces (an empty origin left out).
    QString rowText(int row) const;
    QString interfaceName(unsigned int index) const;
    // The tooltip: destination, next hop, metric and origin, one per line.
    QString details(const net::Route& route) const;
    // Whether a goes above b in the current sort.
    bool before(const net::Route& a, const net::Route& b) const;

    QString toText() const;
    QString toCsv() const;

    static QString originText(net::Route::Origin origin);
    static QString originKeyword(net::Route::Origin origin);
    // What a route that does not deliver does, where a gateway would stand:
    // "Blackhole", "Unreachable", "Prohibited", "Throw"; empty for one that
    // delivers. The keyword is ip(8)'s name of the type.
    static QString kindText(net::Route::Kind kind);
    static QString kindKeyword(net::Route::Kind kind);
    // A routing table by ip(8)'s name or its number: "local", "100".
    static QString tableText(uint32_t table);
    // Destination address, a slash and the prefix length, e.g. 0.0.0.0/0.
    static QString destinationText(const net::Route& route);
    // Loopback, multicast, broadcast and the routes to the computer's own
    // addresses and their networks' broadcast addresses.
    static bool isSystemOwn(const net::Route& route,
                            const std::vector<net::NetworkInterface>& interfaces);
    // All fields equal, the addresses with their zones.
    static bool sameRoute(const net::Route& a, const net::Route& b);

signals:
    void countChanged();
    void sortChanged();
    void matchedRowChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    void showRoutes();
    QString gatewayCell(const net::Route& route) const;
    QString interfaceCell(const net::Route& route) const;
    // The origin, and the table when it is not the main one.
    QString originCell(const net::Route& route) const;

    std::vector<net::Route> routes_;
    std::vector<net::NetworkInterface> interfaces_;
    std::vector<net::Route> rows_;
    bool allShown_ = false;
    std::optional<net::Route> matched_;
    Column sortColumn_ = Destination;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace corvane::app
