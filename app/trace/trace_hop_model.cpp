// The trace hop model: outcomes folded into rows by TTL, round loss and probe
// loss, the loss carried to the end of the path, and the shared scale.

#include "app/trace/trace_hop_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QJSEngine>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace corvane::app {

namespace {

// Rounds the probe tip looks back over.
constexpr int kTipRounds = 20;
// The highest TTL a trace probes.
constexpr int kMaxTtl = 64;

std::unique_ptr<PingResultModel> newSeries() {
    auto series = std::make_unique<PingResultModel>(PingResultModel::AnyResponse, nullptr);
    // QML gets it as the selected hop's series; the hop alone may delete it.
    QJSEngine::setObjectOwnership(series.get(), QJSEngine::CppOwnership);
    return series;
}

int answeredCount(const PingResultModel& series) {
    return int(series.sortedRtts().size());
}

int lostRounds(const PingResultModel& series) {
    return series.count() - answeredCount(series);
}

// The first of 1, 2, 2.5, 4, 5, 8 times the power of ten below worst that
// holds it, else the next power of ten.
double niceScale(double worst) {
    if (!(worst > 0)) return 0;
    const double base = std::pow(10.0, std::floor(std::log10(worst)));
    for (double step : {1.0, 2.0, 2.5, 4.0, 5.0, 8.0}) {
        if (step * base >= worst) return step * base;
    }
    return 10 * base;
}

bool isFailureNote(PingResultModel::Status status) {
    return status == PingResultModel::Unreachable || status == PingResultModel::PacketTooBig ||
           status == PingResultModel::Error || status == PingResultModel::Refused;
}

// The pixel widths are those of the style's default font; the samples are the
// widest texts of the number cells: a share, a count of rounds, and a late
// answer after the longest time-out with its group separator. The times
// narrow to their minimum only while the list is compact.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("TraceHopList", "#"), 36, 28, nullptr, -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Host"), 0, 80, nullptr, -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Loss"), 56, 44, ">99.9%", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "No Reply"), 56, 44, ">99.9%", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Rounds"), 40, 36, "99999", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Last"), 74, 66, "88,888.8 ms", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Avg"), 74, 66, "88,888.8 ms", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Best"), 74, 66, "88,888.8 ms", -1},
    {QT_TRANSLATE_NOOP("TraceHopList", "Worst"), 74, 66, "88,888.8 ms", -1},
};
static_assert(std::size(kColumns) == TraceHopModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"round", "ttl",    "time",    "status", "responder",
                                    "name",  "rtt_ms", "message", "attempt"};

} // namespace

const ResultTable& TraceHopModel::columns() {
    static const ResultTable table{"TraceHopList", kColumns, kCsvKeys};
    return table;
}

TraceHopModel::TraceHopModel(QObject* parent) : QAbstractListModel(parent) {}

TraceHopModel::~TraceHopModel() = default;

int TraceHopModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QString TraceHopModel::scaleText() const {
    if (scaleMs_ <= 0) return {};
    return QLocale().toString(scaleMs_, 'g', 6) + QStringLiteral(" ms");
}

const TraceHopModel::Hop* TraceHopModel::hop(int ttl) const {
    if (ttl < 1 || ttl > count()) return nullptr;
    return &hops_[size_t(ttl - 1)];
}

PingResultModel* TraceHopModel::series(int ttl) const {
    const Hop* h = hop(ttl);
    return h ? h->series.get() : nullptr;
}

QString TraceHopModel::describe(const QString& address) const {
    const QString name = names_.value(address);
    if (name.isEmpty()) return address;
    return QStringLiteral("%1 [%2]").arg(name, address);
}

QString TraceHopModel::host(int ttl) const {
    const Hop* h = hop(ttl);
    if (!h) return {};
    if (!h->responders.empty()) return describe(h->responders.front().address);
    if (h->series->count() > 0) return tr("no reply");
    return {};
}

