#include "proto/host_port.h"

namespace corvane::proto {

namespace {

bool isLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal port from 1 to 65535; leading zeros are allowed.
std::optional<uint16_t> parsePort(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::optional<HostPort> fail(HostPortError* error, HostPortError value) {
    if (error) *error = value;
    return std::nullopt;
}

} // namespace

bool isValidHostName(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty() || text.size() > 253) return false;
    bool lastAllDigits = true;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view label = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        lastAllDigits = true;
        for (char c : label) {
            if (!isLabelChar(c)) return false;
            if (!isDigit(c)) lastAllDigits = false;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return !lastAllDigits;
}

std::optional<HostPort> parseHostPort(std::string_view text, HostPortError* error) {
    if (text.empty()) return fail(error, HostPortError::Empty);

    HostPort result;
    std::optional<std::string_view> portText;
    if (text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos) return fail(error, HostPortError::BadHost);
        std::string_view host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return fail(error, HostPortError::BadHost);
            portText = text.substr(close + 2);
        }
        result.address = IpAddress::parse(host);
        if (!result.address || !result.address->isV6()) return fail(error, HostPortError::BadHost);
        result.host = host;
    } else {
        std::string_view host = text;
        size_t colon = text.find(':');
        if (colon != std::string_view::npos &&
            text.find(':', colon + 1) == std::string_view::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        }
        result.address = IpAddress::parse(host);
        if (!result.address && !isValidHostName(host)) return fail(error, HostPortError::BadHost);
        result.host = host;
    }

    if (portText) {
        result.port = parsePort(*portText);
        if (!result.port) return fail(error, HostPortError::BadPort);
    }
    if (error) *error = HostPortError::None;
    return result;
}

} // namespace corvane::proto
