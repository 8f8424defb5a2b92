#pragma once
// The probes of one path MTU search in arrival order, closed by a row that
// states the path MTU once it is found, with their wording and CSV export.

#include "app/probe/ping_result_model.h"
#include "net/backend_records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>
#include <vector>

namespace corvane::app {

class PathMtuModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PathMtuModels belong to a PathMtuContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SequenceRole = Qt::UserRole + 1,
        TimeRole,
        SizeRole,
        PassedRole,
        ResponseRole,
        RttRole,
        IsConclusionRole,
        SilentlyDroppedRole,
    };

    // The cells of a row, in the order of the list's columns.
    enum Column { SequenceColumn, TimeColumn, SizeColumn, ResponseColumn, RttColumn };
    Q_ENUM(Column)
    static constexpr int kColumnCount = RttColumn + 1;
    // The list's columns and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    struct Probe {
        int sequence = 0;
        QDateTime time; // local
        int size = 0;   // IP and ICMP headers included
        int payload = 0;
        int attempt = 1;
        PingResultModel::Status status = PingResultModel::Timeout;
        QString responder;
        int mtu = 0; // the next hop's, from a too-big answer; below 1 none
        double rttMs = 0;
        QString message;
    };

    using ProbeTime = PingResultModel::ProbeTime;

    explicit PathMtuModel(QObject* parent);

    static Probe fromProbe(int sequence, ProbeTime time, int size, int payload, int attempt,
                           const net::ProbeResult& result);
    static QString message(const Probe& probe);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(probes_.size()) + (conclusion_ ? 1 : 0); }
    const std::vector<Probe>& probes() const { return probes_; }

    void append(const Probe& probe);
    void conclude(int mtu, bool silentlyDropped);
    void clear();
    QString toCsv() const;

    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    struct Conclusion {
        int mtu = 0;
        bool silentlyDropped = false;
    };

    std::vector<Probe> probes_;
    std::optional<Conclusion> conclusion_;
};

} // namespace corvane::app
