// DiagnoseContext: settings with their ranges.
#include "app/diagnosis/diagnose_context.h"

#include "app/core/shared_engine.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace corvane::app {

DiagnoseContext::DiagnoseContext(const QString& title, QObject* parent, bool startAtOnce)
    : ToolContext(Diagnose, title, parent) {
    if (startAtOnce) start();
}

DiagnoseContext::~DiagnoseContext() {
    stop();
}

void DiagnoseContext::start() {
    stop();
    engine::DiagnosisOptions options;
    options.host = m_outsideHost.trimmed().toStdString();
    options.port = static_cast<uint16_t>(m_outsidePort);
    bumpGeneration();
    m_session = sharedEngine().startDiagnosis(
        options, guiCallback<engine::DiagnosisEvent>([this](const engine::DiagnosisEvent& event) {
            if (std::holds_alternative<engine::DiagnosisFinished>(event)) {
                m_session = 0;
                bumpGeneration();
                emit progressChanged();
            }
        }));
    emit progressChanged();
}

void DiagnoseContext::stop() {
    if (m_session == 0) return;
    bumpGeneration();
    sharedEngine().stopDiagnosis(std::exchange(m_session, 0));
    emit progressChanged();
}

bool DiagnoseContext::isBusy() const {
    return m_session != 0;
}

void DiagnoseContext::setOutsideHost(const QString& value) {
    if (value == m_outsideHost) return;
    m_outsideHost = value;
    emit outsideHostChanged();
}

void DiagnoseContext::setOutsidePort(int value) {
    const int clamped = std::clamp(value, kOutsidePortMin, kOutsidePortMax);
    if (clamped == m_outsidePort) return;
    m_outsidePort = clamped;
    emit outsidePortChanged();
}

} // namespace corvane::app
