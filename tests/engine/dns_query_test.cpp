// The DNS query session. On fake backends: the queries as sent, the choice of
// servers, at most four queries in flight, the retry rule, the fall-back to
// TCP, what counts as the answer, the zone follow-up, drops and stops. On the
// system's DNS backend: a real authoritative server (named) in a test host,
// and a scripted responder for what a real server never sends.
#include "engine/dns_query_types.h"
#include "engine/engine.h"
#include "net/backends.h"
#include "proto/dns_message.h"
#include "proto/host_port.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using test::DnsBuilder;
using test::EventRecorder;
using Bytes = std::vector<uint8_t>;
using Reason = DnsTryFailed::Reason;
using Status = net::DnsExchangeResult::Status;
using proto::DnsType;

proto::DnsName dnsName(const char* text) {
    return *proto::DnsName::fromText(text);
}
proto::HostPort hostPort(const std::string& text) {
    return *proto::parseHostPort(text);
}

// The event kinds in order: 'S'ent, 'T'ry failed, '+' query added, 'D'ropped,
// 'A'nswered, 'F'ailed, '.' finished.
std::string shape(const std::vector<DnsEvent>& events) {
    std::string result;
    for (const auto& event : events)
        result += "ST+DAF."[event.index()];
    return result;
}

template <class T> std::vector<T> all(const std::vector<DnsEvent>& events) {
    std::vector<T> result;
    for (const auto& event : events)
        if (const T* value = std::get_if<T>(&event)) result.push_back(*value);
    return result;
}

// Waits until the session's DnsFinished came.
std::vector<DnsEvent> waitForFinish(const EventRecorder<DnsEvent>& recorder) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    for (;;) {
        auto events = recorder.events();
        if (!events.empty() && std::holds_alternative<DnsFinished>(events.back())) return events;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no DnsFinished after " << shape(events);
            return events;
        }
        recorder.waitForCount(events.size() + 1, 100ms);
    }
}

net::DnsExchangeResult answered(Bytes reply) {
    net::DnsExchangeResult result;
    result.status = Status::Answered;
    result.reply = std::move(reply);
    result.elapsedMs = 1.5;
    return result;
}
net::DnsExchangeResult failed(Status status, std::string message = {}) {
    net::DnsExchangeResult result;
    result.status = status;
    result.message = std::move(message);
    result.elapsedMs = 2.5;
    return result;
}

// An answer to the query with an A record for its name.
Bytes answerA(const Bytes& query) {
    const auto parsed = proto::parseDnsMessage(query);
    const auto owner = parsed && !parsed->questions.empty() ? parsed->questions[0].name.labels
                                                            : std::vector<std::string>{};
    return test::replyTo(query)
        .aa()
        .answer(test::WireName(owner), 1, 60, test::rdataA("203.0.113.10"))
        .build();
}

proto::DnsMessage parse(const Bytes& bytes) {
    std::string error;
    auto message = proto::parseDnsMessage(bytes, &error);
    EXPECT_TRUE(message) << error;
    return message.value_or(proto::DnsMessage{});
}

