// DiscoverContext: settings with their ranges.
#include "app/discovery/discover_context.h"

#include <algorithm>

namespace corvane::app {

DiscoverContext::DiscoverContext(const QString& title, QObject* parent)
    : ToolContext(Discover, title, parent) {}

DiscoverContext::~DiscoverContext() = default;

void DiscoverContext::start() {}

void DiscoverContext::setRanges(const QString& value) {
    if (value == m_ranges) return;
    m_ranges = value;
    emit rangesChanged();
}

void DiscoverContext::setIpv4(bool value) {
    if (value == m_ipv4) return;
    m_ipv4 = value;
    emit ipv4Changed();
}

void DiscoverContext::setIpv6(bool value) {
    if (value == m_ipv6) return;
    m_ipv6 = value;
    emit ipv6Changed();
}

void DiscoverContext::setGuessFromMac(bool value) {
    if (value == m_guessFromMac) return;
    m_guessFromMac = value;
    emit guessFromMacChanged();
}

void DiscoverContext::setReverseDns(bool value) {
    if (value == m_reverseDns) return;
    m_reverseDns = value;
    emit reverseDnsChanged();
}

void DiscoverContext::setLanNames(bool value) {
    if (value == m_lanNames) return;
    m_lanNames = value;
    emit lanNamesChanged();
}

void DiscoverContext::setWatch(bool value) {
    if (value == m_watch) return;
    m_watch = value;
    emit watchChanged();
}

void DiscoverContext::setDelayMs(int value) {
    const int clamped = std::clamp(value, kDelayMsMin, kDelayMsMax);
    if (clamped == m_delayMs) return;
    m_delayMs = clamped;
    emit delayMsChanged();
}

void DiscoverContext::setWorkers(int value) {
    const int clamped = std::clamp(value, kWorkersMin, kWorkersMax);
    if (clamped == m_workers) return;
    m_workers = clamped;
    emit workersChanged();
}

void DiscoverContext::setGrouping(int value) {
    const int clamped = std::clamp(value, kGroupingMin, kGroupingMax);
    if (clamped == m_grouping) return;
    m_grouping = clamped;
    emit groupingChanged();
}

} // namespace corvane::app
