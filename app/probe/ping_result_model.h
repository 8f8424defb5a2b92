#pragma once
// The probes of one round-trip series with their running statistics, and the
// record and wording of one probe outcome that every probing tool shares.

#include "app/core/result_columns.h"
#include "app/probe/chunked_vector.h"
#include "net/backend_records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane::app {

class PingResultModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PingResultModels belong to a PingContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString lossText READ lossText NOTIFY countChanged)

public:
    // One for one the engine's probe result kinds.
    enum Status {
        Reply = 0,
        Timeout = 1,
        TtlExpired = 2,
        Unreachable = 3,
        PacketTooBig = 4,
        Error = 5,
        Refused = 6,
    };
    Q_ENUM(Status)

    // Which outcomes count as answers: a ping target's replies, or anything a
    // traceroute hop sent back.
    enum Answers { RepliesOnly = 0, AnyResponse = 1 };

    enum Role {
        SequenceRole = Qt::UserRole + 1,
        TimeRole,
        StatusRole,
        ResponseRole,
        TtlRole,
        RttRole,
    };

    // The cells of a row, in the order of the list's columns.
    enum Column { SequenceColumn, TimeColumn, ResponseColumn, TtlColumn, RttColumn };
    Q_ENUM(Column)
    static constexpr int kColumnCount = 5;
    // The list's columns and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    struct Sample {
        int sequence = 0;
        int attempt = 0; // try within one hop and round of a trace; 0 elsewhere
        QDateTime time;  // local time of sending, to the millisecond
        Status status = Timeout;
        QString responder;
        int ttl = -1;
        double rttMs = 0;
        QString message; // replaces the status text when not empty
    };

    // The rows never move as the series grows: a long one is not copied
    // whole each time it doubles.
    using Samples = ChunkedVector<Sample>;

    using ProbeTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    explicit PingResultModel(QObject* parent = nullptr);
    PingResultModel(Answers answers, QObject* parent);

    // Wording shared by the probing tools.
    static Sample fromProbe(int sequence, ProbeTime time, const net::ProbeResult& result);
    // A probe's time as a sample holds it, in ms since the epoch.
    static qint64 sentMs(ProbeTime time) { return time.time_since_epoch().count() / 1000; }
    static QString statusKeyword(Status status);
    static QString message(const Sample& sample);
    static QString unreachableText(net::ProbeResult::Unreachable kind);
    static QString formatRtt(double ms);
    static QString formatShare(int part, int whole);
    static QString percentileName(int percentile);
    static int answersNeeded(int percentile);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const Sample& sample);
    // Many rows told as one insertion: a burst of probes costs a view one update.
    // `sentMs`, where given, holds each sample's time in ms since the epoch
    // (as fromProbe had it), sparing a time-zone conversion per row.
    void append(const std::vector<Sample>& samples, std::span<const qint64> sentMs = {});
    void clear();

    int count() const { return static_cast<int>(samples_.size()); }
    bool isAnswer(const Sample& sample) const;
    std::optional<double> rttPercentile(double percentile) const;
    std::optional<double> rttMean() const;
    QString lossText() const;
    QString toCsv() const;

    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;

    // For the plot and the hop model, read in place; not to be kept across an
    // append or a clear.
    const Samples& samples() const { return samples_; }
    const std::vector<qint64>& sampleTimes() const { return sampleTimes_; }
    const std::vector<double>& rttSeries() const { return rttSeries_; }
    const std::vector<double>& sortedRtts() const;
    // Changes whenever rows are taken away, so that what was worked out from
    // the rows is not kept across a clear; appends leave it.
    uint64_t generation() const { return generation_; }

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    QString responseText(const Sample& sample) const;
    void mergePendingRtts() const;
    void store(const Sample& sample, qint64 sentMs);

    Answers answers_ = RepliesOnly;
    Samples samples_;
    std::vector<qint64> sampleTimes_;
    std::vector<double> rttSeries_;
    // Answers wait unsorted in pendingRtts_ until a reader needs the order:
    // one insertion per answer into a long sorted vector would make a long
    // series quadratic.
    mutable std::vector<double> sortedRtts_;
    mutable std::vector<double> pendingRtts_;
    double rttSum_ = 0;
    int nonAnswerCount_ = 0;
    uint64_t generation_ = 0;
};

} // namespace corvane::app
