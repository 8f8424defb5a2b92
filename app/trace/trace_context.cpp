// The Traceroute tab's view model: target checks, clamped options, the engine
// session fed into the hop table and the probe log, and the texts around them.

#include "app/trace/trace_context.h"
#include "app/core/assign.h"
#include "app/core/visible_text.h"

#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/probe/shown_percentiles.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <variant>

namespace corvane::app {

const QString TraceContext::kPercentileKey = QStringLiteral("trace/shownPercentiles");

namespace {

// The engine's tries of a silent hop per round.
constexpr int kAttempts = 3;

} // namespace

TraceContext::TraceContext(const QString& title, QObject* parent)
    : ProbeContext(Trace, title, parent), shownPercentiles_(loadShownPercentiles(kPercentileKey)),
      hops_(this) {
    connect(&hops_, &TraceHopModel::countChanged, this, &TraceContext::selectedHopChanged);
    // The last hop of the path is followed, not the last row.
    connect(&hops_, &TraceHopModel::pathLengthChanged, this, &TraceContext::selectedHopChanged);
    connect(&hops_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const int selected = selectedHop();
                if (selected > topLeft.row() && selected - 1 <= bottomRight.row())
                    emit selectedHopChanged();
            });
    connect(this, &TraceContext::sessionChanged, this, &ToolContext::progressChanged);
}

TraceContext::~TraceContext() {
    // No queued event can reach a destroyed context, so the generation stays.
    if (sessionId_ != 0) sharedEngine().stopTrace(sessionId_);
}

QString TraceContext::portInTargetText() const {
    return tr("Traceroute doesn't use ports: enter just the host name or address.");
}

void TraceContext::setMaxHops(int hops) {
    if (assignClamped(maxHops_, hops, kMaxHopsMin, kMaxHopsMax)) emit maxHopsChanged();
}

void TraceContext::setPayloadSize(int size) {
    if (assignClamped(payloadSize_, size, kPayloadSizeMin, kPayloadSizeMax))
        emit payloadSizeChanged();
}

