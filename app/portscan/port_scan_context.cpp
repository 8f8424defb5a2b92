// PortScanContext: settings with their ranges.
#include "app/portscan/port_scan_context.h"

#include <algorithm>

namespace corvane::app {

PortScanContext::PortScanContext(const QString& title, QObject* parent)
    : ToolContext(PortScan, title, parent) {}

PortScanContext::~PortScanContext() = default;

void PortScanContext::start() {}

void PortScanContext::setTarget(const QString& value) {
    if (value == m_target) return;
    m_target = value;
    emit targetChanged();
}

void PortScanContext::setFamily(Family value) {
    if (value == m_family || (value != IPv4 && value != IPv6)) return;
    m_family = value;
    emit familyChanged();
}

void PortScanContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs) return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

void PortScanContext::setPorts(const QString& value) {
    if (value == m_ports) return;
    m_ports = value;
    emit portsChanged();
}

void PortScanContext::setDelayMs(int value) {
    const int clamped = std::clamp(value, kDelayMsMin, kDelayMsMax);
    if (clamped == m_delayMs) return;
    m_delayMs = clamped;
    emit delayMsChanged();
}

void PortScanContext::setWorkers(int value) {
    const int clamped = std::clamp(value, kWorkersMin, kWorkersMax);
    if (clamped == m_workers) return;
    m_workers = clamped;
    emit workersChanged();
}

} // namespace corvane::app
