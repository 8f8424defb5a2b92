#pragma once
// The Connections list model: one row per socket of the last read, with keys
// that stay across reads, the time each row showed up or changed state, the
// filter, the sort and reverse names, applied in place with the fewest moves.

#include "app/connections/socket_filter.h"
#include "app/core/result_columns.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::app {

class SocketModel : public QAbstractListModel, public ResultTableSource {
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

    // The cells of a row, in the order of the list's columns (columns()).
    enum Cell {
        ProtocolCell,
        ProcessCell,
        LocalAddressCell,
        LocalPortCell,
        RemoteAddressCell,
        RemotePortCell,
        StateCell,
        SinceCell,
        NameCell,
    };
    Q_ENUM(Cell)
    // The list's columns with their sort keys, and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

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
    // The endpoints as numbers in the order rows are compared by, and which
    // zones are set; the zones, rarely set, are compared from the entry.
    using Order = std::array<quint64, 9>;

    struct Row {
        net::SocketEntry entry;
        QString key;
        QString localText;
        QString remoteText;
        QString nameKey;
        QDateTime since;
        QDateTime sinceFrom;
        std::optional<State> changedFrom;
        // The same for a socket across reads; the key's cheap stand-in.
        quint64 id = 0;
        Order order{};
        // Whether the read that made this row changed what it shows.
        bool changed = false;
        // Its place among the rows an update brings in; -1 when it has none.
        mutable int place = -1;
        // Marks it among the rows to show while they are put in order.
        mutable bool listed = false;
    };

    // Past this many stored names, those of addresses in no row of the last
    // read are dropped, so a long watch of a busy host does not grow without end.
    static constexpr int kNameLimit = 4096;

    // A read put in endpoint order and compared with the one before it,
    // with rows made ahead for the sockets new since then: the costly part
    // of an update, done where the GUI thread does not wait for it.
    struct PreparedRead {
        // As the read came; an entry moved into its row made ahead is empty.
        std::vector<net::SocketEntry> sockets;
        // In endpoint order: each socket's place in `sockets`, its order and
        // its place among the twins before it (same endpoints).
        std::vector<quint32> places;
        std::vector<Order> orders;
        std::vector<quint32> twins;
        // Per socket: its row, made ahead, or null (then its entry is in `sockets`).
        std::vector<std::unique_ptr<Row>> made;
        // Which preparer made it, its number there, and the number of the
        // read it was compared with (0: none); per socket its place in that
        // read's endpoint order (-1: new) and whether what it shows changed.
        // A model that showed that read last takes the comparison as it is.
        quint64 preparer = 0;
        quint64 serial = 0;
        quint64 base = 0;
        std::vector<qint32> from;
        std::vector<bool> changed;
        // The sockets of the base read in its order, showing the same.
        bool same = false;
        // The read's time and its preparer's read before, as the rows made
        // ahead carry them.
        QDateTime time;
        QDateTime previousTime;
        // Sockets with a remote end, which come first in endpoint order; and
        // whether twins' keys sort as their places do (below ten twins).
        size_t withRemote = 0;
        bool twinsInKeyOrder = true;
        // After it is applied: the rows of the sockets it ended, to be freed
        // with the rest of it, where freeing does not hold up the GUI thread.
        std::vector<std::unique_ptr<Row>> gone;
        const net::SocketEntry& at(size_t i) const {
            return made[i] ? made[i]->entry : sockets[places[i]];
        }
    };

    // Prepares reads one at a time, on any one thread, each compared with
    // the one it prepared before.
    class Preparer {
    public:
        Preparer();
        Preparer(const Preparer&) = delete;
        Preparer& operator=(const Preparer&) = delete;
        PreparedRead prepare(std::vector<net::SocketEntry> sockets, const QDateTime& readTime = {});

    private:
        // A socket of the last read as the comparison needs it.
        struct Seen {
            Order order;
            qint32 pid = 0;
            quint32 owner = 0; // in lastOwners_
            quint32 zones = 0; // 1 + its place in lastZones_; 0: none
            State state = State::None;
        };
        struct Owner {
            qint32 pid = 0;
            qint32 next = -1; // the next owner of the same pid
            std::string name;
            std::string path;
        };
        struct Owners {
            std::vector<Owner> list;
            QHash<qint32, qint32> firstOf; // by pid
            qint32 find(qint32 pid, const std::string& name, const std::string& path) const;
            quint32 add(const net::SocketEntry& e);
        };
        const quint64 id_;
        quint64 serial_ = 0;
        QDateTime lastTime_;
        // The last read, in endpoint order.
        std::vector<Seen> last_;
        std::vector<quint32> lastPlaces_; // in the read as it came
        std::vector<std::pair<std::string, std::string>> lastZones_;
        Owners lastOwners_;
    };

    explicit SocketModel(QObject* parent = nullptr);

    int count() const { return int(shownRows_.size() + tail_.size()); }

    void setSockets(const std::vector<net::SocketEntry>& sockets, const QDateTime& readTime);
    // The same with the read prepared elsewhere; the rows are taken from it.
    void setSockets(PreparedRead& read, const QDateTime& readTime);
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

    // The row shown at that place; 0 <= row < count().
    const Row& shownAt(int row) const;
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
    // The process name as it came (for the filter), and as shown (with
    // direction controls written out).
    Q_INVOKABLE QString processAt(int row) const;
    Q_INVOKABLE QString shownProcessAt(int row) const;
    // A cell as the window and copies show it, and as the text export keeps it.
    Q_INVOKABLE QString cellText(int row, int column) const;
    QString exportCellText(int row, int column) const;
    Q_INVOKABLE QString copyRowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row, int column = -1) const;

signals:
    void countChanged();
    void rowsAboutToChange();
    void rowsChanged(const QList<QString>& moved);
    void filterChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    using RowList = std::vector<std::unique_ptr<Row>>;
    static RowList rowsOf(PreparedRead& read, RowList& previous, size_t& added,
                          const QDateTime& readTime, const QDateTime& previousReadTime,
                          std::vector<Row*>& changed, bool compared);
    // After a read, `read` is it: what it says spares looking at every row.
    void showSockets(bool afterRead = false, const PreparedRead* read = nullptr);
    void changeRowsTo(const std::vector<const Row*>& rows);
    void moveGapTo(size_t row);
    bool before(const Row& a, const Row& b) const;
    bool matches(const Row& row) const;
    void boundNames();
    // The names' column is the last one, and there only while names are shown.
    int columnCount() const { return namesShown_ ? NameCell + 1 : NameCell; }

    // Each row stays where it is in memory for as long as its socket lasts.
    RowList rows_;
    // The shown rows, pointing into rows_ (during an update also into the
    // last read's rows), as a gap buffer while an update runs: shownRows_ is
    // the part above the gap, tail_ the part below it in reverse, so that
    // each run removed or inserted costs its own length, not the table's.
    std::vector<const Row*> shownRows_;
    std::vector<const Row*> tail_;
    // The prepared read that rows_ shows: which preparer's, and its number.
    quint64 shownPreparer_ = 0;
    quint64 shownSerial_ = 0;
    // For reads given as they came.
    Preparer preparer_;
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
