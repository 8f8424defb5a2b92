// Quick diagnosis sessions. On fake backends: the order of the checks and
// which are left out, the setup checks' choice of route and address, the echo
// series and the neighbour fallback of the gateway checks, the root NS query
// to each DNS server, the system's verdict, resolution, the outside checks,
// and stops at every kind of wait. Through a router namespace to an outside
// test host with the system's backends: gateways that answer, ignore echoes or
// are not there, a DNS server that answers and one that stays silent, and an
// outside port that is open or closed.
#include "engine/diagnosis_types.h"
#include "engine/engine.h"
#include "net/backends.h"
#include "proto/dns_message.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {
namespace {

using test::addr;
using test::ip;
using namespace std::chrono_literals;
using Kind = DiagnosisCheckKind;
using Verdict = DiagnosisVerdict;
using test::texts;
using Echo = net::ProbeResult::Kind;
using Connect = net::ConnectResult::Kind;
using Exchange = net::DnsExchangeResult::Status;
using State = net::InterfaceAddress::State;
using Type = net::NetworkInterface::Type;

const char* name(Verdict verdict) {
    static const char* const names[] = {"Pass", "Warning", "Fail", "Info", "Skipped"};
    return names[int(verdict)];
}

net::NetworkInterface link(uint32_t index, const std::string& name,
                           std::vector<net::InterfaceAddress> addresses, bool up = true,
                           Type type = Type::Ethernet) {
    net::NetworkInterface interface;
    interface.index = index;
    interface.name = name;
    interface.type = type;
    interface.up = up;
    interface.addresses = std::move(addresses);
    return interface;
}

net::Route defaultRoute(const std::string& gateway, uint32_t index, int32_t metric = 0) {
    net::Route route;
    const bool v6 = gateway.find(':') != std::string::npos;
    route.destination = ip(v6 ? "::" : "0.0.0.0");
    route.gateway = ip(gateway);
    route.interfaceIndex = index;
    route.metric = metric;
    return route;
}

net::Route onLinkDefault(bool v6, uint32_t index) {
    net::Route route;
    route.destination = ip(v6 ? "::" : "0.0.0.0");
    route.interfaceIndex = index;
    return route;
}

net::NetworkInterface loopback() {
    return link(1, "lo", {addr("127.0.0.1", 8), addr("::1", 128)}, true, Type::Loopback);
}

// A LAN on en0: an IPv4 gateway and an IPv6 router by its link-local address.
std::vector<net::NetworkInterface> lan() {
    return {loopback(),
            link(2, "en0",
                 {addr("198.51.100.10", 24), addr("fe80::10%2", 64), addr("2001:db8:1::10", 64)})};
}
std::vector<net::Route> lanRoutes() {
    return {defaultRoute("198.51.100.1", 2), defaultRoute("fe80::1%2", 2)};
}

std::string kindsOf(const std::vector<DiagnosisEvent>& events) {
    std::string text;
    for (const auto& event : events) {
        if (const auto* started = std::get_if<DiagnosisStepStarted>(&event))
            text += "S" + std::to_string(int(started->kind)) + " ";
        else if (const auto* check = std::get_if<DiagnosisCheck>(&event))
            text += "C" + std::to_string(int(check->kind)) + " ";
        else
            text += "F";
    }
    return text;
}

std::map<Kind, DiagnosisCheck> checksOf(const std::vector<DiagnosisEvent>& events) {
    std::map<Kind, DiagnosisCheck> checks;
    for (const auto& event : events)
        if (const auto* check = std::get_if<DiagnosisCheck>(&event)) {
            EXPECT_FALSE(checks.contains(check->kind)) << "reported twice";
            checks[check->kind] = *check;
        }
    return checks;
}

net::ProbeResult echo(Echo kind, const proto::IpAddress& from) {
    net::ProbeResult result;
    result.kind = kind;
    if (kind == Echo::Reply) {
        result.responder = from;
        result.roundTripMs = 1;
        result.replyTtl = 64;
    }
    if (kind == Echo::Error) result.message = "Network is unreachable";
    return result;
}

size_t replies(const DiagnosisCheck& check) {
    return size_t(std::count_if(check.pings.begin(), check.pings.end(),
                                [](const auto& ping) { return ping.kind == Echo::Reply; }));
}

double msBetween(test::SteadyTime from, test::SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class DiagnosisTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.interface->interfaceList.returns(lan());
        fakes.interface->routeTable.returns(lanRoutes());
        fakes.dns->servers.returns({{ip("198.51.100.53"), ""}});
        fakes.dns->exchanges.setScript([](const net::DnsExchange& request, size_t) {
            net::DnsExchangeResult result;
            result.status = Exchange::Answered;
            result.reply = test::replyTo(request.message).ra().build();
            result.elapsedMs = 3;
            return test::FakeAnswer<net::DnsExchangeResult>{result};
        });
        // Echoes follow the plan of their target; an unplanned one fails at
        // once, which ends its series without waiting.
        fakes.probe->echoes.setScript([this](const net::ProbeRequest& request, size_t) {
            std::lock_guard lock(planMutex);
            const std::string target = request.target.toString();
            Echo kind = Echo::Error;
            if (auto found = plan.find(target); found != plan.end()) {
                const size_t sent = sentTo[target]++;
                kind = sent < found->second.size() ? found->second[sent] : Echo::Timeout;
            }
            return test::FakeAnswer<net::ProbeResult>{echo(kind, request.target)};
        });
    }

    void planEchoes(const std::string& target, std::vector<Echo> kinds) {
        std::lock_guard lock(planMutex);
        plan[target] = std::move(kinds);
    }

    // The echoes sent to one target.
    std::vector<test::FakeRequests<net::ProbeRequest, net::ProbeResult>::Call>
    echoesTo(const std::string& target) const {
        std::vector<test::FakeRequests<net::ProbeRequest, net::ProbeResult>::Call> calls;
        for (const auto& call : fakes.probe->echoes.calls())
            if (call.request.target.toString() == target) calls.push_back(call);
        return calls;
    }

