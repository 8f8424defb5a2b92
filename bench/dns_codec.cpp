// Parse and build throughput of the DNS message codec on a small corpus: a
// short A answer, a compressed CNAME chain, a 4 KB TXT answer with DNSSEC
// records, a signed NXDOMAIN and a 2 KB TXT answer. Parsing runs side by side
// with libldns's ldns_wire2pkt on the same bytes (which decodes only), and
// again with every record's text read, which ours renders when first read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "proto/dns_message.h"

// Last: its headers define bool, true and false as macros in C++.
#include <ldns/ldns.h>

namespace {

using namespace corvane::proto;

DnsName name(const char* text) {
    return *DnsName::fromText(text);
}

DnsRecord record(const char* owner, DnsType type, uint32_t ttl, std::vector<uint8_t> data) {
    DnsRecord r;
    r.name = name(owner);
    r.type = type;
    r.ttl = ttl;
    r.data = std::move(data);
    return r;
}

DnsMessage response(uint16_t id, const char* qname, DnsType qtype) {
    DnsMessage m;
    m.id = id;
    m.qr = m.rd = m.ra = true;
    m.questions.push_back({name(qname), qtype, DnsClass::IN});
    DnsEdns edns;
    edns.udpPayloadSize = 1232;
    m.edns = edns;
    return m;
}

std::vector<uint8_t> shortAnswer() {
    auto m = response(1, "www.example.com", DnsType::A);
    m.answers.push_back(record("www.example.com", DnsType::A, 300, {203, 0, 113, 10}));
    return buildDnsMessage(m);
}

// Written by hand: the codec itself never compresses.
std::vector<uint8_t> compressedChain() {
    std::vector<uint8_t> m{0, 2, 0x81, 0x80, 0, 1, 0, 5, 0, 0, 0, 0};
    const auto put16 = [&](unsigned v) {
        m.push_back(uint8_t(v >> 8));
        m.push_back(uint8_t(v));
    };
    const auto labels = [&](std::initializer_list<const char*> list) {
        for (const char* label : list) {
            m.push_back(uint8_t(std::strlen(label)));
            m.insert(m.end(), label, label + std::strlen(label));
        }
    };
    const size_t qname = m.size();
    labels({"www", "shop", "example", "com"});
    m.push_back(0);
    put16(1);
    put16(1);
    size_t owner = qname;
    const char* hops[] = {"edge", "cdn1", "pop7", "lb"};
    for (const char* hop : hops) {
        put16(0xC000 | unsigned(owner));
        put16(5);
        put16(1);
        put16(0);
        put16(60);
        const size_t lengthAt = m.size();
        put16(0);
        owner = m.size();
        labels({hop});
        put16(0xC000 | unsigned(qname + 9)); // "example.com"
        const size_t length = m.size() - lengthAt - 2;
        m[lengthAt + 1] = uint8_t(length);
    }
    put16(0xC000 | unsigned(owner));
    put16(1);
    put16(1);
    put16(0);
    put16(20);
    put16(4);
    m.insert(m.end(), {198, 51, 100, 20});
    return m;
}

std::vector<uint8_t> bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(seed + i * 37);
    return out;
}

