// The path MTU probe list: rows in arrival order before the conclusion row,
// each outcome worded once for the list, the copies and the CSV export.

#include "app/pmtu/path_mtu_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QLocale>
#include <QStringList>

#include <iterator>

namespace corvane::app {

PathMtuModel::PathMtuModel(QObject* parent) : QAbstractListModel(parent) {}

PathMtuModel::Probe PathMtuModel::fromProbe(int sequence, ProbeTime time, int size, int payload,
                                            int attempt, const net::ProbeResult& result) {
    const PingResultModel::Sample sample = PingResultModel::fromProbe(sequence, time, result);
    Probe probe;
    probe.sequence = sequence;
    probe.time = sample.time;
    probe.size = size;
    probe.payload = payload;
    probe.attempt = attempt;
    probe.status = sample.status;
    probe.responder = sample.responder;
    probe.mtu = result.mtu;
    probe.rttMs = sample.rttMs;
    probe.message = sample.message;
    return probe;
}

QString PathMtuModel::message(const Probe& probe) {
    const QLocale locale;
    QString text;
    switch (probe.status) {
    case PingResultModel::PacketTooBig:
        text =
            probe.mtu >= 1
                ? tr("Packet too big: the next hop takes %1 bytes").arg(locale.toString(probe.mtu))
                : tr("Packet too big");
        break;
    case PingResultModel::Timeout:
        text = tr("No answer");
        break;
    case PingResultModel::Reply:
        text = tr("Reply");
        break;
    default: {
        PingResultModel::Sample sample;
        sample.status = probe.status;
        sample.message = probe.message;
        text = PingResultModel::message(sample);
        break;
    }
    }
    if (probe.attempt >= 2) text = tr("%1 (try %2)").arg(text, locale.toString(probe.attempt));
    if (!probe.responder.isEmpty()) text = QStringLiteral("%1: %2").arg(probe.responder, text);
    return text;
}

int PathMtuModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PathMtuModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant PathMtuModel::heldData(const QModelIndex& index, int role) const {
    // An invalid index is answered quietly; checkIndex would warn about it.
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const size_t row = size_t(index.row());
    if (row == probes_.size()) {
        const Conclusion& c = *conclusion_;
        switch (role) {
        case SequenceRole:
            return 0;
        case TimeRole:
        case RttRole:
            return QString();
        case SizeRole:
            return QLocale().toString(c.mtu);
        case PassedRole:
        case IsConclusionRole:
            return true;
        case ResponseRole:
            return c.silentlyDropped ? tr("Path MTU (bigger packets vanished without a word)")
                                     : tr("Path MTU");
        case SilentlyDroppedRole:
            return c.silentlyDropped;
        default:
            return {};
        }
    }
    const Probe& probe = probes_[row];
    switch (role) {
    case SequenceRole:
        return probe.sequence;
    case TimeRole:
        return probe.time.toString(QStringLiteral("HH:mm:ss"));
    case SizeRole:
        return QLocale().toString(probe.size);
    case PassedRole:
        return probe.status == PingResultModel::Reply;
    case ResponseRole:
        return message(probe);
    case RttRole:
        return probe.status == PingResultModel::Reply ? PingResultModel::formatRtt(probe.rttMs)
                                                      : QString();
    case IsConclusionRole:
    case SilentlyDroppedRole:
        return false;
    default:
        return {};
    }
}

QHash<int, QByteArray> PathMtuModel::roleNames() const {
    return {
        {SequenceRole, "sequence"},
        {TimeRole, "time"},
        {SizeRole, "size"},
        {PassedRole, "passed"},
        {ResponseRole, "response"},
        {RttRole, "rtt"},
        {IsConclusionRole, "isConclusion"},
        {SilentlyDroppedRole, "silentlyDropped"},
    };
}

void PathMtuModel::append(const Probe& probe) {
    const int row = int(probes_.size());
    beginInsertRows(QModelIndex(), row, row);
    probes_.push_back(probe);
    endInsertRows();
    emit countChanged();
}

void PathMtuModel::conclude(int mtu, bool silentlyDropped) {
    const int row = int(probes_.size());
    if (conclusion_) {
        *conclusion_ = {mtu, silentlyDropped};
        emit dataChanged(index(row), index(row));
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    conclusion_ = Conclusion{mtu, silentlyDropped};
    endInsertRows();
    emit countChanged();
}

void PathMtuModel::clear() {
    if (count() == 0) return;
    beginResetModel();
    probes_.clear();
    conclusion_.reset();
    endResetModel();
    emit countChanged();
}

namespace {

// The list's columns: the pixel widths are those of the style's default font;
// the samples are the widest texts their cells hold.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("PathMtuList", "#"), 40, 0, "9999", -1},
    {QT_TRANSLATE_NOOP("PathMtuList", "Time"), 72, 0, "00:00:00", -1},
    {QT_TRANSLATE_NOOP("PathMtuList", "Bytes"), 72, 0, "65,535", -1},
    {QT_TRANSLATE_NOOP("PathMtuList", "Response"), 0, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("PathMtuList", "RTT"), 88, 0, "9,999.9 ms", -1},
};
static_assert(std::size(kColumns) == PathMtuModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"sequence", "time",      "size", "payload", "attempt",
                                    "status",   "responder", "mtu",  "rtt_ms",  "message"};

} // namespace

const ResultTable& PathMtuModel::columns() {
    static const ResultTable table{"PathMtuList", kColumns, kCsvKeys};
    return table;
}

QString PathMtuModel::toCsv() const {
    QString csv = csvHeader(columns());
    for (const Probe& probe : probes_) {
        const QStringList fields{
            QString::number(probe.sequence),
            isoWithOffset(probe.time),
            QString::number(probe.size),
            QString::number(probe.payload),
            QString::number(probe.attempt),
            PingResultModel::statusKeyword(probe.status),
            probe.responder,
            probe.mtu < 1 ? QString() : QString::number(probe.mtu),
            probe.status == PingResultModel::Reply ? QString::number(probe.rttMs, 'f', 3)
                                                   : QString(),
            message(probe),
        };
        csv += csvLine(fields);
    }
    return csv;
}

QString PathMtuModel::cellText(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= kColumnCount) return {};
    if (column == SequenceColumn && size_t(row) == probes_.size()) return {};
    static constexpr int kColumnRoles[kColumnCount] = {SequenceRole, TimeRole, SizeRole,
                                                       ResponseRole, RttRole};
    return data(index(row), kColumnRoles[column]).toString();
}

QString PathMtuModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString PathMtuModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString PathMtuModel::addressText(int row) const {
    if (row < 0 || size_t(row) >= probes_.size()) return {};
    return probes_[size_t(row)].responder;
}

} // namespace corvane::app