    // Runs one session to its end; its events.
    std::vector<DiagnosisEvent> run(const DiagnosisOptions& options = {}) {
        test::EventRecorder<DiagnosisEvent> events;
        engine->startDiagnosis(options, events.callback());
        EXPECT_TRUE(events.waitForRelease(15s)) << "the session did not end";
        std::vector<DiagnosisEvent> got = events.events();
        EXPECT_FALSE(got.empty());
        EXPECT_TRUE(!got.empty() && std::holds_alternative<DiagnosisFinished>(got.back()));
        return got;
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
    std::mutex planMutex;
    std::map<std::string, std::vector<Echo>> plan;
    std::map<std::string, size_t> sentTo;
};

TEST_F(DiagnosisTest, ChecksRunInOrderAndLeaveOutWhatHasNoHost) {
    const std::vector<DiagnosisEvent> events = run();
    EXPECT_EQ(kindsOf(events), "S0 C0 S1 C1 S2 C2 S3 C3 S4 C4 S5 C5 S6 C6 S7 C7 F");
    const auto checks = checksOf(events);
    EXPECT_EQ(checks.at(Kind::Resolution).verdict, Verdict::Skipped);
    EXPECT_EQ(checks.at(Kind::Resolution).host, "");
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
    EXPECT_EQ(fakes.connect->connects.count(), 0u);
    EXPECT_GE(std::get<DiagnosisFinished>(events.back()).elapsed, 0.0);
    EXPECT_EQ(fakes.interface->interfaceList.count(), 1u); // read once, at the start
    EXPECT_EQ(fakes.interface->routeTable.count(), 1u);
}

TEST_F(DiagnosisTest, AddressLiteralNeedsNoResolution) {
    DiagnosisOptions options;
    options.host = "192.0.2.1";
    const std::vector<DiagnosisEvent> events = run(options);
    EXPECT_EQ(kindsOf(events), "S0 C0 S1 C1 S2 C2 S3 C3 S4 C4 S5 C5 S6 C6 S8 C8 S9 C9 F");
    const auto checks = checksOf(events);
    EXPECT_EQ(checks.at(Kind::Ipv4Outside).address->toString(), "192.0.2.1");
    EXPECT_EQ(echoesTo("192.0.2.1").size(), 1u);
    ASSERT_EQ(fakes.connect->connects.count(), 1u);
    const net::ConnectRequest connect = fakes.connect->connects.calls()[0].request;
    EXPECT_EQ(connect.address.toString(), "192.0.2.1");
    EXPECT_EQ(connect.port, 443);
    EXPECT_EQ(connect.timeoutMs, 3000);
    EXPECT_EQ(checks.at(Kind::Ipv6Outside).verdict, Verdict::Skipped);
    EXPECT_EQ(checks.at(Kind::Ipv6Outside).host, "192.0.2.1");
    EXPECT_FALSE(checks.at(Kind::Ipv6Outside).address);
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
}

TEST_F(DiagnosisTest, Ipv6LiteralAndPortZero) {
    DiagnosisOptions options;
    options.host = "2001:db8:2::10";
    options.port = 0;
    const auto checks = checksOf(run(options));
    EXPECT_EQ(checks.at(Kind::Ipv4Outside).verdict, Verdict::Skipped);
    EXPECT_FALSE(checks.contains(Kind::Resolution));
    ASSERT_EQ(fakes.connect->connects.count(), 1u);
    EXPECT_EQ(fakes.connect->connects.calls()[0].request.address.toString(), "2001:db8:2::10");
    EXPECT_EQ(fakes.connect->connects.calls()[0].request.port, 1);
}

// What the setup checks choose, as "verdict address interface gateway", and
// which interfaces the first check lists.
TEST_F(DiagnosisTest, SetupChecksChooseRouteAndAddress) {
    struct Case {
        const char* name;
        std::vector<net::NetworkInterface> interfaces;
        std::vector<net::Route> routes;
        std::string v4;
        std::string v6;
        std::string up = "en0";
    };
    auto describe = [](const DiagnosisCheck& check) {
        return std::string(name(check.verdict)) + " " +
               (check.address ? check.address->toString() : "-") + " " +
               (check.interfaceName.empty() ? "-" : check.interfaceName) + " " +
               (!check.route           ? "-"
                : check.route->gateway ? check.route->gateway->toString()
                                       : "on-link");
    };
    const Case cases[] = {
        {"a dual-stack LAN", lan(), lanRoutes(), "Pass 198.51.100.10 en0 198.51.100.1",
         "Pass 2001:db8:1::10 en0 fe80::1%2"},
        {"IPv6 only: no IPv4 address is only information",
         {link(2, "en0", {addr("fe80::10%2", 64), addr("2001:db8:1::10", 64)})},
         {defaultRoute("fe80::1%2", 2)},
         "Info - - -",
         "Pass 2001:db8:1::10 en0 fe80::1%2"},
        {"a self-assigned address fails even with a default route",
         {link(2, "en0", {addr("169.254.7.7", 16)})},
         {defaultRoute("169.254.0.1", 2)},
         "Fail 169.254.7.7 en0 169.254.0.1",
         "Info - - -"},
        {"a later routable address replaces a self-assigned one",
         {link(2, "en0",
               {addr("169.254.7.7", 16), addr("198.51.100.10", 24), addr("198.51.100.11", 24)})},
         {defaultRoute("198.51.100.1", 2)},
         "Pass 198.51.100.10 en0 198.51.100.1",
         "Info - - -"},
        {"without a default route the address is sought on every interface",
         {link(2, "en0", {addr("169.254.7.7", 16)}), link(3, "en1", {addr("198.51.100.20", 24)})},
         {},
         "Fail 198.51.100.20 - -",
         "Info - - -",
         "en0 en1"},
        {"a default route on an interface that is not listed",
         lan(),
         {defaultRoute("198.51.100.1", 9), defaultRoute("fe80::1%9", 9)},
         "Fail - - 198.51.100.1",
         "Warning - - fe80::1%9"},
        {"an unlisted IPv4 interface while IPv6 passes",
         lan(),
         {defaultRoute("198.51.100.1", 9), defaultRoute("fe80::1%2", 2)},
         "Info - - 198.51.100.1",
         "Pass 2001:db8:1::10 en0 fe80::1%2"},
        {"the lowest metric read as unsigned, the first of equals",
         lan(),
         {defaultRoute("198.51.100.1", 2, -1), defaultRoute("198.51.100.2", 2, 100),
          defaultRoute("198.51.100.3", 2, 100), defaultRoute("fe80::1%2", 2, 7),
          defaultRoute("fe80::2%2", 2, 5)},
         "Pass 198.51.100.10 en0 198.51.100.2",
         "Pass 2001:db8:1::10 en0 fe80::2%2"},
        {"loopback, down links, unusable states and non-global IPv6 are passed over",
         {loopback(), link(2, "en0", {addr("198.51.100.10", 24), addr("2001:db8::10", 64)}, false),
          link(3, "en1",
               {addr("198.51.100.30", 24, State::Tentative),
                addr("198.51.100.31", 24, State::Deprecated), addr("fd00::1", 64),
                addr("fe80::1%3", 64), addr("2001:db8::31", 64, State::Duplicate),
                addr("2001:db8::32", 64, State::Deprecated)})},
         {},
         "Fail 198.51.100.31 - -",
         "Warning 2001:db8::32 - -",
         "en1"},
        {"an IPv6 default route without a global address",
         {link(2, "en0",
               {addr("198.51.100.10", 24), addr("fd00::10", 64), addr("fe80::10%2", 64)})},
         {defaultRoute("198.51.100.1", 2), onLinkDefault(true, 2)},
         "Pass 198.51.100.10 en0 198.51.100.1",
         "Warning - en0 on-link"},
        {"defaults of other tables and reject defaults are not the system's way out", lan(),
         [] {
             net::Route other = defaultRoute("198.51.100.7", 2, -5);
             other.table = 100;
             net::Route dropped = defaultRoute("198.51.100.8", 2, 0);
             dropped.gateway.reset();
             dropped.kind = net::Route::Kind::Unreachable;
             net::Route droppedV6 = onLinkDefault(true, 2);
             droppedV6.kind = net::Route::Kind::Blackhole;
             return std::vector<net::Route>{other, dropped, droppedV6,
                                            defaultRoute("198.51.100.1", 2, 100)};
         }(),
         "Pass 198.51.100.10 en0 198.51.100.1", "Warning 2001:db8:1::10 - -"},
        {"nothing at all", {loopback()}, {}, "Fail - - -", "Info - - -", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.interface->interfaceList.returns(c.interfaces);
        fakes.interface->routeTable.returns(c.routes);
        const auto checks = checksOf(run());
        EXPECT_EQ(describe(checks.at(Kind::Ipv4Setup)), c.v4);
        EXPECT_EQ(describe(checks.at(Kind::Ipv6Setup)), c.v6);

        const DiagnosisCheck& interfaces = checks.at(Kind::Interfaces);
        std::string up;
        for (const auto& interface : interfaces.interfaces)
            up += (up.empty() ? "" : " ") + interface.name;
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(interfaces.verdict, c.up.empty() ? Verdict::Fail : Verdict::Pass);

        // The gateway checks carry the setup's route; without a gateway they
        // have nothing to ask.
        for (const auto& [setup, gateway] : {std::pair{Kind::Ipv4Setup, Kind::Ipv4Gateway},
                                             {Kind::Ipv6Setup, Kind::Ipv6Gateway}}) {
            const DiagnosisCheck& route = checks.at(setup);
            const DiagnosisCheck& check = checks.at(gateway);
            EXPECT_EQ(check.interfaceName, route.interfaceName);
            EXPECT_EQ(bool(check.route), bool(route.route));
            if (!route.route || !route.route->gateway) {
                EXPECT_EQ(check.verdict, Verdict::Skipped);
                EXPECT_TRUE(check.pings.empty());
                EXPECT_FALSE(check.address);
            }
        }
    }
}

TEST_F(DiagnosisTest, GatewayVerdictsFollowTheEchoSeries) {
    planEchoes("198.51.100.1", {Echo::Timeout, Echo::Reply, Echo::Timeout});
    planEchoes("fe80::1%2", {Echo::Reply, Echo::Reply, Echo::Reply});
    const auto checks = checksOf(run());

    const DiagnosisCheck& v4 = checks.at(Kind::Ipv4Gateway);
    EXPECT_EQ(v4.verdict, Verdict::Warning);
    EXPECT_EQ(v4.address->toString(), "198.51.100.1");
    EXPECT_EQ(v4.interfaceName, "en0");
    ASSERT_EQ(v4.pings.size(), 3u);
    EXPECT_EQ(v4.pings[1].kind, Echo::Reply);
    EXPECT_FALSE(v4.neighbor);

    // Two replies are enough.
    const DiagnosisCheck& v6 = checks.at(Kind::Ipv6Gateway);
    EXPECT_EQ(v6.verdict, Verdict::Pass);
    EXPECT_EQ(v6.pings.size(), 2u);
    EXPECT_EQ(echoesTo("fe80::1%2").size(), 2u);
    EXPECT_EQ(fakes.neighbor->resolves.count(), 0u);

    const auto sent = echoesTo("198.51.100.1");
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        const net::ProbeRequest& request = sent[i].request;
        EXPECT_EQ(request.ttl, 64);
        EXPECT_EQ(request.payloadSize, 56);
        EXPECT_FALSE(request.dontFragment);
        EXPECT_EQ(request.timeoutMs, 1000);
        if (i > 0) {
            const double gap = msBetween(sent[i - 1].at, sent[i].at);
            EXPECT_GE(gap, 995);
            EXPECT_LT(gap, 1500);
        }
    }
}

TEST_F(DiagnosisTest, SilentGatewayIsSoughtInTheNeighbourCache) {
    planEchoes("198.51.100.1", {Echo::Timeout, Echo::Timeout, Echo::Timeout});
    // An error ends the series at once.
    planEchoes("fe80::1%2", {Echo::Error});
    fakes.neighbor->resolves.setScript([](const net::NeighborRequest& request, size_t) {
        net::NeighborResult result;
        result.status = request.address.isV4() ? net::NeighborResult::Status::Found
                                               : net::NeighborResult::Status::NotFound;
        if (request.address.isV4()) result.mac = proto::MacAddress::parse("52:54:00:00:00:01");
        return test::FakeAnswer<net::NeighborResult>{result};
    });
    const auto checks = checksOf(run());

    const DiagnosisCheck& v4 = checks.at(Kind::Ipv4Gateway);
    EXPECT_EQ(v4.verdict, Verdict::Warning);
    EXPECT_EQ(v4.pings.size(), 3u);
    ASSERT_TRUE(v4.neighbor);
    EXPECT_EQ(v4.neighbor->mac->toString(), "52:54:00:00:00:01");

    const DiagnosisCheck& v6 = checks.at(Kind::Ipv6Gateway);
    EXPECT_EQ(v6.verdict, Verdict::Fail);
    EXPECT_EQ(v6.pings.size(), 1u);
    ASSERT_TRUE(v6.neighbor);
    EXPECT_EQ(v6.neighbor->status, net::NeighborResult::Status::NotFound);

    const auto requests = fakes.neighbor->resolves.calls();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].request.address.toString(), "198.51.100.1");
    EXPECT_EQ(requests[0].request.interfaceIndex, 2u);
    EXPECT_EQ(requests[1].request.address.toString(), "fe80::1%2");
    EXPECT_EQ(requests[1].request.interfaceIndex, 2u);
}

