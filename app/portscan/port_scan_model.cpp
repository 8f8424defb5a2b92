// The port scan's result model: partitioning, folding result batches into
// tallies and open-port rows, tooltips, copied cells and the CSV.

#include "app/portscan/port_scan_model.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/visible_text.h"
#include "app/probe/ping_result_model.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace corvane::app {

namespace {

constexpr int kMaxRuns = 12;

QString serviceName(uint16_t port) {
    return QString::fromLatin1(proto::tcpServiceName(port));
}

} // namespace

void PortScanModel::Tally::add(Status status) {
    switch (status) {
    case Status::Untested:
        return;
    case Status::Open:
        ++open;
        break;
    case Status::Closed:
        ++closed;
        break;
    case Status::Timeout:
        ++timedOut;
        break;
    case Status::Unreachable:
        ++unreachable;
        break;
    case Status::Error:
        ++failed;
        break;
    }
    ++total;
}

PortScanModel::PortScanModel(QObject* parent) : QAbstractListModel(parent) {}

int PortScanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> PortScanModel::roleNames() const {
    return {{IsPortRole, "isPort"},     {PortsRole, "ports"},
            {TotalRole, "total"},       {TestedRole, "tested"},
            {OpenRole, "open"},         {ClosedRole, "closed"},
            {TimedOutRole, "timedOut"}, {UnreachableRole, "unreachable"},
            {FailedRole, "failed"},     {DetailsRole, "details"},
            {ServiceRole, "service"},   {RttRole, "rtt"}};
}

QString PortScanModel::rangeText(const Partition& partition) const {
    if (partition.first == partition.last) return QString::number(partition.first);
    return QStringLiteral("%1–%2").arg(partition.first).arg(partition.last);
}

QVariant PortScanModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant PortScanModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto [partitionIndex, portIndex] = rows_[std::size_t(index.row())];
    const Partition& partition = partitions_[std::size_t(partitionIndex)];
    const bool isPort = portIndex >= 0;
    const Tally& tally = partition.tally;
    switch (role) {
    case IsPortRole:
        return isPort;
    case PortsRole:
        return isPort ? QString::number(ports_[std::size_t(portIndex)]) : rangeText(partition);
    case TotalRole:
        return isPort ? 0 : int(partition.last) - int(partition.first) + 1;
    case TestedRole:
        return isPort ? 0 : tally.total;
    case OpenRole:
        return isPort ? 0 : tally.open;
    case ClosedRole:
        return isPort ? 0 : tally.closed;
    case TimedOutRole:
        return isPort ? 0 : tally.timedOut;
    case UnreachableRole:
        return isPort ? 0 : tally.unreachable;
    case FailedRole:
        return isPort ? 0 : tally.failed;
    case DetailsRole:
        return isPort ? QString() : details(partition);
    case ServiceRole:
        return isPort ? serviceName(ports_[std::size_t(portIndex)]) : QString();
    case RttRole:
        return isPort ? PingResultModel::formatRtt(outcomes_[std::size_t(portIndex)].rtt)
                      : QString();
    default:
        return {};
    }
}

int PortScanModel::partitionSize(int portCount) {
    if (portCount <= 4096) return 64;
    if (portCount <= 8192) return 128;
    if (portCount <= 16384) return 256;
    if (portCount <= 32768) return 512;
    return 1024;
}

void PortScanModel::setPorts(const std::vector<proto::PortRange>& ranges) {
    beginResetModel();
    ports_.clear();
    outcomes_.clear();
    partitions_.clear();
    rows_.clear();
    partitionRows_.clear();
    tally_ = Tally{};
    const uint32_t size = uint32_t(partitionSize(int(proto::portCount(ranges))));
    for (const proto::PortRange& range : ranges) {
        for (uint32_t start = range.first; start <= range.last; start += size) {
            Partition partition;
            partition.first = uint16_t(start);
            partition.last = uint16_t(std::min<uint32_t>(start + size - 1, range.last));
            partition.firstIndex = ports_.size();
            for (uint32_t port = partition.first; port <= partition.last; ++port)
                ports_.push_back(uint16_t(port));
            partitionRows_.push_back(count());
            rows_.emplace_back(int(partitions_.size()), -1);
            partitions_.push_back(std::move(partition));
        }
    }
    outcomes_.assign(ports_.size(), Outcome{});
    endResetModel();
    emit countChanged();
    emit tallyChanged();
}