QVariant TraceHopModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant TraceHopModel::heldData(const QModelIndex& index, int role) const {
    // An invalid index is answered quietly; checkIndex would warn about it.
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const Hop& h = hops_[size_t(row)];
    const PingResultModel& series = *h.series;
    const int rounds = series.count();
    const int lost = lostRounds(series);
    const PingResultModel::Sample* last = rounds > 0 ? &series.samples().back() : nullptr;
    const bool lastAnswered = last && series.isAnswer(*last);
    const auto rttText = [](const std::optional<double>& ms) {
        return ms ? PingResultModel::formatRtt(*ms) : QString();
    };
    const auto rttValue = [](const std::optional<double>& ms) { return ms ? *ms : -1.0; };
    switch (role) {
    case TtlRole:
        return row + 1;
    case HostRole:
        return host(row + 1);
    case AnsweredRole:
        return !h.responders.empty();
    case OtherRespondersRole:
        return std::max(0, int(h.responders.size()) - 1);
    case RespondersRole: {
        QStringList lines;
        for (const Responder& responder : h.responders)
            lines << QStringLiteral("%1 (%2×)")
                         .arg(describe(responder.address), QString::number(responder.count));
        return lines.join(QLatin1Char('\n'));
    }
    case NoteRole:
        return h.note;
    case RoundsRole:
        return rounds;
    case LostRoundsRole:
        return lost;
    case LossRole:
        return rounds < 1 ? QString() : PingResultModel::formatShare(lost, rounds);
    case LossShareRole:
        return rounds < 1 ? 0.0 : double(lost) / rounds;
    case ProbeLossRole:
        return h.attempts == 0 ? QString()
                               : PingResultModel::formatShare(h.unansweredAttempts, h.attempts);
    case ProbeLossShareRole:
        return h.attempts == 0 ? 0.0 : double(h.unansweredAttempts) / h.attempts;
    case ProbeTipRole:
        return probeTip(h);
    case CarriedLossRole:
        return carriedLoss_[size_t(row)];
    case LastRole:
        if (!last) return QString();
        if (!lastAnswered) return QStringLiteral("*");
        return PingResultModel::formatRtt(last->rttMs);
    case AverageRole:
        return rttText(series.rttMean());
    case BestRole:
        return rttText(series.rttPercentile(0));
    case WorstRole:
        return rttText(series.rttPercentile(100));
    case LastMsRole:
        return lastAnswered ? last->rttMs : -1.0;
    case AverageMsRole:
        return rttValue(series.rttMean());
    case BestMsRole:
        return rttValue(series.rttPercentile(0));
    case WorstMsRole:
        return rttValue(series.rttPercentile(100));
    case BeyondPathRole:
        return row >= pathLength_;
    default:
        return {};
    }
}

QHash<int, QByteArray> TraceHopModel::roleNames() const {
    return {
        {TtlRole, "ttl"},
        {HostRole, "host"},
        {AnsweredRole, "answered"},
        {OtherRespondersRole, "otherResponders"},
        {RespondersRole, "responders"},
        {NoteRole, "note"},
        {RoundsRole, "rounds"},
        {LostRoundsRole, "lostRounds"},
        {LossRole, "loss"},
        {LossShareRole, "lossShare"},
        {ProbeLossRole, "probeLoss"},
        {ProbeLossShareRole, "probeLossShare"},
        {ProbeTipRole, "probeTip"},
        {CarriedLossRole, "carriedLoss"},
        {LastRole, "last"},
        {AverageRole, "average"},
        {BestRole, "best"},
        {WorstRole, "worst"},
        {LastMsRole, "lastMs"},
        {AverageMsRole, "averageMs"},
        {BestMsRole, "bestMs"},
        {WorstMsRole, "worstMs"},
        {BeyondPathRole, "beyondPath"},
    };
}

void TraceHopModel::setHopCount(int n) {
    n = std::max(n, 0);
    const int rows = count();
    const int oldLength = pathLength_;
    if (n == oldLength) return;
    // Rows between the old and the new end change sides, keeping their history.
    const int firstMoved = std::min(oldLength, n);
    const int lastMoved = std::min(std::max(oldLength, n), rows) - 1;
    pathLength_ = n;
    addRows(n);
    if (firstMoved <= lastMoved) emit dataChanged(index(firstMoved), index(lastMoved));
    if (count() != rows) emit countChanged();
    emit pathLengthChanged();
    updateAcrossHops();
}

