// Typed DNS texts: names in presentation form, record types and classes.
// Whatever parses prints to a canonical text that parses back to the same
// value.

#include "proto/dns_name.h"
#include "proto/dns_tables.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = corvane::fuzz::textOf(data, size);

    if (const auto name = DnsName::fromText(text)) {
        FUZZ_CHECK(name->wireSize() <= 255);
        for (const auto& label : name->labels)
            FUZZ_CHECK(!label.empty() && label.size() <= 63);
        FUZZ_CHECK(DnsName::fromLabels(name->labels) == name);
        const std::string printed = name->toText();
        const auto again = DnsName::fromText(printed);
        FUZZ_CHECK(again && *again == *name);
        FUZZ_CHECK(again->toText() == printed);
        FUZZ_CHECK(again->sameAs(*name));
        std::vector<uint8_t> wire;
        name->appendTo(wire);
        FUZZ_CHECK(wire.size() == name->wireSize());
        size_t offset = 0;
        const auto read = readDnsName(wire, offset, wire.size());
        FUZZ_CHECK(read && *read == *name && offset == wire.size());
    }

    if (const auto type = parseDnsType(text)) FUZZ_CHECK(parseDnsType(dnsTypeName(*type)) == type);
    if (const auto dnsClass = parseDnsClass(text))
        FUZZ_CHECK(parseDnsClass(dnsClassName(*dnsClass)) == dnsClass);
    return 0;
}
