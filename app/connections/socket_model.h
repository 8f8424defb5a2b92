#pragma once
// The Connections list model: one row per socket of the last read, with keys
// that stay across reads, the time each row showed up or changed state, the
// filter, the sort and reverse names, applied in place with the fewest moves.

#include "app/connections/socket_filter.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace corvane::app {

class SocketModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SocketModels belong to a ConnectionsContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum class Column {
        Protocol = 0,
        LocalAddress = 1,
        LocalPort = 2,
        RemoteAddress = 3,
        RemotePort = 4,
        State = 5,
        Since = 6,
        Name = 7,
        Process = 8,
    };
    Q_ENUM(Column)

    enum class Phase { None = 0, Listening = 1, Opening = 2, Open = 3, CloseWait = 4, Closing = 5 };
    Q_ENUM(Phase)

    enum Role {
        KeyRole = Qt::UserRole + 1,
        ProtocolRole,
        LocalAddressRole,
        LocalPortRole,
        LocalServiceRole,
        RemoteAddressRole,
        RemotePortRole,
        RemoteServiceRole,
        NameRole,
        SocketStateRole,
        PhaseRole,
        SinceRole,
        SinceFirstReadRole,
        ListeningRole,
        DetailsRole,
        ProcessRole,
        ProcessIdRole,
    };

    using State = net::SocketEntry::State;

    struct Row {
        net::SocketEntry entry;
        QString key;
        QString localText;
        QString remoteText;
        QString nameKey;
        QDateTime since;
        QDateTime sinceFrom;
        std::optional<State> changedFrom;
    };

    // Past this many stored names, those of addresses in no row of the last
    // read are dropped, so a long watch of a busy host does not grow without end.
    static constexpr int kNameLimit = 4096;

    explicit SocketModel(QObject* parent = nullptr);

    int count() const { return int(shownRows_.size()); }

    void setSockets(const std::vector<net::SocketEntry>& sockets, const QDateTime& readTime);
    void setName(const proto::IpAddress& address, const QString& name);
    void setNamesShown(bool shown);
    bool namesShown() const { return namesShown_; }
    void setListeningShown(bool shown);
    bool listeningShown() const { return listeningShown_; }
    void setFilter(const QString& text);
    QString filterText() const { return filterText_; }
    const SocketFilter& filter() const { return filter_; }
    void sortBy(Column column, Qt::SortOrder order);
    Column sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    bool hasHiddenListeningMatches() const;

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<Row>& shownRows() const { return shownRows_; }
    QDateTime readTime() const { return readTime_; }
    int nameCount() const { return int(names_.size()); }
    bool hasNameFor(const QString& nameKey) const { return names_.contains(nameKey); }

    static std::vector<Row> rowsOf(const std::vector<net::SocketEntry>& sockets);
    static QString nameKeyOf(const proto::IpAddress& address);

    // Texts and exports.
    static QString stateText(State state);
    static QString stateKeyword(State state);
    static QString stateDescription(State state);
    static Phase phaseOf(State state);
    static QString protocolText(net::SocketEntry::Protocol protocol);
    static QString sinceText(const Row& row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString rowText(int row) const;
    QString details(int row) const;
    QString nameOf(const Row& row) const;
    QString nameAt(int row) const;
    QString toCsv() const;

    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE int rowOf(const QString& key) const;
    Q_INVOKABLE bool hasRemoteEndAt(int row) const;
    Q_INVOKABLE QString processAt(int row) const;
    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString copyRowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row, int column = -1) const;

signals:
    void countChanged();
    void rowsAboutToChange();
    void rowsChanged(const QList<QString>& moved);
    void filterChanged();

private:
    void showSockets();
    void changeRowsTo(const std::vector<Row>& rows);
    bool before(const Row& a, const Row& b) const;
    bool matches(const Row& row) const;
    void boundNames();
    int columnCount() const { return namesShown_ ? 9 : 8; }

    std::vector<Row> rows_;
    std::vector<Row> shownRows_;
    QDateTime readTime_;
    QHash<QString, QString> names_;
    bool namesShown_ = true;
    bool listeningShown_ = true;
    QString filterText_;
    SocketFilter filter_;
    Column sortColumn_ = Column::RemoteAddress;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace corvane::app
