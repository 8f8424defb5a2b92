// TraceContext: settings with their ranges.
#include "app/trace/trace_context.h"

#include <algorithm>

namespace corvane::app {

TraceContext::TraceContext(const QString& title, QObject* parent)
    : ToolContext(Trace, title, parent) {}

TraceContext::~TraceContext() = default;

void TraceContext::start() {}

void TraceContext::setTarget(const QString& value) {
    if (value == m_target) return;
    m_target = value;
    emit targetChanged();
}

void TraceContext::setFamily(Family value) {
    if (value == m_family || (value != IPv4 && value != IPv6)) return;
    m_family = value;
    emit familyChanged();
}

void TraceContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs) return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

void TraceContext::setIntervalMs(int value) {
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs) return;
    m_intervalMs = clamped;
    emit intervalMsChanged();
}

void TraceContext::setPayloadSize(int value) {
    const int clamped = std::clamp(value, kPayloadSizeMin, kPayloadSizeMax);
    if (clamped == m_payloadSize) return;
    m_payloadSize = clamped;
    emit payloadSizeChanged();
}

void TraceContext::setReverseDns(bool value) {
    if (value == m_reverseDns) return;
    m_reverseDns = value;
    emit reverseDnsChanged();
}

void TraceContext::setMaxHops(int value) {
    const int clamped = std::clamp(value, kMaxHopsMin, kMaxHopsMax);
    if (clamped == m_maxHops) return;
    m_maxHops = clamped;
    emit maxHopsChanged();
}

void TraceContext::setRoundLimit(int value) {
    const int clamped = std::clamp(value, kRoundLimitMin, kRoundLimitMax);
    if (clamped == m_roundLimit) return;
    m_roundLimit = clamped;
    emit roundLimitChanged();
}

void TraceContext::setRoundsLimited(bool value) {
    if (value == m_roundsLimited) return;
    m_roundsLimited = value;
    emit roundsLimitedChanged();
}

} // namespace corvane::app
