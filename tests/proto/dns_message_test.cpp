#include "proto/dns_message.h"

#include <gtest/gtest.h>

#include "proto/byte_reader.h"
#include "proto/dns_rdata_text.h"
#include "tests/support/dns_builder.h"

namespace corvane::proto {
namespace {

using test::DnsBuilder;
using test::ExactBuffer;
using test::RData;

constexpr const char* kShort = "The message is shorter than a DNS header.";
constexpr const char* kCut = "The message ends within its records, or one of them is malformed.";

std::optional<DnsMessage> parse(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    const ExactBuffer buffer(bytes);
    return parseDnsMessage(buffer, error);
}

DnsName name(std::string_view text) {
    return *DnsName::fromText(text);
}

std::vector<std::string> texts(const std::vector<DnsRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.text());
    return out;
}

TEST(ParseDnsMessage, HeaderOnly) {
    std::string error = "untouched";
    EXPECT_FALSE(parse(std::vector<uint8_t>(11, 0), &error));
    EXPECT_EQ(error, kShort);
    EXPECT_FALSE(parseDnsMessage({}, nullptr));

    error = "untouched";
    auto m = parse(DnsBuilder(0xBEEF).build(), &error);
    ASSERT_TRUE(m);
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(m->id, 0xBEEF);
    EXPECT_TRUE(m->questions.empty() && m->answers.empty() && m->authorities.empty() &&
                m->additionals.empty());
    EXPECT_FALSE(m->edns);
    EXPECT_FALSE(m->incomplete);
    EXPECT_EQ(m->trailingBytes, 0u);

    m = parse(DnsBuilder().trailing({1, 2, 3}).build());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->trailingBytes, 3u);
}