// Polls until pred holds; false after five seconds.
template <class Pred> bool eventually(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// ---- On fake backends ----

class DnsQueryTest : public ::testing::Test {
protected:
    using Reply = std::function<net::DnsExchangeResult(const net::DnsExchange&)>;

    void SetUp() override {
        setServers({"198.51.100.1", "198.51.100.2"});
        answerBy([](const net::DnsExchange& r) { return answered(answerA(r.message)); });
    }

    void setServers(std::initializer_list<const char*> addresses) {
        std::vector<net::SystemDnsServer> servers;
        for (const char* address : addresses)
            servers.push_back({ip(address), "eth0"});
        fakes.dns->servers.returns(servers);
    }
    void answerBy(Reply reply) {
        fakes.dns->exchanges.setScript([reply](const net::DnsExchange& r, size_t) {
            return test::FakeAnswer<net::DnsExchangeResult>{reply(r)};
        });
    }
    // Whether n exchanges are held (and so can be answered) within the time-out.
    bool held(size_t n) const {
        return eventually([&] { return fakes.dns->exchanges.heldCount() >= n; });
    }
    std::vector<net::DnsExchange> exchanges() const {
        std::vector<net::DnsExchange> result;
        for (const auto& call : fakes.dns->exchanges.calls())
            result.push_back(call.request);
        return result;
    }

    std::vector<DnsEvent> run(std::vector<DnsQuery> queries, const DnsQueryOptions& options = {}) {
        EventRecorder<DnsEvent> recorder;
        engine->startDnsQuery(std::move(queries), options, recorder.callback());
        return waitForFinish(recorder);
    }
    std::vector<DnsEvent> runOne(const DnsQueryOptions& options = {}, bool askZone = false) {
        return run({{dnsName("www.example"), DnsType::A, askZone}}, options);
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(DnsQueryTest, EachTryCarriesTheClampedOptions) {
    struct Case {
        const char* what;
        void (*set)(DnsQueryOptions&);
        bool rd, ad, cd;
        std::optional<int> payload; // no value: no OPT record
        bool dnssecOk, nsid;
        int64_t timeoutMs;
        int tries;
        net::DnsExchange::Transport transport;
        uint16_t dnsClass;
    };
    using T = net::DnsExchange::Transport;
    const Case cases[] = {
        {"defaults", [](DnsQueryOptions&) {}, true, true, false, 1232, false, false, 5000, 3,
         T::Udp, 1},
        {"flags, small numbers",
         [](DnsQueryOptions& o) {
             o.recursionDesired = o.authenticData = false;
             o.checkingDisabled = o.dnssecOk = o.nsid = true;
             o.udpPayloadSize = 100;
             o.timeout = 10ms;
             o.tries = 0;
         },
         false, false, true, 512, true, true, 100, 1, T::Udp, 1},
        {"large numbers, TCP, class CH",
         [](DnsQueryOptions& o) {
             o.udpPayloadSize = 70000;
             o.timeout = 100000ms;
             o.tries = 50;
             o.transport = 2;
             o.dnsClass = 3;
         },
         true, true, false, 65535, false, false, 60000, 10, T::Tcp, 3},
        {"no EDNS",
         [](DnsQueryOptions& o) {
             o.edns = false;
             o.dnssecOk = o.nsid = true;
         },
         true, true, false, std::nullopt, false, false, 5000, 3, T::Udp, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsQueryOptions options;
        c.set(options);
        const size_t before = fakes.dns->exchanges.count();
        const auto events = runOne(options);
        ASSERT_EQ(shape(events), "SA.");
        const auto sent = all<DnsSent>(events)[0];
        EXPECT_EQ(sent.tries, c.tries);
        EXPECT_EQ(sent.transport, c.transport == T::Tcp ? 1 : 0);
        EXPECT_EQ(sent.attempt, 1);

        ASSERT_EQ(fakes.dns->exchanges.count(), before + 1);
        const net::DnsExchange exchange = exchanges().back();
        EXPECT_EQ(exchange.timeoutMs, c.timeoutMs);
        EXPECT_EQ(exchange.transport, c.transport);
        const proto::DnsMessage request = parse(exchange.message);
        EXPECT_FALSE(request.qr);
        EXPECT_EQ(request.opcode, 0);
        EXPECT_EQ(request.rd, c.rd);
        EXPECT_EQ(request.ad, c.ad);
        EXPECT_EQ(request.cd, c.cd);
        EXPECT_FALSE(request.aa || request.tc || request.ra || request.z);
        ASSERT_EQ(request.questions.size(), 1u);
        EXPECT_EQ(request.questions[0].name, dnsName("www.example"));
        EXPECT_EQ(request.questions[0].type, DnsType::A);
        EXPECT_EQ(static_cast<uint16_t>(request.questions[0].dnsClass), c.dnsClass);
        EXPECT_TRUE(request.answers.empty() && request.authorities.empty() &&
                    request.additionals.empty());
        EXPECT_EQ(request.edns.has_value(), c.payload.has_value());
        if (request.edns && c.payload) {
            EXPECT_EQ(request.edns->udpPayloadSize, *c.payload);
            EXPECT_EQ(request.edns->version, 0);
            EXPECT_EQ(request.edns->dnssecOk, c.dnssecOk);
            EXPECT_EQ(request.edns->flags, 0);
            const std::vector<proto::DnsOption> nsid = {{3, {}}};
            EXPECT_EQ(request.edns->options, c.nsid ? nsid : std::vector<proto::DnsOption>());
        }
        // The answer event carries the very bytes that went out.
        EXPECT_EQ(all<DnsAnswered>(events)[0].request, exchange.message);
    }
}

TEST_F(DnsQueryTest, AnswersComeWithTheServerTheBytesAndTheParsedResponse) {
    EventRecorder<DnsEvent> recorder;
    engine->startDnsQuery(dnsName("www.example"), {DnsType::A, DnsType::AAAA, DnsType::MX}, {},
                          recorder.callback());
    const auto events = waitForFinish(recorder);
    EXPECT_EQ(shape(events), "SSSAAA.");
    const auto requests = exchanges();
    ASSERT_EQ(requests.size(), 3u);
    const auto answers = all<DnsAnswered>(events);
    const DnsType types[] = {DnsType::A, DnsType::AAAA, DnsType::MX};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DnsAnswered& a = answers[static_cast<size_t>(i)];
        EXPECT_EQ(a.query, i);
        EXPECT_EQ(a.server.toString(), "198.51.100.1");
        EXPECT_EQ(a.port, 53);
        EXPECT_EQ(a.transport, 0);
        EXPECT_EQ(a.elapsed, 1.5);
        EXPECT_EQ(a.request, requests[static_cast<size_t>(i)].message);
        EXPECT_EQ(a.response, answerA(a.request));
        EXPECT_EQ(a.message, parse(a.response));
        EXPECT_EQ(a.message.questions[0].type, types[i]);
        EXPECT_EQ(requests[static_cast<size_t>(i)].server.toString(), "198.51.100.1");
        EXPECT_EQ(requests[static_cast<size_t>(i)].port, 53);
    }
    EXPECT_GT(all<DnsFinished>(events)[0].elapsed, 0);
    EXPECT_EQ(fakes.dns->servers.count(), 1u);
}

TEST_F(DnsQueryTest, TheServerOptionOrTheSystemsServers) {
    fakes.probe->addHost("ns.test", ip("2001:db8::53"));
    struct Case {
        const char* what;
        std::optional<std::string> server;
        bool systemServers;
        const char* shape;
        const char* asked; // address and port, when asked
    };
    const Case cases[] = {
        {"a literal", "203.0.113.5", false, "SA.", "203.0.113.5 53"},
        {"a literal with a port", "[2001:db8::5]:5353", false, "SA.", "2001:db8::5 5353"},
        {"a name with IPv6 only", "ns.test:54", false, "SA.", "2001:db8::53 54"},
        {"a name that does not resolve", "nowhere.test", false, "F.", nullptr},
        {"the system's first server", std::nullopt, true, "SA.", "198.51.100.1 53"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsQueryOptions options;
        if (c.server) options.server = hostPort(*c.server);
        const size_t readsBefore = fakes.dns->servers.count();
        const auto events = runOne(options);
        EXPECT_EQ(shape(events), c.shape);
        EXPECT_EQ(fakes.dns->servers.count() - readsBefore, c.systemServers ? 1u : 0u);
        if (c.asked) {
            const auto sent = all<DnsSent>(events)[0];
            EXPECT_EQ(sent.server.toString() + " " + std::to_string(sent.port), c.asked);
        } else {
            const DnsFailed f = all<DnsFailed>(events)[0];
            EXPECT_EQ(f.query, -1);
            EXPECT_EQ(f.kind, DnsFailed::ServerNotResolved);
            EXPECT_EQ(f.resolveStatus, static_cast<int>(net::ResolveResult::Status::NoSuchName));
            EXPECT_EQ(f.message, "Name or service not known");
            EXPECT_EQ(all<DnsFinished>(events)[0].elapsed, 0);
        }
    }
}

TEST_F(DnsQueryTest, WithoutQueriesOrServers) {
    EXPECT_EQ(shape(run({})), ".");
    setServers({});
    for (const size_t queries : {0, 2}) {
        const auto events = run(std::vector<DnsQuery>(queries, {dnsName("x"), DnsType::A}));
        ASSERT_EQ(shape(events), "F.");
        const DnsFailed f = all<DnsFailed>(events)[0];
        EXPECT_EQ(f.query, -1);
        EXPECT_EQ(f.kind, DnsFailed::NoSystemServer);
        EXPECT_EQ(f.resolveStatus, 0);
        EXPECT_EQ(all<DnsFinished>(events)[0].elapsed, 0);
    }
    EXPECT_EQ(fakes.dns->exchanges.count(), 0u);
}

TEST_F(DnsQueryTest, AtMostFourQueriesAreInFlight) {
    fakes.dns->exchanges.holdAll();
    EventRecorder<DnsEvent> recorder;
    std::vector<DnsQuery> queries;
    for (int i = 0; i < 6; ++i)
        queries.push_back({dnsName(("q" + std::to_string(i)).c_str()), DnsType::A});
    engine->startDnsQuery(queries, {}, recorder.callback());
    ASSERT_TRUE(held(4));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(fakes.dns->exchanges.count(), 4u);
    EXPECT_EQ(shape(recorder.events()), "SSSS");

    // A refusal keeps query 2 in flight, at the next server; its answer frees
    // the slot for query 4.
    ASSERT_TRUE(fakes.dns->exchanges.answerHeld(2, failed(Status::Refused)));
    ASSERT_TRUE(held(5));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fakes.dns->exchanges.count(), 5u);
    ASSERT_TRUE(fakes.dns->exchanges.answerHeld(4, answered(answerA(exchanges()[4].message))));
    ASSERT_TRUE(held(6));
    for (size_t i : {0, 1, 3, 5})
        ASSERT_TRUE(fakes.dns->exchanges.answerHeld(i, answered(answerA(exchanges()[i].message))));
    ASSERT_TRUE(held(7));
    ASSERT_TRUE(fakes.dns->exchanges.answerHeld(6, answered(answerA(exchanges()[6].message))));
    const auto events = waitForFinish(recorder);
    const auto sent = all<DnsSent>(events);
    std::vector<int> order;
    for (const auto& s : sent)
        order.push_back(s.query);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 2, 4, 5}));
    EXPECT_EQ(all<DnsAnswered>(events).size(), 6u);
}

