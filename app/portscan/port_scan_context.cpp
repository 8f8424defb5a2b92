// The Port Scan tab's view model: input checks, presets, clamped options, the
// engine session, and its status, summary, progress, title and export texts.

#include "app/portscan/port_scan_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

namespace corvane::app {

namespace {

QString commonServicesList() {
    std::vector<proto::PortRange> ranges;
    for (const uint16_t port : proto::commonTcpPorts())
        ranges.push_back({port, port});
    return QString::fromStdString(proto::portListText(ranges));
}

} // namespace

PortScanContext::PortScanContext(const QString& title, QObject* parent)
    : ProbeContext(PortScan, title, parent), results_(this) {
    connect(&results_, &PortScanModel::tallyChanged, this, &PortScanContext::sessionChanged);
    connect(this, &PortScanContext::sessionChanged, this, &ToolContext::progressChanged);
    setPorts(portPresets().constFirst());
}

PortScanContext::~PortScanContext() {
    // Returns once the session has ended; no queued event reaches a destroyed context.
    if (sessionId_ != 0) sharedEngine().stopPortScan(sessionId_);
}

QString PortScanContext::portInTargetText() const {
    return tr("The ports go in the Ports field: enter just the host name or address here.");
}

void PortScanContext::setPorts(const QString& text) {
    if (text == ports_) return;
    const bool oldCanStart = canStart();
    ports_ = text;
    proto::PortListError error;
    parsedPorts_ = proto::parsePortList(text.toStdString(), &error);
    portsParseError_ = error;
    emit portsChanged();
    if (canStart() != oldCanStart) emit canStartChanged();
}

QString PortScanContext::portsError() const {
    const QString token = QString::fromStdString(portsParseError_.token);
    switch (portsParseError_.code) {
    case 2:
        return tr("Not a port: %1. Ports go from 1 to 65535, and ranges of them look like "
                  "8000-8100.")
            .arg(token);
    case 3:
        return tr("The range %1 ends before it starts.").arg(token);
    default:
        return {};
    }
}

int PortScanContext::portCount() const {
    return parsedPorts_ ? int(proto::portCount(*parsedPorts_)) : 0;
}

QStringList PortScanContext::portPresets() const {
    return {QStringLiteral("1-1023"), commonServicesList(), QStringLiteral("1-65535")};
}

QStringList PortScanContext::portPresetNames() const {
    return {tr("Well-known ports (1–1023)"),
            tr("Common services (%1 ports)").arg(proto::commonTcpPorts().size()),
            tr("All ports (1–65535)")};
}

void PortScanContext::setTimeoutMs(int ms) {
    if (assignClamped(timeoutMs_, ms, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

void PortScanContext::setDelayMs(int ms) {
    if (assignClamped(delayMs_, ms, kDelayMsMin, kDelayMsMax)) emit delayMsChanged();
}

void PortScanContext::setWorkers(int workers) {
    if (assignClamped(workers_, workers, kWorkersMin, kWorkersMax)) emit workersChanged();
}

void PortScanContext::resetOptions() {
    setTimeoutMs(kTimeoutMsDefault);
    setDelayMs(kDelayMsDefault);
    setWorkers(kWorkersDefault);
}

void PortScanContext::start() {
    if (!canStart()) return;
    engine::PortScanOptions options;
    options.family = engineFamily();
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.delay = std::chrono::milliseconds(delayMs_);
    options.workers = workers_;

    const std::string host = parsedTarget()->host;
    beginSession();
    setTitle(tr("%1 %2").arg(toolName(PortScan), sessionTarget()));
    const bool hadResults = hasResults();
    results_.setPorts(*parsedPorts_);
    resolvedAddress_.clear();
    sessionError_.clear();
    durationMs_ = 0;
    if (hadResults) emit hasResultsChanged();
    setRunning(true);
    if (!running()) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startPortScan(
        host, results_.portList(), options,
        guiCallback<engine::PortScanEvent>(
            [this](const engine::PortScanEvent& event) { handleEvent(event); }));
}

void PortScanContext::stop() {
    if (!running()) return;
    sharedEngine().stopPortScan(sessionId_);
    sessionId_ = 0;
    bumpGeneration(); // drops what of that session is still queued
    setRunning(false);
}

void PortScanContext::handleEvent(const engine::PortScanEvent& event) {
    if (const auto* started = std::get_if<engine::PortScanStarted>(&event)) {
        resolvedAddress_ = QString::fromStdString(started->address.toString());
        TargetHistory::instance()->add(sessionTarget());
        emit sessionChanged();
    } else if (const auto* progress = std::get_if<engine::PortScanProgress>(&event)) {
        const bool hadResults = hasResults();
        results_.addOutcomes(progress->probes);
        if (!hadResults && hasResults()) emit hasResultsChanged();
    } else if (const auto* finished = std::get_if<engine::PortScanFinished>(&event)) {
        sessionId_ = 0;
        durationMs_ = finished->elapsed;
        setRunning(false);
    } else if (const auto* failed = std::get_if<engine::PortScanFailed>(&event)) {
        sessionError_ = failureMessage(*failed);
        sessionId_ = 0;
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

QString PortScanContext::failureMessage(const engine::PortScanFailed& failed) const {
    // A failed lookup reads in this tool's own words in German ("ließ sich
    // nicht auflösen"), so these two texts stay its own.
    const QString message = backendText(failed.message);
    if (failed.kind == 3)
        return tr("Couldn't resolve %1 right now: %2").arg(sessionTarget(), message);
    if (failed.kind != 1 && failed.kind != 2)
        return tr("Couldn't resolve %1: %2").arg(sessionTarget(), message);
    return resolveFailureText(failed.kind, failed.message);
}

QString PortScanContext::destination() const {
    return targetWithAddress();
}

QString PortScanContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running()) return {};
    if (resolvedAddress_.isEmpty()) return tr("Resolving %1…").arg(sessionTarget());
    return tr("Scanning %1…").arg(destination());
}

QString PortScanContext::progressText() const {
    if (!running()) return {};
    if (resolvedAddress_.isEmpty()) return statusText();
    const QLocale locale;
    return tr("Scanning %1: %2 of %3 ports")
        .arg(destination(), locale.toString(results_.tested()), locale.toString(results_.total()));
}

double PortScanContext::progress() const {
    if (!running() || resolvedAddress_.isEmpty() || results_.total() <= 0) return -1.0;
    return double(results_.tested()) / double(results_.total());
}

QString PortScanContext::summaryText() const {
    const int tested = results_.tested();
    if (tested == 0) return {};
    const QLocale locale;
    QStringList parts;
    parts.append(results_.open() == 0 ? tr("none open")
                                      : tr("%1 open").arg(locale.toString(results_.open())));
    if (results_.closed() > 0)
        parts.append(tr("%1 closed").arg(locale.toString(results_.closed())));
    if (results_.timedOut() > 0)
        parts.append(tr("%1 timed out").arg(locale.toString(results_.timedOut())));
    if (results_.unreachable() > 0)
        parts.append(tr("%1 unreachable").arg(locale.toString(results_.unreachable())));
    if (results_.failed() > 0)
        parts.append(tr("%1 failed").arg(locale.toString(results_.failed())));
    const QString joined = parts.join(QStringLiteral(", "));
    const int total = results_.total();
    if (running() || durationMs_ <= 0)
        return tr("%1 of %2 ports: %3")
            .arg(locale.toString(tested), locale.toString(total), joined);
    QString duration;
    if (durationMs_ < 60000) {
        duration = tr("%1 s").arg(locale.toString(durationMs_ / 1000.0, 'f', 1));
    } else {
        const qint64 seconds = qint64(std::round(durationMs_ / 1000.0));
        duration =
            tr("%1 min %2 s").arg(locale.toString(seconds / 60), locale.toString(seconds % 60));
    }
    if (total == 1) return tr("1 port in %1: %2").arg(duration, joined);
    return tr("%1 ports in %2: %3").arg(locale.toString(total), duration, joined);
}

QString PortScanContext::resultsText() const {
    return textTable(results_, exportTitle(),
                     tr("Ports|Tested / service|Open|Closed|Timed out|Unreachable|Failed"));
}

QString PortScanContext::exportTitle() const {
    return tr("%1 %2").arg(toolName(PortScan), destination());
}

} // namespace corvane::app
