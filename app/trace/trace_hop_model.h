#pragma once
// The hop table of a trace: one row per TTL with its own round-trip series,
// attempts, responders and loss figures, and one latency scale for all rows.

#include "app/probe/ping_result_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace corvane::app {

class TraceHopModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TraceHopModels belong to a TraceContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(double scaleMs READ scaleMs NOTIFY scaleChanged)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY scaleChanged)
    Q_PROPERTY(int pathLength READ pathLength NOTIFY pathLengthChanged)

public:
    enum Role {
        TtlRole = Qt::UserRole + 1,
        HostRole,
        AnsweredRole,
        OtherRespondersRole,
        RespondersRole,
        NoteRole,
        RoundsRole,
        LostRoundsRole,
        LossRole,
        LossShareRole,
        ProbeLossRole,
        ProbeLossShareRole,
        ProbeTipRole,
        CarriedLossRole,
        LastRole,
        AverageRole,
        BestRole,
        WorstRole,
        LastMsRole,
        AverageMsRole,
        BestMsRole,
        WorstMsRole,
        // The row lies past the end of the path as last seen; it keeps its
        // history for when the path grows back to it.
        BeyondPathRole,
    };

    // The cells of a row, in the order of the list's columns; the list adds
    // the latency chart after them, which is no cell.
    enum Column {
        TtlColumn,
        HostColumn,
        LossColumn,
        ProbeLossColumn,
        RoundsColumn,
        LastColumn,
        AverageColumn,
        BestColumn,
        WorstColumn,
    };
    Q_ENUM(Column)
    static constexpr int kColumnCount = WorstColumn + 1;
    // The list's columns and the CSV export's fields (one line per probe).
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    struct Responder {
        QString address;
        int count = 0; // answered outcomes from it
    };

    struct Hop {
        std::unique_ptr<PingResultModel> series; // one sample per finished round
        int attempts = 0;                        // retries included
        int unansweredAttempts = 0;
        bool anyTimeout = false;
        std::vector<Responder> responders; // most answers first
        QString note;                      // of the latest final outcome, when it failed
    };

    explicit TraceHopModel(QObject* parent);
    ~TraceHopModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(hops_.size()); }
    double scaleMs() const { return scaleMs_; }
    QString scaleText() const;
    // Rows 1..pathLength are the path; rows past it are kept, marked as beyond.
    int pathLength() const { return pathLength_; }

    // Sets the path length to n (below 1: 0), adding rows up to n; rows past
    // n stay with their history and count as beyond the path.
    void setHopCount(int n);
    // One probe outcome at a TTL, on the path or past it (rows up to the TTL
    // are added, beyond the path). A late answer stands in for the time-out
    // of that attempt reported before it. A round holds one sample per hop:
    // its first answer, else its last attempt's outcome.
    void addOutcome(int ttl, PingResultModel::Sample sample, int attempt, bool retryPending,
                    bool late = false);
    void setName(const QString& address, const QString& name);
    void clear();

    PingResultModel* series(int ttl) const;
    QString host(int ttl) const;
    QString describe(const QString& address) const;
    // The reverse name known for an address text; empty when none is.
    QString name(const QString& address) const { return names_.value(address); }
    const Hop* hop(int ttl) const;

    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;

signals:
    void countChanged();
    void scaleChanged();
    void pathLengthChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    void updateAcrossHops();
    QString probeTip(const Hop& hop) const;
    void countResponder(Hop& hop, const QString& address);
    void replaceSample(Hop& hop, size_t at, const PingResultModel::Sample& sample);
    void addRows(int n);

    std::vector<Hop> hops_;
    std::vector<double> carriedLoss_;
    QHash<QString, QString> names_;
    double scaleMs_ = 0;
    int pathLength_ = 0;
};

} // namespace corvane::app