TEST_F(DnsQueryTest, TriesPerServerThenTheNextServer) {
    struct Case {
        const char* what;
        net::DnsExchangeResult result;
        Reason reason;
        std::vector<std::string> sent; // server and attempt
    };
    const Case cases[] = {
        {"time-outs",
         failed(Status::TimedOut),
         Reason::Timeout,
         {"198.51.100.1 1", "198.51.100.1 2", "198.51.100.1 3", "198.51.100.2 1", "198.51.100.2 2",
          "198.51.100.2 3"}},
        {"refusals",
         failed(Status::Refused),
         Reason::Refused,
         {"198.51.100.1 1", "198.51.100.2 1"}},
        {"socket errors",
         failed(Status::Error, "Network is unreachable"),
         Reason::SocketError,
         {"198.51.100.1 1", "198.51.100.2 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerBy([&](const net::DnsExchange&) { return c.result; });
        const auto events = runOne();
        std::string expected;
        for (size_t i = 0; i < c.sent.size(); ++i)
            expected += "ST";
        EXPECT_EQ(shape(events), expected + "F.");
        std::vector<std::string> sent;
        for (const auto& s : all<DnsSent>(events))
            sent.push_back(s.server.toString() + " " + std::to_string(s.attempt));
        EXPECT_EQ(sent, c.sent);
        for (const auto& f : all<DnsTryFailed>(events)) {
            EXPECT_EQ(f.reason, c.reason);
            EXPECT_EQ(f.message, c.result.message);
            EXPECT_EQ(f.elapsed, 2.5);
        }
        const DnsFailed f = all<DnsFailed>(events)[0];
        EXPECT_EQ(f.query, 0);
        EXPECT_EQ(f.kind, DnsFailed::NoAnswer);
    }
    // With one server a refusal ends the query after one try.
    setServers({"198.51.100.1"});
    answerBy([](const net::DnsExchange&) { return failed(Status::Refused); });
    EXPECT_EQ(shape(runOne()), "STF.");
}

TEST_F(DnsQueryTest, ATruncatedUdpAnswerIsAskedAgainOverTcp) {
    // UDP answers come truncated, TCP tries time out.
    answerBy([](const net::DnsExchange& r) {
        if (r.transport == net::DnsExchange::Transport::Tcp) return failed(Status::TimedOut);
        return answered(test::replyTo(r.message).tc().build());
    });
    DnsQueryOptions options;
    options.tries = 2;
    auto events = runOne(options);
    EXPECT_EQ(shape(events), "STSTSTSTSTSTF.");
    std::vector<std::string> sent;
    for (const auto& s : all<DnsSent>(events))
        sent.push_back(s.server.toString() + (s.transport ? " tcp " : " udp ") +
                       std::to_string(s.attempt));
    EXPECT_EQ(sent, (std::vector<std::string>{"198.51.100.1 udp 1", "198.51.100.1 tcp 1",
                                              "198.51.100.1 tcp 2", "198.51.100.2 udp 1",
                                              "198.51.100.2 tcp 1", "198.51.100.2 tcp 2"}));
    const auto failures = all<DnsTryFailed>(events);
    EXPECT_EQ(failures[0].reason, Reason::Truncated);
    EXPECT_EQ(failures[0].transport, 0);
    EXPECT_EQ(failures[0].elapsed, 1.5);
    EXPECT_EQ(failures[1].reason, Reason::Timeout);
    EXPECT_EQ(failures[1].transport, 1);
    EXPECT_EQ(failures[3].reason, Reason::Truncated);

    // UDP only (and any unknown value) and TCP only take a truncated answer.
    answerBy(
        [](const net::DnsExchange& r) { return answered(test::replyTo(r.message).tc().build()); });
    for (const int transport : {1, 2, 7}) {
        SCOPED_TRACE(transport);
        options.transport = transport;
        events = runOne(options);
        ASSERT_EQ(shape(events), "SA.");
        EXPECT_TRUE(all<DnsAnswered>(events)[0].message.tc);
        EXPECT_EQ(all<DnsAnswered>(events)[0].transport, transport == 2 ? 1 : 0);
    }
}

TEST_F(DnsQueryTest, OnlyAResponseToTheQueryIsItsAnswer) {
    setServers({"198.51.100.1"});
    struct Case {
        const char* what;
        Bytes (*reply)(const Bytes& query);
        std::optional<Reason> reason; // no value: the answer
    };
    const Case cases[] = {
        {"QR clear", [](const Bytes& q) { return test::replyTo(q).qr(false).build(); },
         Reason::Mismatch},
        {"another id",
         [](const Bytes& q) {
             return test::replyTo(q).id(static_cast<uint16_t>((q[0] << 8 | q[1]) + 1)).build();
         },
         Reason::Mismatch},
        {"another name",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1]))
                 .qr()
                 .question("www.example.net", 1)
                 .build();
         },
         Reason::Mismatch},
        {"another type",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1]))
                 .qr()
                 .question("www.example", 28)
                 .build();
         },
         Reason::Mismatch},
        {"another class",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1]))
                 .qr()
                 .question("www.example", 1, 3)
                 .build();
         },
         Reason::Mismatch},
        {"two questions",
         [](const Bytes& q) { return test::replyTo(q).question("www.example", 1).build(); },
         Reason::Mismatch},
        {"no question and NOERROR",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1])).qr().build();
         },
         Reason::Mismatch},
        {"no question and SERVFAIL",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1])).qr().rcode(2).build();
         },
         std::nullopt},
        {"the name in other letter case",
         [](const Bytes& q) {
             return DnsBuilder(static_cast<uint16_t>(q[0] << 8 | q[1]))
                 .qr()
                 .question("WWW.eXample", 1)
                 .build();
         },
         std::nullopt},
        {"no message", [](const Bytes& q) { return Bytes(q.begin(), q.begin() + 5); },
         Reason::Malformed},
    };
    DnsQueryOptions options;
    options.tries = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerBy([&](const net::DnsExchange& r) { return answered(c.reply(r.message)); });
        const auto events = runOne(options);
        if (!c.reason) {
            EXPECT_EQ(shape(events), "SA.");
            continue;
        }
        // Tried again at the same server while tries remain.
        ASSERT_EQ(shape(events), "STSTF.");
        const auto f = all<DnsTryFailed>(events);
        EXPECT_EQ(f[0].reason, *c.reason);
        EXPECT_EQ(f[1].attempt, 2);
        EXPECT_FALSE(f[0].message.empty()); // the parser's text, or how it differs
    }
}

