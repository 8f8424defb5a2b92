// DNS queries: a list of questions, at most four in flight, each tried at one
// server after the other with a fixed number of tries per server. A truncated
// UDP answer is asked again over TCP at the same server. An answered query with
// askZone may add a follow-up question at the zone that its answer's authority
// section names. Each try's time-out is the backend's.

#include "engine/dns_query_types.h"
#include "engine/engine.h"

#include "net/random_id.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::DnsSession {
    struct Server {
        proto::IpAddress address;
        uint16_t port = dnsPort;
    };
    struct Query {
        Query(proto::DnsName name, proto::DnsType type, const DnsQueryOptions& options,
              bool askZone, bool dependent = false);
        // Whether the response answers the latest try.
        bool answeredBy(const proto::DnsMessage& response) const;
        // Why a response that answeredBy turns down is no answer, in a sentence.
        std::string mismatchText(const proto::DnsMessage& response) const;

        proto::DnsName name;
        proto::DnsType type = proto::DnsType::A;
        uint16_t dnsClass = 1;
        bool askZone = false;
        bool dependent = false;
        bool dropped = false;
        bool failed = false;          // no server answered it
        size_t serverIndex = 0;       // into servers
        int transport = 0;            // 0 UDP, 1 TCP
        int attempt = 0;              // tries at this server in this transport phase
        uint16_t id = 0;              // message id of the latest try
        std::vector<uint8_t> request; // wire form of the latest try
    };

    uint64_t id = 0;
    DnsQueryOptions options;
    std::function<void(const DnsEvent&)> callback;
    // Filled once by the set-up; no query starts before.
    std::vector<Server> servers;
    std::vector<Query> queries;
    size_t nextQuery = 0; // queries below it have started or were skipped
    int inFlight = 0;
    std::optional<std::chrono::steady_clock::time_point> started;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;

constexpr int maxInFlight = 4;
constexpr uint16_t nsidOption = 3;

// The transport a query starts with at each server.
int firstTransport(const DnsQueryOptions& options) {
    return options.transport == 2 ? 1 : 0;
}