void PortScanModel::addOutcomes(const std::vector<engine::PortProbe>& probes) {
    std::vector<int> touched;
    bool inserted = false;
    for (const engine::PortProbe& probe : probes) {
        const auto it = std::lower_bound(ports_.begin(), ports_.end(), probe.port);
        if (it == ports_.end() || *it != probe.port) continue;
        const std::size_t position = std::size_t(it - ports_.begin());
        Outcome& outcome = outcomes_[position];
        if (outcome.status != Status::Untested) continue; // the first result counts
        outcome = fromProbe(probe);
        const int k = partitionOf(position);
        Partition& partition = partitions_[std::size_t(k)];
        if (outcome.status != Status::Untested) {
            partition.tally.add(outcome.status);
            tally_.add(outcome.status);
        }
        if (std::find(touched.begin(), touched.end(), k) == touched.end()) touched.push_back(k);
        if (outcome.status == Status::Open) {
            auto& opens = partition.openIndexes;
            const auto place = std::lower_bound(opens.begin(), opens.end(), position);
            const int pos = int(place - opens.begin());
            const int row = partitionRows_[std::size_t(k)] + pos + 1;
            beginInsertRows(QModelIndex(), row, row);
            opens.insert(place, position);
            rows_.insert(rows_.begin() + row, {k, qsizetype(position)});
            for (std::size_t j = std::size_t(k) + 1; j < partitionRows_.size(); ++j)
                ++partitionRows_[j];
            endInsertRows();
            inserted = true;
        }
    }
    static const QList<int> kTallyRoles{TestedRole,      OpenRole,   ClosedRole, TimedOutRole,
                                        UnreachableRole, FailedRole, DetailsRole};
    for (const int k : touched) {
        const QModelIndex at = index(partitionRows_[std::size_t(k)]);
        emit dataChanged(at, at, kTallyRoles);
    }
    if (inserted) emit countChanged();
    if (!touched.empty()) emit tallyChanged();
}

int PortScanModel::partitionOf(std::size_t index) const {
    if (partitions_.empty()) return -1;
    const auto it = std::upper_bound(
        partitions_.begin(), partitions_.end(), index,
        [](std::size_t value, const Partition& partition) { return value < partition.firstIndex; });
    if (it == partitions_.begin()) return 0;
    return int(it - partitions_.begin()) - 1;
}

PortScanModel::Outcome PortScanModel::fromProbe(const engine::PortProbe& probe) {
    Outcome outcome;
    outcome.time = QDateTime::fromMSecsSinceEpoch(probe.time.time_since_epoch().count() / 1000);
    outcome.rtt = probe.result.elapsedMs;
    if (probe.result.responder)
        outcome.responder = QString::fromStdString(probe.result.responder->toString());
    using Kind = net::ConnectResult::Kind;
    switch (probe.result.kind) {
    case Kind::Open:
        outcome.status = Status::Open;
        break;
    case Kind::Refused:
        outcome.status = Status::Closed;
        break;
    case Kind::TimedOut:
        outcome.status = Status::Timeout;
        break;
    case Kind::Unreachable:
        outcome.status = Status::Unreachable;
        outcome.message = PingResultModel::unreachableText(probe.result.unreachable);
        break;
    case Kind::Error:
        outcome.status = Status::Error;
        outcome.message = backendText(probe.result.message);
        break;
    default:
        outcome.status = Status::Untested;
        break;
    }
    return outcome;
}

QString PortScanModel::statusKeyword(Status status) {
    switch (status) {
    case Status::Untested:
        return QStringLiteral("untested");
    case Status::Open:
        return QStringLiteral("open");
    case Status::Closed:
        return QStringLiteral("closed");
    case Status::Timeout:
        return QStringLiteral("timeout");
    case Status::Unreachable:
        return QStringLiteral("unreachable");
    case Status::Error:
        return QStringLiteral("error");
    }
    return {};
}

QString PortScanModel::message(const Outcome& outcome) {
    if (!outcome.message.isEmpty()) return outcome.message;
    if (outcome.status == Status::Unreachable) return tr("Destination unreachable");
    if (outcome.status == Status::Error) return tr("The connect failed");
    return {};
}