TEST(ParseDnsMessage, DecodesEveryHeaderBit) {
    struct Case {
        std::vector<uint8_t> flags;
        DnsMessage expected;
    };
    const auto with = [](auto set) {
        DnsMessage m;
        set(m);
        return m;
    };
    const Case cases[] = {
        {{0x80, 0x00}, with([](DnsMessage& m) { m.qr = true; })},
        {{0x78, 0x00}, with([](DnsMessage& m) { m.opcode = 15; })},
        {{0x28, 0x00}, with([](DnsMessage& m) { m.opcode = 5; })},
        {{0x04, 0x00}, with([](DnsMessage& m) { m.aa = true; })},
        {{0x01, 0x00}, with([](DnsMessage& m) { m.rd = true; })},
        {{0x00, 0x80}, with([](DnsMessage& m) { m.ra = true; })},
        {{0x00, 0x40}, with([](DnsMessage& m) { m.z = true; })},
        {{0x00, 0x20}, with([](DnsMessage& m) { m.ad = true; })},
        {{0x00, 0x10}, with([](DnsMessage& m) { m.cd = true; })},
        {{0x00, 0x0F}, with([](DnsMessage& m) { m.rcode = 15; })},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes{0, 0, c.flags[0], c.flags[1], 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(parse(bytes), c.expected) << int(c.flags[0]) << "," << int(c.flags[1]);
        EXPECT_EQ(buildDnsMessage(c.expected), bytes);
    }
    auto tc = parse({0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(tc);
    EXPECT_TRUE(tc->tc);
    EXPECT_FALSE(tc->incomplete);
}

TEST(ParseDnsMessage, ReadsACompressedAnswerChain) {
    const auto bytes =
        DnsBuilder(7)
            .qr()
            .rd()
            .ra()
            .compress()
            .question("www.Example.org", 1)
            .answer("www.Example.org", 5, 300, test::rdataName("edge.cdn.Example.org"))
            .answer("edge.cdn.Example.org", 5, 60, test::rdataName("a1.cdn.Example.org"))
            .answer("a1.cdn.Example.org", 1, 20, test::rdataA("203.0.113.7"))
            .authority("Example.org", 6, 3600,
                       test::rdataSoa("ns1.Example.org", "hostmaster.Example.org", 2024010101, 7200,
                                      900, 1209600, 300))
            .additional("ns1.Example.org", 28, 3600, test::rdataAaaa("2001:db8::53"))
            .build();
    auto m = parse(bytes);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->questions.size(), 1u);
    EXPECT_EQ(m->questions[0].name.labels, (std::vector<std::string>{"www", "Example", "org"}));
    EXPECT_EQ(m->questions[0].type, DnsType::A);
    EXPECT_EQ(m->questions[0].dnsClass, DnsClass::IN);
    EXPECT_EQ(texts(m->answers), (std::vector<std::string>{"edge.cdn.Example.org.",
                                                           "a1.cdn.Example.org.", "203.0.113.7"}));
    EXPECT_EQ(m->answers[1].name, name("edge.cdn.Example.org"));
    EXPECT_EQ(m->answers[1].ttl, 60u);
    EXPECT_EQ(m->answers[2].data, (std::vector<uint8_t>{203, 0, 113, 7}));
    EXPECT_EQ(texts(m->authorities),
              std::vector<std::string>{
                  "ns1.Example.org. hostmaster.Example.org. 2024010101 7200 900 1209600 300"});
    EXPECT_EQ(texts(m->additionals), std::vector<std::string>{"2001:db8::53"});
    for (const auto* section : {&m->answers, &m->authorities, &m->additionals}) {
        for (const auto& r : *section) {
            EXPECT_FALSE(r.malformed()) << r.text();
        }
    }
    EXPECT_EQ(m->trailingBytes, 0u);
}

TEST(ParseDnsMessage, KeepsMalformedRecordDataWithoutFailing) {
    auto m = parse(DnsBuilder()
                       .answer("a", 1, 0, RData().bytes({1, 2, 3, 4, 5}))
                       .answer("a", 15, 0, RData().u16(1).pointer(200))
                       .build());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->answers.size(), 2u);
    EXPECT_EQ(m->answers[0].text(), "\\# 5 0102030405");
    EXPECT_TRUE(m->answers[0].malformed());
    EXPECT_EQ(m->answers[1].text(), "\\# 4 0001C0C8");
    EXPECT_TRUE(m->answers[1].malformed());
}

TEST(ParseDnsMessage, CutMessagesFailUnlessTruncated) {
    struct Case {
        const char* what;
        DnsBuilder builder;
    };
    std::vector<Case> cases;
    cases.push_back({"answer count with no answer", DnsBuilder().counts(0, 1, 0, 0)});
    cases.push_back({"all counts at the maximum", DnsBuilder().counts(65535, 65535, 65535, 65535)});
    cases.push_back({"question without type and class",
                     DnsBuilder().counts(1, 0, 0, 0).trailing({1, 'a', 0, 0, 1, 0})});
    cases.push_back(
        {"question name loops", DnsBuilder().counts(1, 0, 0, 0).trailing({0xC0, 12, 0, 1, 0, 1})});
    cases.push_back({"question name runs off the end",
                     DnsBuilder().counts(1, 0, 0, 0).trailing({5, 'a', 'b'})});
    cases.push_back({"record header cut",
                     DnsBuilder().counts(0, 1, 0, 0).trailing({0, 0, 1, 0, 1, 0, 0, 0, 0, 0})});
    cases.push_back(
        {"record data longer than the message",
         DnsBuilder().counts(0, 0, 1, 0).trailing({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 5, 1, 2})});
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.builder.build(), &error)) << c.what;
        EXPECT_EQ(error, kCut) << c.what;

        auto m = parse(c.builder.tc().build(), &error);
        ASSERT_TRUE(m) << c.what;
        EXPECT_TRUE(m->incomplete) << c.what;
        EXPECT_EQ(m->trailingBytes, 0u) << c.what;
        EXPECT_TRUE(m->questions.empty() && m->answers.empty() && m->authorities.empty()) << c.what;
    }
}

TEST(ParseDnsMessage, TruncatedMessageKeepsWhatWasComplete) {
    auto bytes = DnsBuilder(1)
                     .qr()
                     .tc()
                     .question("example", 16)
                     .answer("example", 16, 5, test::rdataTxt({"first"}))
                     .answer("example", 16, 5, test::rdataTxt({"second"}))
                     .build();
    bytes.resize(bytes.size() - 3); // inside the second answer's data
    auto m = parse(bytes);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->incomplete);
    ASSERT_EQ(m->questions.size(), 1u);
    EXPECT_EQ(texts(m->answers), std::vector<std::string>{"\"first\""});

    // The OPT record before the cut still becomes the EDNS part.
    bytes = DnsBuilder(2)
                .qr()
                .tc()
                .opt(1232, 0x01008000)
                .additional("x", 1, 0, test::rdataA("198.51.100.1"))
                .build();
    bytes.resize(bytes.size() - 1);
    m = parse(bytes);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->incomplete);
    ASSERT_TRUE(m->edns);
    EXPECT_EQ(m->edns->udpPayloadSize, 1232);
    EXPECT_TRUE(m->edns->dnssecOk);
    EXPECT_EQ(m->rcode, 16);
    EXPECT_TRUE(m->additionals.empty());
}