// The zone to ask again: the owner of the first authority SOA when it is a
// proper parent of the name that the answer's CNAME chain from `name` ends at,
// and the answer is a NOERROR one without a record of the asked type.
std::optional<proto::DnsName> followUpZone(const proto::DnsMessage& response,
                                           const proto::DnsName& name, proto::DnsType type) {
    if (response.rcode != 0 || response.tc) return std::nullopt;
    const auto& answers = response.answers;
    if (std::ranges::any_of(answers, [&](const proto::DnsRecord& r) { return r.type == type; }))
        return std::nullopt;

    proto::DnsName target = name;
    for (size_t step = 0; step < answers.size(); ++step) {
        const auto cname = std::ranges::find_if(answers, [&](const proto::DnsRecord& r) {
            return r.type == proto::DnsType::CNAME && r.name.sameAs(target);
        });
        if (cname == answers.end()) break;
        // The text of data that did not fit a CNAME is no name.
        if (cname->malformed) return std::nullopt;
        auto next = proto::DnsName::fromText(cname->text);
        if (!next) return std::nullopt;
        target = std::move(*next);
    }

    const auto soa = std::ranges::find_if(response.authorities, [](const proto::DnsRecord& r) {
        return r.type == proto::DnsType::SOA;
    });
    if (soa == response.authorities.end()) return std::nullopt;
    const proto::DnsName& owner = soa->name;
    const size_t n = owner.labels.size();
    if (owner.sameAs(target) || n > target.labels.size()) return std::nullopt;
    const auto suffix = proto::DnsName::fromLabels(std::vector<std::string>(
        target.labels.end() - static_cast<ptrdiff_t>(n), target.labels.end()));
    if (!suffix || !suffix->sameAs(owner)) return std::nullopt;
    return owner;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

Engine::DnsSession::Query::Query(proto::DnsName name, proto::DnsType type,
                                 const DnsQueryOptions& options, bool askZone, bool dependent)
    : name(std::move(name)), type(type), dnsClass(options.dnsClass), askZone(askZone),
      dependent(dependent), transport(firstTransport(options)) {}

// A response with the try's id and either its one question (the name in any
// letter case) or, for an error, none.
bool Engine::DnsSession::Query::answeredBy(const proto::DnsMessage& response) const {
    if (!response.qr || response.id != id) return false;
    if (response.questions.empty()) return response.rcode != 0;
    if (response.questions.size() != 1) return false;
    const proto::DnsQuestion& question = response.questions.front();
    return question.type == type && static_cast<uint16_t>(question.dnsClass) == dnsClass &&
           question.name.sameAs(name);
}

namespace {

std::string questionText(const proto::DnsName& name, proto::DnsType type, uint16_t dnsClass) {
    return name.toText() + " " + proto::dnsTypeName(type) + " " +
           proto::dnsClassName(static_cast<proto::DnsClass>(dnsClass));
}

} // namespace

std::string Engine::DnsSession::Query::mismatchText(const proto::DnsMessage& response) const {
    if (response.id != id)
        return "The response carries ID " + std::to_string(response.id) + ", not the query's ID " +
               std::to_string(id) + ".";
    if (!response.qr) return "The message that came back is no response: its QR bit is clear.";
    if (response.questions.empty()) return "The response has neither a question nor an error code.";
    if (response.questions.size() != 1)
        return "The response holds " + std::to_string(response.questions.size()) +
               " questions, not the query's one.";
    const proto::DnsQuestion& question = response.questions.front();
    return "The response is about " +
           questionText(question.name, question.type, static_cast<uint16_t>(question.dnsClass)) +
           ", not " + questionText(name, type, dnsClass) + ".";
}

uint64_t Engine::startDnsQuery(std::vector<DnsQuery> queries, const DnsQueryOptions& options,
                               std::function<void(const DnsEvent&)> callback) {
    auto session = std::make_shared<DnsSession>();
    DnsQueryOptions& own = session->options;
    own = options;
    own.udpPayloadSize = std::clamp(own.udpPayloadSize, 512, 65535);
    own.timeout = std::clamp(own.timeout, milliseconds(100), milliseconds(60000));
    own.tries = std::clamp(own.tries, 1, 10);
    session->queries.reserve(queries.size());
    for (DnsQuery& query : queries)
        session->queries.emplace_back(std::move(query.name), query.type, own, query.askZone,
                                      query.dependent);
    session->callback = std::move(callback);
    return startSession(
        dnsSessions, std::move(session),
        [this](const std::shared_ptr<DnsSession>& session) { setUpDnsQuery(session); });
}

uint64_t Engine::startDnsQuery(const proto::DnsName& name, const std::vector<proto::DnsType>& types,
                               const DnsQueryOptions& options,
                               std::function<void(const DnsEvent&)> callback) {
    std::vector<DnsQuery> queries;
    queries.reserve(types.size());
    for (proto::DnsType type : types)
        queries.push_back({name, type, false});
    return startDnsQuery(std::move(queries), options, std::move(callback));
}

void Engine::dropDnsQueries(uint64_t id, std::vector<int> queries) {
    loop.post([this, id, queries = std::move(queries)] {
        const auto found = dnsSessions.find(id);
        if (found == dnsSessions.end()) return;
        dropDnsQueriesNow(found->second, queries);
    });
}

void Engine::stopDnsQuery(uint64_t id) {
    stopSession(dnsSessions, id, &Engine::endDnsQuery);
}

void Engine::endDnsQuery(uint64_t id) {
    endSession(dnsSessions, id);
}

std::vector<net::SystemDnsServer> Engine::systemDnsServers() {
    return dnsBackend->systemServers();
}

void Engine::setUpDnsQuery(const std::shared_ptr<DnsSession>& session) {
    // Queries that a drop left pending start here, and a session whose
    // queries were all dropped meanwhile finishes here.
    auto begin = [this](const std::shared_ptr<DnsSession>& session) {
        startDnsQueries(session);
        finishDnsQueryIfDone(session);
    };

    if (const auto& server = session->options.server) {
        const uint16_t port = server->port.value_or(dnsPort);
        if (server->address) {
            session->servers.push_back({*server->address, port});
            begin(session);
            return;
        }
        resolveServer(server->host, [this, session, port, begin](const net::ResolveResult& result) {
            if (session->stopped) return;
            if (!result.address) {
                failDns(session, DnsFailed{-1, DnsFailed::ServerNotResolved,
                                           static_cast<int>(result.status), result.message});
                return;
            }
            session->servers.push_back({*result.address, port});
            begin(session);
        });
        return;
    }

    // The system configuration is read on a worker; a worker that cannot
    // start leaves no server to ask.
    readForSession(
        session, [backend = dnsBackend] { return backend->systemServers(); },
        [this, begin](const std::shared_ptr<DnsSession>& session,
                      std::vector<net::SystemDnsServer>& system) {
            session->servers.reserve(system.size());
            for (net::SystemDnsServer& entry : system)
                session->servers.push_back({std::move(entry.address), dnsPort});
            if (session->servers.empty()) {
                failDns(session, DnsFailed{-1, DnsFailed::NoSystemServer, 0, {}});
                return;
            }
            begin(session);
        },
        [](std::string) { return std::vector<net::SystemDnsServer>(); });
}

void Engine::startDnsQueries(const std::shared_ptr<DnsSession>& session) {
    // Before the set-up has found the servers nothing may start.
    if (session->servers.empty()) return;
    if (session->queries.empty()) {
        emit(*session, DnsFinished{0});
        endDnsQuery(session->id);
        return;
    }
    while (!session->stopped && session->inFlight < maxInFlight &&
           session->nextQuery < session->queries.size()) {
        const size_t index = session->nextQuery++;
        if (session->queries[index].dropped) continue;
        ++session->inFlight;
        askDns(session, index);
    }
}

void Engine::askDns(const std::shared_ptr<DnsSession>& session, size_t index) {
    const DnsQueryOptions& options = session->options;
    DnsSession::Query& query = session->queries[index];
    ++query.attempt;

    proto::DnsMessage message;
    // Drawn from the kernel for every try, so that no sender off the path can
    // predict it.
    message.id = net::randomQueryId();
    message.rd = options.recursionDesired;
    message.ad = options.authenticData;
    message.cd = options.checkingDisabled;
    message.questions.push_back({query.name, query.type, proto::DnsClass{query.dnsClass}});
    if (options.edns) {
        proto::DnsEdns edns;
        edns.udpPayloadSize = static_cast<uint16_t>(options.udpPayloadSize);
        edns.dnssecOk = options.dnssecOk;
        if (options.nsid) edns.options.push_back({nsidOption, {}});
        message.edns = std::move(edns);
    }
    query.id = message.id;
    query.request = proto::buildDnsMessage(message);

    const DnsSession::Server& server = session->servers[query.serverIndex];
    if (!session->started) session->started = std::chrono::steady_clock::now();
    if (!emit(*session, DnsSent{static_cast<int>(index), server.address, server.port,
                                query.transport, query.attempt, options.tries}))
        return;

    net::DnsExchange exchange;
    exchange.server = server.address;
    exchange.port = server.port;
    exchange.transport =
        query.transport == 1 ? net::DnsExchange::Transport::Tcp : net::DnsExchange::Transport::Udp;
    exchange.message = query.request;
    exchange.timeoutMs = options.timeout.count();
    callBackend<net::DnsExchangeResult>(
        [this, &exchange](auto callback) {
            dnsBackend->exchange(loop, exchange, std::move(callback));
        },
        [this, session, index](const net::DnsExchangeResult& result) {
            dnsExchanged(session, index, result);
        },
        [](std::string reason) {
            net::DnsExchangeResult result;
            result.status = net::DnsExchangeResult::Status::Error;
            result.message = std::move(reason);
            return result;
        });
}

void Engine::dnsExchanged(const std::shared_ptr<DnsSession>& session, size_t index,
                          const net::DnsExchangeResult& result) {
    if (session->stopped) return;
    using Status = net::DnsExchangeResult::Status;
    using Reason = DnsTryFailed::Reason;
    // A try that ended without an answer after the server sent something
    // else is told by what it sent: that says more than the silence after it.
    if (result.ignored && result.status != Status::Answered) {
        std::string error;
        const std::optional<proto::DnsMessage> seen =
            proto::parseDnsMessage(*result.ignored, &error);
        if (!seen)
            dnsTryFailed(session, index, Reason::Malformed, std::move(error), result.elapsedMs);
        else
            dnsTryFailed(session, index, Reason::Mismatch,
                         session->queries[index].mismatchText(*seen), result.elapsedMs);
        return;
    }
    switch (result.status) {
    case Status::Answered:
        break;
    case Status::TimedOut:
        dnsTryFailed(session, index, Reason::Timeout, {}, result.elapsedMs);
        return;
    case Status::Refused:
        dnsTryFailed(session, index, Reason::Refused, {}, result.elapsedMs);
        return;
    default:
        dnsTryFailed(session, index, Reason::SocketError, result.message, result.elapsedMs);
        return;
    }

    std::string error;
    std::optional<proto::DnsMessage> parsed = proto::parseDnsMessage(result.reply, &error);
    if (!parsed) {
        dnsTryFailed(session, index, Reason::Malformed, std::move(error), result.elapsedMs);
        return;
    }
    DnsSession::Query& query = session->queries[index];
    if (!query.answeredBy(*parsed)) {
        dnsTryFailed(session, index, Reason::Mismatch, query.mismatchText(*parsed),
                     result.elapsedMs);
        return;
    }
    const DnsSession::Server& server = session->servers[query.serverIndex];

    if (parsed->tc && query.transport == 0 && session->options.transport == 0) {
        if (!emit(*session, DnsTryFailed{static_cast<int>(index),
                                         server.address,
                                         server.port,
                                         0,
                                         query.attempt,
                                         Reason::Truncated,
                                         {},
                                         result.elapsedMs}))
            return;
        DnsSession::Query& again = session->queries[index];
        again.transport = 1;
        again.attempt = 0;
        askDns(session, index);
        return;
    }

    // The query is done with its request bytes; they go with the event.
    DnsAnswered answered{static_cast<int>(index),  server.address, server.port,
                         query.transport,          eventTimeNow(), result.elapsedMs,
                         std::move(query.request), result.reply,   std::move(*parsed)};
    if (query.askZone) {
        if (auto zone = followUpZone(answered.message, query.name, query.type)) {
            const proto::DnsType type = query.type;
            const size_t added = session->queries.size();
            // Invalidates `query`.
            session->queries.emplace_back(*zone, type, session->options, false);
            if (!emit(*session, DnsQueryAdded{static_cast<int>(added), static_cast<int>(index),
                                              std::move(*zone), type, false}))
                return;
        }
    }
    if (!emit(*session, std::move(answered))) return;
    dnsQueryEnded(session);
}

void Engine::dnsTryFailed(const std::shared_ptr<DnsSession>& session, size_t index,
                          DnsTryReason reason, std::string message, double elapsed) {
    {
        const DnsSession::Query& query = session->queries[index];
        const DnsSession::Server& server = session->servers[query.serverIndex];
        if (!emit(*session, DnsTryFailed{static_cast<int>(index), server.address, server.port,
                                         query.transport, query.attempt, reason, std::move(message),
                                         elapsed}))
            return;
    }
    DnsSession::Query& query = session->queries[index];
    const bool moveOn =
        reason == DnsTryFailed::Reason::Refused || reason == DnsTryFailed::Reason::SocketError;
    if (!moveOn && query.attempt < session->options.tries) {
        askDns(session, index);
        return;
    }
    if (query.serverIndex + 1 < session->servers.size()) {
        ++query.serverIndex;
        query.attempt = 0;
        query.transport = firstTransport(session->options);
        askDns(session, index);
        return;
    }
    query.failed = true;
    if (!emit(*session, DnsFailed{static_cast<int>(index), DnsFailed::NoAnswer, 0, {}})) return;
    // Before the freed slot is given to the next query.
    if (!session->queries[index].dependent && !dropDependentsOfFailedSession(session)) return;
    dnsQueryEnded(session);
}

// Once every query the others depend on has failed, the dependent ones not
// yet started are given up: a silent server would otherwise hold the session
// for all their tries too. Those under way finish. False once stopped.
bool Engine::dropDependentsOfFailedSession(const std::shared_ptr<DnsSession>& session) {
    const auto& queries = session->queries;
    if (std::ranges::any_of(queries,
                            [](const DnsSession::Query& q) { return !q.dependent && !q.failed; }))
        return true;
    std::vector<int> pending;
    for (size_t i = session->nextQuery; i < queries.size(); ++i)
        if (queries[i].dependent && !queries[i].dropped) pending.push_back(static_cast<int>(i));
    if (pending.empty()) return true;
    for (const int index : pending)
        session->queries[static_cast<size_t>(index)].dropped = true;
    return emit(*session, DnsQueriesDropped{std::move(pending)});
}

void Engine::dnsQueryEnded(const std::shared_ptr<DnsSession>& session) {
    --session->inFlight;
    startDnsQueries(session);
    finishDnsQueryIfDone(session);
}

void Engine::finishDnsQueryIfDone(const std::shared_ptr<DnsSession>& session) {
    if (session->stopped || session->servers.empty() || session->inFlight > 0 ||
        session->nextQuery < session->queries.size())
        return;
    const double elapsed = session->started ? millisecondsSince(*session->started) : 0;
    emit(*session, DnsFinished{elapsed});
    endDnsQuery(session->id);
}

void Engine::failDns(const std::shared_ptr<DnsSession>& session, DnsFailed failed) {
    if (emit(*session, std::move(failed))) emit(*session, DnsFinished{0});
    endDnsQuery(session->id);
}

void Engine::dropDnsQueriesNow(const std::shared_ptr<DnsSession>& session,
                               const std::vector<int>& queries) {
    std::vector<int> dropped;
    for (const int index : queries) {
        // Started (or negative), out of range, or dropped before.
        if (index < 0 || static_cast<size_t>(index) < session->nextQuery ||
            static_cast<size_t>(index) >= session->queries.size())
            continue;
        DnsSession::Query& query = session->queries[static_cast<size_t>(index)];
        if (query.dropped) continue;
        query.dropped = true;
        dropped.push_back(index);
    }
    if (dropped.empty()) return;
    if (!emit(*session, DnsQueriesDropped{std::move(dropped)})) return;
    // Dropping the last pending queries can end the session.
    startDnsQueries(session);
    finishDnsQueryIfDone(session);
}

} // namespace corvane::engine