std::vector<uint8_t> dnssecAnswer() {
    auto m = response(3, "example.com", DnsType::TXT);
    m.ad = true;
    m.edns->dnssecOk = true;
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> txt;
        for (int s = 0; s < 2; ++s) {
            txt.push_back(200);
            const auto chunk = bytes(200, uint8_t('a' + i));
            for (auto b : chunk)
                txt.push_back(uint8_t(' ' + b % 90));
        }
        m.answers.push_back(record("example.com", DnsType::TXT, 3600, txt));
    }
    std::vector<uint8_t> sig{0, 16, 13, 2, 0, 0, 14, 16, 0x66, 0, 0, 0, 0x65, 0, 0, 0, 0x12, 0x34};
    name("example.com").appendTo(sig);
    const auto signature = bytes(256, 9);
    sig.insert(sig.end(), signature.begin(), signature.end());
    m.answers.push_back(record("example.com", DnsType::RRSIG, 3600, sig));
    std::vector<uint8_t> nsec;
    name("\\000.example.com").appendTo(nsec);
    nsec.insert(nsec.end(), {0, 7, 0x62, 0x01, 0x80, 0x08, 0x00, 0x03, 0x80});
    m.authorities.push_back(record("example.com", DnsType::NSEC, 3600, nsec));
    std::vector<uint8_t> key{1, 1, 3, 13};
    const auto keyBytes = bytes(272, 3);
    key.insert(key.end(), keyBytes.begin(), keyBytes.end());
    m.additionals.push_back(record("example.com", DnsType::DNSKEY, 3600, key));
    return buildDnsMessage(m);
}

// An RSA/SHA-256 signature over `type` by example.com's key 4660.
DnsRecord signature(const char* owner, DnsType type, uint8_t labels, uint8_t seed) {
    std::vector<uint8_t> sig{0, uint8_t(type), 8, labels, 0, 0,    14,  16, 0x66, 0, 0,
                             0, 0x65,          0, 0,      0, 0x12, 0x34};
    name("example.com").appendTo(sig);
    const auto value = bytes(256, seed);
    sig.insert(sig.end(), value.begin(), value.end());
    return record(owner, DnsType::RRSIG, 3600, sig);
}

DnsRecord nsec(const char* owner, const char* next, std::vector<uint8_t> bitmap) {
    std::vector<uint8_t> data;
    name(next).appendTo(data);
    data.insert(data.end(), bitmap.begin(), bitmap.end());
    return record(owner, DnsType::NSEC, 3600, data);
}

// The denial of a name with the SOA and two NSEC records, each signed.
std::vector<uint8_t> signedNxdomain() {
    auto m = response(4, "nope.example.com", DnsType::A);
    m.ad = true;
    m.rcode = 3;
    m.edns->dnssecOk = true;
    std::vector<uint8_t> soa;
    name("ns1.example.com").appendTo(soa);
    name("hostmaster.example.com").appendTo(soa);
    for (const uint32_t v : {2026122601u, 7200u, 3600u, 1209600u, 300u})
        for (int shift = 24; shift >= 0; shift -= 8)
            soa.push_back(uint8_t(v >> shift));
    m.authorities.push_back(record("example.com", DnsType::SOA, 300, soa));
    m.authorities.push_back(signature("example.com", DnsType::SOA, 2, 11));
    m.authorities.push_back(nsec("mail.example.com", "www.example.com", {0, 3, 0x60, 0, 8}));
    m.authorities.push_back(signature("mail.example.com", DnsType::NSEC, 3, 12));
    m.authorities.push_back(
        nsec("example.com", "mail.example.com", {0, 7, 0x62, 0x01, 0x80, 0x08, 0x00, 0x03, 0x80}));
    m.authorities.push_back(signature("example.com", DnsType::NSEC, 2, 13));
    return buildDnsMessage(m);
}

// Plain text of the kind a domain keeps in TXT records, no escapes needed.
std::vector<uint8_t> txtAnswer() {
    auto m = response(5, "example.com", DnsType::TXT);
    static const char kWords[] = "v=spf1 include:_spf.example.net ip4:192.0.2.0/24 "
                                 "google-site-verification=Abc123XyZ ms=ms12345678 ";
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> txt;
        for (int s = 0; s < 2; ++s) {
            txt.push_back(190);
            for (size_t k = 0; k < 190; ++k)
                txt.push_back(
                    uint8_t(kWords[(k + size_t(i) * 7 + size_t(s) * 3) % (sizeof kWords - 1)]));
        }
        m.answers.push_back(record("example.com", DnsType::TXT, 3600, txt));
    }
    return buildDnsMessage(m);
}

