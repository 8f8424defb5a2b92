// PathMtuContext: settings with their ranges.
#include "app/pmtu/path_mtu_context.h"

#include <algorithm>

namespace corvane::app {

PathMtuContext::PathMtuContext(const QString& title, QObject* parent)
    : ToolContext(PathMtu, title, parent) {}

PathMtuContext::~PathMtuContext() = default;

void PathMtuContext::start() {}

void PathMtuContext::setTarget(const QString& value) {
    if (value == m_target) return;
    m_target = value;
    emit targetChanged();
}

void PathMtuContext::setFamily(Family value) {
    if (value == m_family || (value != IPv4 && value != IPv6)) return;
    m_family = value;
    emit familyChanged();
}

void PathMtuContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs) return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

void PathMtuContext::setIntervalMs(int value) {
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs) return;
    m_intervalMs = clamped;
    emit intervalMsChanged();
}

void PathMtuContext::setTries(int value) {
    const int clamped = std::clamp(value, kTriesMin, kTriesMax);
    if (clamped == m_tries) return;
    m_tries = clamped;
    emit triesChanged();
}

} // namespace corvane::app