TEST(ParseDnsMessage, LiftsOnlyTheFirstRootOptOfTheAdditionalSection) {
    auto m = parse(DnsBuilder()
                       .answer(".", 41, 0, RData())
                       .authority(".", 41, 0, RData())
                       .additional("x", 41, 0, RData().u16(3).u16(0), 512)
                       .opt(4096, 0, {{3, {'n', 's'}}})
                       .opt(512, 0)
                       .build());
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->edns);
    EXPECT_EQ(m->edns->udpPayloadSize, 4096);
    EXPECT_EQ(m->edns->options, (std::vector<DnsOption>{{3, {'n', 's'}}}));
    ASSERT_EQ(m->answers.size(), 1u);
    EXPECT_EQ(m->answers[0].type, DnsType::OPT);
    EXPECT_EQ(m->answers[0].text(), "\\# 0");
    EXPECT_FALSE(m->answers[0].malformed());
    EXPECT_EQ(m->authorities.size(), 1u);
    ASSERT_EQ(m->additionals.size(), 2u);
    EXPECT_EQ(m->additionals[0].name, name("x"));
    EXPECT_EQ(m->additionals[0].text(), "\\# 4 00030000");
    EXPECT_EQ(m->additionals[1].name, DnsName{});
    EXPECT_EQ(uint16_t(m->additionals[1].dnsClass), 512);

    m = parse(DnsBuilder().additional("x", 41, 0, RData()).build());
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->edns);
    EXPECT_EQ(m->additionals.size(), 1u);
}

TEST(ParseDnsMessage, SplitsTheOptTtl) {
    auto m = parse(DnsBuilder().rcode(0).opt(1232, 0x01008000).build());
    ASSERT_TRUE(m && m->edns);
    EXPECT_EQ(m->rcode, 16);
    EXPECT_EQ(m->edns->version, 0);
    EXPECT_TRUE(m->edns->dnssecOk);
    EXPECT_EQ(m->edns->flags, 0);

    m = parse(DnsBuilder().rcode(3).opt(512, 0xAB027FFF).build());
    ASSERT_TRUE(m && m->edns);
    EXPECT_EQ(m->rcode, 0xAB3);
    EXPECT_EQ(m->edns->version, 2);
    EXPECT_FALSE(m->edns->dnssecOk);
    EXPECT_EQ(m->edns->flags, 0x7FFF);
    EXPECT_FALSE(m->edns->optionsMalformed);
}

TEST(ParseDnsMessage, MarksOptionsThatOverrunTheirData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::vector<DnsOption> options;
        bool malformed;
    };
    const Case cases[] = {
        {"no options", {}, {}, false},
        {"length beyond the data", {0, 10, 0, 8, 1, 2, 3, 4, 5}, {}, true},
        {"complete then 3 stray bytes", {0, 12, 0, 1, 0, 0, 15, 0}, {{12, {0}}}, true},
        {"two options",
         {0, 10, 0, 2, 0xAA, 0xBB, 0, 3, 0, 0},
         {{10, {0xAA, 0xBB}}, {3, {}}},
         false},
        {"a single stray byte", {0}, {}, true},
    };
    for (const auto& c : cases) {
        auto m = parse(DnsBuilder().additional(".", 41, 0, RData().bytes(c.data), 1232).build());
        ASSERT_TRUE(m && m->edns) << c.what;
        EXPECT_EQ(m->edns->options, c.options) << c.what;
        EXPECT_EQ(m->edns->optionsMalformed, c.malformed) << c.what;
    }
}

TEST(BuildDnsMessage, WritesTheOptRecord) {
    DnsMessage m;
    m.id = 0x1234;
    m.edns.emplace().udpPayloadSize = 1232;
    EXPECT_EQ(buildDnsMessage(m),
              (std::vector<uint8_t>{0x12, 0x34, 0,  0,    0,    0, 0, 0, 0, 0, 0, 1,
                                    0,    0,    41, 0x04, 0xD0, 0, 0, 0, 0, 0, 0}));

    m.rcode = 0x1F3;
    m.edns->version = 1;
    m.edns->dnssecOk = true;
    m.edns->flags = 0xFFFF; // bit 15 is DO's and is not taken from here
    m.edns->options = {{10, {1, 2}}, {12, {}}};
    const auto bytes = buildDnsMessage(m);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{
                         0x12, 0x34, 0,    0x03, 0, 0,  0, 0,  0, 0, 0, 1, 0, 0,  41, 0x04, 0xD0,
                         0x1F, 0x01, 0xFF, 0xFF, 0, 10, 0, 10, 0, 2, 1, 2, 0, 12, 0,  0}));
    auto back = parse(bytes);
    ASSERT_TRUE(back && back->edns);
    EXPECT_EQ(back->rcode, 0x1F3);
    m.edns->flags = 0x7FFF;
    EXPECT_EQ(back->edns, m.edns);
}