void TraceContext::setTimeoutMs(int ms) {
    if (assignClamped(timeoutMs_, ms, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

void TraceContext::setIntervalMs(int ms) {
    if (assignClamped(intervalMs_, ms, kIntervalMsMin, kIntervalMsMax)) emit intervalMsChanged();
}

void TraceContext::setRoundsLimited(bool limited) {
    if (assignChanged(roundsLimited_, limited)) emit roundsLimitedChanged();
}

void TraceContext::setRoundLimit(int rounds) {
    if (assignClamped(roundLimit_, rounds, kRoundLimitMin, kRoundLimitMax))
        emit roundLimitChanged();
}

void TraceContext::setReverseDns(bool on) {
    if (assignChanged(reverseDns_, on)) emit reverseDnsChanged();
}

QList<int> TraceContext::availablePercentiles() const {
    return offeredPercentiles();
}

void TraceContext::setPercentileShown(int percentile, bool shown) {
    if (toggleShownPercentile(kPercentileKey, shownPercentiles_, percentile, shown))
        emit shownPercentilesChanged();
}

void TraceContext::resetOptions() {
    setMaxHops(kMaxHopsDefault);
    setPayloadSize(kPayloadSizeDefault);
    setIntervalMs(kIntervalMsDefault);
    setTimeoutMs(kTimeoutMsDefault);
    setRoundsLimited(false);
    setRoundLimit(kRoundLimitDefault);
    setReverseDns(true);
}

int TraceContext::selectedHop() const {
    if (selectedTtl_ <= 0) return hops_.pathLength();
    return std::min(selectedTtl_, hops_.count());
}

PingResultModel* TraceContext::selectedResults() const {
    return hops_.series(selectedHop());
}

QString TraceContext::selectedHopText() const {
    const int selected = selectedHop();
    if (selected == 0) return {};
    const QString host = withVisibleDirectionMarks(hops_.host(selected));
    if (host.isEmpty()) return tr("Hop %1").arg(QString::number(selected));
    return tr("Hop %1: %2").arg(QString::number(selected), host);
}

void TraceContext::selectHop(int ttl) {
    if (ttl == selectedTtl_) return;
    selectedTtl_ = ttl;
    emit selectedHopChanged();
}

void TraceContext::start() {
    if (!canStart()) return;
    // A finished session may still be looking up names.
    if (sessionId_ != 0) {
        sharedEngine().stopTrace(sessionId_);
        sessionId_ = 0;
    }
    engine::TraceOptions options;
    options.family = engineFamily();
    options.maxHops = maxHops_;
    options.payloadSize = payloadSize_;
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.interval = std::chrono::milliseconds(intervalMs_);
    options.rounds = roundsLimited_ ? roundLimit_ : 0;
    options.reverseDns = reverseDns_;

    const proto::HostPort parsed = *parsedTarget();
    beginSession();
    setTitle(QStringLiteral("%1 %2").arg(toolName(Trace), sessionTarget()));
    const bool hadResults = hasResults();
    probeLog_.clear();
    onlyError_.reset();
    otherOutcomes_ = false;
    // The series go with their rows, so nothing keeps showing the last trace.
    hops_.clear();
    selectedTtl_ = 0;
    round_ = 0;
    roundFraction_ = 0;
    roundCount_ = options.rounds;
    resolvedAddress_ = QString();
    sessionError_ = QString();
    if (hadResults) emit hasResultsChanged();
    emit selectedHopChanged();
    setRunning(true);
    if (!running()) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startTrace(
        parsed.host, options,
        guiCallback<engine::TraceEvent>(
            [this](const engine::TraceEvent& event) { handleEvent(event); }));
}

void TraceContext::stop() {
    if (!running()) return;
    sharedEngine().stopTrace(sessionId_);
    sessionId_ = 0;
    bumpGeneration(); // drops what of that session is still queued, names too
    setRunning(false);
}

void TraceContext::handleEvent(const engine::TraceEvent& event) {
    if (const auto* started = std::get_if<engine::TraceStarted>(&event)) {
        resolvedAddress_ = QString::fromStdString(started->address.toString());
        TargetHistory::instance()->add(sessionTarget());
        emit sessionChanged();
    } else if (const auto* round = std::get_if<engine::TraceRound>(&event)) {
        if (round->round > 1 && endIfEveryProbeFailed()) return;
        round_ = round->round;
        roundFraction_ = 0;
        hops_.setHopCount(std::min(round->hops, hops_.pathLength()));
        emit sessionChanged();
    } else if (const auto* probe = std::get_if<engine::TraceProbe>(&event)) {
        applyProbe(*probe);
    } else if (const auto* name = std::get_if<engine::TraceName>(&event)) {
        hops_.setName(QString::fromStdString(name->address.toString()),
                      QString::fromStdString(name->name));
    } else if (std::holds_alternative<engine::TraceFinished>(event)) {
        if (endIfEveryProbeFailed()) return;
        setRunning(false);
    } else if (const auto* failed = std::get_if<engine::TraceFailed>(&event)) {
        sessionError_ = failureMessage(*failed);
        sessionId_ = 0;
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

void TraceContext::applyProbe(const engine::TraceProbe& probe) {
    const PingResultModel::Sample sample =
        PingResultModel::fromProbe(probe.round, probe.time, probe.result);
    const bool wasEmpty = probeLog_.empty();
    // A late answer takes its time-out's place: one probe, one line.
    const auto same = [&probe](const LoggedProbe& p) {
        return p.round == probe.round && p.ttl == probe.ttl && p.attempt == probe.attempt;
    };
    const auto timedOut =
        probe.late ? std::find_if(probeLog_.rbegin(), probeLog_.rend(), same) : probeLog_.rend();
    if (timedOut != probeLog_.rend())
        timedOut->sample = sample;
    else
        probeLog_.push_back({probe.round, probe.ttl, probe.attempt, sample});
    noteLocalError(sample);
    hops_.setHopCount(std::min(std::max(hops_.pathLength(), probe.ttl), probe.hops));
    const bool retryPending =
        probe.attempt < kAttempts && probe.result.kind == net::ProbeResult::Kind::Timeout;
    hops_.addOutcome(probe.ttl, sample, probe.attempt, retryPending, probe.late);
    if (wasEmpty) emit hasResultsChanged();
    if (!retryPending && probe.round == round_ && probe.hops > 0) {
        roundFraction_ = std::min(double(probe.ttl) / probe.hops, 1.0);
        emit progressChanged();
    }
}

void TraceContext::noteLocalError(const PingResultModel::Sample& sample) {
    if (otherOutcomes_) return;
    if (sample.status != PingResultModel::Error ||
        (onlyError_ && onlyError_->message != sample.message)) {
        otherOutcomes_ = true;
        onlyError_.reset();
        return;
    }
    if (!onlyError_) onlyError_ = sample;
}

// A round in which every probe failed here, in the same way, before it left
// this computer (no permission, no route): more rounds would fail the same.
bool TraceContext::endIfEveryProbeFailed() {
    if (!onlyError_ || otherOutcomes_) return false;
    sessionError_ = tr("No probe could be sent: %1").arg(PingResultModel::message(*onlyError_));
    sharedEngine().stopTrace(sessionId_);
    sessionId_ = 0;
    bumpGeneration();
    setRunning(false);
    emit sessionChanged();
    return true;
}

QString TraceContext::failureMessage(const engine::TraceFailed& failed) const {
    return resolveFailureText(failed.kind, failed.message);
}

QString TraceContext::destination() const {
    return targetWithAddress();
}

QString TraceContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running()) return {};
    if (resolvedAddress_.isEmpty()) return tr("Resolving %1…").arg(sessionTarget());
    if (roundCount_ <= 0)
        return tr("Tracing %1, round %2").arg(destination(), QString::number(round_));
    return tr("Tracing %1, round %2 of %3")
        .arg(destination(), QString::number(round_), QString::number(roundCount_));
}

QString TraceContext::progressText() const {
    return running() ? statusText() : QString();
}

double TraceContext::progress() const {
    if (!running() || roundCount_ == 0 || round_ == 0) return -1;
    return (round_ - 1 + roundFraction_) / roundCount_;
}

QString TraceContext::exportTitle() const {
    const QString base = QStringLiteral("%1 %2").arg(toolName(Trace), destination());
    const int selected = selectedHop();
    if (selected == 0) return base;
    const QString host = hops_.host(selected);
    if (host.isEmpty()) return tr("%1, hop %2").arg(base, QString::number(selected));
    return tr("%1, hop %2: %3").arg(base, QString::number(selected), host);
}

QString TraceContext::resultsText() const {
    return textTable(hops_, exportTitle(), tr("Hop|Host|Loss|No Reply|Rounds|Last|Avg|Best|Worst"));
}

QString TraceContext::resultsCsv() const {
    QString csv = csvHeader(TraceHopModel::columns());
    for (const LoggedProbe& entry : probeLog_) {
        const PingResultModel::Sample& sample = entry.sample;
        const bool timed =
            sample.status != PingResultModel::Timeout && sample.status != PingResultModel::Error;
        const QStringList fields{
            QString::number(entry.round),
            QString::number(entry.ttl),
            isoWithOffset(sample.time),
            PingResultModel::statusKeyword(sample.status),
            sample.responder,
            sample.responder.isEmpty() ? QString() : hops_.name(sample.responder),
            timed ? QString::number(sample.rttMs, 'f', 3) : QString(),
            PingResultModel::message(sample),
            QString::number(entry.attempt),
        };
        csv += csvLine(fields);
    }
    return csv;
}

} // namespace corvane::app