// Rows up to n, empty; those past the path length are beyond it.
void TraceHopModel::addRows(int n) {
    const int rows = count();
    if (n <= rows) return;
    beginInsertRows(QModelIndex(), rows, n - 1);
    for (int row = rows; row < n; ++row) {
        hops_.push_back(Hop{newSeries(), 0, 0, false, {}, {}});
        carriedLoss_.push_back(0);
    }
    endInsertRows();
}

void TraceHopModel::countResponder(Hop& h, const QString& address) {
    if (address.isEmpty()) return;
    auto it = std::find_if(h.responders.begin(), h.responders.end(),
                           [&](const Responder& r) { return r.address == address; });
    if (it == h.responders.end()) {
        h.responders.push_back({address, 0});
        it = h.responders.end() - 1;
    }
    ++it->count;
    std::stable_sort(h.responders.begin(), h.responders.end(),
                     [](const Responder& a, const Responder& b) { return a.count > b.count; });
}

// The series only ever grows; swapping a sample means refilling it.
void TraceHopModel::replaceSample(Hop& h, size_t at, const PingResultModel::Sample& sample) {
    std::vector<PingResultModel::Sample> samples(h.series->samples().begin(),
                                                 h.series->samples().end());
    samples[at] = sample;
    h.series->clear();
    for (const PingResultModel::Sample& s : samples)
        h.series->append(s);
}

namespace {

// Where the series holds the sample of a round, if it has one yet; late
// answers and the rounds after them may come in either order.
std::optional<size_t> sampleOfRound(const PingResultModel& series, int round) {
    const auto& samples = series.samples();
    for (size_t i = samples.size(); i-- > 0;)
        if (samples[i].sequence == round) return i;
    return std::nullopt;
}

} // namespace

void TraceHopModel::addOutcome(int ttl, PingResultModel::Sample sample, int attempt,
                               bool retryPending, bool late) {
    if (ttl < 1 || ttl > kMaxTtl || attempt < 1 || attempt > 3) return;
    // A probe past the path's end (under way when the end became known, or a
    // late answer) is told where it was sent, as the export tells it.
    if (ttl > count()) {
        addRows(ttl);
        emit countChanged();
    }
    const int row = ttl - 1;
    Hop& h = hops_[size_t(row)];
    const bool answer = h.series->isAnswer(sample);
    sample.attempt = attempt;
    const std::optional<size_t> held = sampleOfRound(*h.series, sample.sequence);
    const bool roundAnswered = held && h.series->isAnswer(h.series->samples()[*held]);
    if (late && answer) {
        // It answers the attempt counted as timed out: the attempt is the
        // same, it just was not lost. It becomes the round's sample unless
        // another attempt of the round answered first.
        h.unansweredAttempts = std::max(0, h.unansweredAttempts - 1);
        if (!held)
            h.series->append(sample);
        else if (!roundAnswered)
            replaceSample(h, *held, sample);
        countResponder(h, sample.responder);
    } else {
        h.attempts += 1;
        if (sample.status == PingResultModel::Timeout) h.anyTimeout = true;
        if (!answer) h.unansweredAttempts += 1;
        // A probe that was under way when a late answer settled its round
        // counts as an attempt only.
        if (retryPending || roundAnswered) {
            emit dataChanged(index(row), index(row),
                             {ProbeLossRole, ProbeLossShareRole, ProbeTipRole});
            return;
        }
        if (held)
            replaceSample(h, *held, sample);
        else
            h.series->append(sample);
        if (answer) countResponder(h, sample.responder);
    }
    h.note = isFailureNote(sample.status) ? PingResultModel::message(sample) : QString();
    emit dataChanged(index(row), index(row));
    updateAcrossHops();
}

void TraceHopModel::updateAcrossHops() {
    const int rows = count();
    if (rows > 0) {
        double carried = 1.0;
        for (int row = rows - 1; row >= 0; --row) {
            const PingResultModel& series = *hops_[size_t(row)].series;
            // Loss beyond the path reaches nowhere: it carries none.
            if (row >= pathLength_ || series.count() == 0) {
                carriedLoss_[size_t(row)] = 0;
                continue;
            }
            carried = std::min(carried, double(lostRounds(series)) / series.count());
            carriedLoss_[size_t(row)] = carried;
        }
        emit dataChanged(index(0), index(rows - 1), {CarriedLossRole});
    }
    double worst = 0;
    for (const Hop& h : hops_)
        worst = std::max(worst, h.series->rttPercentile(100).value_or(0.0));
    const double scale = niceScale(worst);
    if (scale != scaleMs_) {
        scaleMs_ = scale;
        emit scaleChanged();
    }
}

