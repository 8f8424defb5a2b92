#pragma once
// The referral lines of a whois answer ("refer:", "Whois Server:", ...) that
// name the next server to ask.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::proto {

struct WhoisServer {
    std::string host; // host name or IP literal as written, without brackets
    uint16_t port = 43;
};

// The first usable referral of the answer: a "refer", "Whois Server",
// "ReferralServer" or "Registrar WHOIS Server" line (any case) whose value is
// a host with an optional port, optionally as a whois:// URL.
std::optional<WhoisServer> findWhoisReferral(std::string_view text);

} // namespace corvane::proto