QString PortScanModel::details(const Partition& partition) const {
    struct Line {
        Status status;
        QString label;
    };
    const Line kinds[] = {{Status::Open, tr("Open")},
                          {Status::Closed, tr("Closed")},
                          {Status::Timeout, tr("Timed out")},
                          {Status::Unreachable, tr("Unreachable")},
                          {Status::Error, tr("Failed")}};
    const std::size_t begin = partition.firstIndex;
    const std::size_t end = begin + std::size_t(partition.last - partition.first) + 1;
    QStringList lines;
    bool anyMessages = false;
    for (const Line& kind : kinds) {
        QStringList runs;
        QStringList messages;
        int runCount = 0;
        std::size_t i = begin;
        while (i < end) {
            if (outcomes_[i].status != kind.status) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < end && outcomes_[j].status == kind.status) {
                const QString text = message(outcomes_[j]);
                if (!text.isEmpty() && !messages.contains(text)) messages.append(text);
                ++j;
            }
            ++runCount;
            if (runCount <= kMaxRuns) {
                runs.append(j - 1 == i ? QString::number(ports_[i])
                                       : QStringLiteral("%1–%2").arg(ports_[i]).arg(ports_[j - 1]));
            } else if (runCount == kMaxRuns + 1) {
                runs.append(QStringLiteral("…"));
            }
            i = j;
        }
        if (runCount == 0) continue;
        QString line = kind.label + QStringLiteral(": ") + runs.join(QStringLiteral(", "));
        if (!messages.isEmpty()) {
            line += QStringLiteral(" (") + messages.join(QStringLiteral("; ")) + QLatin1Char(')');
            anyMessages = true;
        }
        lines.append(line);
    }
    if (lines.size() < 2 && !anyMessages) return {};
    return lines.join(QLatin1Char('\n'));
}

QString PortScanModel::cellText(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= kColumnCount) return {};
    const auto [partitionIndex, portIndex] = rows_[std::size_t(row)];
    if (portIndex >= 0) {
        const uint16_t port = ports_[std::size_t(portIndex)];
        switch (column) {
        case 0:
            return QString::number(port);
        case 1:
            return QStringList{tr("open"), serviceName(port),
                               PingResultModel::formatRtt(outcomes_[std::size_t(portIndex)].rtt)}
                .join(QLatin1Char(' '))
                .simplified();
        default:
            return {};
        }
    }
    const Partition& partition = partitions_[std::size_t(partitionIndex)];
    const Tally& tally = partition.tally;
    switch (column) {
    case 0:
        return rangeText(partition);
    case 1:
        return tr("%1 of %2").arg(tally.total).arg(int(partition.last) - int(partition.first) + 1);
    case 2:
        return QString::number(tally.open);
    case 3:
        return QString::number(tally.closed);
    case 4:
        return QString::number(tally.timedOut);
    case 5:
        return QString::number(tally.unreachable);
    case 6:
        return QString::number(tally.failed);
    }
    return {};
}

QString PortScanModel::rowText(int row) const {
    if (row < 0 || row >= count()) return {};
    QStringList cells;
    for (int column = 0; column < kColumnCount; ++column) {
        if (column == UnreachableColumn && tally_.unreachable == 0) continue;
        if (column == FailedColumn && tally_.failed == 0) continue;
        cells.append(singleLine(cellText(row, column)));
    }
    return cells.join(QLatin1Char('\t'));
}

QString PortScanModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

namespace {

// The list's columns, their pixel widths those of the style's default font.
// The tested count's width also holds an open port's longest connect time;
// a count head holds its legend swatch beside its text.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("PortScanList", "Ports"), 104, 0, "00000–00000", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Tested"), 96, 0, "59,999.9 ms", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Open"), 88, 0, "00000", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Closed"), 88, 0, "00000", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Timed out"), 88, 0, "00000", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Unreachable"), 88, 0, "00000", -1},
    {QT_TRANSLATE_NOOP("PortScanList", "Failed"), 88, 0, "00000", -1},
};
static_assert(std::size(kColumns) == PortScanModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"port",   "status",    "service", "time",
                                    "rtt_ms", "responder", "message"};

} // namespace

const ResultTable& PortScanModel::columns() {
    static const ResultTable table{"PortScanList", kColumns, kCsvKeys};
    return table;
}

QString PortScanModel::toCsv() const {
    QString csv = csvHeader(columns());
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const Outcome& outcome = outcomes_[i];
        if (outcome.status == Status::Untested) continue;
        const bool timed = outcome.status == Status::Open || outcome.status == Status::Closed ||
                           outcome.status == Status::Unreachable;
        const QStringList fields{QString::number(ports_[i]),
                                 statusKeyword(outcome.status),
                                 serviceName(ports_[i]),
                                 isoWithOffset(outcome.time),
                                 timed ? QString::number(outcome.rtt, 'f', 3) : QString(),
                                 outcome.responder,
                                 message(outcome)};
        csv += csvLine(fields);
    }
    return csv;
}

std::vector<uint16_t> PortScanModel::openPorts() const {
    std::vector<uint16_t> open;
    for (const Partition& partition : partitions_) {
        for (const std::size_t index : partition.openIndexes)
            open.push_back(ports_[index]);
    }
    return open;
}

} // namespace corvane::app
