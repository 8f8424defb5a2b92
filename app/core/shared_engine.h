#pragma once
// The one measurement engine of the process, made on first use from the
// Linux system backends or from backends installed beforehand.

// The engine has a member named emit, which Qt's keyword macro would blank out;
// include the engine through this header wherever Qt headers come first.
#pragma push_macro("emit")
#undef emit
#include "engine/engine.h"
#include "net/backends.h"
#pragma pop_macro("emit")

#include <memory>

namespace corvane::app {

// The process-wide engine; the first call makes it (thread-safe) and it lives
// until the process exits.
engine::Engine& sharedEngine();

// The seam for tests and other hosts: installs the backends the engine is made
// from. A null argument means the system backend. Only an engine that is not
// made yet is affected, so a test program calls it before its first tool
// context starts anything; it keeps its own shares of the fakes to script them.
// GUI thread only.
void setEngineBackends(
    std::shared_ptr<net::ProbeBackend> probe, std::shared_ptr<net::DnsBackend> dns,
    std::shared_ptr<net::ConnectBackend> connect, std::shared_ptr<net::NeighborBackend> neighbor,
    std::shared_ptr<net::SocketTableBackend> socketTable, std::shared_ptr<net::WhoisBackend> whois,
    std::shared_ptr<net::InterfaceBackend> interface, std::shared_ptr<net::WifiBackend> wifi);

// Whether a Wi-Fi scan must first go through the location-permission flow:
// true unless the last installation supplied a Wi-Fi backend.
bool wifiAccessRequired();

} // namespace corvane::app