TEST_F(DnsQueryTest, TheZoneFollowUpAsksAtTheParentThatTheSoaNames) {
    using test::rdataName;
    auto soa = [](DnsBuilder& b, const char* owner,
                  test::Section section = test::Section::Authority) {
        b.record(section, owner, 6, 60, test::rdataSoa("ns", "host", 1, 2, 3, 4, 5));
    };
    struct Case {
        const char* what;
        std::function<void(DnsBuilder&)> build;
        const char* zone; // null: no follow-up
    };
    const Case cases[] = {
        {"a CNAME chain into a zone",
         [&](DnsBuilder& b) {
             b.answer("www.example", 5, 60, rdataName("a.cdn.test"))
                 .answer("a.cdn.test", 5, 60, rdataName("b.cdn.test"));
             soa(b, "cdn.test");
         },
         "cdn.test."},
        {"the chain in other letter case, the zone as spelled",
         [&](DnsBuilder& b) {
             b.answer("WWW.example", 5, 60, rdataName("A.Cdn.Test"));
             soa(b, "CDN.test");
         },
         "CDN.test."},
        {"no CNAME", [&](DnsBuilder& b) { soa(b, "example"); }, "example."},
        {"the root", [&](DnsBuilder& b) { soa(b, "."); }, "."},
        {"a CNAME loop",
         [&](DnsBuilder& b) {
             b.answer("www.example", 5, 60, rdataName("x.example"))
                 .answer("x.example", 5, 60, rdataName("www.example"));
             soa(b, "example");
         },
         "example."},
        {"a record of the type",
         [&](DnsBuilder& b) {
             b.answer("elsewhere.test", 1, 60, test::rdataA("203.0.113.1"));
             soa(b, "example");
         },
         nullptr},
        {"an SOA of the name itself", [&](DnsBuilder& b) { soa(b, "www.example"); }, nullptr},
        {"an SOA of an unrelated name", [&](DnsBuilder& b) { soa(b, "other.test"); }, nullptr},
        {"an SOA of a longer name", [&](DnsBuilder& b) { soa(b, "sub.www.example"); }, nullptr},
        {"an SOA of the name before the CNAME",
         [&](DnsBuilder& b) {
             b.answer("www.example", 5, 60, rdataName("a.cdn.test"));
             soa(b, "example");
         },
         nullptr},
        {"an SOA in the answer section",
         [&](DnsBuilder& b) { soa(b, "example", test::Section::Answer); }, nullptr},
        {"NXDOMAIN",
         [&](DnsBuilder& b) {
             b.rcode(3);
             soa(b, "example");
         },
         nullptr},
        {"truncated",
         [&](DnsBuilder& b) {
             b.tc();
             soa(b, "example");
         },
         nullptr},
    };
    DnsQueryOptions options;
    options.transport = 1; // keeps the truncated answer
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerBy([&](const net::DnsExchange& r) {
            DnsBuilder b = test::replyTo(r.message);
            c.build(b);
            return answered(b.build());
        });
        const auto events = runOne(options, true);
        if (!c.zone) {
            EXPECT_EQ(shape(events), "SA.");
            continue;
        }
        // The follow-up's own answer adds nothing further.
        ASSERT_EQ(shape(events), "S+ASA.");
        const DnsQueryAdded added = all<DnsQueryAdded>(events)[0];
        EXPECT_EQ(added.query, 1);
        EXPECT_EQ(added.parent, 0);
        EXPECT_EQ(added.name.toText(), c.zone);
        EXPECT_EQ(added.type, DnsType::A);
        EXPECT_FALSE(added.askZone);
        const auto sent = all<DnsSent>(events);
        EXPECT_EQ(sent[1].query, 1);
        EXPECT_EQ(parse(exchanges().back().message).questions[0].name.toText(), c.zone);
        EXPECT_EQ(all<DnsAnswered>(events)[1].query, 1);
    }
    // Without askZone there is none.
    answerBy([&](const net::DnsExchange& r) {
        DnsBuilder b = test::replyTo(r.message);
        soa(b, "example");
        return answered(b.build());
    });
    EXPECT_EQ(shape(runOne(options, false)), "SA.");
}

