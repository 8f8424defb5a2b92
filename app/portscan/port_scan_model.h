#pragma once
// The results of one port scan: ports cut into partitions of consecutive ports,
// one row per partition with its tallies and one row per open port below it.

#include "app/core/result_columns.h"
#include "engine/port_scan_types.h"
#include "proto/port_list.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvane::app {

class PortScanModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PortScanModels belong to an PortScanContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int total READ total NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int tested READ tested NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int open READ open NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int closed READ closed NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int timedOut READ timedOut NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int unreachable READ unreachable NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int failed READ failed NOTIFY tallyChanged FINAL)

public:
    enum class Status {
        Untested = 0,
        Open = 1,
        Closed = 2,
        Timeout = 3,
        Unreachable = 4,
        Error = 5
    };
    Q_ENUM(Status)

    enum Role {
        IsPortRole = Qt::UserRole + 1,
        PortsRole,
        TotalRole,
        TestedRole,
        OpenRole,
        ClosedRole,
        TimedOutRole,
        UnreachableRole,
        FailedRole,
        DetailsRole,
        ServiceRole,
        RttRole,
    };

    static constexpr int kColumnCount = 7;
    // The list's columns: a partition's range, its bar with the tested count
    // (an open port's connect time below it), and a count per outcome.
    enum Column {
        PortsColumn,
        TestedColumn,
        OpenColumn,
        ClosedColumn,
        TimedOutColumn,
        UnreachableColumn,
        FailedColumn
    };
    Q_ENUM(Column)
    // The list's headings and widths, and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    struct Tally {
        int total = 0;
        int open = 0;
        int closed = 0;
        int timedOut = 0;
        int unreachable = 0;
        int failed = 0;
        void add(Status status);
    };

    struct Outcome {
        Status status = Status::Untested;
        QDateTime time; // local time the connect began
        double rtt = 0; // ms
        QString responder;
        QString message;
    };

    struct Partition {
        uint16_t first = 0;
        uint16_t last = 0;
        std::size_t firstIndex = 0;
        Tally tally;
        std::vector<std::size_t> openIndexes; // ascending flat-list positions
    };

    explicit PortScanModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPorts(const std::vector<proto::PortRange>& ranges);
    void addOutcomes(const std::vector<engine::PortProbe>& probes);
    void clear() { setPorts({}); }

    static int partitionSize(int portCount);
    static Outcome fromProbe(const engine::PortProbe& probe);
    static QString statusKeyword(Status status);
    static QString message(const Outcome& outcome);

    int partitionOf(std::size_t index) const;
    QString details(const Partition& partition) const;

    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    QString toCsv() const;

    const std::vector<uint16_t>& portList() const { return ports_; }
    std::vector<uint16_t> openPorts() const;

    int count() const { return static_cast<int>(rows_.size()); }
    int total() const { return static_cast<int>(ports_.size()); }
    int tested() const { return tally_.total; }
    int open() const { return tally_.open; }
    int closed() const { return tally_.closed; }
    int timedOut() const { return tally_.timedOut; }
    int unreachable() const { return tally_.unreachable; }
    int failed() const { return tally_.failed; }

signals:
    void countChanged();
    void tallyChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    QString rangeText(const Partition& partition) const;

    std::vector<uint16_t> ports_;
    std::vector<Outcome> outcomes_;
    std::vector<Partition> partitions_;
    // (partition index, flat-list position of an open port or -1 for the partition row)
    std::vector<std::pair<int, qsizetype>> rows_;
    std::vector<int> partitionRows_;
    Tally tally_;
};

} // namespace corvane::app
