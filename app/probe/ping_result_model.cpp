// The ping result model: rows in arrival order, answered round-trip times kept
// sorted for percentiles, and the CSV and copy texts of the series.

#include "app/probe/ping_result_model.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace corvane::app {

namespace {

// NaN sorts last, so a stray non-number never breaks the order. A function
// object, so that the sort of a burst's answers inlines it.
constexpr auto rttLess = [](double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
};

// A merge of a few answers goes the short way: one binary search each.
constexpr size_t kInsertOneByOne = 8;
// Bursts fold their answers in once this many wait, so that the sorting of a
// flood is spread over its frames rather than left to the next reader.
constexpr size_t kFoldAbove = 32768;

// A local time's conversion asks the C library for the zone's rules each time.
qint64 timeOf(const PingResultModel::Sample& sample) {
    return sample.time.isValid() ? sample.time.toMSecsSinceEpoch() : 0;
}

} // namespace

PingResultModel::PingResultModel(QObject* parent) : PingResultModel(RepliesOnly, parent) {}

PingResultModel::PingResultModel(Answers answers, QObject* parent)
    : QAbstractListModel(parent), answers_(answers) {}

PingResultModel::Sample PingResultModel::fromProbe(int sequence, ProbeTime time,
                                                   const net::ProbeResult& result) {
    Sample sample;
    sample.sequence = sequence;
    sample.time = QDateTime::fromMSecsSinceEpoch(sentMs(time));
    if (result.responder) sample.responder = QString::fromStdString(result.responder->toString());
    sample.ttl = result.replyTtl;
    sample.rttMs = result.roundTripMs;
    const int kind = static_cast<int>(result.kind);
    if (kind >= Reply && kind <= Refused) sample.status = static_cast<Status>(kind);
    if (sample.status == Unreachable) {
        sample.message = unreachableText(result.unreachable);
    } else if (sample.status == Error) {
        sample.message = backendText(result.message);
    }
    return sample;
}

QString PingResultModel::statusKeyword(Status status) {
    switch (status) {
    case Reply:
        return QStringLiteral("reply");
    case Timeout:
        return QStringLiteral("timeout");
    case TtlExpired:
        return QStringLiteral("ttl_expired");
    case Unreachable:
        return QStringLiteral("unreachable");
    case PacketTooBig:
        return QStringLiteral("packet_too_big");
    case Error:
        return QStringLiteral("error");
    case Refused:
        return QStringLiteral("refused");
    }
    return {};
}

QString PingResultModel::message(const Sample& sample) {
    if (!sample.message.isEmpty()) return sample.message;
    switch (sample.status) {
    case Reply:
        return {};
    case Timeout:
        return tr("Request timed out");
    case TtlExpired:
        return tr("TTL expired in transit");
    case Unreachable:
        return tr("Destination unreachable");
    case PacketTooBig:
        return tr("Packet too big for the path, and Don't Fragment is set");
    case Error:
        return tr("The probe failed");
    case Refused:
        return tr("Connection refused: nothing listens on the port");
    }
    return {};
}

QString PingResultModel::unreachableText(net::ProbeResult::Unreachable kind) {
    using U = net::ProbeResult::Unreachable;
    switch (kind) {
    case U::Network:
        return tr("Destination network unreachable");
    case U::Host:
        return tr("Destination host unreachable");
    case U::Protocol:
        return tr("Destination protocol unreachable");
    case U::Port:
        return tr("Destination port unreachable");
    case U::Prohibited:
        return tr("Communication administratively prohibited");
    case U::None:
        return {};
    }
    // A code we have no name for says only what is known.
    return tr("Destination unreachable");
}

QString PingResultModel::formatRtt(double ms) {
    // The threshold is tested before rounding; NaN fails both tests.
    const int decimals = ms < 1 ? 3 : ms < 10 ? 2 : 1;
    return QLocale().toString(ms, 'f', decimals) + QStringLiteral(" ms");
}

QString PingResultModel::formatShare(int part, int whole) {
    const QLocale locale;
    const double x = whole > 0 ? part * 100.0 / whole : 0.0;
    QString text;
    if (part == 0 || part == whole) {
        text = locale.toString(static_cast<qlonglong>(std::round(x)));
    } else if (x < 0.1) {
        text = QLatin1Char('<') + locale.toString(0.1, 'f', 1);
    } else if (x > 99.9) {
        text = QLatin1Char('>') + locale.toString(99.9, 'f', 1);
    } else {
        text = locale.toString(x, 'f', 1);
    }
    return text + QLatin1Char('%');
}

