// Address range lists as typed: the sorted, merged ranges print, joined by
// commas, to a text that parses back to the same ranges.

#include "proto/address_range.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

namespace {

bool sameAddress(const IpAddress& a, const IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes && a.zone == b.zone;
}

std::string joined(const std::vector<AddressRange>& ranges) {
    std::string text;
    for (const auto& range : ranges) {
        if (!text.empty()) text += ',';
        text += range.toString();
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AddressRangeError error;
    const auto ranges = parseAddressRanges(corvane::fuzz::textOf(data, size), &error);
    if (!ranges) {
        FUZZ_CHECK(error.code >= 1 && error.code <= 6);
        FUZZ_CHECK(error.code == 1 || !error.token.empty());
        return 0;
    }
    FUZZ_CHECK(error.code == 0 && error.token.empty());
    FUZZ_CHECK(!ranges->empty());
    for (const auto& range : *ranges) {
        FUZZ_CHECK(range.first.family == range.last.family);
        FUZZ_CHECK(range.first.zone == range.last.zone);
        FUZZ_CHECK(compareAddresses(range.first, range.last) <= 0 && range.size() > 0);
        FUZZ_CHECK(range.contains(range.first) && range.contains(range.last));
    }
    (void)addressCount(*ranges);

    const std::string text = joined(*ranges);
    const auto again = parseAddressRanges(text, &error);
    FUZZ_CHECK(again && again->size() == ranges->size());
    for (size_t i = 0; i < ranges->size(); ++i) {
        FUZZ_CHECK(sameAddress((*again)[i].first, (*ranges)[i].first));
        FUZZ_CHECK(sameAddress((*again)[i].last, (*ranges)[i].last));
    }
    FUZZ_CHECK(joined(*again) == text);
    return 0;
}
