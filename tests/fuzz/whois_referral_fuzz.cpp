// Whois answers as a server sends them: the referral found in them names a
// host the host-and-port parser takes back.

#include "proto/host_port.h"
#include "proto/whois_referral.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto server = findWhoisReferral(corvane::fuzz::textOf(data, size));
    if (!server) return 0;
    FUZZ_CHECK(!server->host.empty() && server->port != 0);
    const auto parsed = parseHostPort(server->host);
    FUZZ_CHECK(parsed && parsed->host == server->host && !parsed->port);
    return 0;
}
