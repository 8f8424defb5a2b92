// Record data of any type, straight to the renderers: the first two bytes
// are the type (and, for the EDNS option texts, the option code), the rest
// is the data. The data is rendered alone and as the one answer of a
// message, and both must agree where no name in it can point elsewhere; the
// answer's text, rendered when first read, must be the one rendered in place.

#include "proto/dns_encoding.h"
#include "proto/dns_message.h"
#include "proto/dns_rdata_text.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>

namespace {

using namespace corvane::proto;

std::string genericText(std::span<const uint8_t> data) {
    std::string text = "\\# " + std::to_string(data.size());
    if (!data.empty()) text += " " + toHex(data);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size - 2 > 65535) return 0;
    const uint16_t code = uint16_t(data[0] << 8 | data[1]);
    const std::span<const uint8_t> rdata(data + 2, size - 2);

    FUZZ_CHECK(!dnsOptionText({code, {rdata.begin(), rdata.end()}}).empty());

    // Alone: names in the data can only point into the data itself.
    bool malformed = false;
    const std::string alone =
        detail::recordDataText(DnsType(code), rdata, 0, rdata.size(), malformed);
    FUZZ_CHECK(!alone.empty());
    if (malformed) FUZZ_CHECK(alone == genericText(rdata));

    DnsMessage message;
    message.qr = true;
    message.questions.push_back({*DnsName::fromText("example.org"), DnsType(code), DnsClass::IN});
    DnsRecord record;
    record.name = message.questions[0].name;
    record.type = DnsType(code);
    record.ttl = 300;
    record.data.assign(rdata.begin(), rdata.end());
    message.answers.push_back(record);

    const std::vector<uint8_t> wire = buildDnsMessage(message);
    const auto parsed = parseDnsMessage(wire);
    FUZZ_CHECK(parsed && parsed->answers.size() == 1);
    const DnsRecord& answer = parsed->answers[0];
    // Rendered when first read, the text is the one rendered in the message
    // (the answer's data ends it).
    bool inMessageMalformed = false;
    const std::string inMessage = detail::recordDataText(
        DnsType(code), wire, wire.size() - rdata.size(), rdata.size(), inMessageMalformed);
    FUZZ_CHECK(answer.text() == inMessage && answer.malformed() == inMessageMalformed);
    FUZZ_CHECK(answer.data == record.data && answer.type == record.type);
    if (answer.malformed()) FUZZ_CHECK(answer.text() == genericText(rdata));
    if (std::none_of(rdata.begin(), rdata.end(), [](uint8_t b) { return (b & 0xC0) == 0xC0; })) {
        FUZZ_CHECK(answer.text() == alone);
        FUZZ_CHECK(answer.malformed() == malformed);
    }
    return 0;
}
