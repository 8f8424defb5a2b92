#pragma once
// The interface side of the interface backend: every network interface with
// its addresses, link state, speed, gateways, DNS settings and DHCP lease,
// read anew from the kernel (rtnetlink, nl80211, ethtool) and from the files
// of the resolver and the DHCP clients; and the host name.

#include "net/dhcp_lease.h"
#include "net/resolver_config.h"
#include "net/system_records.h"

#include <string_view>
#include <vector>

namespace corvane::net {

// Where the configuration files are; tests point these elsewhere.
struct InterfaceSources {
    ResolverPaths resolver;
    DhcpLeaseSources dhcp;
};

// In the kernel's order of links; nothing when the link table cannot be read.
//
// Address lifetimes, which the kernel reports as seconds remaining, are turned
// into absolute times once per address and kept for the life of the process,
// so that reading again gives the same times until the kernel renews them.
std::vector<NetworkInterface> readInterfaces(const InterfaceSources& sources = {});

// The host name split at its first '.'; both empty when it cannot be read.
HostName splitHostName(std::string_view name);
HostName readHostName();

} // namespace corvane::net
