// ConnectionsContext: settings with their ranges.
#include "app/connections/connections_context.h"

#include <algorithm>

namespace corvane::app {

ConnectionsContext::ConnectionsContext(const QString& title, QObject* parent)
    : ToolContext(Connections, title, parent) {}

ConnectionsContext::~ConnectionsContext() = default;

void ConnectionsContext::setIntervalMs(int value) {
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs) return;
    m_intervalMs = clamped;
    emit intervalMsChanged();
}

void ConnectionsContext::setReverseDns(bool value) {
    if (value == m_reverseDns) return;
    m_reverseDns = value;
    emit reverseDnsChanged();
}

void ConnectionsContext::setFilter(const QString& value) {
    if (value == m_filter) return;
    m_filter = value;
    emit filterChanged();
}

void ConnectionsContext::setListening(bool value) {
    if (value == m_listening) return;
    m_listening = value;
    emit listeningChanged();
}

void ConnectionsContext::setPaused(bool value) {
    if (value == m_paused) return;
    m_paused = value;
    emit pausedChanged();
}

} // namespace corvane::app
