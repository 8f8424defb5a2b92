// DiagnoseContext: the host and port inputs, the engine's diagnosis session
// and its events, and the status, progress and summary texts of a run.
#include "app/diagnosis/diagnose_context.h"

#include "app/core/host_target.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <variant>

namespace corvane::app {

namespace {

// Checks a session reports: the local ones, then the outside host's.
constexpr int kLocalChecks = 8;
constexpr int kChecksForAddress = 9;
constexpr int kChecksForName = 10;

int severity(DiagnosisModel::Verdict verdict) {
    switch (verdict) {
    case DiagnosisModel::Verdict::Pass:
        return 1;
    case DiagnosisModel::Verdict::Warning:
        return 2;
    case DiagnosisModel::Verdict::Fail:
        return 3;
    default:
        return 0;
    }
}

} // namespace

DiagnoseContext::DiagnoseContext(const QString& title, QObject* parent, bool start)
    : ToolContext(Diagnose, title, parent), plainTitle_(title), results_(this) {
    connect(&results_, &DiagnosisModel::countChanged, this, &ToolContext::hasResultsChanged);
    connect(this, &DiagnoseContext::sessionChanged, this, &ToolContext::progressChanged);
    if (start) this->start();
}

DiagnoseContext::~DiagnoseContext() {
    // Stopping first, so that no callback of the session outlives the context.
    if (running_) sharedEngine().stopDiagnosis(sessionId_);
}

// ---- Inputs ----

void DiagnoseContext::setOutsideHost(const QString& text) {
    if (text == outsideHost_) return;
    const bool couldStart = canStart();
    outsideHost_ = text;
    parsedHost_ = parseHostTarget(text, &hostError_);
    emit outsideHostChanged();
    if (canStart() != couldStart) emit canStartChanged();
}

QString DiagnoseContext::outsideHostError() const {
    return hostTargetError(
        hostError_, tr("The port goes into its own field: enter just the host name or address."));
}

void DiagnoseContext::setOutsidePort(int port) {
    if (!assignClamped(outsidePort_, port, kOutsidePortMin, kOutsidePortMax)) return;
    emit outsidePortChanged();
}

bool DiagnoseContext::canStart() const {
    return !running_ && (hostError_ == proto::HostPortError::Empty || parsedHost_.has_value());
}

// ---- Session ----

void DiagnoseContext::start() {
    if (running_) return;
    if (hostError_ != proto::HostPortError::Empty && !parsedHost_) return;

    sessionHost_ = parsedHost_ ? outsideHost_.trimmed() : QString();
    sessionPort_ = static_cast<std::uint16_t>(outsidePort_);
    sessionHostIsAddress_ = parsedHost_ && parsedHost_->address;
    engine::DiagnosisOptions options;
    options.host = parsedHost_ ? parsedHost_->host : std::string();
    options.port = sessionPort_;
    expectedChecks_ = !parsedHost_           ? kLocalChecks
                      : parsedHost_->address ? kChecksForAddress
                                             : kChecksForName;
    setTitle(sessionHost_.isEmpty()
                 ? plainTitle_
                 : QStringLiteral("%1 %2").arg(toolName(Diagnose), sessionHost_));

    results_.clear();
    currentStep_.reset();
    finishedAt_ = QDateTime();
    setRunning(true);
    if (!running_) return; // a handler of the signals above stopped it already

    bumpGeneration();
    sessionId_ = sharedEngine().startDiagnosis(
        options, guiCallback<engine::DiagnosisEvent>(
                     [this](const engine::DiagnosisEvent& event) { handleEvent(event); }));
}

void DiagnoseContext::stop() {
    if (!running_) return;
    sharedEngine().stopDiagnosis(sessionId_);
    bumpGeneration(); // drops what of that session is still queued
    currentStep_.reset();
    setRunning(false);
}

void DiagnoseContext::handleEvent(const engine::DiagnosisEvent& event) {
    if (const auto* step = std::get_if<engine::DiagnosisStepStarted>(&event)) {
        currentStep_ = step->kind;
        emit sessionChanged();
    } else if (const auto* check = std::get_if<engine::DiagnosisCheck>(&event)) {
        results_.append(DiagnosisModel::describe(*check, sessionPort_));
        // A host name is remembered once it resolved.
        if (check->kind == engine::DiagnosisCheckKind::Resolution &&
            check->verdict == engine::DiagnosisVerdict::Pass)
            TargetHistory::instance()->add(sessionHost_);
        emit sessionChanged();
    } else if (std::holds_alternative<engine::DiagnosisFinished>(event)) {
        // An address has no resolution check: it is remembered once the run is through.
        if (sessionHostIsAddress_ && !sessionHost_.isEmpty())
            TargetHistory::instance()->add(sessionHost_);
        currentStep_.reset();
        finishedAt_ = QDateTime::currentDateTime();
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

void DiagnoseContext::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void DiagnoseContext::openAction(int row, int link) {
    if (row < 0 || link < 0 || row >= results_.count()) return;
    const auto& actions = results_.rows()[size_t(row)].actions;
    if (link >= int(actions.size())) return;
    const DiagnosisModel::Action& action = actions[size_t(link)];
    emit openToolRequested(action.kind, action.settings, action.start);
}

// ---- Texts ----

QString DiagnoseContext::statusText() const {
    if (running_) {
        if (!currentStep_) return tr("Diagnosing…");
        return tr("Checking: %1…").arg(DiagnosisModel::titleOf(*currentStep_, sessionHost_));
    }
    if (finishedAt_.isValid())
        return tr("Diagnosed at %1").arg(finishedAt_.toString(QStringLiteral("HH:mm:ss")));
    return {};
}

QString DiagnoseContext::progressText() const {
    if (!running_) return {};
    if (!currentStep_) return tr("Diagnosing…");
    return tr("Diagnosing: %1").arg(DiagnosisModel::titleOf(*currentStep_, sessionHost_));
}

double DiagnoseContext::progress() const {
    if (!running_ || expectedChecks_ == 0) return -1;
    return std::clamp(double(results_.count()) / expectedChecks_, 0.0, 1.0);
}

QString DiagnoseContext::summaryText() const {
    if (running_ || results_.count() == 0) return {};
    QStringList failed;
    QStringList warned;
    for (const DiagnosisModel::Row& row : results_.rows()) {
        if (row.verdict == DiagnosisModel::Verdict::Fail) failed << row.title;
        if (row.verdict == DiagnosisModel::Verdict::Warning) warned << row.title;
    }
    if (failed.isEmpty() && warned.isEmpty()) return tr("Everything checked works.");
    const QLocale locale;
    const QString joiner = QStringLiteral(", ");
    QStringList pieces;
    if (failed.size() == 1)
        pieces << tr("Failed: %1").arg(failed.front());
    else if (failed.size() > 1)
        pieces << tr("%1 failed: %2")
                      .arg(locale.toString(qlonglong(failed.size())), failed.join(joiner));
    if (warned.size() == 1)
        pieces << tr("a warning: %1").arg(warned.front());
    else if (warned.size() > 1)
        pieces << tr("%1 warnings: %2")
                      .arg(locale.toString(qlonglong(warned.size())), warned.join(joiner));
    QString summary = pieces.join(QStringLiteral("; "));
    if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
    return summary + QLatin1Char('.');
}

DiagnosisModel::Verdict DiagnoseContext::worstVerdict() const {
    DiagnosisModel::Verdict worst = DiagnosisModel::Verdict::Skipped;
    for (const DiagnosisModel::Row& row : results_.rows())
        if (severity(row.verdict) > severity(worst)) worst = row.verdict;
    return worst;
}

} // namespace corvane::app
