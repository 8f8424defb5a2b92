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
    : ToolContext(Diagnose, title, parent), m_plainTitle(title), m_results(this) {
    connect(&m_results, &DiagnosisModel::countChanged, this, &ToolContext::hasResultsChanged);
    connect(this, &DiagnoseContext::sessionChanged, this, &ToolContext::progressChanged);
    if (start) this->start();
}

DiagnoseContext::~DiagnoseContext() {
    // Stopping first, so that no callback of the session outlives the context.
    if (m_running) sharedEngine().stopDiagnosis(m_sessionId);
}

// ---- Inputs ----

void DiagnoseContext::setOutsideHost(const QString& text) {
    if (text == m_outsideHost) return;
    const bool couldStart = canStart();
    m_outsideHost = text;
    m_parsedHost = parseHostTarget(text, &m_hostError);
    emit outsideHostChanged();
    if (canStart() != couldStart) emit canStartChanged();
}

QString DiagnoseContext::outsideHostError() const {
    return hostTargetError(
        m_hostError, tr("The port goes into its own field: enter just the host name or address."));
}

void DiagnoseContext::setOutsidePort(int port) {
    const int clamped = std::clamp(port, kOutsidePortMin, kOutsidePortMax);
    if (clamped == m_outsidePort) return;
    m_outsidePort = clamped;
    emit outsidePortChanged();
}

bool DiagnoseContext::canStart() const {
    return !m_running && (m_hostError == proto::HostPortError::Empty || m_parsedHost.has_value());
}

// ---- Session ----

void DiagnoseContext::start() {
    if (m_running) return;
    if (m_hostError != proto::HostPortError::Empty && !m_parsedHost) return;

    m_sessionHost = m_parsedHost ? m_outsideHost.trimmed() : QString();
    m_sessionPort = static_cast<std::uint16_t>(m_outsidePort);
    m_sessionHostIsAddress = m_parsedHost && m_parsedHost->address;
    engine::DiagnosisOptions options;
    options.host = m_parsedHost ? m_parsedHost->host : std::string();
    options.port = m_sessionPort;
    m_expectedChecks = !m_parsedHost           ? kLocalChecks
                       : m_parsedHost->address ? kChecksForAddress
                                               : kChecksForName;
    setTitle(m_sessionHost.isEmpty()
                 ? m_plainTitle
                 : QStringLiteral("%1 %2").arg(toolName(Diagnose), m_sessionHost));

    m_results.clear();
    m_currentStep.reset();
    m_finishedAt = QDateTime();
    setRunning(true);
    if (!m_running) return; // a handler of the signals above stopped it already

    bumpGeneration();
    m_sessionId = sharedEngine().startDiagnosis(
        options, guiCallback<engine::DiagnosisEvent>(
                     [this](const engine::DiagnosisEvent& event) { handleEvent(event); }));
}

void DiagnoseContext::stop() {
    if (!m_running) return;
    sharedEngine().stopDiagnosis(m_sessionId);
    bumpGeneration(); // drops what of that session is still queued
    m_currentStep.reset();
    setRunning(false);
}

void DiagnoseContext::handleEvent(const engine::DiagnosisEvent& event) {
    if (const auto* step = std::get_if<engine::DiagnosisStepStarted>(&event)) {
        m_currentStep = step->kind;
        emit sessionChanged();
    } else if (const auto* check = std::get_if<engine::DiagnosisCheck>(&event)) {
        m_results.append(DiagnosisModel::describe(*check, m_sessionPort));
        // A host name is remembered once it resolved.
        if (check->kind == engine::DiagnosisCheckKind::Resolution &&
            check->verdict == engine::DiagnosisVerdict::Pass)
            TargetHistory::instance()->add(m_sessionHost);
        emit sessionChanged();
    } else if (std::holds_alternative<engine::DiagnosisFinished>(event)) {
        // An address has no resolution check: it is remembered once the run is through.
        if (m_sessionHostIsAddress && !m_sessionHost.isEmpty())
            TargetHistory::instance()->add(m_sessionHost);
        m_currentStep.reset();
        m_finishedAt = QDateTime::currentDateTime();
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

void DiagnoseContext::setRunning(bool running) {
    if (running == m_running) return;
    m_running = running;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void DiagnoseContext::openAction(int row, int link) {
    if (row < 0 || link < 0 || row >= m_results.count()) return;
    const auto& actions = m_results.rows()[size_t(row)].actions;
    if (link >= int(actions.size())) return;
    const DiagnosisModel::Action& action = actions[size_t(link)];
    emit openToolRequested(action.kind, action.settings, action.start);
}

// ---- Texts ----

QString DiagnoseContext::statusText() const {
    if (m_running) {
        if (!m_currentStep) return tr("Diagnosing…");
        return tr("Checking: %1…").arg(DiagnosisModel::titleOf(*m_currentStep, m_sessionHost));
    }
    if (m_finishedAt.isValid())
        return tr("Diagnosed at %1").arg(m_finishedAt.toString(QStringLiteral("HH:mm:ss")));
    return {};
}

QString DiagnoseContext::progressText() const {
    if (!m_running) return {};
    if (!m_currentStep) return tr("Diagnosing…");
    return tr("Diagnosing: %1").arg(DiagnosisModel::titleOf(*m_currentStep, m_sessionHost));
}

double DiagnoseContext::progress() const {
    if (!m_running || m_expectedChecks == 0) return -1;
    return std::clamp(double(m_results.count()) / m_expectedChecks, 0.0, 1.0);
}

QString DiagnoseContext::summaryText() const {
    if (m_running || m_results.count() == 0) return {};
    QStringList failed;
    QStringList warned;
    for (const DiagnosisModel::Row& row : m_results.rows()) {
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
    for (const DiagnosisModel::Row& row : m_results.rows())
        if (severity(row.verdict) > severity(worst)) worst = row.verdict;
    return worst;
}

} // namespace corvane::app