proto::DnsMessage parsed(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto message = proto::parseDnsMessage(bytes, &error);
    EXPECT_TRUE(message) << error;
    return message.value_or(proto::DnsMessage{});
}

TEST_F(DiagnosisTest, DnsServersGetARootNsQueryEach) {
    fakes.dns->servers.returns({{ip("198.51.100.53"), ""},
                                {ip("198.51.100.54"), ""},
                                {ip("2001:db8::53"), "en0"},
                                {ip("198.51.100.56"), ""},
                                {ip("198.51.100.57"), ""}});
    fakes.dns->exchanges.setScript([](const net::DnsExchange& request, size_t index) {
        net::DnsExchangeResult result;
        result.status = Exchange::Answered;
        result.elapsedMs = 10.0 + double(index);
        switch (index) {
        case 0: // NOERROR with the root's servers
            result.reply = test::replyTo(request.message)
                               .ra()
                               .answer("", 2, 518400, test::rdataName("a.root-servers.net"))
                               .build();
            break;
        case 1: // REFUSED
            result.reply = test::replyTo(request.message).rcode(5).build();
            break;
        case 2:
            result.status = Exchange::TimedOut;
            result.elapsedMs = 2000;
            break;
        default: // an answer to some other query
            result.reply = test::DnsBuilder(0).qr().build();
            result.reply[0] = uint8_t(request.message[0] ^ 0x5a);
            break;
        }
        return test::FakeAnswer<net::DnsExchangeResult>{result};
    });
    const DiagnosisCheck check = checksOf(run()).at(Kind::DnsServers);
    EXPECT_EQ(check.verdict, Verdict::Warning);

    struct Expected {
        const char* server;
        int32_t outcome;
        uint16_t rcode;
        double elapsed;
    };
    const Expected expected[] = {{"198.51.100.53", 0, 0, 10},
                                 {"198.51.100.54", 0, 5, 11},
                                 {"2001:db8::53", 1, 0, 2000},
                                 {"198.51.100.56", 4, 0, 13}};
    ASSERT_EQ(check.dnsServers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(check.dnsServers[i].server.toString(), expected[i].server);
        EXPECT_EQ(check.dnsServers[i].outcome, expected[i].outcome);
        EXPECT_EQ(check.dnsServers[i].rcode, expected[i].rcode);
        EXPECT_EQ(check.dnsServers[i].elapsed, expected[i].elapsed);
    }

    const auto requests = fakes.dns->exchanges.calls();
    ASSERT_EQ(requests.size(), 4u);
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const net::DnsExchange& request = requests[i].request;
        EXPECT_EQ(request.server.toString(), expected[i].server);
        EXPECT_EQ(request.port, 53);
        EXPECT_EQ(request.transport, net::DnsExchange::Transport::Udp);
        EXPECT_EQ(request.timeoutMs, 2000);
        const proto::DnsMessage query = parsed(request.message);
        EXPECT_FALSE(query.qr);
        EXPECT_EQ(query.opcode, 0);
        EXPECT_TRUE(query.rd);
        EXPECT_FALSE(query.aa || query.tc || query.ra || query.z || query.ad || query.cd);
        ASSERT_EQ(query.questions.size(), 1u);
        EXPECT_TRUE(query.questions[0].name.labels.empty());
        EXPECT_EQ(query.questions[0].type, proto::DnsType::NS);
        EXPECT_EQ(query.questions[0].dnsClass, proto::DnsClass::IN);
        EXPECT_TRUE(query.answers.empty() && query.authorities.empty() &&
                    query.additionals.empty());
        EXPECT_FALSE(query.edns);
    }
}

