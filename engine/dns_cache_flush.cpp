// The DNS cache flush session: hands the flush to the interface backend and
// passes its one result on.

#include "engine/dns_cache_flush_types.h"
#include "engine/engine.h"

namespace corvane::engine {

struct Engine::DnsCacheFlushSession {
    uint64_t id = 0;
    std::function<void(const DnsCacheFlushed&)> callback;
    std::chrono::steady_clock::time_point start{}; // when the flush was handed to the backend
    bool stopped = false;
};

uint64_t Engine::startDnsCacheFlush(std::function<void(const DnsCacheFlushed&)> callback) {
    auto session = std::make_shared<DnsCacheFlushSession>();
    session->callback = std::move(callback);
    return startSession(
        dnsCacheFlushSessions, std::move(session),
        [this](const std::shared_ptr<DnsCacheFlushSession>& session) {
            session->start = std::chrono::steady_clock::now();
            callBackend<net::DnsCacheFlushResult>(
                [this](auto callback) {
                    interfaceBackend->flushDnsCache(loop, std::move(callback));
                },
                [this, session](const net::DnsCacheFlushResult& result) {
                    if (session->stopped) return;
                    const std::chrono::duration<double, std::milli> elapsed =
                        std::chrono::steady_clock::now() - session->start;
                    emit(*session, DnsCacheFlushed{eventTimeNow(), result, elapsed.count()});
                    endDnsCacheFlush(session->id);
                },
                [](std::string reason) {
                    net::DnsCacheFlushResult result;
                    result.status = net::DnsCacheFlushResult::Status::Failed;
                    result.message = std::move(reason);
                    return result;
                });
        });
}

void Engine::stopDnsCacheFlush(uint64_t id) {
    stopSession(dnsCacheFlushSessions, id, &Engine::endDnsCacheFlush);
}

void Engine::endDnsCacheFlush(uint64_t id) {
    endSession(dnsCacheFlushSessions, id);
}

} // namespace corvane::engine
