// WifiContext: settings with their ranges.
#include "app/wifi/wifi_context.h"

#include <algorithm>

namespace corvane::app {

WifiContext::WifiContext(const QString& title, QObject* parent)
    : ToolContext(Wifi, title, parent) {}

WifiContext::~WifiContext() = default;

void WifiContext::start() {}

void WifiContext::setContinuous(bool value) {
    if (value == m_continuous)
        return;
    m_continuous = value;
    emit continuousChanged();
}

void WifiContext::setIntervalMs(int value) {
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs)
        return;
    m_intervalMs = clamped;
    emit intervalMsChanged();
}

void WifiContext::setAdapterFilter(const QString& value) {
    if (value == m_adapterFilter)
        return;
    m_adapterFilter = value;
    emit adapterFilterChanged();
}

void WifiContext::setBandIndex(int value) {
    const int clamped = std::clamp(value, kBandIndexMin, kBandIndexMax);
    if (clamped == m_bandIndex)
        return;
    m_bandIndex = clamped;
    emit bandIndexChanged();
}

void WifiContext::setTypeIndex(int value) {
    const int clamped = std::clamp(value, kTypeIndexMin, kTypeIndexMax);
    if (clamped == m_typeIndex)
        return;
    m_typeIndex = clamped;
    emit typeIndexChanged();
}

void WifiContext::showSeries(const QString& key, const QString& bssidText,
                             std::vector<qint64> times, std::vector<WifiHistory::Sample> samples) {
    const bool otherKey = key != m_history.selectedKey() || bssidText != m_selectedBssidText;
    m_selectedBssidText = bssidText;
    m_history.setSelected(key, std::move(times), std::move(samples));
    if (otherKey)
        emit selectionChanged();
    emit historyChanged();
}

} // namespace corvane::app