TEST_F(DiagnosisTest, DnsServerOutcomes) {
    struct Case {
        const char* name;
        Exchange status;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>& query)> reply;
        int32_t outcome;
        uint16_t rcode;
        Verdict verdict;
    };
    const Case cases[] = {
        {"a NOERROR answer", Exchange::Answered,
         [](const auto& q) { return test::replyTo(q).build(); }, 0, 0, Verdict::Pass},
        {"a SERVFAIL answer", Exchange::Answered,
         [](const auto& q) { return test::replyTo(q).rcode(2).build(); }, 0, 2, Verdict::Fail},
        {"an extended rcode", Exchange::Answered,
         [](const auto& q) { return test::replyTo(q).opt(1232, 1u << 24).build(); }, 0, 16,
         Verdict::Fail},
        {"the query itself echoed back (no QR)", Exchange::Answered,
         [](const auto& q) { return q; }, 4, 0, Verdict::Fail},
        {"bytes that are no DNS message", Exchange::Answered,
         [](const auto& q) { return std::vector<uint8_t>(q.begin(), q.begin() + 5); }, 4, 0,
         Verdict::Fail},
        {"timed out", Exchange::TimedOut, nullptr, 1, 0, Verdict::Fail},
        {"refused", Exchange::Refused, nullptr, 2, 0, Verdict::Fail},
        {"an error", Exchange::Error, nullptr, 3, 0, Verdict::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.dns->exchanges.setScript([&c](const net::DnsExchange& request, size_t) {
            net::DnsExchangeResult result;
            result.status = c.status;
            if (c.reply) result.reply = c.reply(request.message);
            if (c.status == Exchange::Error) result.message = "Network is unreachable";
            return test::FakeAnswer<net::DnsExchangeResult>{result};
        });
        const DiagnosisCheck check = checksOf(run()).at(Kind::DnsServers);
        ASSERT_EQ(check.dnsServers.size(), 1u);
        EXPECT_EQ(check.dnsServers[0].outcome, c.outcome);
        EXPECT_EQ(check.dnsServers[0].rcode, c.rcode);
        EXPECT_EQ(check.dnsServers[0].message,
                  c.status == Exchange::Error ? "Network is unreachable" : "");
        EXPECT_EQ(check.verdict, c.verdict);
    }

    fakes.dns->servers.returns({});
    const size_t asked = fakes.dns->exchanges.count();
    const DiagnosisCheck none = checksOf(run()).at(Kind::DnsServers);
    EXPECT_EQ(none.verdict, Verdict::Fail);
    EXPECT_TRUE(none.dnsServers.empty());
    EXPECT_EQ(fakes.dns->exchanges.count(), asked);
}