QString PingResultModel::percentileName(int percentile) {
    switch (percentile) {
    case 0:
        return tr("Min", "the shortest response time");
    case 50:
        return tr("Median", "the median response time");
    case 100:
        return tr("Max", "the longest response time");
    default:
        return QStringLiteral("p%1").arg(percentile);
    }
}

int PingResultModel::answersNeeded(int percentile) {
    if (percentile <= 50 || percentile >= 100) return 1;
    return (199 - percentile) / (100 - percentile) + 1;
}

int PingResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QString PingResultModel::responseText(const Sample& sample) const {
    if (sample.status == Reply) return sample.responder;
    const QString text = message(sample);
    if (sample.responder.isEmpty()) return text;
    return QStringLiteral("%1: %2").arg(sample.responder, text);
}

QVariant PingResultModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant PingResultModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this || index.row() >= count()) return {};
    const Sample& sample = samples_[static_cast<size_t>(index.row())];
    switch (role) {
    case SequenceRole:
        return sample.sequence;
    case TimeRole:
        return sample.time.toString(QStringLiteral("HH:mm:ss"));
    case StatusRole:
        return QVariant::fromValue(sample.status);
    case ResponseRole:
        return responseText(sample);
    case TtlRole:
        return sample.ttl;
    case RttRole:
        return sample.status == Reply ? formatRtt(sample.rttMs) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> PingResultModel::roleNames() const {
    return {
        {SequenceRole, "sequence"}, {TimeRole, "time"}, {StatusRole, "status"},
        {ResponseRole, "response"}, {TtlRole, "ttl"},   {RttRole, "rtt"},
    };
}

bool PingResultModel::isAnswer(const Sample& sample) const {
    if (answers_ == RepliesOnly) return sample.status == Reply;
    return sample.status != Timeout && sample.status != Error;
}

void PingResultModel::append(const Sample& sample) {
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    store(sample, timeOf(sample));
    endInsertRows();
    emit countChanged();
}

void PingResultModel::append(const std::vector<Sample>& samples, std::span<const qint64> sentMs) {
    if (samples.empty()) return;
    const bool timed = sentMs.size() == samples.size();
    const int row = count();
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(samples.size()) - 1);
    for (size_t i = 0; i < samples.size(); ++i)
        store(samples[i], timed ? sentMs[i] : timeOf(samples[i]));
    if (pendingRtts_.size() >= kFoldAbove) mergePendingRtts();
    endInsertRows();
    emit countChanged();
}

void PingResultModel::store(const Sample& sample, qint64 sentMs) {
    const size_t row = samples_.size();
    samples_.push_back(sample);
    if (row > 0 && samples_[row - 1].responder == sample.responder)
        samples_.back().responder = samples_[row - 1].responder; // one buffer for a long series

    qint64 t = sentMs;
    if (!sampleTimes_.empty() && t < sampleTimes_.back()) t = sampleTimes_.back();
    sampleTimes_.push_back(t);

    if (isAnswer(sample)) {
        pendingRtts_.push_back(sample.rttMs);
        rttSum_ += sample.rttMs;
        rttSeries_.push_back(sample.rttMs);
    } else {
        ++nonAnswerCount_;
        rttSeries_.push_back(std::numeric_limits<double>::quiet_NaN());
    }
}

void PingResultModel::clear() {
    if (samples_.empty()) return;
    beginResetModel();
    samples_.clear();
    sampleTimes_.clear();
    rttSeries_.clear();
    sortedRtts_.clear();
    pendingRtts_.clear();
    rttSum_ = 0;
    nonAnswerCount_ = 0;
    ++generation_;
    endResetModel();
    emit countChanged();
}