void TraceHopModel::setName(const QString& address, const QString& name) {
    names_[address] = name;
    for (int row = 0; row < count(); ++row) {
        const auto& responders = hops_[size_t(row)].responders;
        const bool lists = std::any_of(responders.begin(), responders.end(),
                                       [&](const Responder& r) { return r.address == address; });
        if (lists) emit dataChanged(index(row), index(row), {HostRole, RespondersRole});
    }
}

void TraceHopModel::clear() {
    if (hops_.empty() && names_.isEmpty()) return;
    const bool hadRows = !hops_.empty();
    const bool hadPath = pathLength_ != 0;
    beginResetModel();
    hops_.clear();
    carriedLoss_.clear();
    names_.clear();
    pathLength_ = 0;
    endResetModel();
    if (hadRows) emit countChanged();
    if (hadPath) emit pathLengthChanged();
    updateAcrossHops();
}

QString TraceHopModel::probeTip(const Hop& h) const {
    if (h.attempts == 0) return {};
    const QString head =
        tr("Unanswered packets: %1 of %2 (including retries)")
            .arg(QString::number(h.unansweredAttempts), QString::number(h.attempts));
    const QString filterNote =
        h.anyTimeout ? QStringLiteral("\n\n") +
                           tr("Routers often filter or limit ICMP replies.\nOther traffic may "
                              "still reach its destination without loss.")
                     : QString();
    const PingResultModel& series = *h.series;
    const int rounds = series.count();
    if (rounds == 0) return head + filterNote;
    const int recentRounds = std::min(rounds, kTipRounds);
    int retries = 0;
    int onAttempt[3] = {0, 0, 0};
    int noReply = 0;
    const auto& samples = series.samples();
    for (size_t i = samples.size() - size_t(recentRounds); i < samples.size(); ++i) {
        const PingResultModel::Sample& s = samples[i];
        retries += std::max(0, s.attempt - 1);
        if (!series.isAnswer(s))
            ++noReply;
        else if (s.attempt >= 1 && s.attempt <= 3)
            ++onAttempt[s.attempt - 1];
    }
    const QString recent =
        tr("Recent rounds: %1 · Retries: %2\nFirst attempt: %3\nSecond attempt: %4\nThird "
           "attempt: %5\nNo reply: %6")
            .arg(QString::number(recentRounds), QString::number(retries),
                 QString::number(onAttempt[0]), QString::number(onAttempt[1]),
                 QString::number(onAttempt[2]), QString::number(noReply));
    return head + QStringLiteral("\n\n") + recent + filterNote;
}

QString TraceHopModel::cellText(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= kColumnCount) return {};
    const QModelIndex at = index(row);
    static constexpr int kColumnRoles[kColumnCount] = {
        TtlRole,  HostRole,    LossRole, ProbeLossRole, RoundsRole,
        LastRole, AverageRole, BestRole, WorstRole,
    };
    if (column != HostColumn) return data(at, kColumnRoles[column]).toString();
    const Hop& h = hops_[size_t(row)];
    QString text = host(row + 1);
    if (!h.note.isEmpty()) text = QStringLiteral("%1: %2").arg(text, h.note);
    if (h.responders.size() > 1)
        text += QStringLiteral(" +%1").arg(QString::number(h.responders.size() - 1));
    // Copies and text exports say what the list shows by its shade.
    if (row >= pathLength_)
        text = text.isEmpty() ? tr("(beyond the path)") : tr("%1 (beyond the path)").arg(text);
    return text;
}

QString TraceHopModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString TraceHopModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString TraceHopModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    const Hop& h = hops_[size_t(row)];
    return h.responders.empty() ? QString() : h.responders.front().address;
}

} // namespace corvane::app
