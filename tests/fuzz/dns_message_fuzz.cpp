// DNS messages as received from a server: the parser and the record-data
// texts it renders must take any bytes, and a parsed message must survive
// being built and parsed again.

#include "proto/dns_message.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>

namespace {

using namespace corvane::proto;

// Record data without a byte that could begin a compression pointer renders
// the same wherever the record stands; data with one may point into the
// message it came from, which a rebuilt message lays out differently.
bool mayPointIntoMessage(const DnsRecord& record) {
    return std::any_of(record.data.begin(), record.data.end(),
                       [](uint8_t b) { return (b & 0xC0) == 0xC0; });
}

bool isRootOpt(const DnsRecord& record) {
    return record.type == DnsType::OPT && record.name.labels.empty();
}

void touchTexts(const DnsMessage& message) {
    (void)dnsRcodeName(message.rcode);
    (void)dnsOpcodeName(message.opcode);
    for (const auto& question : message.questions) {
        FUZZ_CHECK(question.name.wireSize() <= 255);
        (void)question.name.toText();
        (void)dnsTypeName(question.type);
        (void)dnsClassName(question.dnsClass);
    }
    for (const auto* section : {&message.answers, &message.authorities, &message.additionals})
        for (const auto& record : *section) {
            FUZZ_CHECK(record.name.wireSize() <= 255);
            FUZZ_CHECK(!record.text().empty());
            FUZZ_CHECK(record.data.size() <= 65535);
        }
    if (message.edns)
        for (const auto& option : message.edns->options)
            FUZZ_CHECK(!dnsOptionText(option).empty());
}

// Rebuilt, the message parses to what it was, minus what only the received
// bytes carried.
void checkRoundTrip(const DnsMessage& parsed) {
    // Only the first root OPT of the additional records becomes the EDNS
    // part, and the builder writes that one last: a later one would take its
    // place.
    if (parsed.edns && std::any_of(parsed.additionals.begin(), parsed.additionals.end(), isRootOpt))
        return;

    const auto wire = buildDnsMessage(parsed);
    std::string error;
    const auto again = parseDnsMessage(wire, &error);
    FUZZ_CHECK(again);

    DnsMessage expected = parsed;
    expected.incomplete = false;
    expected.trailingBytes = 0;
    if (expected.edns) expected.edns->optionsMalformed = false;
    const auto sections = {std::pair{&expected.answers, &again->answers},
                           std::pair{&expected.authorities, &again->authorities},
                           std::pair{&expected.additionals, &again->additionals}};
    for (const auto& [want, got] : sections) {
        FUZZ_CHECK(want->size() == got->size());
        for (size_t i = 0; i < want->size(); ++i) {
            auto& record = (*want)[i];
            if (mayPointIntoMessage(record)) {
                record.setText((*got)[i].text(), (*got)[i].malformed());
            }
        }
    }
    FUZZ_CHECK(*again == expected);
    FUZZ_CHECK(buildDnsMessage(*again) == wire);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto message = parseDnsMessage({data, size}, &error);
    if (!message) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(message->trailingBytes <= size);
    touchTexts(*message);
    checkRoundTrip(*message);
    return 0;
}