TEST(BuildDnsMessage, WritesQueriesUncompressed) {
    DnsMessage q;
    q.id = 0xABCD;
    q.rd = true;
    q.opcode = 0x1F; // only the low 4 bits fit
    q.questions.push_back({name("a.b"), DnsType::AAAA, DnsClass::CH});
    q.questions.push_back({name("a.b"), DnsType(65535), DnsClass(65535)});
    EXPECT_EQ(buildDnsMessage(q),
              (std::vector<uint8_t>{0xAB, 0xCD, 0x79, 0,   0,   2,   0,    0,    0,    0,
                                    0,    0,    1,    'a', 1,   'b', 0,    0,    28,   0,
                                    3,    1,    'a',  1,   'b', 0,   0xFF, 0xFF, 0xFF, 0xFF}));
}

// A compressed response with records of many types, for the robustness tests.
std::vector<uint8_t> richResponse() {
    return DnsBuilder(9)
        .qr()
        .compress()
        .question("www.example", 65)
        .answer("www.example", 5, 1, test::rdataName("svc.cdn.example"))
        .answer("svc.cdn.example", 65, 1,
                RData().u16(1).name("pool.cdn.example").u16(1).u16(3).bytes({2, 'h', '2'}))
        .answer("svc.cdn.example", 46, 1,
                RData()
                    .u16(65)
                    .u8(13)
                    .u8(3)
                    .u32(1)
                    .u32(2)
                    .u32(3)
                    .u16(4)
                    .name("cdn.example")
                    .bytes({9, 9, 9}))
        .authority("cdn.example", 6, 1,
                   test::rdataSoa("ns.cdn.example", "h.cdn.example", 1, 2, 3, 4, 5))
        .authority("cdn.example", 47, 1, RData().name("z.cdn.example").bytes({0, 1, 0x62}))
        .additional("pool.cdn.example", 15, 1, test::rdataMx(1, "mx.pool.cdn.example"))
        .opt(1232, 0, {{15, {0, 3, 'x'}}})
        .build();
}

TEST(ParseDnsMessage, EveryCutOfAMessageFailsCleanly) {
    const auto bytes = richResponse();
    ASSERT_TRUE(parse(bytes));
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_FALSE(parse(cut)) << n;
        auto truncated = cut;
        if (n >= 3) truncated[2] |= 0x02; // TC
        auto m = parse(truncated);
        EXPECT_EQ(m.has_value(), n >= 12) << n;
        EXPECT_TRUE(!m || m->incomplete) << n;
    }
}

// Deterministic corruption: every byte of the message set to a few telling
// values in turn, each such message given to check with the byte and value.
template <class Check> void forEachCorruption(const std::vector<uint8_t>& bytes, Check check) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (const uint8_t value : {0x00, 0x01, 0x3F, 0x40, 0x80, 0xC0, 0xFF}) {
            auto bad = bytes;
            bad[i] = value;
            check(bad, i, value);
        }
    }
}

TEST(ParseDnsMessage, SurvivesCorruptedBytes) {
    // The parse may fail or succeed, but stays inside the buffer (the
    // sanitizer build checks) and renders every record it keeps.
    forEachCorruption(richResponse(), [](const std::vector<uint8_t>& bad, size_t i, int value) {
        auto m = parse(bad);
        if (!m) return;
        for (const auto* section : {&m->answers, &m->authorities, &m->additionals}) {
            for (const auto& r : *section) {
                EXPECT_FALSE(r.text().empty()) << i << " " << value;
            }
        }
    });
}