TEST_F(DiagnosisTest, SystemConnectivityVerdicts) {
    const std::pair<std::optional<net::SystemConnectivity>, Verdict> cases[] = {
        {std::nullopt, Verdict::Skipped},
        {net::SystemConnectivity{2, 0, false}, Verdict::Pass},
        {net::SystemConnectivity{0, 2, false}, Verdict::Pass},
        {net::SystemConnectivity{1, 1, false}, Verdict::Fail},
        {net::SystemConnectivity{0, 0, false}, Verdict::Fail},
        {net::SystemConnectivity{2, 2, true}, Verdict::Warning},
    };
    for (const auto& [connectivity, verdict] : cases) {
        SCOPED_TRACE(name(verdict));
        fakes.interface->connectivity.returns(connectivity);
        const DiagnosisCheck check = checksOf(run()).at(Kind::SystemConnectivity);
        EXPECT_EQ(check.verdict, verdict);
        EXPECT_EQ(bool(check.systemConnectivity), bool(connectivity));
    }
}

TEST_F(DiagnosisTest, ResolutionOfTheOutsideHost) {
    fakes.probe->addHost("v4.test", ip("203.0.113.10"));
    fakes.probe->addHost("both.test", ip("203.0.113.11"));
    fakes.probe->addHost("both.test", ip("2001:db8:2::11"));
    fakes.probe->resolves.setScript(
        [this](const std::string& host, const proto::IpAddress::Family& family) {
            net::ResolveResult result;
            if (host == "empty.test") {
                result.status = net::ResolveResult::Status::NoAddress;
                return result;
            }
            if (host == "flaky.test" && family == proto::IpAddress::Family::IPv4) {
                result.status = net::ResolveResult::Status::TryAgain;
                result.message = "Temporary failure in name resolution";
                return result;
            }
            if (host == "flaky.test") {
                result.status = net::ResolveResult::Status::Ok;
                result.address = ip("2001:db8:2::12");
                return result;
            }
            // IPv4 answers late, so that IPv6 comes first.
            if (host == "both.test" && family == proto::IpAddress::Family::IPv4)
                std::this_thread::sleep_for(100ms);
            return fakes.probe->tableAnswer(host, family);
        });

    struct Case {
        std::string host;
        Verdict verdict;
        std::vector<std::string> addresses;
        int32_t status;
        std::string message;
        std::string outside; // verdicts of kinds 8 and 9
    };
    const Case cases[] = {
        {"v4.test", Verdict::Pass, {"203.0.113.10"}, 0, "", "Warning Skipped"},
        {"both.test", Verdict::Pass, {"203.0.113.11", "2001:db8:2::11"}, 0, "", "Warning Warning"},
        {"flaky.test",
         Verdict::Pass,
         {"2001:db8:2::12"},
         0,
         "Temporary failure in name resolution",
         "Skipped Warning"},
        {"empty.test", Verdict::Fail, {}, 2, "", "Skipped Skipped"},
        {"missing.test", Verdict::Fail, {}, 1, "Name or service not known", "Skipped Skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        DiagnosisOptions options;
        options.host = c.host;
        const auto checks = checksOf(run(options));
        const DiagnosisCheck& check = checks.at(Kind::Resolution);
        EXPECT_EQ(check.host, c.host);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(texts(check.addresses), c.addresses);
        EXPECT_EQ(check.resolveStatus, c.status);
        EXPECT_EQ(check.resolveMessage, c.message);
        EXPECT_EQ(std::string(name(checks.at(Kind::Ipv4Outside).verdict)) + " " +
                      name(checks.at(Kind::Ipv6Outside).verdict),
                  c.outside);
        EXPECT_EQ(checks.at(Kind::Ipv6Outside).host, c.host);
    }
}

TEST_F(DiagnosisTest, OutsideVerdictsWithoutAnEchoReply) {
    const std::pair<Connect, Verdict> cases[] = {
        {Connect::Open, Verdict::Warning},  {Connect::Refused, Verdict::Warning},
        {Connect::TimedOut, Verdict::Fail}, {Connect::Unreachable, Verdict::Fail},
        {Connect::Error, Verdict::Fail},
    };
    DiagnosisOptions options;
    options.host = "203.0.113.10";
    for (const auto& [kind, verdict] : cases) {
        SCOPED_TRACE(int(kind));
        net::ConnectResult result;
        result.kind = kind;
        fakes.connect->connects.answerAll(result);
        const DiagnosisCheck check = checksOf(run(options)).at(Kind::Ipv4Outside);
        EXPECT_EQ(check.verdict, verdict);
        EXPECT_EQ(check.pings.size(), 1u); // the error ended the series
        ASSERT_TRUE(check.connection);
        EXPECT_EQ(check.connection->kind, kind);
    }
}

TEST_F(DiagnosisTest, OutsideChecksWithRepliesAndTheirRoutes) {
    fakes.probe->addHost("outside.test", ip("203.0.113.10"));
    fakes.probe->addHost("outside.test", ip("2001:db8:2::10"));
    planEchoes("203.0.113.10", {Echo::Reply, Echo::Reply});
    planEchoes("2001:db8:2::10", {Echo::Reply, Echo::Timeout, Echo::Reply});
    fakes.connect->connects.setScript([](const net::ConnectRequest& request, size_t) {
        net::ConnectResult result;
        result.kind = request.address.isV4() ? Connect::Open : Connect::Refused;
        return test::FakeAnswer<net::ConnectResult>{result};
    });
    fakes.interface->routeLookups.setScript([](const proto::IpAddress& target) {
        net::RouteLookup lookup;
        lookup.route =
            target.isV4() ? defaultRoute("198.51.100.1", 2) : defaultRoute("fe80::1%9", 9);
        return lookup;
    });
    DiagnosisOptions options;
    options.host = "outside.test";
    options.port = 8443;
    const auto checks = checksOf(run(options));

    const DiagnosisCheck& v4 = checks.at(Kind::Ipv4Outside);
    EXPECT_EQ(v4.verdict, Verdict::Pass);
    EXPECT_EQ(v4.host, "outside.test");
    EXPECT_EQ(v4.address->toString(), "203.0.113.10");
    EXPECT_EQ(v4.route->gateway->toString(), "198.51.100.1");
    EXPECT_EQ(v4.interfaceName, "en0");
    EXPECT_EQ(v4.pings.size(), 2u);

    const DiagnosisCheck& v6 = checks.at(Kind::Ipv6Outside);
    EXPECT_EQ(v6.verdict, Verdict::Warning); // answers, but the port is closed
    EXPECT_EQ(v6.address->toString(), "2001:db8:2::10");
    EXPECT_EQ(v6.route->interfaceIndex, 9u);
    EXPECT_EQ(v6.interfaceName, ""); // not in the interface list
    EXPECT_EQ(v6.pings.size(), 3u);

    const auto connects = fakes.connect->connects.calls();
    ASSERT_EQ(connects.size(), 2u);
    for (const auto& call : connects) {
        EXPECT_EQ(call.request.port, 8443);
        EXPECT_EQ(call.request.timeoutMs, 3000);
    }
    const auto lookups = fakes.interface->routeLookups.calls();
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(std::get<0>(lookups[0].args).toString(), "203.0.113.10");
    EXPECT_EQ(std::get<0>(lookups[1].args).toString(), "2001:db8:2::10");
}

// Stops at each kind of wait: nothing is reported after stopDiagnosis has
// returned, nothing further is sent, and the session lets go of its callback.
TEST_F(DiagnosisTest, StopWhileAnEchoIsOutstanding) {
    fakes.probe->echoes.holdAll();
    test::EventRecorder<DiagnosisEvent> events;
    const uint64_t id = engine->startDiagnosis({}, events.callback());
    ASSERT_TRUE(fakes.probe->echoes.waitForCount(1));
    engine->stopDiagnosis(id);
    const size_t reported = events.count();
    EXPECT_EQ(kindsOf(events.events()), "S0 C0 S1 C1 S2 ");
    EXPECT_TRUE(fakes.probe->echoes.answerHeld(0, echo(Echo::Reply, ip("198.51.100.1"))));
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), reported);
    EXPECT_EQ(fakes.probe->echoes.count(), 1u);
}

