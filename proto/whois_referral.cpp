#include "proto/whois_referral.h"

#include "proto/host_port.h"

#include <array>

namespace corvane::proto {

namespace {

constexpr uint16_t kWhoisPort = 43;

constexpr std::array<std::string_view, 4> kReferralKeys{"refer", "Whois Server", "ReferralServer",
                                                        "Registrar WHOIS Server"};

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isReferralKey(std::string_view key) {
    for (std::string_view candidate : kReferralKeys)
        if (equalsIgnoringCase(key, candidate)) return true;
    return false;
}

std::optional<WhoisServer> referralIn(std::string_view line) {
    if (line.empty() || line.front() == '#' || line.front() == '%' || line.front() == ':')
        return std::nullopt;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isReferralKey(trim(line.substr(0, colon))))
        return std::nullopt;

    std::string_view value = trim(line.substr(colon + 1));
    if (value.size() > 2) {
        if (size_t scheme = value.find("://"); scheme != std::string_view::npos) {
            if (!equalsIgnoringCase(value.substr(0, scheme), "whois")) return std::nullopt;
            value.remove_prefix(scheme + 3);
            if (!value.empty() && value.back() == '/') value.remove_suffix(1);
        }
    }

    auto parsed = parseHostPort(value);
    if (!parsed) return std::nullopt;
    return WhoisServer{std::move(parsed->host), parsed->port.value_or(kWhoisPort)};
}

} // namespace

std::optional<WhoisServer> findWhoisReferral(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (auto server = referralIn(trim(text.substr(start, end - start)))) return server;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace corvane::proto