TEST_F(DnsQueryTest, DropsSkipQueriesThatHaveNotStarted) {
    fakes.dns->exchanges.holdAll();
    EventRecorder<DnsEvent> recorder;
    const uint64_t id = engine->startDnsQuery(
        dnsName("www.example"),
        {DnsType::A, DnsType::AAAA, DnsType::MX, DnsType::TXT, DnsType::NS, DnsType::SOA}, {},
        recorder.callback());
    ASSERT_TRUE(held(4));
    // Started, out of range, negative, twice: only 5 drops.
    engine->dropDnsQueries(id, {0, 6, -1, 5, 5});
    engine->dropDnsQueries(id, {3, 5, 10});
    engine->dropDnsQueries(id + 1, {4});
    engine->dropDnsQueries(id, {4});
    ASSERT_TRUE(recorder.waitForCount(6));
    std::this_thread::sleep_for(20ms);
    auto events = recorder.events();
    EXPECT_EQ(shape(events), "SSSSDD");
    EXPECT_EQ(all<DnsQueriesDropped>(events)[0].queries, std::vector<int>{5});
    EXPECT_EQ(all<DnsQueriesDropped>(events)[1].queries, std::vector<int>{4});
    // Nothing is pending: the session ends once the four in flight have.
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(fakes.dns->exchanges.answerHeld(i, answered(answerA(exchanges()[i].message))));
    events = waitForFinish(recorder);
    EXPECT_EQ(shape(events), "SSSSDDAAAA.");
    EXPECT_EQ(fakes.dns->exchanges.count(), 4u);
}

TEST_F(DnsQueryTest, DependentQueriesAreGivenUpOnceTheOthersHaveFailed) {
    // Two queries and five that depend on them, one try each. Query 0 has its
    // outcome first, then query 1: once both have failed no dependent query
    // takes the freed slot; those under way finish.
    struct Case {
        const char* name;
        bool firstAnswers;
        std::vector<int> sent;
        std::vector<int> dropped;
    };
    const Case cases[] = {
        {"both fail", false, {0, 1, 2, 3, 4}, {5, 6}},
        {"one answers", true, {0, 1, 2, 3, 4, 5, 6}, {}},
    };
    DnsQueryOptions options;
    options.tries = 1;
    options.server = hostPort("198.51.100.53");
    fakes.dns->exchanges.holdAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t calls = fakes.dns->exchanges.count();
        const size_t heldBefore = fakes.dns->exchanges.heldCount();
        std::vector<DnsQuery> queries{{dnsName("a.example"), DnsType::A},
                                      {dnsName("a.example"), DnsType::AAAA}};
        for (int i = 0; i < 5; ++i)
            queries.push_back({dnsName(("p" + std::to_string(i) + ".a.example").c_str()),
                               DnsType::A, false, true});
        EventRecorder<DnsEvent> recorder;
        engine->startDnsQuery(queries, options, recorder.callback());
        ASSERT_TRUE(held(heldBefore + 4));
        const auto outcome = [&](size_t i, bool answer) {
            const size_t at = heldBefore + i;
            return fakes.dns->exchanges.answerHeld(
                at, answer ? answered(answerA(exchanges()[calls + i].message))
                           : failed(Status::TimedOut));
        };
        ASSERT_TRUE(outcome(0, c.firstAnswers));
        ASSERT_TRUE(held(heldBefore + 5));
        ASSERT_TRUE(outcome(1, false));
        // What the freed slot starts has started by the time the next
        // dependent query would have its outcome.
        for (size_t i = 2; i < c.sent.size(); ++i) {
            ASSERT_TRUE(held(heldBefore + i + 1));
            ASSERT_TRUE(outcome(i, false));
        }
        const auto events = waitForFinish(recorder);
        std::vector<int> sent;
        for (const DnsSent& s : all<DnsSent>(events))
            sent.push_back(s.query);
        EXPECT_EQ(sent, c.sent);
        std::vector<int> dropped;
        for (const DnsQueriesDropped& d : all<DnsQueriesDropped>(events))
            dropped.insert(dropped.end(), d.queries.begin(), d.queries.end());
        EXPECT_EQ(dropped, c.dropped);
        if (!c.dropped.empty()) {
            // Told right after the failure of query 1, which caused it.
            const auto drop = std::find_if(events.begin(), events.end(), [](const DnsEvent& e) {
                return std::holds_alternative<DnsQueriesDropped>(e);
            });
            ASSERT_NE(drop, events.begin());
            const auto* cause = std::get_if<DnsFailed>(&*(drop - 1));
            ASSERT_NE(cause, nullptr);
            EXPECT_EQ(cause->query, 1);
        }
        EXPECT_EQ(fakes.dns->exchanges.count() - calls, c.sent.size());
    }
}