TEST_F(DiagnosisTest, StopCancelsTheRetryTimer) {
    planEchoes("198.51.100.1", {Echo::Timeout, Echo::Timeout, Echo::Timeout});
    test::EventRecorder<DiagnosisEvent> events;
    const uint64_t id = engine->startDiagnosis({}, events.callback());
    ASSERT_TRUE(fakes.probe->echoes.waitForCount(1));
    std::this_thread::sleep_for(50ms); // the timeout is in, the timer armed
    engine->stopDiagnosis(id);
    EXPECT_TRUE(events.waitForRelease(500ms)); // the timer's hold went with it
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(fakes.probe->echoes.count(), 1u);
    EXPECT_EQ(kindsOf(events.events()), "S0 C0 S1 C1 S2 ");
}

TEST_F(DiagnosisTest, StopWhileTheConnectIsOutstanding) {
    fakes.connect->connects.holdAll();
    DiagnosisOptions options;
    options.host = "203.0.113.10";
    test::EventRecorder<DiagnosisEvent> events;
    const uint64_t id = engine->startDiagnosis(options, events.callback());
    ASSERT_TRUE(fakes.connect->connects.waitForCount(1));
    engine->stopDiagnosis(id);
    const size_t reported = events.count();
    net::ConnectResult open;
    open.kind = Connect::Open;
    EXPECT_TRUE(fakes.connect->connects.answerHeld(0, open));
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), reported);
    const auto last = events.events().back();
    ASSERT_TRUE(std::holds_alternative<DiagnosisStepStarted>(last));
    EXPECT_EQ(std::get<DiagnosisStepStarted>(last).kind, Kind::Ipv4Outside);
}

