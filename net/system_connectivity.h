#pragma once
// The system's own connectivity verdict. This system has one only where
// NetworkManager runs: its connectivity state, read with nmcli, which reports
// what NetworkManager last found and sends nothing itself. Without
// NetworkManager, or when it has no verdict, there is none.
//
// nmcli runs through runProcess (net/process_runner.h) with its standard
// output captured, and is killed when it does not finish in time.

#include "net/system_records.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::net {

struct ConnectivitySource {
    std::vector<std::string> command = {"/usr/bin/nmcli", "-t", "-f", "CONNECTIVITY", "general"};
    std::chrono::milliseconds timeout{5000};
};

// NetworkManager's state word ("full", "limited", "portal", "none"; any other,
// "unknown" among them, gives no verdict). Its verdict covers the whole
// system, so both families get the same level.
std::optional<SystemConnectivity> parseNetworkManagerConnectivity(std::string_view output);

// Blocks until the command has ended or its time is up.
std::optional<SystemConnectivity> readSystemConnectivity(const ConnectivitySource& source = {});

} // namespace corvane::net
