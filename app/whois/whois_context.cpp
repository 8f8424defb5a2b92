// WhoisContext: settings with their ranges.
#include "app/whois/whois_context.h"

#include <algorithm>

namespace corvane::app {

WhoisContext::WhoisContext(const QString& title, QObject* parent)
    : ToolContext(Whois, title, parent) {}

WhoisContext::~WhoisContext() = default;

void WhoisContext::start() {}

void WhoisContext::setTarget(const QString& value) {
    if (value == m_target) return;
    m_target = value;
    emit targetChanged();
}

void WhoisContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs) return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

} // namespace corvane::app
