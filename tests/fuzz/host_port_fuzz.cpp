// Target texts as typed: a host or IP literal with an optional port. The
// printed form of what parsed ("[v6]:port", "host:port" or the bare host)
// parses to the same host, address and port.

#include "proto/host_port.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

namespace {

bool sameAddress(const std::optional<IpAddress>& a, const std::optional<IpAddress>& b) {
    if (!a || !b) return !a && !b;
    return a->family == b->family && a->bytes == b->bytes && a->zone == b->zone;
}

std::string printed(const HostPort& value) {
    std::string host = value.host;
    if (value.address && value.address->isV6() && value.port) host = "[" + host + "]";
    if (value.port) host += ":" + std::to_string(*value.port);
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HostPortError error = HostPortError::None;
    const auto parsed = parseHostPort(corvane::fuzz::textOf(data, size), &error);
    if (!parsed) {
        FUZZ_CHECK(error != HostPortError::None);
        return 0;
    }
    FUZZ_CHECK(error == HostPortError::None);
    FUZZ_CHECK(!parsed->host.empty());
    FUZZ_CHECK(!parsed->port || *parsed->port != 0);
    FUZZ_CHECK(parsed->address || isValidHostName(parsed->host));
    FUZZ_CHECK(sameAddress(parsed->address, IpAddress::parse(parsed->host)));

    const std::string text = printed(*parsed);
    const auto again = parseHostPort(text, &error);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->host == parsed->host && again->port == parsed->port);
    FUZZ_CHECK(sameAddress(again->address, parsed->address));
    FUZZ_CHECK(printed(*again) == text);
    return 0;
}