// Each record's text rendered straight from the message, found by walking
// it: what a text rendered when first read must equal. Stops where the
// message can no longer be read; the first root OPT is left out, as parsing
// lifts it.
std::vector<std::pair<std::string, bool>> eagerTexts(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<std::string, bool>> out;
    ByteReader reader(bytes);
    uint16_t header[6] = {};
    for (uint16_t& field : header)
        if (!reader.u16(field)) return out;
    for (unsigned i = 0; i < header[2]; ++i) {
        DnsQuestion question;
        if (!readDnsQuestion(reader, question)) return out;
    }
    bool optSeen = false;
    for (int section = 0; section < 3; ++section) {
        for (unsigned i = 0; i < header[3 + section]; ++i) {
            const auto owner = readDnsName(reader);
            uint16_t type = 0, dnsClass = 0, length = 0;
            uint32_t ttl = 0;
            std::span<const uint8_t> data;
            if (!owner || !reader.u16(type) || !reader.u16(dnsClass) || !reader.u32(ttl) ||
                !reader.u16(length))
                return out;
            const size_t offset = reader.offset();
            if (!reader.bytes(length, data)) return out;
            if (section == 2 && type == uint16_t(DnsType::OPT) && owner->labels.empty() &&
                !optSeen) {
                optSeen = true;
                continue;
            }
            bool malformed = false;
            std::string text =
                detail::recordDataText(DnsType(type), bytes, offset, length, malformed);
            out.emplace_back(std::move(text), malformed);
        }
    }
    return out;
}

TEST(ParseDnsMessage, TextsReadLaterEqualThoseOfTheMessage) {
    // Every corruption of a message with compressed names in its data; the
    // received bytes are gone before any text is read, and a copy made
    // before the first read renders on its own.
    const auto bytes = richResponse();
    size_t checked = 0;
    const auto readTexts = [](const DnsMessage& m) {
        std::vector<std::pair<std::string, bool>> got;
        for (const auto* section : {&m.answers, &m.authorities, &m.additionals})
            for (const auto& r : *section)
                got.emplace_back(r.text(), r.malformed());
        return got;
    };
    forEachCorruption(bytes, [&](const std::vector<uint8_t>& bad, size_t i, int value) {
        auto m = parse(bad);
        if (!m) return;
        const DnsMessage copy = *m;
        const auto want = eagerTexts(bad);
        EXPECT_EQ(readTexts(*m), want) << i << " " << value;
        m.reset();
        EXPECT_EQ(readTexts(copy), want) << i << " " << value;
        checked += want.size();
    });
    EXPECT_GT(checked, 1000u);

    // A text set by hand stands, also over one still to be rendered.
    auto m = parse(bytes);
    ASSERT_TRUE(m);
    DnsRecord r = m->answers[0];
    r.setText("by hand", true);
    EXPECT_EQ(r.text(), "by hand");
    EXPECT_TRUE(r.malformed());
    EXPECT_NE(r, m->answers[0]);
}

TEST(DnsMessageCodec, DecodeEncodeDecodeGivesTheSameMessage) {
    // Uncompressed so that the rebuilt bytes equal the original ones.
    const auto bytes =
        DnsBuilder(0x5A5A)
            .qr()
            .aa()
            .rd()
            .ad()
            .opcode(4)
            .rcode(3)
            .question("MiXeD.Example", 255, 3)
            .answer("MiXeD.Example", 16, 86400, test::rdataTxt({"v=1", "two words", ""}))
            .answer("MiXeD.Example", 15, 1, test::rdataMx(0, "."))
            .answer("MiXeD.Example", 46, 2,
                    RData()
                        .u16(16)
                        .u8(13)
                        .u8(2)
                        .u32(86400)
                        .u32(1700000000)
                        .u32(1690000000)
                        .u16(4711)
                        .name("Example")
                        .bytes({1, 2, 3, 4, 5}))
            .answer(std::vector<std::string>{"a.b", std::string("\0", 1)}, 99, 3,
                    test::rdataTxt({"x"}))
            .authority("Example", 47, 4, RData().name("\\.z.Example").bytes({0, 1, 0x62}))
            .authority("Example", 10, 5, RData().bytes({0xDE, 0xAD}), 254)
            .additional("Example", 1, 6, RData().bytes({1, 2, 3}))
            .opt(1400, 0x05018000, {{10, {1, 2, 3, 4, 5, 6, 7, 8}}, {12, {0, 0}}})
            .build();
    auto first = parse(bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->answers[3].name.labels[1], std::string("\0", 1));
    EXPECT_EQ(first->rcode, 0x53);
    EXPECT_TRUE(first->additionals[0].malformed());
    const auto rebuilt = buildDnsMessage(*first);
    EXPECT_EQ(rebuilt, bytes);
    auto second = parse(rebuilt);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, *first);

    // And from the other side: a message made in memory comes back as it was.
    DnsMessage made = *first;
    for (auto* section : {&made.answers, &made.authorities, &made.additionals})
        for (auto& r : *section) {
            r.setText({});
        }
    auto parsed = parse(buildDnsMessage(made));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, *first);
}

} // namespace
} // namespace corvane::proto
