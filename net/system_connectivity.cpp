#include "net/system_connectivity.h"

#include "net/process_runner.h"

namespace corvane::net {

namespace {

// More than the one word nmcli prints is never needed.
constexpr size_t kMostOutput = 4096;

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<SystemConnectivity> parseNetworkManagerConnectivity(std::string_view output) {
    const std::string_view word = trimmed(output);
    SystemConnectivity connectivity;
    if (word == "full") {
        connectivity.ipv4 = connectivity.ipv6 = 2;
    } else if (word == "limited") {
        connectivity.ipv4 = connectivity.ipv6 = 1;
    } else if (word == "portal") {
        connectivity.ipv4 = connectivity.ipv6 = 1;
        connectivity.captivePortal = true;
    } else if (word == "none") {
        connectivity.ipv4 = connectivity.ipv6 = 0;
    } else {
        return std::nullopt;
    }
    return connectivity;
}

std::optional<SystemConnectivity> readSystemConnectivity(const ConnectivitySource& source) {
    // Not installed, NetworkManager not running, or no answer in time: no verdict.
    ProcessOptions options;
    options.capture = ProcessOptions::Capture::StandardOutput;
    options.timeout = source.timeout;
    options.mostOutput = kMostOutput;
    const ProcessResult process = runProcess(source.command, options);
    if (!process.ran || process.timedOut || process.exitCode != 0) return std::nullopt;
    return parseNetworkManagerConnectivity(process.output);
}

} // namespace corvane::net