void PingResultModel::mergePendingRtts() const {
    if (pendingRtts_.empty()) return;
    if (pendingRtts_.size() <= kInsertOneByOne) {
        // After every equal entry, as if each had been inserted on arrival.
        for (double rtt : pendingRtts_)
            sortedRtts_.insert(
                std::upper_bound(sortedRtts_.begin(), sortedRtts_.end(), rtt, rttLess), rtt);
    } else {
        // Equal times are alike, so an unstable sort orders them just as well.
        std::sort(pendingRtts_.begin(), pendingRtts_.end(), rttLess);
        // Merged from the back into the grown vector: no buffer the size of
        // a long series per merge, and the rows below the smallest new
        // entry stay where they are. On a tie the new entry goes last.
        size_t kept = sortedRtts_.size();
        size_t added = pendingRtts_.size();
        sortedRtts_.resize(kept + added);
        for (size_t to = kept + added; added > 0;) {
            if (kept > 0 && rttLess(pendingRtts_[added - 1], sortedRtts_[kept - 1]))
                sortedRtts_[--to] = sortedRtts_[--kept];
            else
                sortedRtts_[--to] = pendingRtts_[--added];
        }
    }
    pendingRtts_.clear();
}

const std::vector<double>& PingResultModel::sortedRtts() const {
    mergePendingRtts();
    return sortedRtts_;
}

std::optional<double> PingResultModel::rttPercentile(double percentile) const {
    const std::vector<double>& sorted = sortedRtts();
    if (sorted.empty()) return std::nullopt;
    const size_t n = sorted.size();
    const double q = percentile < 0 ? 0.0 : std::min(percentile, 100.0) / 100.0;
    const double pos = static_cast<double>(n - 1) * q;
    const size_t i = static_cast<size_t>(pos);
    const size_t j = std::min(i + 1, n - 1);
    return sorted[i] + (pos - static_cast<double>(i)) * (sorted[j] - sorted[i]);
}

std::optional<double> PingResultModel::rttMean() const {
    const size_t answered = sortedRtts_.size() + pendingRtts_.size();
    if (answered == 0) return std::nullopt;
    return rttSum_ / static_cast<double>(answered);
}

QString PingResultModel::lossText() const {
    if (samples_.empty()) return {};
    const QLocale locale;
    return tr("Loss: %1 (%2 of %3)")
        .arg(formatShare(nonAnswerCount_, count()), locale.toString(nonAnswerCount_),
             locale.toString(count()));
}

namespace {

// The Ping list's columns: the pixel widths are those of the style's default
// font; the samples are the widest texts their cells hold.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("PingResultList", "#"), 48, 0, "99999", -1},
    {QT_TRANSLATE_NOOP("PingResultList", "Time"), 72, 0, "00:00:00", -1},
    {QT_TRANSLATE_NOOP("PingResultList", "Reply from"), 0, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("PingResultList", "TTL"), 40, 0, "255", -1},
    {QT_TRANSLATE_NOOP("PingResultList", "RTT"), 88, 0, "9999.9 ms", -1},
};
static_assert(std::size(kColumns) == PingResultModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"sequence", "time",   "status", "responder",
                                    "ttl",      "rtt_ms", "message"};

} // namespace

const ResultTable& PingResultModel::columns() {
    static const ResultTable table{"PingResultList", kColumns, kCsvKeys};
    return table;
}

QString PingResultModel::toCsv() const {
    QString csv = csvHeader(columns());
    for (const Sample& sample : samples_) {
        const QStringList fields{
            QString::number(sample.sequence),
            isoWithOffset(sample.time),
            statusKeyword(sample.status),
            sample.responder,
            sample.ttl < 0 ? QString() : QString::number(sample.ttl),
            sample.status == Reply ? QString::number(sample.rttMs, 'f', 3) : QString(),
            message(sample),
        };
        csv += csvLine(fields);
    }
    return csv;
}

QString PingResultModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const Sample& sample = samples_[static_cast<size_t>(row)];
    switch (column) {
    case SequenceColumn:
        return QString::number(sample.sequence);
    case TimeColumn:
        return sample.time.toString(QStringLiteral("HH:mm:ss"));
    case ResponseColumn:
        return responseText(sample);
    case TtlColumn:
        return sample.ttl < 0 ? QString() : QString::number(sample.ttl);
    case RttColumn:
        return sample.status == Reply ? formatRtt(sample.rttMs) : QString();
    default:
        return {};
    }
}

QString PingResultModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString PingResultModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString PingResultModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    return samples_[static_cast<size_t>(row)].responder;
}

} // namespace corvane::app
