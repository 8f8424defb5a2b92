// DnsContext: settings with their ranges.
#include "app/dns/dns_context.h"

#include "app/core/common_name_list.h"
#include <algorithm>

namespace corvane::app {

DnsContext::DnsContext(const QString& title, QObject* parent) : ToolContext(Dns, title, parent) {}

DnsContext::~DnsContext() = default;

void DnsContext::start() {}

void DnsContext::setName(const QString& value) {
    if (value == m_name) return;
    m_name = value;
    emit nameChanged();
}

void DnsContext::setTimeoutMs(int value) {
    const int clamped = std::clamp(value, kTimeoutMsMin, kTimeoutMsMax);
    if (clamped == m_timeoutMs) return;
    m_timeoutMs = clamped;
    emit timeoutMsChanged();
}

void DnsContext::setServer(const QString& value) {
    if (value == m_server) return;
    m_server = value;
    emit serverChanged();
}

void DnsContext::setTypeFilter(const QString& value) {
    if (value == m_typeFilter) return;
    m_typeFilter = value;
    emit typeFilterChanged();
}

void DnsContext::setMoreTypes(const QString& value) {
    if (value == m_moreTypes) return;
    m_moreTypes = value;
    emit moreTypesChanged();
}

void DnsContext::setDnsClass(const QString& value) {
    if (value == m_dnsClass) return;
    m_dnsClass = value;
    emit dnsClassChanged();
}

void DnsContext::setTries(int value) {
    const int clamped = std::clamp(value, kTriesMin, kTriesMax);
    if (clamped == m_tries) return;
    m_tries = clamped;
    emit triesChanged();
}

void DnsContext::setTransport(Transport value) {
    if (value == m_transport || (value != Udp && value != Tcp && value != UdpThenTcp)) return;
    m_transport = value;
    emit transportChanged();
}

void DnsContext::setRecursionDesired(bool value) {
    if (value == m_recursionDesired) return;
    m_recursionDesired = value;
    emit recursionDesiredChanged();
}

void DnsContext::setAuthenticData(bool value) {
    if (value == m_authenticData) return;
    m_authenticData = value;
    emit authenticDataChanged();
}

void DnsContext::setCheckingDisabled(bool value) {
    if (value == m_checkingDisabled) return;
    m_checkingDisabled = value;
    emit checkingDisabledChanged();
}

void DnsContext::setEdns(bool value) {
    if (value == m_edns) return;
    m_edns = value;
    emit ednsChanged();
}

void DnsContext::setDnssecOk(bool value) {
    if (value == m_dnssecOk) return;
    m_dnssecOk = value;
    emit dnssecOkChanged();
}

void DnsContext::setNsid(bool value) {
    if (value == m_nsid) return;
    m_nsid = value;
    emit nsidChanged();
}

void DnsContext::setProbeCommonNames(bool value) {
    if (value == m_probeCommonNames) return;
    m_probeCommonNames = value;
    emit probeCommonNamesChanged();
}

void DnsContext::setTextView(bool value) {
    if (value == m_textView) return;
    m_textView = value;
    emit textViewChanged();
}

void DnsContext::setUdpPayloadSize(int value) {
    const int clamped = std::clamp(value, kUdpPayloadSizeMin, kUdpPayloadSizeMax);
    if (clamped == m_udpPayloadSize) return;
    m_udpPayloadSize = clamped;
    emit udpPayloadSizeChanged();
}

void DnsContext::setProbeNames(const QStringList& value) {
    // Only a list with at least one valid name replaces the one held.
    const QStringList cleaned = CommonNameList::normalized(value);
    if (cleaned.isEmpty() || cleaned == m_probeNames) return;
    m_probeNames = cleaned;
    emit probeNamesChanged();
}

} // namespace corvane::app