TEST_F(DnsQueryTest, ADropWhileTheServerNameResolves) {
    fakes.probe->addHost("ns.test", ip("198.51.100.9"));
    fakes.probe->resolves.hold();
    DnsQueryOptions options;
    options.server = hostPort("ns.test");
    for (const bool dropAll : {true, false}) {
        SCOPED_TRACE(dropAll ? "all dropped" : "one dropped");
        const size_t resolvesBefore = fakes.probe->resolves.count();
        EventRecorder<DnsEvent> recorder;
        const uint64_t id = engine->startDnsQuery(
            dnsName("www.example"), {DnsType::A, DnsType::AAAA}, options, recorder.callback());
        ASSERT_TRUE(fakes.probe->resolves.waitForCount(resolvesBefore + 1));
        engine->dropDnsQueries(id, dropAll ? std::vector<int>{1, 0} : std::vector<int>{0});
        ASSERT_TRUE(recorder.waitForCount(1));
        fakes.probe->resolves.release();
        const auto events = waitForFinish(recorder);
        EXPECT_EQ(shape(events), dropAll ? "D." : "DSA.");
        EXPECT_EQ(all<DnsQueriesDropped>(events)[0].queries,
                  dropAll ? std::vector<int>({1, 0}) : std::vector<int>({0}));
        if (!dropAll) {
            EXPECT_EQ(all<DnsAnswered>(events)[0].query, 1);
        }
        fakes.probe->resolves.hold();
    }
    fakes.probe->resolves.release();
}

TEST_F(DnsQueryTest, StopsEndTheSessionAtOnce) {
    // From inside DnsSent: nothing is sent.
    {
        fakes.dns->servers.hold();
        auto id = std::make_shared<std::atomic<uint64_t>>(0);
        EventRecorder<DnsEvent> recorder;
        auto record = recorder.callback();
        *id = engine->startDnsQuery(dnsName("www.example"), {DnsType::A, DnsType::AAAA}, {},
                                    [this, id, record](const DnsEvent& event) {
                                        record(event);
                                        engine->stopDnsQuery(*id);
                                    });
        fakes.dns->servers.release();
        ASSERT_TRUE(recorder.waitForCount(1));
        engine->runAndWait([] {});
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(shape(recorder.events()), "S");
        EXPECT_EQ(fakes.dns->exchanges.count(), 0u);
    }
    // From inside DnsQueryAdded: the parent's answer is not delivered.
    {
        answerBy([](const net::DnsExchange& r) {
            return answered(
                test::replyTo(r.message)
                    .authority("example", 6, 60, test::rdataSoa("ns", "h", 1, 2, 3, 4, 5))
                    .build());
        });
        auto id = std::make_shared<std::atomic<uint64_t>>(0);
        EventRecorder<DnsEvent> recorder;
        auto record = recorder.callback();
        fakes.dns->servers.hold();
        *id = engine->startDnsQuery({{dnsName("www.example"), DnsType::A, true}}, {},
                                    [this, id, record](const DnsEvent& event) {
                                        record(event);
                                        if (std::holds_alternative<DnsQueryAdded>(event))
                                            engine->stopDnsQuery(*id);
                                    });
        fakes.dns->servers.release();
        ASSERT_TRUE(recorder.waitForCount(2));
        engine->runAndWait([] {});
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(shape(recorder.events()), "S+");
        EXPECT_EQ(fakes.dns->exchanges.count(), 1u);
    }
    // From another thread: a result that comes later is dropped.
    {
        fakes.dns->exchanges.holdAll();
        const size_t before = fakes.dns->exchanges.heldCount();
        EventRecorder<DnsEvent> recorder;
        const uint64_t id =
            engine->startDnsQuery(dnsName("www.example"), {DnsType::A}, {}, recorder.callback());
        ASSERT_TRUE(recorder.waitForCount(1));
        engine->stopDnsQuery(id);
        engine->stopDnsQuery(id);
        ASSERT_TRUE(fakes.dns->exchanges.answerHeld(before, failed(Status::TimedOut)));
        engine->runAndWait([] {});
        EXPECT_EQ(shape(recorder.events()), "S");
        EXPECT_TRUE(eventually([&] { return recorder.callbacksAlive() == 0; }));
    }
}

TEST_F(DnsQueryTest, SystemDnsServersIsTheBackendsList) {
    const std::vector<net::SystemDnsServer> servers = {{ip("203.0.113.1"), "eth0"},
                                                       {ip("fe80::1%2"), ""}};
    fakes.dns->servers.returns(servers);
    const auto list = engine->systemDnsServers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].address.toString(), "203.0.113.1");
    EXPECT_EQ(list[0].interfaceName, "eth0");
    EXPECT_EQ(list[1].address.toString(), "fe80::1%2");
    EXPECT_EQ(fakes.dns->servers.count(), 1u);
}

// ---- On the system's DNS backend ----

constexpr const char* kServer = "198.51.100.53";

std::string zone() {
    std::string text = R"($TTL 300
@        SOA   ns1 hostmaster 1 7200 900 1209600 300
@        NS    ns1
@        MX    10 mail
ns1      A     198.51.100.53
mail     A     203.0.113.25
www      A     203.0.113.10
www      AAAA  2001:db8::10
alias    CNAME alias2
alias2   CNAME www
*.wild   A     203.0.113.77
big      TXT)";
    for (int i = 0; i < 12; ++i)
        text += " \"" + std::string(200, static_cast<char>('a' + i)) + "\"";
    return text + "\n";
}

class DnsQueryServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        if (auto why = test::NamedServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
        named = test::namedOnOwnHost(net,
                                     test::NamedConfig{kServer, {{"example", zone()}}, "ns1-test"});
        engine = fakes.makeEngine({.dns = net::createSystemDnsBackend(), .wifi = nullptr});
        options.server = hostPort(kServer);
    }

    std::vector<DnsEvent> run(std::vector<DnsQuery> queries) {
        EventRecorder<DnsEvent> recorder;
        engine->startDnsQuery(std::move(queries), options, recorder.callback());
        return waitForFinish(recorder);
    }

    test::TestNetwork net;
    std::unique_ptr<test::NamedServer> named;
    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine;
    DnsQueryOptions options;
};

std::vector<std::string> texts(const std::vector<proto::DnsRecord>& records) {
    std::vector<std::string> result;
    for (const auto& r : records)
        result.push_back(r.name.toText() + " " + r.text);
    return result;
}

TEST_F(DnsQueryServerTest, ChainsWildcardsAndMissingNames) {
    const auto events = run({{dnsName("www.example"), DnsType::A},
                             {dnsName("www.example"), DnsType::AAAA},
                             {dnsName("alias.example"), DnsType::A},
                             {dnsName("host.wild.example"), DnsType::A},
                             {dnsName("missing.example"), DnsType::A}});
    ASSERT_EQ(all<DnsAnswered>(events).size(), 5u) << shape(events);
    std::map<int, proto::DnsMessage> answers;
    for (const auto& a : all<DnsAnswered>(events)) {
        EXPECT_EQ(a.server.toString(), kServer);
        EXPECT_EQ(a.transport, 0);
        EXPECT_GT(a.elapsed, 0);
        answers[a.query] = a.message;
    }
    EXPECT_EQ(texts(answers[0].answers), std::vector<std::string>{"www.example. 203.0.113.10"});
    EXPECT_EQ(texts(answers[1].answers), std::vector<std::string>{"www.example. 2001:db8::10"});
    EXPECT_EQ(texts(answers[2].answers), (std::vector<std::string>{"alias.example. alias2.example.",
                                                                   "alias2.example. www.example.",
                                                                   "www.example. 203.0.113.10"}));
    EXPECT_EQ(texts(answers[3].answers),
              std::vector<std::string>{"host.wild.example. 203.0.113.77"});
    // NXDOMAIN is an answer like any other.
    EXPECT_EQ(answers[4].rcode, 3);
    EXPECT_TRUE(answers[4].answers.empty());
    ASSERT_EQ(answers[4].authorities.size(), 1u);
    EXPECT_EQ(answers[4].authorities[0].type, DnsType::SOA);
    EXPECT_TRUE(all<DnsFailed>(events).empty());
}

TEST_F(DnsQueryServerTest, AnAnswerTooLargeForUdpComesOverTcp) {
    const auto events = run({{dnsName("big.example"), DnsType::TXT}});
    ASSERT_EQ(shape(events), "STSA.");
    EXPECT_EQ(all<DnsTryFailed>(events)[0].reason, Reason::Truncated);
    const auto sent = all<DnsSent>(events);
    EXPECT_EQ(sent[1].transport, 1);
    EXPECT_EQ(sent[1].attempt, 1);
    const DnsAnswered a = all<DnsAnswered>(events)[0];
    EXPECT_EQ(a.transport, 1);
    EXPECT_FALSE(a.message.tc);
    ASSERT_EQ(a.message.answers.size(), 1u);
    EXPECT_EQ(a.message.answers[0].text.size(), 12 * 203 - 1);
}

TEST_F(DnsQueryServerTest, EdnsOptionsReachTheServer) {
    options.nsid = true;
    options.dnssecOk = true;
    auto events = run({{dnsName("www.example"), DnsType::A}});
    ASSERT_EQ(shape(events), "SA.");
    const auto edns = all<DnsAnswered>(events)[0].message.edns;
    ASSERT_TRUE(edns);
    EXPECT_TRUE(edns->dnssecOk);
    const std::string id = "ns1-test";
    EXPECT_EQ(edns->options,
              (std::vector<proto::DnsOption>{{3, std::vector<uint8_t>(id.begin(), id.end())}}));

    options.edns = false;
    events = run({{dnsName("www.example"), DnsType::A}});
    ASSERT_EQ(shape(events), "SA.");
    EXPECT_FALSE(all<DnsAnswered>(events)[0].message.edns);
}

TEST_F(DnsQueryServerTest, TheZoneFollowUpGoesThroughTheCnameChain) {
    const auto events = run({{dnsName("alias.example"), DnsType::MX, true}});
    ASSERT_EQ(shape(events), "S+ASA.");
    const DnsQueryAdded added = all<DnsQueryAdded>(events)[0];
    EXPECT_EQ(added.name.toText(), "example.");
    EXPECT_EQ(added.type, DnsType::MX);
    const auto answers = all<DnsAnswered>(events);
    EXPECT_EQ(texts(answers[0].message.answers),
              (std::vector<std::string>{"alias.example. alias2.example.",
                                        "alias2.example. www.example."}));
    EXPECT_EQ(texts(answers[1].message.answers),
              std::vector<std::string>{"example. 10 mail.example."});
}

TEST_F(DnsQueryServerTest, TheSystemsServersInTheirOrder) {
    test::ResolvedRuntime runtime;
    if (!runtime.failure().empty()) GTEST_SKIP() << runtime.failure();
    // Nothing listens on loopback: refused, the next server answers.
    test::replaceEtcFile("/etc/resolv.conf", "nameserver 127.0.0.1\n"
                                             "nameserver one.two\n"
                                             "nameserver 198.51.100.53\n");
    std::vector<std::string> servers;
    for (const auto& s : engine->systemDnsServers())
        servers.push_back(s.address.toString());
    EXPECT_EQ(servers, (std::vector<std::string>{"127.0.0.1", kServer}));

    options.server.reset();
    const auto events = run({{dnsName("www.example"), DnsType::A}});
    ASSERT_EQ(shape(events), "STSA.");
    EXPECT_EQ(all<DnsTryFailed>(events)[0].reason, Reason::Refused);
    EXPECT_EQ(all<DnsTryFailed>(events)[0].server.toString(), "127.0.0.1");
    EXPECT_EQ(all<DnsAnswered>(events)[0].server.toString(), kServer);
}

