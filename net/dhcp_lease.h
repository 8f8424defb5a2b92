#pragma once
// DHCP leases as the system's DHCP clients leave them in readable files:
// ISC dhclient's lease files (also those NetworkManager keeps for it) and the
// lease files of systemd-networkd and of NetworkManager's internal client.
// What a client does not write down stays empty.

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::net {

struct DhcpLease {
    std::string interfaceName;               // set for dhclient and NetworkManager leases
    uint32_t interfaceIndex = 0;             // set for systemd-networkd leases
    std::optional<proto::IpAddress> address; // the leased address
    std::optional<proto::IpAddress> server;  // the server identifier
    std::optional<int64_t> obtained;         // microseconds since the epoch
    std::optional<int64_t> expires;          // microseconds since the epoch
};

// Every "lease { ... }" block of a dhclient lease file, in file order.
// Times are read in both of dhclient's forms ("4 2024/01/11 09:12:54" in UTC
// and "epoch 1704967974"); the lease began its lease time before it expires.
std::vector<DhcpLease> parseDhclientLeases(std::string_view text);

// A KEY=VALUE lease file (systemd-networkd, NetworkManager's internal client).
// These files carry no lease times.
DhcpLease parseKeyValueLease(std::string_view text);

struct DhcpLeaseSources {
    std::string networkdDirectory = "/run/systemd/netif/leases"; // files named by index
    std::vector<std::string> dhclientDirectories = {"/var/lib/dhcp", "/var/lib/dhclient",
                                                    "/var/lib/NetworkManager"};
};

// Every lease the sources hold, oldest first within each file.
std::vector<DhcpLease> readDhcpLeases(const DhcpLeaseSources& sources = {});

} // namespace corvane::net
