#pragma once
// The system's resolver configuration, read from files only: resolv.conf,
// and, where systemd-resolved runs, the per-link settings and the upstream
// server list it publishes in its runtime directory.

#include "proto/ip_address.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::net {

inline constexpr const char* kResolvConfPath = "/etc/resolv.conf";
inline constexpr const char* kResolvedRuntimeDirectory = "/run/systemd/resolve";

struct ResolverConfig {
    std::vector<proto::IpAddress> servers; // nameserver lines, in order
    std::string domain;                    // the last domain line
    std::vector<std::string> search;       // the last search line
};

// resolv.conf text: "nameserver", "domain" and "search" lines; comment lines
// (starting with '#' or ';'), other keywords and unparsable addresses are
// skipped. An IPv6 zone that names an interface becomes its decimal index.
ResolverConfig parseResolvConf(std::string_view text);
// An unreadable file gives an empty configuration.
ResolverConfig readResolvConf(const std::string& path = kResolvConfPath);

// The DNS settings systemd-resolved holds for one link.
struct LinkResolverConfig {
    uint32_t interfaceIndex = 0;
    std::vector<proto::IpAddress> servers;  // link-local ones carry the index as zone
    std::vector<std::string> searchDomains; // route-only ("~") domains left out
};

// One of systemd-resolved's per-link files (netif/<index>).
LinkResolverConfig parseResolvedLink(std::string_view text, uint32_t interfaceIndex);

// systemd-resolved answers on its socket in the runtime directory.
bool resolvedRuns(const std::string& runtimeDirectory = kResolvedRuntimeDirectory);

struct SystemResolverConfig {
    bool resolved = false;                 // systemd-resolved runs
    ResolverConfig global;                 // resolv.conf (with resolved: usually its local stub)
    ResolverConfig upstream;               // the servers resolved forwards to; empty without it
    std::vector<LinkResolverConfig> links; // resolved's per-link data, by index
};

struct ResolverPaths {
    std::string resolvConf = kResolvConfPath;
    std::string resolvedDirectory = kResolvedRuntimeDirectory;
};

SystemResolverConfig readSystemResolverConfig(const ResolverPaths& paths = {});

} // namespace corvane::net