// A responder on loopback for what a real server never sends.
class DnsQueryResponderTest : public ::testing::Test {
protected:
    void SetUp() override { CORVANE_REQUIRE_NETNS(); }

    std::vector<DnsEvent> run(test::DnsScript script) {
        test::DnsTestResponder responder("127.0.0.1", 0, std::move(script));
        options.server = hostPort("127.0.0.1:" + std::to_string(responder.port()));
        EventRecorder<DnsEvent> recorder;
        engine->startDnsQuery({{dnsName("www.example"), DnsType::A}}, options, recorder.callback());
        return waitForFinish(recorder);
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine =
        fakes.makeEngine({.dns = net::createSystemDnsBackend(), .wifi = nullptr});
    DnsQueryOptions options;
};

TEST_F(DnsQueryResponderTest, OddButValidAnswersAreTaken) {
    // Trailing bytes.
    auto events = run([](const test::ReceivedDnsQuery& q) {
        return test::DnsReply{{test::replyTo(q.message).trailing({1, 2, 3}).build()}};
    });
    ASSERT_EQ(shape(events), "SA.");
    EXPECT_EQ(all<DnsAnswered>(events)[0].message.trailingBytes, 3u);

    // An EDNS option whose length runs past the record's data.
    events = run([](const test::ReceivedDnsQuery& q) {
        return test::DnsReply{
            {test::replyTo(q.message)
                 .additional(".", 41, 0, test::RData().u16(10).u16(8).u16(0), 1232)
                 .build()}};
    });
    ASSERT_EQ(shape(events), "SA.");
    const auto edns = all<DnsAnswered>(events)[0].message.edns;
    ASSERT_TRUE(edns);
    EXPECT_TRUE(edns->optionsMalformed);

    // Always truncated: the truncated TCP answer is the answer.
    events = run([](const test::ReceivedDnsQuery& q) {
        return test::DnsReply{{test::replyTo(q.message).tc().build()}};
    });
    ASSERT_EQ(shape(events), "STSA.");
    EXPECT_EQ(all<DnsTryFailed>(events)[0].reason, Reason::Truncated);
    EXPECT_EQ(all<DnsAnswered>(events)[0].transport, 1);
    EXPECT_TRUE(all<DnsAnswered>(events)[0].message.tc);
}

TEST_F(DnsQueryResponderTest, ForgedAnswersAreNeverTaken) {
    options.timeout = 200ms;
    options.tries = 2;
    const auto events = run([](const test::ReceivedDnsQuery& q) {
        const uint16_t id = static_cast<uint16_t>(q.message[0] << 8 | q.message[1]);
        test::DnsReply reply;
        reply.messages = {
            test::replyTo(q.message).id(static_cast<uint16_t>(id + 1)).build(),
            DnsBuilder(id).qr().question("www.example.net", 1).build(),
            DnsBuilder(id).qr().question("www.example", 1, 3).build(),
        };
        return reply;
    });
    EXPECT_EQ(shape(events), "STSTF.");
    // Each try waits its whole time and then tells what came instead of the
    // answer: the message with the query's id before the one without.
    for (const auto& f : all<DnsTryFailed>(events)) {
        EXPECT_EQ(f.reason, Reason::Mismatch);
        EXPECT_EQ(f.message, "The response is about www.example.net. A IN, not www.example. A IN.");
        EXPECT_GE(f.elapsed, 200);
    }
    EXPECT_EQ(all<DnsFailed>(events)[0].kind, DnsFailed::NoAnswer);
}

TEST_F(DnsQueryResponderTest, WhatCameInsteadOfTheAnswerIsTheReason) {
    options.timeout = 200ms;
    options.tries = 1;
    struct Case {
        const char* what;
        int transport;
        test::DnsReply (*reply)(const Bytes& query);
        Reason reason;
        std::string message; // empty: the parser's text, whatever it is
    };
    const Case cases[] = {
        {"another id", 1,
         [](const Bytes& q) {
             const uint16_t id = static_cast<uint16_t>(q[0] << 8 | q[1]);
             return test::DnsReply{{test::replyTo(q).id(static_cast<uint16_t>(id ^ 1)).build()}};
         },
         Reason::Mismatch, "ID"},
        {"a reply shorter than a header", 1,
         [](const Bytes& q) { return test::DnsReply{{Bytes(q.begin(), q.begin() + 7)}}; },
         Reason::Malformed, ""},
        {"a question that cannot be read", 1,
         [](const Bytes& q) {
             Bytes cut = test::replyTo(q).build();
             cut.resize(14);
             return test::DnsReply{{cut}};
         },
         Reason::Malformed, ""},
        {"TCP: another id", 2,
         [](const Bytes& q) {
             const uint16_t id = static_cast<uint16_t>(q[0] << 8 | q[1]);
             return test::DnsReply{
                 {test::replyTo(q).id(static_cast<uint16_t>(id ^ 1)).build()}, false, false, true};
         },
         Reason::Mismatch, "ID"},
        {"TCP: a zero-length frame", 2,
         [](const Bytes&) {
             return test::DnsReply{{Bytes{}}, false, false, true};
         },
         Reason::Malformed, ""},
        {"nothing at all", 1, [](const Bytes&) { return test::DnsReply{}; }, Reason::Timeout, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.transport = c.transport;
        const auto events =
            run([&](const test::ReceivedDnsQuery& q) { return c.reply(q.message); });
        ASSERT_EQ(shape(events), "STF.");
        const auto f = all<DnsTryFailed>(events)[0];
        EXPECT_EQ(f.reason, c.reason);
        EXPECT_GE(f.elapsed, 200);
        if (c.message == "-")
            EXPECT_TRUE(f.message.empty());
        else
            EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
    }
}

} // namespace
} // namespace corvane::engine