TEST_F(DiagnosisTest, CallbackThatStopsOnAStepStartSendsNothingFurther) {
    // The start step waits for the interface read until the id is known.
    fakes.interface->interfaceList.hold();
    std::atomic<uint64_t> id{0};
    test::EventRecorder<DiagnosisEvent> events;
    auto record = events.callback();
    id = engine->startDiagnosis({}, [&, record](const DiagnosisEvent& event) {
        record(event);
        const auto* started = std::get_if<DiagnosisStepStarted>(&event);
        if (started && started->kind == Kind::Ipv4Gateway) engine->stopDiagnosis(id);
    });
    fakes.interface->interfaceList.release();
    ASSERT_TRUE(events.waitForCount(5));
    engine->runAndWait([] {}); // the start step has run to its end
    EXPECT_EQ(kindsOf(events.events()), "S0 C0 S1 C1 S2 ");
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

// Through the system's backends: this test program's namespace is the client,
// behind a router namespace that also holds the DNS servers, with the outside
// host one hop further.
class DiagnosisNetworkTest : public ::testing::Test {
protected:
    static constexpr uint16_t kOpenPort = 8443;
    static constexpr uint16_t kClosedPort = 8444;

    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        if (!runtime.failure().empty()) GTEST_SKIP() << runtime.failure();
        const std::string self = test::TestNetwork::self;
        router = net.addHost("router");
        outside = net.addHost("outside");
        net.makeRouter(router);
        net.link(self, "cvd0", {"198.51.100.1/24", "2001:db8:1::1/64"}, router, "eth0",
                 {"198.51.100.2/24", "198.51.100.53/24", "198.51.100.54/24", "2001:db8:1::2/64"});
        net.link(router, "eth1", {"203.0.113.1/24", "2001:db8:2::1/64"}, outside, "eth0",
                 {"203.0.113.10/24", "2001:db8:2::10/64"});
        net.addRoute(self, "default", "198.51.100.2");
        net.addRoute(self, "::/0", "2001:db8:1::2");
        net.addRoute(outside, "default", "203.0.113.1");
        net.addRoute(outside, "::/0", "2001:db8:2::1");
        test::replaceEtcFile("/etc/resolv.conf",
                             "nameserver 198.51.100.53\nnameserver 198.51.100.54\n");
        test::replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n203.0.113.10\toutside.test\n"
                                           "2001:db8:2::10\toutside.test\n");

        net.runIn(router, [this] {
            answering = std::make_unique<test::DnsTestResponder>(
                "198.51.100.53", 53, [](const test::ReceivedDnsQuery& query) {
                    return test::DnsReply{
                        {test::replyTo(query.message)
                             .ra()
                             .answer("", 2, 518400, test::rdataName("a.root-servers.net"))
                             .build()}};
                });
            silent = std::make_unique<test::DnsTestResponder>(
                "198.51.100.54", 53,
                [](const test::ReceivedDnsQuery&) { return test::DnsReply{}; });
        });
        // The outside host listens on one port, so that the kernel accepts
        // connections there and refuses them everywhere else.
        net.runIn(outside, [this] {
            listener = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int off = 0;
            ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            sockaddr_in6 local{};
            local.sin6_family = AF_INET6;
            local.sin6_port = htons(kOpenPort);
            local.sin6_addr = in6addr_any;
            ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0)
                << std::strerror(errno);
            ASSERT_EQ(::listen(listener, 16), 0);
        });

        engine = fakes.makeEngine({.probe = net::createSystemBackend(),
                                   .dns = net::createSystemDnsBackend(),
                                   .connect = net::createSystemConnectBackend(),
                                   .neighbor = net::createSystemNeighborBackend(),
                                   .interface = net::createSystemInterfaceBackend(),
                                   .wifi = nullptr});
    }

    void TearDown() override {
        engine.reset();
        if (listener >= 0) ::close(listener);
    }

    std::map<Kind, DiagnosisCheck> diagnose(const DiagnosisOptions& options) {
        test::EventRecorder<DiagnosisEvent> events;
        engine->startDiagnosis(options, events.callback());
        EXPECT_TRUE(events.waitForRelease(60s)) << "the session did not end";
        const std::vector<DiagnosisEvent> got = events.events();
        EXPECT_TRUE(!got.empty() && std::holds_alternative<DiagnosisFinished>(got.back()));
        return checksOf(got);
    }

    static bool hasNetworkManagerClient() { return ::access("/usr/bin/nmcli", X_OK) == 0; }

    test::ResolvedRuntime runtime;
    test::TestNetwork net;
    std::string router;
    std::string outside;
    std::unique_ptr<test::DnsTestResponder> answering;
    std::unique_ptr<test::DnsTestResponder> silent;
    int listener = -1;
    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine;
};

