// Whois: the query goes to the first server, then along the referral each
// answer names, until an answer names none, names a server already asked, or
// five servers have been asked. Each exchange's time-out is the backend's.

#include "engine/engine.h"
#include "engine/whois_types.h"

#include "net/whois_backend.h"

#include <algorithm>
#include <string_view>

namespace corvane::engine {

struct Engine::WhoisSession {
    uint64_t id = 0;
    std::string query; // as the caller passed it
    std::chrono::milliseconds timeout{10000};
    proto::WhoisServer firstServer;
    std::function<void(const WhoisEvent&)> callback;
    std::vector<proto::WhoisServer> asked; // in order, the first server included
    std::chrono::steady_clock::time_point started;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;

constexpr size_t maxServers = 5;
constexpr uint64_t maxAnswerBytes = 1048576;

std::string_view withoutTrailingDot(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    return host;
}

bool sameServer(const proto::WhoisServer& a, const proto::WhoisServer& b) {
    if (a.port != b.port) return false;
    const std::string_view x = withoutTrailingDot(a.host);
    const std::string_view y = withoutTrailingDot(b.host);
    return std::ranges::equal(x, y, [](char l, char r) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(l) == lower(r);
    });
}

int failureKind(net::WhoisResult::Status status) {
    switch (status) {
    case net::WhoisResult::Status::TimedOut:
        return WhoisFailed::TimedOut;
    case net::WhoisResult::Status::Refused:
        return WhoisFailed::Refused;
    default:
        return WhoisFailed::OtherError;
    }
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

uint64_t Engine::startWhois(std::string query, const WhoisOptions& options,
                            std::function<void(const WhoisEvent&)> callback) {
    auto session = std::make_shared<WhoisSession>();
    session->query = std::move(query);
    session->timeout = std::clamp(options.timeout, milliseconds(100), milliseconds(60000));
    session->firstServer = options.firstServer;
    if (session->firstServer.host.empty())
        session->firstServer = WhoisOptions{}.firstServer;
    else if (session->firstServer.port == 0)
        session->firstServer.port = whoisPort;
    session->callback = std::move(callback);
    return startSession(
        whoisSessions, std::move(session),
        [this](const std::shared_ptr<WhoisSession>& session) { beginWhois(session); });
}

void Engine::stopWhois(uint64_t id) {
    stopSession(whoisSessions, id, &Engine::endWhois);
}

void Engine::endWhois(uint64_t id) {
    endSession(whoisSessions, id);
}

void Engine::beginWhois(const std::shared_ptr<WhoisSession>& session) {
    session->started = std::chrono::steady_clock::now();
    // A line break or control character would end the query line early and
    // hand the server further lines of the user's making: nothing is sent.
    if (std::string problem = net::whoisQueryError(session->query); !problem.empty()) {
        WhoisFailed failed;
        failed.server = session->firstServer;
        failed.kind = WhoisFailed::OtherError;
        failed.message = std::move(problem);
        failWhois(session, std::move(failed));
        return;
    }
    askWhois(session, session->firstServer);
}

void Engine::askWhois(const std::shared_ptr<WhoisSession>& session,
                      const proto::WhoisServer& server) {
    session->asked.push_back(server);
    if (!emit(*session, WhoisAsked{server})) return;
    resolveServer(server.host, [this, session, server](const net::ResolveResult& resolved) {
        if (session->stopped) return;
        if (!resolved.address) {
            WhoisFailed failed;
            failed.server = server;
            failed.kind = WhoisFailed::NotResolved;
            failed.resolveStatus = static_cast<int>(resolved.status);
            failed.message = resolved.message;
            failWhois(session, std::move(failed));
            return;
        }
        net::WhoisRequest request;
        request.server = *resolved.address;
        request.port = server.port;
        request.query = session->query;
        request.timeoutMs = session->timeout.count();
        request.maxBytes = maxAnswerBytes;
        callBackend<net::WhoisResult>(
            [this, &request](auto callback) {
                whoisBackend->query(loop, request, std::move(callback));
            },
            [this, session, server, address = *resolved.address](const net::WhoisResult& result) {
                whoisAnswered(session, server, address, result);
            },
            [](std::string reason) {
                net::WhoisResult result;
                result.status = net::WhoisResult::Status::Error;
                result.message = std::move(reason);
                return result;
            });
    });
}

void Engine::whoisAnswered(const std::shared_ptr<WhoisSession>& session,
                           const proto::WhoisServer& server, const proto::IpAddress& address,
                           const net::WhoisResult& result) {
    if (session->stopped) return;
    if (result.status != net::WhoisResult::Status::Ok) {
        WhoisFailed failed;
        failed.server = server;
        failed.address = address;
        failed.kind = failureKind(result.status);
        failed.message = result.message;
        failed.partialText = result.text;
        failed.elapsed = result.elapsedMs;
        failWhois(session, std::move(failed));
        return;
    }
    if (!emit(*session, WhoisAnswered{server, address, eventTimeNow(), result.elapsedMs,
                                      result.text, result.truncated}))
        return;

    const std::optional<proto::WhoisServer> referral = proto::findWhoisReferral(result.text);
    if (!referral || session->asked.size() >= maxServers ||
        std::ranges::any_of(session->asked, [&](const proto::WhoisServer& asked) {
            return sameServer(asked, *referral);
        })) {
        finishWhois(session);
        return;
    }
    askWhois(session, *referral);
}

void Engine::failWhois(const std::shared_ptr<WhoisSession>& session, WhoisFailed failed) {
    if (!emit(*session, std::move(failed))) return;
    finishWhois(session);
}

void Engine::finishWhois(const std::shared_ptr<WhoisSession>& session) {
    emit(*session, WhoisFinished{millisecondsSince(session->started)});
    endWhois(session->id);
}

} // namespace corvane::engine
