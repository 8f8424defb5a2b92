// PingContext: settings with their ranges.
#include "app/ping/ping_context.h"

#include "app/core/shared_engine.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace corvane::app {

PingContext::PingContext(const QString& title, QObject* parent)
    : ToolContext(Ping, title, parent) {}

PingContext::~PingContext() { stop(); }

void PingContext::start() {
    if (m_target.trimmed().isEmpty() || m_session != 0)
        return;
    engine::PingOptions options;
    options.family = m_family == IPv6 ? proto::IpAddress::Family::IPv6 : proto::IpAddress::Family::IPv4;
    options.protocol = m_protocol == Tcp ? 1 : 0;
    options.port = static_cast<uint16_t>(m_port);
    options.ttl = m_ttl;
    options.payloadSize = m_payloadSize;
    options.dontFragment = m_dontFragment;
    options.timeout = std::chrono::milliseconds(m_timeoutMs);
    options.interval = std::chrono::milliseconds(m_intervalMs);
    bumpGeneration();
    m_session = sharedEngine().startPing(
        m_target.trimmed().toStdString(), options,
        guiCallback<engine::PingEvent>([this](const engine::PingEvent& event) {
            if (std::holds_alternative<engine::PingFailed>(event)) {
                m_session = 0;
                bumpGeneration();
                emit progressChanged();
            }
        }));
    emit progressChanged();
}

void PingContext::stop() {
    if (m_session == 0)
        return;
    bumpGeneration();
    sharedEngine().stopPing(std::exchange(m_session, 0));
    emit progressChanged();
}

bool PingContext::isBusy() const { return m_session != 0; }

void PingContext::setTarget(const QString& value) {
    if (value == m_target)
        return;
    m_target = value;
    emit targetChanged();
}

void PingContext::setFamily(Family value) {
    if (value == m_family || (value != IPv4 && value != IPv6))
        return;
    m_family = value;
    emit familyChanged();
}

void PingContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs)
        return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

void PingContext::setIntervalMs(int value) {
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs)
        return;
    m_intervalMs = clamped;
    emit intervalMsChanged();
}

void PingContext::setPayloadSize(int value) {
    const int clamped = std::clamp(value, kPayloadSizeMin, kPayloadSizeMax);
    if (clamped == m_payloadSize)
        return;
    m_payloadSize = clamped;
    emit payloadSizeChanged();
}

void PingContext::setTtl(int value) {
    const int clamped = std::clamp(value, kTtlMin, kTtlMax);
    if (clamped == m_ttl)
        return;
    m_ttl = clamped;
    emit ttlChanged();
}

void PingContext::setDontFragment(bool value) {
    if (value == m_dontFragment)
        return;
    m_dontFragment = value;
    emit dontFragmentChanged();
}

void PingContext::setProtocol(Protocol value) {
    if (value == m_protocol || (value != Icmp && value != Tcp))
        return;
    m_protocol = value;
    emit protocolChanged();
}

void PingContext::setPort(int value) {
    const int clamped = std::clamp(value, kPortMin, kPortMax);
    if (clamped == m_port)
        return;
    m_port = clamped;
    emit portChanged();
}

} // namespace corvane::app