TEST_F(DiagnosisNetworkTest, EverythingAnswersButOneDnsServer) {
    DiagnosisOptions options;
    options.host = "outside.test";
    options.port = kOpenPort;
    const auto checks = diagnose(options);
    ASSERT_EQ(checks.size(), 10u);
    const uint32_t index = if_nametoindex("cvd0");

    const DiagnosisCheck& interfaces = checks.at(Kind::Interfaces);
    EXPECT_EQ(interfaces.verdict, Verdict::Pass);
    ASSERT_EQ(interfaces.interfaces.size(), 1u);
    EXPECT_EQ(interfaces.interfaces[0].name, "cvd0");

    const DiagnosisCheck& v4Setup = checks.at(Kind::Ipv4Setup);
    EXPECT_EQ(v4Setup.verdict, Verdict::Pass);
    EXPECT_EQ(v4Setup.address->toString(), "198.51.100.1");
    EXPECT_EQ(v4Setup.interfaceName, "cvd0");
    EXPECT_EQ(v4Setup.route->gateway->toString(), "198.51.100.2");
    const DiagnosisCheck& v6Setup = checks.at(Kind::Ipv6Setup);
    EXPECT_EQ(v6Setup.verdict, Verdict::Pass);
    EXPECT_EQ(v6Setup.address->toString(), "2001:db8:1::1");

    for (const Kind kind : {Kind::Ipv4Gateway, Kind::Ipv6Gateway}) {
        const DiagnosisCheck& check = checks.at(kind);
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(check.verdict, Verdict::Pass);
        ASSERT_EQ(check.pings.size(), 2u);
        EXPECT_EQ(check.pings[0].responder->toString(), check.address->toString());
        EXPECT_FALSE(check.neighbor);
        EXPECT_EQ(check.route->interfaceIndex, index);
    }

    const DiagnosisCheck& dns = checks.at(Kind::DnsServers);
    EXPECT_EQ(dns.verdict, Verdict::Warning);
    ASSERT_EQ(dns.dnsServers.size(), 2u);
    EXPECT_EQ(dns.dnsServers[0].server.toString(), "198.51.100.53");
    EXPECT_EQ(dns.dnsServers[0].outcome, 0);
    EXPECT_EQ(dns.dnsServers[0].rcode, 0);
    EXPECT_EQ(dns.dnsServers[1].server.toString(), "198.51.100.54");
    EXPECT_EQ(dns.dnsServers[1].outcome, 1);
    ASSERT_EQ(answering->received().size(), 1u);
    EXPECT_EQ(silent->received().size(), 1u);

    if (!hasNetworkManagerClient()) {
        EXPECT_EQ(checks.at(Kind::SystemConnectivity).verdict, Verdict::Skipped);
    }

    const DiagnosisCheck& resolution = checks.at(Kind::Resolution);
    EXPECT_EQ(resolution.verdict, Verdict::Pass);
    EXPECT_EQ(texts(resolution.addresses),
              (std::vector<std::string>{"203.0.113.10", "2001:db8:2::10"}));

    for (const Kind kind : {Kind::Ipv4Outside, Kind::Ipv6Outside}) {
        const DiagnosisCheck& check = checks.at(kind);
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(check.verdict, Verdict::Pass);
        EXPECT_EQ(check.pings.size(), 2u);
        ASSERT_TRUE(check.connection);
        EXPECT_EQ(check.connection->kind, Connect::Open);
        ASSERT_TRUE(check.route);
        EXPECT_EQ(check.interfaceName, "cvd0");
    }
    EXPECT_EQ(checks.at(Kind::Ipv4Outside).route->gateway->toString(), "198.51.100.2");
}

TEST_F(DiagnosisNetworkTest, SilentAndMissingGatewaysAndAClosedPort) {
    // The router ignores echoes to itself but forwards them; the IPv6 default
    // route points at an address nobody has.
    net.exec(router, "sysctl -qw net.ipv4.icmp_echo_ignore_all=1");
    test::mustRun("ip -6 route replace default via 2001:db8:1::77");
    test::replaceEtcFile("/etc/resolv.conf", "nameserver 198.51.100.53\n");
    DiagnosisOptions options;
    options.host = "203.0.113.10";
    options.port = kClosedPort;
    const auto checks = diagnose(options);

    const DiagnosisCheck& v4 = checks.at(Kind::Ipv4Gateway);
    EXPECT_EQ(v4.verdict, Verdict::Warning);
    EXPECT_EQ(v4.pings.size(), 3u);
    EXPECT_EQ(replies(v4), 0u);
    ASSERT_TRUE(v4.neighbor);
    EXPECT_EQ(v4.neighbor->status, net::NeighborResult::Status::Found);
    EXPECT_TRUE(v4.neighbor->mac);

    const DiagnosisCheck& v6 = checks.at(Kind::Ipv6Gateway);
    EXPECT_EQ(v6.verdict, Verdict::Fail);
    EXPECT_EQ(v6.address->toString(), "2001:db8:1::77");
    EXPECT_EQ(replies(v6), 0u);
    ASSERT_TRUE(v6.neighbor);
    EXPECT_EQ(v6.neighbor->status, net::NeighborResult::Status::NotFound);

    EXPECT_EQ(checks.at(Kind::DnsServers).verdict, Verdict::Pass);
    EXPECT_FALSE(checks.contains(Kind::Resolution));

    // The host answers echoes and refuses the port: reachable, but not there.
    const DiagnosisCheck& outsideV4 = checks.at(Kind::Ipv4Outside);
    EXPECT_EQ(outsideV4.verdict, Verdict::Warning);
    EXPECT_EQ(replies(outsideV4), 2u);
    ASSERT_TRUE(outsideV4.connection);
    EXPECT_EQ(outsideV4.connection->kind, Connect::Refused);
    EXPECT_EQ(checks.at(Kind::Ipv6Outside).verdict, Verdict::Skipped);
}

} // namespace
} // namespace corvane::engine