const std::vector<uint8_t>& corpus(int index) {
    static const std::vector<uint8_t> messages[] = {shortAnswer(), compressedChain(),
                                                    dnssecAnswer(), signedNxdomain(), txtAnswer()};
    return messages[index];
}

const char* kNames[] = {"short_a", "cname_chain", "txt_dnssec_4k", "nxdomain_signed", "txt_2k"};
constexpr int kCorpusSize = 5;

// Range 0 is the decoder, 0 ours, 1 ldns_wire2pkt or 2 ours with every
// record's text read; range 1 the message; so each message's rows stand
// together.
void BM_Parse(benchmark::State& state) {
    const auto& message = corpus(int(state.range(1)));
    const bool ldns = state.range(0) == 1;
    const bool texts = state.range(0) == 2;
    state.SetLabel(std::string(kNames[state.range(1)]) + " " + std::to_string(message.size()) +
                   " B " +
                   (ldns    ? "ldns"
                    : texts ? "corvane, texts read"
                            : "corvane"));
    for (auto _ : state) {
        if (ldns) {
            ldns_pkt* packet = nullptr;
            if (ldns_wire2pkt(&packet, message.data(), message.size()) != LDNS_STATUS_OK)
                state.SkipWithError("corpus message does not parse in ldns");
            benchmark::DoNotOptimize(packet);
            ldns_pkt_free(packet);
        } else {
            auto parsed = parseDnsMessage(message, nullptr);
            if (!parsed) state.SkipWithError("corpus message does not parse");
            if (texts && parsed)
                for (const auto* section :
                     {&parsed->answers, &parsed->authorities, &parsed->additionals})
                    for (const DnsRecord& record : *section)
                        benchmark::DoNotOptimize(record.text().data());
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(message.size()));
}

void BM_Build(benchmark::State& state) {
    const auto parsed = parseDnsMessage(corpus(int(state.range(0))), nullptr);
    if (!parsed) {
        state.SkipWithError("corpus message does not parse");
        return;
    }
    size_t size = 0;
    for (auto _ : state) {
        auto wire = buildDnsMessage(*parsed);
        size = wire.size();
        benchmark::DoNotOptimize(wire);
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + " " + std::to_string(size) + " B");
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

BENCHMARK(BM_Parse)->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, kCorpusSize - 1, 1)});
BENCHMARK(BM_Build)->DenseRange(0, kCorpusSize - 1);

// The usual console table, then for each message the median CPU time of both
// decoders and how many times faster ours is.
class VersusLdnsReporter : public benchmark::ConsoleReporter {
public:
    VersusLdnsReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // Single runs, or the medians when only aggregates are reported.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred ||
                run.run_name.function_name != "BM_Parse")
                continue;
            int decoder = 0, message = 0;
            if (std::sscanf(run.run_name.args.c_str(), "%d/%d", &decoder, &message) != 2) continue;
            times_[{message, decoder}].push_back(run.GetAdjustedCPUTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-16s %8s %11s %11s %10s %9s %11s\n", "message", "bytes", "corvane ns",
                    "texts read", "ldns ns", "speed-up", "texts read");
        for (int message = 0; message < kCorpusSize; ++message) {
            const double ours = median(message, 0);
            const double ldns = median(message, 1);
            const double read = median(message, 2);
            if (ours <= 0 || ldns <= 0) continue;
            std::printf("%-16s %8zu %11.0f %11.0f %10.0f %8.2fx %10.2fx\n", kNames[message],
                        corpus(message).size(), ours, read, ldns, ldns / ours,
                        read > 0 ? ldns / read : 0.0);
        }
    }

private:
    double median(int message, int decoder) {
        auto& list = times_[{message, decoder}];
        if (list.empty()) return 0;
        std::sort(list.begin(), list.end());
        return list[list.size() / 2];
    }
    std::map<std::pair<int, int>, std::vector<double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VersusLdnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
