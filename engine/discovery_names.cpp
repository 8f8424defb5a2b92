// Name lookups of a discovery session: reverse DNS names of new addresses and
// the names (mDNS, LLMNR, NetBIOS) and DNS-SD services that new machines give
// themselves.
//
// NOT BUILT YET. The sightings already decide what is asked: sighted() queues
// each new address in reverseQueue (once, by reverseAsked) and calls
// lookUpNeighborNames(), then askLanNames() for the machine. Until the lookups
// exist these only drop what was queued, so that a session without watch still
// ends right after its sweep (endDiscoveryIfDone waits for empty queues and no
// lookups in flight). Replace the three bodies below; every result handler
// must end with `endDiscoveryIfDone(session)` when the session is not stopped.

#include "engine/discovery_session.h"

namespace corvane::engine {

void Engine::lookUpNeighborNames(const std::shared_ptr<DiscoverySession>& session) {
    session->reverseQueue.clear();
}

void Engine::askLanNames(const std::shared_ptr<DiscoverySession>& session, uint32_t,
                         const proto::MacAddress&, const proto::IpAddress&) {
    sendLanQueries(session);
}

void Engine::sendLanQueries(const std::shared_ptr<DiscoverySession>& session) {
    session->lanQueue.clear();
}

} // namespace corvane::engine
